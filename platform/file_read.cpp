#include "platform/file_read.h"

#include "platform/path_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// O_NOCTTY: a terminal device named as a file must not become the process's terminal on the way to
// being refused.
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

// An open descriptor, or the error that kept the file from opening.
struct Opened
{
    int fd = -1;
    int error = 0;
};

Opened OpenResult(long fd)
{
    return fd >= 0 ? Opened{static_cast<int>(fd), 0} : Opened{-1, errno};
}

FileRead ReadOpened(int fd, std::uintmax_t maxBytes)
{
    FileRead result{FileReadOutcome::Refused, {}};
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return result;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        // One byte more than the bound may hold tells a file that grew past it.
        const std::uintmax_t room = maxBytes + 1 - bytes.size();
        const ssize_t got =
            ::read(fd, chunk, static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, room)));
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return result;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes) return result;
    }
    result.outcome = FileReadOutcome::Read;
    result.bytes = std::move(bytes);
    return result;
}

FileRead ReadFrom(Opened opened, std::uintmax_t maxBytes)
{
    if (opened.fd < 0) {
        const bool missing = opened.error == ENOENT || opened.error == ENOTDIR;
        return {missing ? FileReadOutcome::Missing : FileReadOutcome::Refused, {}};
    }
    const Descriptor file(opened.fd);
    return ReadOpened(file.get(), maxBytes);
}

// Where the kernel cannot resolve beneath a folder (before Linux 5.6, or a sandbox that forbids the
// call): the fully resolved path must still lie in the fully resolved folder, and is opened without
// following a link again.
Opened OpenResolvedInside(const std::string& folder, const std::string& name)
{
    char realFolder[PATH_MAX];
    char realFile[PATH_MAX];
    if (!::realpath(folder.c_str(), realFolder) || !::realpath(JoinPath(folder, name).c_str(), realFile))
        return {-1, errno};
    const std::string inside = std::string(realFolder) == "/" ? "/" : std::string(realFolder) + "/";
    if (std::string_view(realFile).substr(0, inside.size()) != inside) return {-1, EXDEV};
    return OpenResult(::open(realFile, ReadFlags | O_NOFOLLOW));
}

Opened OpenInside(const std::string& folder, const std::string& name)
{
    const Opened dir = OpenResult(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return dir;
    const Descriptor folderDescriptor(dir.fd);
    struct open_how how = {};
    how.flags = ReadFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const Opened file = OpenResult(::syscall(SYS_openat2, dir.fd, name.c_str(), &how, sizeof how));
    if (file.fd >= 0 || (file.error != ENOSYS && file.error != EPERM)) return file;
    return OpenResolvedInside(folder, name);
}

} // namespace

bool IsNameInsideFolder(const std::string& name)
{
    if (name.empty() || IsAbsolutePath(name)) return false;
    const std::vector<std::string_view> parts = PathParts(name);
    return std::none_of(parts.begin(), parts.end(), [](std::string_view part) { return part == ".."; });
}

FileRead ReadRegularFile(const std::string& file, std::uintmax_t maxBytes)
{
    return ReadFrom(OpenResult(::open(file.c_str(), ReadFlags)), maxBytes);
}

FileRead ReadRegularFileIn(const std::string& folder, const std::string& name, std::uintmax_t maxBytes)
{
    if (!IsNameInsideFolder(name)) return {FileReadOutcome::Refused, {}};
    return ReadFrom(OpenInside(folder.empty() ? std::string(".") : folder, name), maxBytes);
}

} // namespace platform
