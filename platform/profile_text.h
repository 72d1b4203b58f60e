// The line rules of profile files, on text held in memory: which line is a section, a key or a
// comment, where a section ends, and the edits of one key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile_text {

enum class LineKind { Blank, Section, Comment, Key, Other };

struct Line
{
    std::size_t begin = 0; // first byte of the line
    std::size_t end = 0;   // first byte of the line end (CR LF, LF or CR), or of the next line
    std::size_t next = 0;  // first byte of the next line
    LineKind kind = LineKind::Blank;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed, quotes not yet removed
};

std::vector<Line> SplitLines(std::string_view text);

// The lines of a text one at a time, so that a text of millions of lines is never held as a list.
class LineReader
{
  public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // The next line, or false at the end of the text.
    bool next(Line& line);
    // Moves past the empty lines that come next, which are Blank lines of no interest to a search.
    void skipEmptyLines();

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Space and tab only; the profile rules know no other blanks.
std::string_view TrimBlanks(std::string_view text);
bool NamesMatch(std::string_view a, std::string_view b); // without regard to ASCII case

// The lines of the first section of that name: [header + 1, end). nullopt when it is missing.
struct SectionLines
{
    std::size_t header = 0;
    std::size_t end = 0;
};
std::optional<SectionLines> FindSection(const std::vector<Line>& lines, std::string_view section);
// The index of the first key line of that name in the section, if any.
std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionLines range, std::string_view key);

// One pair of enclosing quotes (both ends the same, single or double) removed.
std::string_view RemoveQuotes(std::string_view value);
// The text as a buffer of bufferSize bytes would hold it: at most bufferSize - 1.
std::string CutToBuffer(std::string_view value, std::size_t bufferSize);
// The default as the reader returns it: trailing spaces removed (never the first character), then
// one pair of enclosing quotes.
std::string_view CleanDefault(std::string_view defaultValue);

std::optional<std::string_view> FindValue(const std::vector<Line>& lines, std::string_view section,
                                          std::string_view key);
std::vector<std::string> KeyNames(const std::vector<Line>& lines, std::string_view section);
std::vector<std::string> SectionNames(std::string_view text);

// Edits text as the Windows writer does: the key's own line, a new line after the last line of the
// section, or a new section at the end. Every other byte stays. A null value deletes the key's
// line. Returns false when the text was left as it was.
bool PutValue(std::string& text, std::string_view section, std::string_view key,
              std::optional<std::string_view> value);

// The values of many keys of the first section of that name, found in one pass that ends as soon
// as every key has been seen.
struct SectionValues
{
    bool hasSection = false;
    std::vector<std::optional<std::string_view>> values; // one per key asked, quotes removed
};
SectionValues FindValues(std::string_view text, std::string_view section,
                         const std::vector<std::string_view>& keys);

struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

// Where a section that is missing goes.
enum class NewSection {
    AtEnd,   // the end of the text, as the Windows writer puts it
    AtStart, // the start of the text, where a reader that reads only the start of a file finds it
};

// Where the keys that a section does not hold yet go.
enum class NewKeys {
    AfterLastLine, // after the section's last line, as the Windows writer puts them
    AfterHeader,   // right after the section's line, where a reader that reads only the start of a
                   // file still finds them when the section reaches beyond what it reads
};

// The same edits as PutValue for each pair in turn (a key named twice takes its last value), made
// in one pass over the text. Returns false when the text was left as it was.
bool PutValues(std::string& text, std::string_view section, const std::vector<KeyValue>& values,
               NewSection where = NewSection::AtEnd);
// The text those edits give, leaving text as it is; nullopt when they change nothing.
std::optional<std::string> WithValues(std::string_view text, std::string_view section,
                                      const std::vector<KeyValue>& values,
                                      NewSection where = NewSection::AtEnd,
                                      NewKeys keysGo = NewKeys::AfterLastLine);
// The first section of that name, from its line to the end of its last line that is not blank;
// nullopt when the text holds no such section.
std::optional<std::string_view> SectionText(std::string_view text, std::string_view section);

} // namespace platform::profile_text
