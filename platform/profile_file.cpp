#include "platform/profile_file.h"

#include "codec/utf8.h"
#include "platform/atomic_file.h"
#include "platform/profile_text.h"
#include "platform/text_codec.h"

#include <cerrno>
#include <fcntl.h>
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

// A file that cannot be read reads as an empty one, as for the Windows reader.
std::string BytesOrNothing(const fs::path& file)
{
    std::string bytes;
    if (ReadWholeFile(file, bytes) != ReadResult::Ok) bytes.clear();
    return bytes;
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
    return ReplaceFileAtomically(file, fileBytes()).replaced();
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
    return GetProfileStringWFromBytes(BytesOrNothing(file), section, key, defaultValue);
}

std::vector<std::string> GetProfileSectionKeysW(const fs::path& file, std::string_view section)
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
