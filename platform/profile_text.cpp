/*
 * Splits profile text into classified lines, looks up sections and keys in them, and builds edited
 * copies of the text. Lookups rest on LineReader, either through the full list from SplitLines or
 * through Locate, which scans without keeping a list. Lines and found values are views into the
 * caller's text, so that text must stay alive and unchanged while they are used. Setting values
 * leads to WithValues, which takes its places from Locate and assembles a new string; only a
 * deletion in PutValue erases in the text itself.
 */
#include "platform/profile_text.h"

#include <algorithm>

namespace platform::profile_text {
namespace {

constexpr std::string_view LineEnd = "\r\n";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Plain range test, so the locale has no effect and the bytes of non-ASCII characters compare
// exactly.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The order of the tests decides: ";a=1" is a comment because ';' is tested before '=', and "[a=b"
// without a closing bracket falls through to a key named "[a".
void Classify(std::string_view text, Line& line)
{
    const std::string_view content = TrimBlanks(text.substr(line.begin, line.end - line.begin));
    if (content.empty()) {
        line.kind = LineKind::Blank;
    } else if (content.front() == '[' && content.find(']') != std::string_view::npos) {
        line.kind = LineKind::Section;
        // The last bracket closes the name, so "[a]b]" is the section "a]b"; anything after that
        // bracket is ignored.
        const std::size_t close = content.rfind(']');
        line.name = TrimBlanks(content.substr(1, close - 1));
    } else if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (const std::size_t eq = content.find('='); eq != std::string_view::npos) {
        // The first '=' splits the line: "a = b=c" gives the name "a" and the value "b=c".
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

bool LineReader::next(Line& line)
{
    if (m_pos >= m_text.size()) return false;
    // Classify sets name and value only for some kinds, so a reused Line must be cleared or it
    // would keep those of an earlier line.
    line = Line();
    line.begin = m_pos;
    // A plain loop: for the millions of short lines a file may hold, find_first_of costs more.
    const char* const data = m_text.data();
    std::size_t stop = m_pos;
    while (stop < m_text.size() && data[stop] != '\n' && data[stop] != '\r')
        ++stop;
    line.end = stop;
    line.next = line.end;
    if (line.next < m_text.size()) {
        // CR LF counts as one line end. For "a=1\r\n" at position 0, end is 3 and next is 5; a
        // last line without a line end has next equal to end, which Locate relies on.
        const bool crlf =
            m_text[line.next] == '\r' && line.next + 1 < m_text.size() && m_text[line.next + 1] == '\n';
        line.next += crlf ? 2 : 1;
    }
    Classify(m_text, line);
    m_pos = line.next;
    return true;
}

void LineReader::skipEmptyLines()
{
    const char* const data = m_text.data();
    // Only line end bytes are skipped; a line holding spaces or tabs is still returned by next as
    // Blank.
    while (m_pos < m_text.size() && (data[m_pos] == '\n' || data[m_pos] == '\r'))
        ++m_pos;
}

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    LineReader reader(text);
    for (Line line; reader.next(line);)
        lines.push_back(line);
    return lines;
}

std::optional<SectionLines> FindSection(const std::vector<Line>& lines, std::string_view section)
{
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !NamesMatch(lines[i].name, section)) continue;
        // The section runs to the next section line whatever its name, so the keys of a later
        // section of the same name are not seen.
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
    // The size test keeps a lone quote character from counting as both ends; two quotes alone give
    // an empty value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string CutToBuffer(std::string_view value, std::size_t bufferSize)
{
    // Without this test bufferSize - 1 would wrap round to the largest size and the whole value
    // would be returned.
    if (bufferSize == 0) return {};
    return std::string(value.substr(0, bufferSize - 1));
}

std::string_view CleanDefault(std::string_view defaultValue)
{
    // Only spaces go, not tabs, and a default of three spaces comes back as one.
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
    LineReader reader(text);
    for (Line line; reader.next(line);) {
        if (line.kind == LineKind::Section) names.emplace_back(line.name);
    }
    return names;
}

namespace {

// What an edit of one section needs to know of the text, gathered in one pass.
struct SectionPlace
{
    std::optional<std::size_t> header;         // first byte of the section's line
    std::size_t headerNext = 0;                // just after the section's line
    std::size_t appendAt = 0;                  // just after the section's last line that is not blank
    bool lastLineOpen = false;                 // that line is the text's last and has no line end
    std::vector<std::optional<Line>> keyLines; // the first line of each key asked, within the section
};

// Reads as far as the end of the first section of that name; with stopWhenFound, only until every
// key has been found.
SectionPlace Locate(std::string_view text, std::string_view section,
                    const std::vector<std::string_view>& keys, bool stopWhenFound)
{
    SectionPlace place;
    place.keyLines.resize(keys.size());
    std::size_t missing = keys.size();
    LineReader reader(text);
    bool inside = false;
    // Empty lines count for nothing here, and a file may hold millions of them.
    for (Line line; (reader.skipEmptyLines(), reader.next(line));) {
        if (line.kind == LineKind::Section) {
            if (inside) break; // the section ends at the next section line
            if (!NamesMatch(line.name, section)) continue;
            inside = true;
            place.header = line.begin;
            place.headerNext = line.next;
            // Until a line that is not blank follows, the header itself is the section's last
            // line.
            place.appendAt = line.next;
            place.lastLineOpen = line.next == line.end;
            // Reached when no keys were asked: finding the header is then enough.
            if (stopWhenFound && missing == 0) break;
            continue;
        }
        if (!inside) continue;
        if (line.kind != LineKind::Blank) {
            // Comments and unrecognised lines move the place too, so new keys go after them.
            place.appendAt = line.next;
            place.lastLineOpen = line.next == line.end;
        }
        if (line.kind != LineKind::Key) continue;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The first line of a name wins. The loop goes on after a match, so a key asked twice
            // gets both slots filled and missing can still reach zero.
            if (place.keyLines[i] || !NamesMatch(line.name, keys[i])) continue;
            place.keyLines[i] = line;
            --missing;
        }
        if (stopWhenFound && missing == 0) break;
    }
    return place;
}

// Each entry must already carry its line end: section "S" with "k=v\r\n" gives "[S]\r\nk=v\r\n".
std::string NewSectionText(std::string_view section, std::string_view entries)
{
    std::string added = "[";
    added += section;
    added += ']';
    added += LineEnd;
    added += entries;
    return added;
}

} // namespace

SectionValues FindValues(std::string_view text, std::string_view section,
                         const std::vector<std::string_view>& keys)
{
    std::vector<std::string_view> trimmed;
    trimmed.reserve(keys.size());
    for (const std::string_view key : keys)
        trimmed.push_back(TrimBlanks(key));
    const SectionPlace place = Locate(text, TrimBlanks(section), trimmed, true);
    SectionValues found;
    found.hasSection = place.header.has_value();
    for (const std::optional<Line>& line : place.keyLines)
        found.values.push_back(line ? std::optional(RemoveQuotes(line->value)) : std::nullopt);
    return found;
}

bool PutValue(std::string& text, std::string_view section, std::string_view key,
              std::optional<std::string_view> value)
{
    if (value) return PutValues(text, section, {KeyValue{key, *value}});
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // A deletion needs only the key's line, so the scan may stop there.
    const SectionPlace place = Locate(text, section, {key}, true);
    if (!place.keyLines.front()) return false;
    const Line& line = *place.keyLines.front();
    // Erasing up to next takes the line end along, so no empty line is left. A later line with the
    // same key stays, and the next lookup finds that one.
    text.erase(line.begin, line.next - line.begin);
    return true;
}

bool PutValues(std::string& text, std::string_view section, const std::vector<KeyValue>& values,
               NewSection where)
{
    std::optional<std::string> edited = WithValues(text, section, values, where);
    if (!edited) return false;
    // The new text is complete before the old one is replaced, so section and values may be views
    // into text itself.
    text = std::move(*edited);
    return true;
}

std::optional<std::string_view> SectionText(std::string_view text, std::string_view section)
{
    // No keys are asked, and stopping early would end at the header, so the scan must run through
    // the section to set appendAt.
    const SectionPlace place = Locate(text, TrimBlanks(section), {}, false);
    if (!place.header) return std::nullopt;
    return text.substr(*place.header, place.appendAt - *place.header);
}

std::optional<std::string> WithValues(std::string_view text, std::string_view section,
                                      const std::vector<KeyValue>& values, NewSection where, NewKeys keysGo)
{
    section = TrimBlanks(section);
    // One entry per key, in the order of first mention, with the last value given.
    std::vector<std::string_view> keys;
    // For a=1, b=2, A=3 this holds "3" and "2", beside the keys "a" and "b".
    std::vector<std::string_view> latest;
    for (const KeyValue& pair : values) {
        const std::string_view key = TrimBlanks(pair.key);
        std::size_t i = 0;
        while (i < keys.size() && !NamesMatch(keys[i], key))
            ++i;
        if (i == keys.size()) {
            keys.push_back(key);
            latest.push_back(pair.value);
        } else {
            latest[i] = pair.value;
        }
    }
    const SectionPlace place = Locate(text, section, keys, false);

    // The edits in the order of their places in the text: changed key lines, then the new keys.
    struct Edit
    {
        std::size_t begin, end; // the bytes replaced
        std::string with;
    };
    std::vector<Edit> edits;
    std::string entries;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The stored value is compared with its quotes still on, so putting x over "x" in quotes
        // rewrites the line.
        if (const std::optional<Line>& line = place.keyLines[i]) {
            // The stored spelling of the name stays; only this line's text changes.
            if (line->value == latest[i]) continue;
            std::string replacement(line->name);
            replacement += '=';
            replacement += latest[i];
            // The range stops at end, not next, so the line keeps its own line end. Blanks around
            // the name and '=' are dropped: "  Name = old" becomes "Name=new".
            edits.push_back({line->begin, line->end, std::move(replacement)});
        } else {
            entries += keys[i];
            entries += '=';
            entries += latest[i];
            entries += LineEnd;
        }
    }
    if (!entries.empty()) {
        if (place.header && keysGo == NewKeys::AfterHeader) {
            // lastLineOpen speaks of the section's last line that is not blank, which is the
            // header only when the two places are equal.
            if (place.headerNext == place.appendAt && place.lastLineOpen) entries.insert(0, LineEnd);
            edits.push_back({place.headerNext, place.headerNext, std::move(entries)});
        } else if (place.header) {
            // After the section's last line that is not blank, so blank lines before the next
            // section stay where they were.
            if (place.lastLineOpen) entries.insert(0, LineEnd);
            // Putting y=2 into "[A]\r\nx=1" inserts "\r\ny=2\r\n" at byte 8; without the leading
            // line end the result would read "x=1y=2".
            edits.push_back({place.appendAt, place.appendAt, std::move(entries)});
        } else if (where == NewSection::AtStart) {
            edits.push_back({0, 0, NewSectionText(section, entries)});
        } else {
            std::string added;
            // An unfinished last line is closed first, or the new header would be joined to it and
            // not be read as a section.
            if (!text.empty() && text.back() != '\n' && text.back() != '\r') added = LineEnd;
            added += NewSectionText(section, entries);
            edits.push_back({text.size(), text.size(), std::move(added)});
        }
    }
    if (edits.empty()) return std::nullopt;
    // New keys put right after the header come before an edit of the line that follows it.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });

    // An upper bound, since replaced bytes are not subtracted; one reservation is enough for the
    // whole result.
    std::size_t grown = text.size();
    for (const Edit& edit : edits)
        grown += edit.with.size();
    std::string edited;
    edited.reserve(grown);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        // Copies the untouched bytes between the previous edit and this one; moving copied to the
        // edit's end then skips what was replaced. An insertion has begin equal to end and skips
        // nothing.
        edited.append(text.substr(copied, edit.begin - copied));
        edited += edit.with;
        copied = edit.end;
    }
    edited.append(text.substr(copied));
    return edited;
}

} // namespace platform::profile_text
