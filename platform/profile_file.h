// Profile (INI) files read and written the way the Windows profile functions do, one key at a time.
#pragma once

#include "platform/atomic_file.h"
#include "platform/profile_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads one key like GetPrivateProfileStringA: section and key names match without regard to ASCII
// case, blanks around names and values are dropped, one pair of enclosing quotes is removed. The
// bytes come back as stored. A value longer than bufferSize - 1 bytes is cut to that length. The
// default (trailing spaces removed) is returned when the file, section or key is missing.
std::string GetProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize = 2048);

// Writes one key like WritePrivateProfileStringA: the key's own line is edited in place, a new key
// goes after the last line of its section, a missing section or file is created; every other line
// keeps its bytes. False when the file could not be written; the old file is then kept.
bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value);

// The most of a settings file that is read: a larger file is read only as far as the last line end
// within its first mebibyte, so that a file of any size costs no more than one of this size. The
// keys beyond are not seen, and a save keeps those bytes as they are.
inline constexpr std::size_t ProfileReadLimit = std::size_t{1} << 20;

// A profile file held in memory, for callers that read or write many keys at once. get and put
// behave as GetProfileString and WriteProfileString do; nothing reaches the disk before save.
// A file that starts with the UTF-16LE byte order mark is held as UTF-8 and saved as UTF-16LE again.
class ProfileDocument
{
  public:
    // Loads the file, at most ProfileReadLimit bytes of it. A missing file gives an empty document
    // and false. An existing file that cannot be read, even when asked again a few times, also
    // gives false, and save then refuses to replace it, so its contents are never lost. Another
    // user's link in a shared sticky folder is not followed: it reads as a file that cannot be read.
    // A save in place that was killed half-way is completed (or undone) first, where this process
    // may write the file.
    bool load(const std::string& file);
    // Takes the bytes as if they had been loaded from a file, all of them.
    void setFileBytes(std::string_view bytes);

    std::string get(std::string_view section, std::string_view key, std::string_view defaultValue,
                    std::size_t bufferSize = 2048) const;
    // The stored value as get gives it, or nullopt when the section or the key is missing.
    std::optional<std::string> find(std::string_view section, std::string_view key,
                                    std::size_t bufferSize = 2048) const;
    // The stored values of many keys of one section, each as find gives it, in one reading.
    struct FoundValues
    {
        bool hasSection = false;
        std::vector<std::optional<std::string>> values; // one per key asked
    };
    FoundValues findAll(std::string_view section, const std::vector<std::string_view>& keys,
                        std::size_t bufferSize = 2048) const;
    // A null value (std::nullopt) deletes the key's line, as a NULL value does for the Windows
    // function. Names are trimmed; a new key is spelled as given.
    void put(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    // The same as a put of each pair in turn, in one pass over the text, except that what is put
    // must lie where the next load finds it: in a file read only in part a missing section goes at
    // the start of the file, and when the section reaches so far that its new keys would lie
    // beyond what a load reads, they go right after its header (its last lines then move beyond);
    // when even that is too far, a copy of the section with the edits and every line written by
    // hand goes at the start of the file, ahead of the old one, which is left as it was.
    void putAll(std::string_view section, const std::vector<profile_text::KeyValue>& values);

    // The names of the keys of the first section of that name, in file order, duplicates included.
    std::vector<std::string> keys(std::string_view section) const;
    // The names of all section lines, in file order, duplicates included.
    std::vector<std::string> sections() const;
    // True when a section line of that name exists, also when no key follows it.
    bool hasSection(std::string_view section) const;

    // Replaces the file atomically: a temporary file beside it, flushed, then renamed over it, keeping
    // the old file's permissions; a symbolic link is written through. Where the folder takes no new
    // file but the file itself may be written, the file is written in place instead. A file whose
    // permission bits allow no writing is left untouched, even for root. False when the file could
    // not be written; the old file is then kept as it was. Writes nothing when nothing was put since
    // the load of that same file. A document read only in part writes its text followed by the
    // unread rest of the file it was loaded from, byte for byte, and refuses when that file has
    // changed since.
    // The version of the file that was loaded is checked again just before it is replaced: a file
    // changed since (by hand, by another copy) is left as it is, with ChangedSinceRead.
    bool save(const std::string& file) const;
    // The same, with what happened. Without checkVersion a file changed since the load is replaced
    // all the same (the rest of a file read only in part is still copied only from the version read).
    ReplaceResult saveFile(const std::string& file, bool checkVersion = true) const;

    // The bytes that save writes (before the unread rest of a file read only in part).
    std::string fileBytes() const;
    bool isModified() const { return m_modified; }
    // True when the file was larger than ProfileReadLimit and only its start was read.
    bool isPartial() const { return m_rest.has_value(); }
    // True when the last load found a file that it could not read; readError says why (errno).
    bool isUnreadable() const { return m_unreadable; }
    int readError() const { return m_readError; }

  private:
    std::string Encoded(std::string_view text) const;
    // The text with the values put where the next load finds them, for a section whose keys
    // would otherwise lie beyond what a load reads.
    std::string OverflowEdit(std::string_view section,
                             const std::vector<profile_text::KeyValue>& values) const;
    // True when a load of a file that starts with this text gives every value as written.
    bool LoadFinds(std::string_view edited, std::string_view section,
                   const std::vector<profile_text::KeyValue>& values) const;

    std::string m_text;    // the file's text; UTF-8 when the file is UTF-16LE
    bool m_utf16 = false;  // the file started with the UTF-16LE byte order mark
    std::string m_oddTail; // a last odd byte of a UTF-16LE file, kept as it was
    bool m_modified = false;
    bool m_unreadable = false; // the file exists but could not be read
    int m_readError = 0;
    std::optional<ReadVersion> m_loadedVersion; // the version of m_loadedFrom that was read
    std::string m_loadedFrom;
    std::optional<KeptRest> m_rest; // the unread part of a file read only in part
};

// The language manager's header reader, like GetPrivateProfileStringW: a file that starts with the
// UTF-16LE byte order mark is read as UTF-16LE; every other file is read as ANSI text, which is taken
// as UTF-8 when its bytes are valid UTF-8 and as Windows-1252 otherwise (so a UTF-8 byte order mark
// joins the first line, as it does for the Windows reader). Names and results are UTF-8.
std::string GetProfileStringW(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// The key names of the first section of that name in file order, read as GetProfileStringW reads the
// file; empty when the section or the file is missing or the section holds no entry.
std::vector<std::string> GetProfileSectionKeysW(const std::string& file, std::string_view section);

// The same two reads on the bytes of a file that the caller has read itself.
std::string GetProfileStringWFromBytes(std::string_view fileBytes, std::string_view section,
                                       std::string_view key, std::string_view defaultValue);
std::vector<std::string> GetProfileSectionKeysWFromBytes(std::string_view fileBytes,
                                                         std::string_view section);

} // namespace platform
