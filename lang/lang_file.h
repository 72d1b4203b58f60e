// A language file held in memory: sections of entries read from any bytes, looked up through hash
// tables, changed in place and written back whole as UTF-16LE.
#pragma once

#include "lang/text_encoding.h"
#include "platform/file_read.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lang {

// Language files larger than this are no language files: the folder scan leaves them out and
// opening one gives an empty copy, so that no file in the folder can cost more time or memory.
inline constexpr std::uintmax_t MaxLanguageFileBytes = std::uintmax_t{64} << 20;

class LangFile
{
  public:
    LangFile() = default;
    explicit LangFile(std::string file) : m_file(std::move(file)) {}

    // Reads the whole file; a missing or unreadable file gives an empty copy that keeps the name.
    // Only a regular file of at most MaxLanguageFileBytes is read; anything else in its place (a
    // FIFO, a device, a folder, a larger file) is refused: it gives an empty copy that save never
    // writes back, so the thing that stood there is kept.
    static LangFile Open(const std::string& file);
    // The same for a name that a language file gave, which must lie inside folder (empty: the
    // current folder): a name that is absolute, holds "..", or leads out of the folder through a
    // symbolic link is refused in the same way.
    static LangFile OpenIn(const std::string& folder, const std::string& name);
    static LangFile FromBytes(std::string_view bytes, std::string file = {});

    const std::string& fileName() const { return m_file; }
    bool existedOnDisk() const { return m_existed; }
    // The name or what it named was refused when the file was opened; save then writes nothing.
    bool refused() const { return m_refused; }
    TextEncoding encoding() const { return m_encoding; }

    // The raw stored value (UTF-8), or defaultValue when the section or entry is missing. Names match
    // without regard to case; of two sections or entries of the same name the first one counts.
    std::string readEntry(std::string_view section, std::string_view name,
                          std::string_view defaultValue) const;
    bool hasEntry(std::string_view section, std::string_view name) const;
    // A section exists when it holds at least one line.
    bool hasSection(std::string_view section) const;

    // Replaces the entry's line in place, or appends it to its section, or appends a new section.
    // Line breaks in the value are stored as the line-break token, so an entry keeps to one line.
    void writeEntry(std::string_view section, std::string_view name, std::string_view value);

    // Every section's line, its kept lines and one empty line, each ended by CR LF, after FF FE.
    std::string toBytes() const;
    // Replaces fileName() with toBytes() atomically (platform::ReplaceFileAtomically): a failed
    // write keeps the old file, and a kept file keeps its permissions. False when the file could
    // not be written or was refused.
    bool save() const;

    std::vector<std::string> sectionNames() const;
    std::vector<std::string> sectionLines(std::string_view section) const;

  private:
    struct Line
    {
        std::string text;                           // "name=value", or a line without "="
        std::size_t nameLength = std::string::npos; // npos: not an entry
    };
    struct Section
    {
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> entries; // folded name -> first line of that name
    };

    static LangFile FromRead(const platform::FileRead& read, std::string file);
    void parse(std::string_view text);
    void addLine(Section& section, std::string_view line);
    const Section* findSection(std::string_view name) const;
    const Line* findLine(std::string_view section, std::string_view name) const;
    Section& sectionFor(std::string_view name);

    std::string m_file;
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex; // folded name -> index
    TextEncoding m_encoding = TextEncoding::Utf16Le;
    bool m_existed = false;
    bool m_refused = false;
};

} // namespace lang
