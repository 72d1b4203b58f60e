#include "platform/profile_file.h"

#include "codec/utf8.h"
#include "platform/profile_text.h"
#include "platform/text_codec.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
namespace text = profile_text;
namespace codecs = text_codec;

enum class ReadResult { Ok, Missing, Unreadable };

ReadResult ReadWholeFile(const fs::path& file, std::string& bytes)
{
    bytes.clear();
    // Non-blocking, so that a FIFO in place of the file cannot stall the reader; regular files ignore it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            bytes.clear();
            return ReadResult::Unreadable;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// The file a save replaces: a symbolic link is followed, so that the link itself stays.
fs::path SaveTarget(const fs::path& file)
{
    std::error_code error;
    fs::path target = file;
    for (int depth = 0; depth < 40 && fs::is_symlink(target, error); ++depth) {
        const fs::path link = fs::read_symlink(target, error);
        if (error) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

// True when text is a number as std::to_string writes it: digits only, no leading zero.
bool IsPlainNumber(std::string_view text)
{
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in a temporary file name of a save of target (".<name>.save-<pid>-<n>"),
// or 0 when the name is anything else.
pid_t SaverOf(std::string_view entry, const std::string& prefix)
{
    if (!entry.starts_with(prefix)) return 0;
    entry.remove_prefix(prefix.size());
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view pid = entry.substr(0, dash);
    if (!IsPlainNumber(pid) || !IsPlainNumber(entry.substr(dash + 1))) return 0;
    const unsigned long long value = std::stoull(std::string(pid));
    return value > 0 && value <= static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())
               ? static_cast<pid_t>(value)
               : 0;
}

// A save killed half-way leaves its temporary file behind. After a save has succeeded, the ones
// of target whose process has ended are removed; a running process's may be a save in progress.
void RemoveLeftovers(const fs::path& folder, const fs::path& target)
{
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".save-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t saver = SaverOf(entry->d_name, prefix);
        if (saver <= 0) continue;
        const fs::path leftover = folder / entry->d_name;
        struct stat info = {};
        if (::lstat(leftover.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Asked right before the removal, so that a process id taken again meanwhile is seen.
        if (::kill(saver, 0) != 0 && errno == ESRCH) ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

// Writes bytes beside target under a name of its own, then renames it over target. Readers see the
// old file or the new one, never a part of either, whatever happens in between.
bool ReplaceAtomically(const fs::path& target, std::string_view bytes)
{
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // Root may write any file; the permission bits still say whether the user wants it kept.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    static std::atomic<unsigned> counter{0};
    // A save killed half-way leaves its temporary file behind, and a later process may get the same
    // process id: a name that is taken moves on to the next one instead of failing the save.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 mistakes "literal" + std::string&& for an
        // overlapping copy (-Wrestrict).
        std::string name = ".";
        name += target.filename().string();
        name += ".save-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(++counter);
        temporary = folder / name;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (ok && exists) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)!::fchown(fd, old.st_uid, old.st_gid); // only root can; others keep their own
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk before a crash, or the old name may come back empty.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    RemoveLeftovers(folder, target);
    return true;
}

std::string CutUtf8(std::string_view value, std::size_t characters)
{
    // Counts characters as the wide reader's buffer does: one unit each, two above U+FFFF.
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t length = codec::Utf8SequenceLength(value[i]);
        const std::size_t width = length == 4 ? 2 : 1;
        if (units + width > characters) break;
        units += width;
        i += length;
    }
    return std::string(value.substr(0, i));
}

// The text of a file as the wide reader understands it, in UTF-8.
std::string WideReaderText(const fs::path& file)
{
    std::string bytes;
    if (ReadWholeFile(file, bytes) != ReadResult::Ok) return {};
    if (bytes.starts_with(codecs::Utf16LeMark))
        return codecs::Utf16ToUtf8(std::string_view(bytes).substr(codecs::Utf16LeMark.size()),
                                   codecs::ByteOrder::LittleEndian, codecs::LoneSurrogates::Keep);
    // Any other file is ANSI text; its byte order mark, if any, stays part of the first line.
    return codecs::AnsiToUtf8(bytes);
}

} // namespace

bool ProfileDocument::load(const fs::path& file)
{
    std::string bytes;
    const ReadResult result = ReadWholeFile(file, bytes);
    setFileBytes(bytes);
    m_loadedFrom = file;
    m_unreadable = result == ReadResult::Unreadable;
    return result == ReadResult::Ok;
}

void ProfileDocument::setFileBytes(std::string_view bytes)
{
    m_utf16 = bytes.starts_with(codecs::Utf16LeMark);
    m_oddTail.clear();
    if (m_utf16) {
        bytes.remove_prefix(codecs::Utf16LeMark.size());
        if (bytes.size() % 2 != 0) {
            m_oddTail = std::string(bytes.substr(bytes.size() - 1));
            bytes.remove_suffix(1);
        }
        m_text = codecs::Utf16ToUtf8(bytes, codecs::ByteOrder::LittleEndian, codecs::LoneSurrogates::Keep);
    } else {
        m_text = std::string(bytes);
    }
    m_modified = false;
    m_unreadable = false;
    m_loadedFrom.clear();
    m_lines.reset();
}

const std::vector<text::Line>& ProfileDocument::lines() const
{
    if (!m_lines.current) {
        m_lines.lines = text::SplitLines(m_text);
        m_lines.current = true;
    }
    return m_lines.lines;
}

std::optional<std::string> ProfileDocument::find(std::string_view section, std::string_view key,
                                                 std::size_t bufferSize) const
{
    if (const auto value = text::FindValue(lines(), section, key))
        return text::CutToBuffer(*value, bufferSize);
    return std::nullopt;
}

std::string ProfileDocument::get(std::string_view section, std::string_view key,
                                 std::string_view defaultValue, std::size_t bufferSize) const
{
    if (auto value = find(section, key, bufferSize)) return std::move(*value);
    return text::CutToBuffer(text::CleanDefault(defaultValue), bufferSize);
}

void ProfileDocument::put(std::string_view section, std::string_view key,
                          std::optional<std::string_view> value)
{
    if (text::PutValue(m_text, section, key, value)) {
        m_modified = true;
        m_lines.reset();
    }
}

std::vector<std::string> ProfileDocument::keys(std::string_view section) const
{
    return text::KeyNames(lines(), section);
}

std::vector<std::string> ProfileDocument::sections() const
{
    return text::SectionNames(m_text);
}

bool ProfileDocument::hasSection(std::string_view section) const
{
    return text::FindSection(lines(), section).has_value();
}

std::string ProfileDocument::fileBytes() const
{
    if (!m_utf16) return m_text;
    std::string bytes(codecs::Utf16LeMark);
    bytes += codecs::Utf8ToUtf16Le(m_text);
    bytes += m_oddTail;
    return bytes;
}

bool ProfileDocument::save(const fs::path& file) const
{
    const bool sameFile = !m_loadedFrom.empty() && m_loadedFrom == file;
    if (sameFile && m_unreadable) return false; // replacing a file we could not read would lose what it holds
    if (sameFile && !m_modified) return true;
    return ReplaceAtomically(SaveTarget(file), fileBytes());
}

std::string GetProfileString(const fs::path& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize)
{
    ProfileDocument document;
    document.load(file);
    return document.get(section, key, defaultValue, bufferSize);
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value)
{
    ProfileDocument document;
    document.load(file);
    document.put(section, key, value);
    return document.save(file);
}

std::string GetProfileStringW(const fs::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    constexpr std::size_t BufferCharacters = 2047;
    const std::string fileText = WideReaderText(file);
    if (const auto value = text::FindValue(text::SplitLines(fileText), section, key))
        return CutUtf8(*value, BufferCharacters);
    return CutUtf8(text::CleanDefault(defaultValue), BufferCharacters);
}

std::vector<std::string> GetProfileSectionKeysW(const fs::path& file, std::string_view section)
{
    const std::string fileText = WideReaderText(file);
    return text::KeyNames(text::SplitLines(fileText), section);
}

} // namespace platform
