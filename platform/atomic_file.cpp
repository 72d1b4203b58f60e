#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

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

// The file a replace writes: a symbolic link is followed, so that the link itself stays.
fs::path LinkTarget(const fs::path& file)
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

// ".<name>.save-": the start of the name of every temporary file of a replace of target.
std::string TemporaryPrefix(const fs::path& target)
{
    // Appended piece by piece: GCC 12 at -O3 mistakes "literal" + std::string&& for an overlapping
    // copy (-Wrestrict).
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".save-";
    return prefix;
}

// True when text is a number as std::to_string writes it: digits only, no leading zero.
bool IsPlainNumber(std::string_view text)
{
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in the name of a temporary file of a replace ("<prefix><pid>-<n>"), or 0 when the
// name is anything else.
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

// A replace killed half-way leaves its temporary file behind. After one has succeeded, those of
// target whose process has ended are removed; a running process's may be a replace in progress.
void RemoveLeftovers(const fs::path& folder, const fs::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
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

// Why the existing file at target must not be replaced, if it must not.
std::optional<ReplaceResult> RefusalOf(const fs::path& target, const struct stat& old)
{
    if (!S_ISREG(old.st_mode)) return ReplaceResult{ReplaceStatus::NotARegularFile, 0};
    // Root may write any file; the permission bits still say whether the user wants it kept.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return ReplaceResult{ReplaceStatus::ReadOnlyFile, 0};
    if (::access(target.c_str(), W_OK) != 0) return ReplaceResult{ReplaceStatus::ReadOnlyFile, errno};
    return std::nullopt;
}

struct Temporary
{
    fs::path path;
    int fd = -1;   // -1: none could be created
    int error = 0; // errno of the last attempt when none could be created
};

Temporary CreateTemporary(const fs::path& folder, const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    // A replace killed half-way leaves its temporary file behind, and a later process may get the
    // same process id: a name that is taken moves on to the next one instead of failing.
    Temporary temporary;
    for (int attempt = 0; attempt < 1000 && temporary.fd < 0; ++attempt) {
        std::string name = TemporaryPrefix(target);
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(++counter);
        temporary.path = folder / name;
        temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        temporary.error = temporary.fd < 0 ? errno : 0;
        if (temporary.fd < 0 && errno != EEXIST) break;
    }
    return temporary;
}

// The permission bits (and owner) the new file gets before it takes the old one's place.
bool SetPermissions(int fd, const struct stat* old, const ReplaceOptions& options)
{
    if (old) {
        if (::fchmod(fd, old->st_mode & 07777) != 0) return false;
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)!::fchown(fd, old->st_uid, old->st_gid); // only root can; others keep their own
        return true;
    }
    if (!options.newFilePermissions) return true;
    return ::fchmod(fd, static_cast<mode_t>(*options.newFilePermissions) & 07777) == 0;
}

void SyncFolder(const fs::path& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

ReplaceResult ReplaceFileAtomically(const fs::path& file, std::string_view bytes,
                                    const ReplaceOptions& options)
{
    const fs::path target = LinkTarget(file);
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return {ReplaceStatus::Unreachable, errno};
    if (exists)
        if (const auto refusal = RefusalOf(target, old)) return *refusal;

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const Temporary temporary = CreateTemporary(folder, target);
    if (temporary.fd < 0) return {ReplaceStatus::NoTemporaryFile, temporary.error};
    bool ok = WriteAll(temporary.fd, bytes) &&
              SetPermissions(temporary.fd, exists ? &old : nullptr, options) && ::fsync(temporary.fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(temporary.fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.path.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.path.c_str());
        return {ReplaceStatus::WriteFailed, error};
    }
    // The rename itself must reach the disk before a crash, or the old name may come back empty.
    SyncFolder(folder);
    RemoveLeftovers(folder, target);
    return {};
}

} // namespace platform
