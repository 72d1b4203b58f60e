#include "platform/profile_text.h"

namespace platform::profile_text {
namespace {

constexpr std::string_view LineEnd = "\r\n";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void Classify(std::string_view text, Line& line)
{
    const std::string_view content = TrimBlanks(text.substr(line.begin, line.end - line.begin));
    if (content.empty()) {
        line.kind = LineKind::Blank;
    } else if (content.front() == '[' && content.find(']') != std::string_view::npos) {
        line.kind = LineKind::Section;
        const std::size_t close = content.rfind(']');
        line.name = TrimBlanks(content.substr(1, close - 1));
    } else if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (const std::size_t eq = content.find('='); eq != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = TrimBlanks(content.substr(0, eq));
        line.value = TrimBlanks(content.substr(eq + 1));
    } else {
        line.kind = LineKind::Other;
    }
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool NamesMatch(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        const std::size_t stop = text.find_first_of("\r\n", pos);
        line.end = stop == std::string_view::npos ? text.size() : stop;
        line.next = line.end;
        if (line.next < text.size()) {
            const bool crlf =
                text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n';
            line.next += crlf ? 2 : 1;
        }
        Classify(text, line);
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

std::optional<SectionLines> FindSection(const std::vector<Line>& lines, std::string_view section)
{
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !NamesMatch(lines[i].name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != LineKind::Section)
            ++end;
        return SectionLines{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionLines range, std::string_view key)
{
    key = TrimBlanks(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (lines[i].kind == LineKind::Key && NamesMatch(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

std::string_view RemoveQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string CutToBuffer(std::string_view value, std::size_t bufferSize)
{
    if (bufferSize == 0) return {};
    return std::string(value.substr(0, bufferSize - 1));
}

std::string_view CleanDefault(std::string_view defaultValue)
{
    while (defaultValue.size() > 1 && defaultValue.back() == ' ')
        defaultValue.remove_suffix(1);
    return RemoveQuotes(defaultValue);
}

std::optional<std::string_view> FindValue(const std::vector<Line>& lines, std::string_view section,
                                          std::string_view key)
{
    const auto range = FindSection(lines, section);
    if (!range) return std::nullopt;
    const auto index = FindKey(lines, *range, key);
    if (!index) return std::nullopt;
    return RemoveQuotes(lines[*index].value);
}

std::vector<std::string> KeyNames(const std::vector<Line>& lines, std::string_view section)
{
    std::vector<std::string> names;
    if (const auto range = FindSection(lines, section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (lines[i].kind == LineKind::Key) names.emplace_back(lines[i].name);
        }
    }
    return names;
}

std::vector<std::string> SectionNames(std::string_view text)
{
    std::vector<std::string> names;
    for (const Line& line : SplitLines(text)) {
        if (line.kind == LineKind::Section) names.emplace_back(line.name);
    }
    return names;
}

bool PutValue(std::string& text, std::string_view section, std::string_view key,
              std::optional<std::string_view> value)
{
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    const std::vector<Line> lines = SplitLines(text);
    const auto range = FindSection(lines, section);
    const auto index = range ? FindKey(lines, *range, key) : std::nullopt;

    if (!value) {
        if (!index) return false;
        const Line& line = lines[*index];
        text.erase(line.begin, line.next - line.begin);
        return true;
    }
    if (index) {
        // The stored spelling of the name stays; only this line's text changes.
        const Line& line = lines[*index];
        if (line.value == *value) return false;
        std::string replacement(line.name);
        replacement += '=';
        replacement += *value;
        text.replace(line.begin, line.end - line.begin, replacement);
        return true;
    }

    std::string entry(key);
    entry += '=';
    entry += *value;
    entry += LineEnd;
    if (range) {
        // After the section's last line that is not blank, so blank lines before the next section
        // stay where they were.
        std::size_t last = range->header;
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (lines[i].kind != LineKind::Blank) last = i;
        }
        const Line& after = lines[last];
        if (after.next == after.end) // the file's last line, without a line end
            entry.insert(0, LineEnd);
        text.insert(after.next, entry);
        return true;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += LineEnd;
    text += '[';
    text += section;
    text += ']';
    text += LineEnd;
    text += entry;
    return true;
}

} // namespace platform::profile_text
