// Profile (INI) files read and written the way the Windows profile functions do, one key at a time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads one key like GetPrivateProfileStringA: section and key names match without regard to ASCII
// case, blanks around names and values are dropped, one pair of enclosing quotes is removed. The
// bytes come back as stored. A value longer than bufferSize - 1 bytes is cut to that length. The
// default (trailing spaces removed) is returned when the file, section or key is missing.
std::string GetProfileString(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             std::size_t bufferSize = 2048);

// Writes one key like WritePrivateProfileStringA: the key's own line is edited in place, a new key
// goes after the last line of its section, a missing section or file is created; every other line
// keeps its bytes. False when the file could not be written; the old file is then kept.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

// A profile file held in memory, for callers that read or write many keys at once. get and put
// behave as GetProfileString and WriteProfileString do; nothing reaches the disk before save.
class ProfileDocument {
public:
    ProfileDocument() = default;

    // Loads the file's bytes. A missing or unreadable file gives an empty document; load returns
    // false then, so that a caller can tell "no file" from "empty file" if it cares.
    bool load(const std::filesystem::path& file);

    std::string get(std::string_view section, std::string_view key, std::string_view defaultValue,
                    std::size_t bufferSize = 2048) const;
    // A null value (std::nullopt) deletes the key's line, as a NULL value does for the Windows
    // function. Names are trimmed; a new key is spelled as given.
    void put(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    // The names of the keys of the first section of that name, in file order, duplicates included.
    std::vector<std::string> keys(std::string_view section) const;
    bool hasSection(std::string_view section) const;

    // Replaces the file atomically: a temporary file beside it, flushed, then renamed over it. A file
    // whose permission bits allow no writing is left untouched, even for root. False when the file
    // could not be written; the old file is then kept as it was. Writes nothing when unchanged and the
    // file already holds these bytes.
    bool save(const std::filesystem::path& file) const;

    const std::string& bytes() const { return m_text; }
    void setBytes(std::string text);
    bool isModified() const { return m_modified; }

private:
    std::string m_text;  // the file's bytes, as loaded and edited
    bool m_modified = false;
    bool m_loadedFromFile = false;
};

// The language manager's header reader, like GetPrivateProfileStringW: a file that starts with the
// UTF-16LE byte order mark is read as UTF-16LE; every other file is read as ANSI text, which is taken
// as UTF-8 when its bytes are valid UTF-8 and as Windows-1252 otherwise (so a UTF-8 byte order mark
// joins the first line, as it does for the Windows reader). Names and results are UTF-8.
std::string GetProfileStringW(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// The key names of the first section of that name in file order, read as GetProfileStringW reads the
// file; empty when the section or the file is missing or the section holds no entry.
std::vector<std::string> GetProfileSectionKeysW(const std::filesystem::path& file,
                                                std::string_view section);

}  // namespace platform
