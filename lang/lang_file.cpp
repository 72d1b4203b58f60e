// Reading, looking up, changing and writing back the in-memory language file.
#include "lang/lang_file.h"

#include "lang/case_fold.h"
#include "lang/lang_values.h"
#include "platform/atomic_file.h"
#include "platform/text_codec.h"

namespace lang {

// Reading and parsing are split: the platform read decides whether there are bytes at all, and
// FromRead turns its outcome into the object's contents and flags.
LangFile LangFile::Open(const std::string& file)
{
    return FromRead(platform::ReadRegularFile(file, MaxLanguageFileBytes), file);
}

// The copy keeps the name as folder and name give it, also a refused one, so that messages show it.
LangFile LangFile::OpenIn(const std::string& folder, const std::string& name)
{
    std::string file = folder;
    // The slash is added only behind a non-empty folder: "lang" and "a.ori" give "lang/a.ori",
    // while an empty folder leaves "a.ori" relative instead of making it "/a.ori".
    if (!file.empty() && !file.ends_with('/')) file += '/';
    file += name;
    return FromRead(platform::ReadRegularFileIn(folder, name, MaxLanguageFileBytes), std::move(file));
}

LangFile LangFile::FromRead(const platform::FileRead& read, std::string file)
{
    const bool wasRead = read.outcome == platform::FileReadOutcome::Read;
    LangFile result = wasRead ? FromBytes(read.bytes, std::move(file)) : LangFile(std::move(file));
    // Both flags are set last because either branch above yields a fresh object with them false.
    // An outcome that is neither Read nor Refused leaves both false, so save may still create the
    // file.
    result.m_existed = wasRead;
    result.m_refused = read.outcome == platform::FileReadOutcome::Refused;
    return result;
}

LangFile LangFile::FromBytes(std::string_view bytes, std::string file)
{
    LangFile result(std::move(file));
    DecodedText decoded = DecodeText(bytes);
    result.m_encoding = decoded.encoding;
    result.parse(decoded.utf8);
    return result;
}

// CR LF, a lone CR and a lone LF each end a line.
void LangFile::parse(std::string_view text)
{
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = TrimControls(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos; // the LF of CR LF, or a lone LF
        // Blank and ";" lines are dropped here, so a later save does not write them back.
        if (line.empty() || line.front() == ';') continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Adding a section can reallocate m_sections, so current is taken anew from the
            // returned reference at each header.
            current = &sectionFor(TrimControls(line.substr(1, line.size() - 2)));
            continue;
        }
        // Lines ahead of the first section header belong nowhere and are dropped.
        if (current) addLine(*current, line);
    }
    // Indexed once all lines are in, so that each table is sized once instead of growing.
    for (Section& section : m_sections) {
        section.entries.reserve(section.lines.size());
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            const Line& kept = section.lines[i];
            // emplace leaves an existing key alone, so a repeated name keeps pointing at its first
            // line; the later line stays in lines and is still written back.
            if (kept.nameLength != std::string::npos)
                section.entries.emplace(FoldCase(std::string_view(kept.text).substr(0, kept.nameLength)), i);
        }
    }
}

// Splits at the first "=", so "Key=a=b" has the name "Key" (length 3) and the value "a=b". The
// line is rebuilt from its trimmed parts because readEntry expects the value right after the "=".
// Indexing is left to the caller.
void LangFile::addLine(Section& section, std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        section.lines.push_back({std::string(line), std::string::npos});
        return;
    }
    const std::string_view name = TrimControls(line.substr(0, eq));
    const std::string_view value = TrimControls(line.substr(eq + 1));
    std::string kept;
    kept.reserve(name.size() + 1 + value.size());
    kept.append(name).append("=").append(value);
    section.lines.push_back({std::move(kept), name.size()});
}

// A second section of a name already seen continues the first one.
LangFile::Section& LangFile::sectionFor(std::string_view name)
{
    // The size before the push is the new section's index. The returned reference holds only until
    // another section is appended.
    auto [it, added] = m_sectionIndex.emplace(FoldCase(name), m_sections.size());
    if (added) m_sections.push_back({std::string(name), {}, {}});
    return m_sections[it->second];
}

const LangFile::Section* LangFile::findSection(std::string_view name) const
{
    const auto it = m_sectionIndex.find(FoldCase(name));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const LangFile::Line* LangFile::findLine(std::string_view section, std::string_view name) const
{
    const Section* found = findSection(section);
    if (!found) return nullptr;
    const auto it = found->entries.find(FoldCase(name));
    return it == found->entries.end() ? nullptr : &found->lines[it->second];
}

std::string LangFile::readEntry(std::string_view section, std::string_view name,
                                std::string_view defaultValue) const
{
    const Line* line = findLine(section, name);
    if (!line) return std::string(defaultValue);
    // With "Key=a", nameLength is 3 and the value starts at 4. An entry with nothing after "="
    // gives an empty string, not the default.
    return line->text.substr(line->nameLength + 1);
}

bool LangFile::hasEntry(std::string_view section, std::string_view name) const
{
    return findLine(section, name) != nullptr;
}

bool LangFile::hasSection(std::string_view section) const
{
    const Section* found = findSection(section);
    // A bare header creates a section without lines: it counts as absent here, yet sectionNames
    // lists it.
    return found && !found->lines.empty();
}

// Changes memory only; save brings it to disk. The name is folded for the lookup, but the line
// takes the spelling given here, even when it replaces an old one.
void LangFile::writeEntry(std::string_view sectionName, std::string_view name, std::string_view value)
{
    const std::string cleanName = CollapseLineBreaks(TrimControls(name));
    std::string text = cleanName;
    text.append("=").append(CollapseLineBreaks(value));
    Section& section = sectionFor(TrimControls(sectionName));
    // lines.size() is the index the appended line will get, so it must be taken before the push.
    auto [it, added] = section.entries.emplace(FoldCase(cleanName), section.lines.size());
    if (added)
        section.lines.push_back({std::move(text), cleanName.size()});
    else
        section.lines[it->second] = {std::move(text), cleanName.size()};
}

std::string LangFile::toBytes() const
{
    std::string utf8;
    for (const Section& section : m_sections) {
        utf8.append("[").append(section.name).append("]\r\n");
        for (const Line& line : section.lines)
            utf8.append(line.text).append("\r\n");
        // parse skips this blank line, so repeated loads and saves do not pile up empty lines.
        utf8.append("\r\n");
    }
    std::string bytes(platform::text_codec::Utf16LeMark);
    bytes += platform::text_codec::Utf8ToUtf16Le(utf8);
    return bytes;
}

bool LangFile::save() const
{
    // The checks run first, so a nameless or refused file is neither converted nor touched.
    return !m_file.empty() && !m_refused && platform::ReplaceFileAtomically(m_file, toBytes()).replaced();
}

std::vector<std::string> LangFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}

// Gives copies in file order, including repeated names and lines without "="; an unknown section
// gives an empty list.
std::vector<std::string> LangFile::sectionLines(std::string_view sectionName) const
{
    std::vector<std::string> lines;
    if (const Section* section = findSection(sectionName))
        for (const Line& line : section->lines)
            lines.push_back(line.text);
    return lines;
}

} // namespace lang
