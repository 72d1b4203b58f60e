#include "platform/profile_file.h"

#include "codec/utf8.h"
#include "platform/atomic_file.h"
#include "platform/file_operations.h"
#include "platform/file_read.h"
#include "platform/path_text.h"
#include "platform/profile_text.h"
#include "platform/save_record.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace text = profile_text;
namespace codecs = text_codec;

enum class ReadResult { Ok, Missing, Unreadable };

// What a load found: the bytes, and for a file read only in part where its rest begins.
struct FileStart
{
    std::string bytes;
    std::optional<KeptRest> rest;
    std::optional<FileIdentity> identity; // of the file read; nullopt when there was none
    int error = 0;                        // errno of the step that kept an existing file from being read
};

// Waits a little for a save in place by another copy to end, so that its half-written bytes are
// not read; a file that cannot be locked is read all the same.
void AwaitSaveInPlace(int fd)
{
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES)) return;
        ::usleep(10'000);
    }
}

// Up to limit bytes of the open file and one unit more, which tells whether the file goes on and
// whether a CR at the limit is the first half of a CR LF. A smaller file is read as large as it
// said it was, and one unit more to see whether it grew.
bool ReadStart(int fd, std::uintmax_t size, std::size_t limit, std::string& bytes)
{
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)) + 2;
    bytes.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = FileOps().read(fd, bytes.data() + got, wanted - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

// The length of the longest start of bytes, at most limit, that ends with a whole line end; bytes
// holds more than limit. In a UTF-16LE file the line ends are code units after the mark.
std::size_t WholeLinesLength(std::string_view bytes, std::size_t limit, bool utf16)
{
    if (!utf16) {
        for (std::size_t cut = limit; cut > 0; --cut) {
            const char last = bytes[cut - 1];
            if (last == '\n' || (last == '\r' && bytes[cut] != '\n')) return cut;
        }
        return 0;
    }
    const std::size_t mark = codecs::Utf16LeMark.size();
    auto unitAt = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    for (std::size_t cut = mark + (limit - mark) / 2 * 2; cut > mark; cut -= 2) {
        const unsigned last = unitAt(cut - 2);
        if (last == '\n' || (last == '\r' && (cut + 1 >= bytes.size() || unitAt(cut) != '\n'))) return cut;
    }
    return mark;
}

ReadResult ReadFileStartOnce(const std::string& file, FileStart& start)
{
    start = FileStart();
    // Another user's link in a shared sticky folder is not followed (FollowTrustedLinks).
    const std::optional<std::string> target = FollowTrustedLinks(file);
    if (!target) {
        start.error = EACCES;
        return ReadResult::Unreadable;
    }
    // A save in place killed half-way is completed (or undone) first, so that what is read is the
    // bytes of one save, whole.
    FinishUnfinishedSaveOf(*target);
    // Non-blocking, so that a FIFO in place of the file cannot stall the reader; regular files ignore it.
    const int fd = ::open(target->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        start.error = errno;
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    AwaitSaveInPlace(fd);
    struct stat info = {};
    const std::optional<FileIdentity> identity = IdentityOfOpenFile(fd);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !identity ||
        !ReadStart(fd, static_cast<std::uintmax_t>(info.st_size), ProfileReadLimit, start.bytes)) {
        start.error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        start.bytes.clear();
        return ReadResult::Unreadable;
    }
    ::close(fd);
    start.identity = identity;
    if (start.bytes.size() > ProfileReadLimit) {
        const std::size_t kept = WholeLinesLength(
            start.bytes, ProfileReadLimit, std::string_view(start.bytes).starts_with(codecs::Utf16LeMark));
        start.bytes.resize(kept);
        start.rest = KeptRest{file, kept, *identity};
    }
    return ReadResult::Ok;
}

// A read error may pass (a disk that answers EIO once, a network folder that recovers): a file that
// exists is read again a few times before it counts as unreadable. Refusals that do not pass (no
// permission, something other than a file, a link not followed) are not retried.
ReadResult ReadFileStart(const std::string& file, FileStart& start)
{
    constexpr int Attempts = 4;
    ReadResult result = ReadResult::Missing;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        result = ReadFileStartOnce(file, start);
        const bool passing =
            start.error != EACCES && start.error != EPERM && start.error != EINVAL && start.error != ELOOP;
        if (result != ReadResult::Unreadable || !passing || attempt == Attempts) break;
        ::usleep(static_cast<useconds_t>(25'000 * attempt));
    }
    return result;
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

// The text of a file's bytes as the wide reader understands it, in UTF-8.
std::string WideReaderText(std::string_view bytes)
{
    if (bytes.starts_with(codecs::Utf16LeMark))
        return codecs::Utf16ToUtf8(bytes.substr(codecs::Utf16LeMark.size()), codecs::ByteOrder::LittleEndian,
                                   codecs::LoneSurrogates::Keep);
    // Any other file is ANSI text; its byte order mark, if any, stays part of the first line.
    return codecs::AnsiToUtf8(bytes);
}

// A file that cannot be read reads as an empty one, as for the Windows reader. A file of any size is
// read: the bound is one less than the largest, as the reader reads one byte past its bound to see a
// file that grew beyond it.
std::string BytesOrNothing(const std::string& file)
{
    constexpr std::uintmax_t AnySize = std::numeric_limits<std::uintmax_t>::max() - 1;
    return ReadRegularFile(file, AnySize).bytes;
}

} // namespace

bool ProfileDocument::load(const std::string& file)
{
    FileStart start;
    const ReadResult result = ReadFileStart(file, start);
    setFileBytes(start.bytes);
    m_loadedFrom = file;
    m_unreadable = result == ReadResult::Unreadable;
    m_readError = m_unreadable ? start.error : 0;
    m_loadedVersion = m_unreadable ? std::nullopt : std::optional(ReadVersion{start.identity});
    m_rest = std::move(start.rest);
    if (m_rest) m_oddTail.clear(); // an odd last byte lies in the unread rest, which is kept anyway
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
    m_readError = 0;
    m_loadedVersion.reset();
    m_loadedFrom.clear();
    m_rest.reset();
}

std::optional<std::string> ProfileDocument::find(std::string_view section, std::string_view key,
                                                 std::size_t bufferSize) const
{
    return std::move(findAll(section, {key}, bufferSize).values.front());
}

ProfileDocument::FoundValues ProfileDocument::findAll(std::string_view section,
                                                      const std::vector<std::string_view>& keys,
                                                      std::size_t bufferSize) const
{
    const text::SectionValues found = text::FindValues(m_text, section, keys);
    FoundValues result;
    result.hasSection = found.hasSection;
    result.values.reserve(found.values.size());
    for (const std::optional<std::string_view>& value : found.values)
        result.values.push_back(value ? std::optional(text::CutToBuffer(*value, bufferSize)) : std::nullopt);
    return result;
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
    if (text::PutValue(m_text, section, key, value)) m_modified = true;
}

void ProfileDocument::putAll(std::string_view section, const std::vector<text::KeyValue>& values)
{
    // What is written must lie where the next load, which reads only the start of a large file,
    // finds it: in a file read only in part, a missing section goes at the start.
    std::optional<std::string> edited = text::WithValues(
        m_text, section, values, m_rest ? text::NewSection::AtStart : text::NewSection::AtEnd);
    if (!edited) return;
    // Only a text of more than half the limit can reach beyond it, even as UTF-16.
    if ((m_rest || edited->size() > ProfileReadLimit / 2) && !LoadFinds(*edited, section, values))
        edited = OverflowEdit(section, values);
    m_text = std::move(*edited);
    m_modified = true;
}

std::string ProfileDocument::OverflowEdit(std::string_view section,
                                          const std::vector<text::KeyValue>& values) const
{
    // The section reaches so far that its new keys would lie beyond what is read. Right after its
    // header they are read, and only the section's last lines move beyond.
    std::optional<std::string> edited =
        text::WithValues(m_text, section, values, text::NewSection::AtEnd, text::NewKeys::AfterHeader);
    if (edited && LoadFinds(*edited, section, values)) return std::move(*edited);
    // The section itself begins near the end of what is read: a copy of it at the start, with the
    // edits and every line written by hand, is found first from now on. The old copy stays as it was.
    const std::optional<std::string_view> old = text::SectionText(m_text, section);
    if (old) {
        std::string copy(*old);
        if (!copy.ends_with('\n') && !copy.ends_with('\r')) copy += "\r\n";
        edited = text::WithValues(copy, section, values);
        if (edited) {
            edited->append(m_text);
            if (LoadFinds(*edited, section, values)) return std::move(*edited);
        }
    }
    // Nothing of the old section fits with the keys: a copy with the keys alone.
    edited = text::WithValues("", section, values);
    edited->append(m_text);
    return std::move(*edited);
}

std::string ProfileDocument::Encoded(std::string_view text) const
{
    if (!m_utf16) return std::string(text);
    std::string bytes(codecs::Utf16LeMark);
    bytes += codecs::Utf8ToUtf16Le(text);
    return bytes;
}

bool ProfileDocument::LoadFinds(std::string_view edited, std::string_view section,
                                const std::vector<text::KeyValue>& values) const
{
    // What a load of the file's bytes would take, as text; a UTF-8 file is its own bytes.
    std::string converted;
    std::string_view read = edited;
    if (m_utf16) {
        const std::string bytes = Encoded(edited);
        std::string_view start = bytes;
        if (start.size() > ProfileReadLimit)
            start = start.substr(0, WholeLinesLength(start, ProfileReadLimit, true));
        converted = codecs::Utf16ToUtf8(start.substr(codecs::Utf16LeMark.size()),
                                        codecs::ByteOrder::LittleEndian, codecs::LoneSurrogates::Keep);
        read = converted;
    } else if (read.size() > ProfileReadLimit) {
        read = read.substr(0, WholeLinesLength(read, ProfileReadLimit, false));
    }
    std::vector<std::string_view> keys;
    for (const text::KeyValue& pair : values)
        keys.push_back(pair.key);
    const text::SectionValues found = text::FindValues(read, section, keys);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A key given twice is written with its last value.
        std::string_view wanted = values[i].value;
        for (std::size_t later = i + 1; later < values.size(); ++later)
            if (text::NamesMatch(text::TrimBlanks(values[later].key), text::TrimBlanks(values[i].key)))
                wanted = values[later].value;
        if (found.values[i] != text::RemoveQuotes(text::TrimBlanks(wanted))) return false;
    }
    return true;
}

std::vector<std::string> ProfileDocument::keys(std::string_view section) const
{
    return text::KeyNames(text::SplitLines(m_text), section);
}

std::vector<std::string> ProfileDocument::sections() const
{
    return text::SectionNames(m_text);
}

bool ProfileDocument::hasSection(std::string_view section) const
{
    return text::FindValues(m_text, section, {}).hasSection;
}

std::string ProfileDocument::fileBytes() const
{
    return Encoded(m_text) + m_oddTail;
}

bool ProfileDocument::save(const std::string& file) const
{
    return saveFile(file).replaced();
}

ReplaceResult ProfileDocument::saveFile(const std::string& file, bool checkVersion) const
{
    const bool sameFile = !m_loadedFrom.empty() && SamePath(m_loadedFrom, file);
    // Replacing a file we could not read would lose what it holds.
    if (sameFile && m_unreadable) return {ReplaceStatus::Unreachable, m_readError};
    if (sameFile && !m_modified) return {};
    ReplaceOptions options;
    options.keepRest = m_rest;
    options.inPlaceWhenFolderRefuses = true;
    if (sameFile && checkVersion) options.readVersion = m_loadedVersion;
    // A UTF-8 text is its own bytes: no copy of it is made.
    const std::string encoded = m_utf16 ? fileBytes() : std::string();
    return ReplaceFileAtomically(file, m_utf16 ? std::string_view(encoded) : std::string_view(m_text),
                                 options);
}

std::string GetProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize)
{
    ProfileDocument document;
    document.load(file);
    return document.get(section, key, defaultValue, bufferSize);
}

bool WriteProfileString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value)
{
    ProfileDocument document;
    document.load(file);
    document.put(section, key, value);
    return document.save(file);
}

std::string GetProfileStringW(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    return GetProfileStringWFromBytes(BytesOrNothing(file), section, key, defaultValue);
}

std::vector<std::string> GetProfileSectionKeysW(const std::string& file, std::string_view section)
{
    return GetProfileSectionKeysWFromBytes(BytesOrNothing(file), section);
}

std::string GetProfileStringWFromBytes(std::string_view fileBytes, std::string_view section,
                                       std::string_view key, std::string_view defaultValue)
{
    constexpr std::size_t BufferCharacters = 2047;
    const std::string fileText = WideReaderText(fileBytes);
    if (const auto value = text::FindValue(text::SplitLines(fileText), section, key))
        return CutUtf8(*value, BufferCharacters);
    return CutUtf8(text::CleanDefault(defaultValue), BufferCharacters);
}

std::vector<std::string> GetProfileSectionKeysWFromBytes(std::string_view fileBytes, std::string_view section)
{
    const std::string fileText = WideReaderText(fileBytes);
    return text::KeyNames(text::SplitLines(fileText), section);
}

} // namespace platform
