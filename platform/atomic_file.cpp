#include "platform/atomic_file.h"

#include "platform/file_operations.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t Piece = 1 << 16; // what a copy of a kept rest holds at a time

bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t at)
{
    while (!bytes.empty()) {
        const ssize_t done = FileOps().pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
        at += static_cast<std::uint64_t>(done);
    }
    return true;
}

// Exactly length bytes from at; a file that ends sooner fails with EIO.
bool ReadExactlyAt(int fd, char* into, std::size_t length, std::uint64_t at)
{
    while (length > 0) {
        const ssize_t got = FileOps().pread(fd, into, length, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        into += got;
        length -= static_cast<std::size_t>(got);
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

// The kept rest of a file, open and checked against the identity it was read with.
class RestSource
{
  public:
    RestSource() = default;
    RestSource(const RestSource&) = delete;
    RestSource& operator=(const RestSource&) = delete;
    ~RestSource()
    {
        if (fd >= 0) ::close(fd);
    }

    int fd = -1;
    std::uint64_t from = 0; // first byte kept
    std::uint64_t to = 0;   // one past the last
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t length() const { return to - from; }
};

std::optional<ReplaceResult> OpenRest(const KeptRest& kept, RestSource& rest)
{
    rest.fd = ::open(kept.file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (rest.fd < 0) return ReplaceResult{ReplaceStatus::ChangedSinceRead, errno};
    struct stat info = {};
    if (::fstat(rest.fd, &info) != 0) return ReplaceResult{ReplaceStatus::ChangedSinceRead, errno};
    if (IdentityOfOpenFile(rest.fd) != kept.identity || !S_ISREG(info.st_mode) ||
        kept.offset > kept.identity.size)
        return ReplaceResult{ReplaceStatus::ChangedSinceRead, 0};
    rest.from = kept.offset;
    rest.to = kept.identity.size;
    rest.device = info.st_dev;
    rest.inode = info.st_ino;
    return std::nullopt;
}

// Copies the rest to fd from at on, a piece at a time.
bool CopyRest(int fd, const RestSource& rest, std::uint64_t at)
{
    std::string piece(Piece, '\0');
    for (std::uint64_t done = 0; done < rest.length();) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(Piece, rest.length() - done));
        if (!ReadExactlyAt(rest.fd, piece.data(), length, rest.from + done) ||
            !WriteAllAt(fd, std::string_view(piece.data(), length), at + done))
            return false;
        done += length;
    }
    return true;
}

// Moves the bytes [from, to) of the open file by delta, a piece at a time, in the direction that
// never overwrites a byte before it has been moved. moved counts the bytes whose move is complete:
// the last ones of the range when moving right, the first ones when moving left.
bool ShiftWithin(int fd, std::uint64_t from, std::uint64_t to, std::int64_t delta, std::uint64_t& moved)
{
    moved = 0;
    std::string piece(Piece, '\0');
    const auto move = [&](std::uint64_t at, std::size_t length) {
        if (!ReadExactlyAt(fd, piece.data(), length, at) ||
            !WriteAllAt(fd, std::string_view(piece.data(), length), at + static_cast<std::uint64_t>(delta)))
            return false;
        moved += length;
        return true;
    };
    if (delta > 0) {
        for (std::uint64_t end = to; end > from;) {
            const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(Piece, end - from));
            end -= length;
            if (!move(end, length)) return false;
        }
    } else if (delta < 0) {
        for (std::uint64_t at = from; at < to;) {
            const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(Piece, to - at));
            if (!move(at, length)) return false;
            at += length;
        }
    }
    return true;
}

// Moves back what ShiftWithin(fd, from, to, delta) moved before it stopped.
void UndoShift(int fd, std::uint64_t from, std::uint64_t to, std::int64_t delta, std::uint64_t moved)
{
    std::uint64_t undone = 0;
    const auto shift = static_cast<std::uint64_t>(delta);
    if (delta > 0) (void)ShiftWithin(fd, to - moved + shift, to + shift, -delta, undone);
    if (delta < 0) (void)ShiftWithin(fd, from + shift, from + moved + shift, -delta, undone);
}

// True when the link at path may be followed by the rule of protected_symlinks.
bool MayFollow(const fs::path& link)
{
    struct stat self = {};
    struct stat folder = {};
    if (::lstat(link.c_str(), &self) != 0) return true; // gone meanwhile: nothing is followed
    const fs::path parent = link.has_parent_path() ? link.parent_path() : fs::path(".");
    if (::stat(parent.c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || self.st_uid == ::geteuid() || self.st_uid == folder.st_uid;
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
    fs::path path; // empty while the file has no name
    int fd = -1;   // -1: none could be created
    int error = 0; // errno of the last attempt when none could be created
};

std::string TemporaryName(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::string name = TemporaryPrefix(target);
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(++counter);
    return name;
}

// The mode a temporary file is created with: no wider than the file it replaces, whose own bits it
// gets once its bytes are complete; a new file's as any program's would be.
mode_t CreationMode(const struct stat* old)
{
    return old ? (old->st_mode & 0600) : 0666;
}

Temporary CreateTemporary(const fs::path& folder, const fs::path& target, const struct stat* old)
{
    Temporary temporary;
    // An unnamed file, named only once it is whole: a save killed before that leaves nothing. It
    // is named through /proc, as only root may link a descriptor otherwise.
    if (::access("/proc/self/fd", X_OK) == 0) {
        temporary.fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, CreationMode(old));
        if (temporary.fd >= 0) return temporary;
        temporary.error = errno;
        // A folder that takes no file at all says so here as well as for a named one.
        if (temporary.error != EOPNOTSUPP && temporary.error != EISDIR && temporary.error != EINVAL)
            return temporary;
    }
    // A replace killed half-way leaves its temporary file behind, and a later process may get the
    // same process id: a name that is taken moves on to the next one instead of failing.
    for (int attempt = 0; attempt < 1000 && temporary.fd < 0; ++attempt) {
        temporary.path = folder / TemporaryName(target);
        temporary.fd =
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CreationMode(old));
        temporary.error = temporary.fd < 0 ? errno : 0;
        if (temporary.fd < 0 && errno != EEXIST) break;
    }
    return temporary;
}

// Gives the unnamed temporary file its name beside the target; the last step before the rename.
bool NameTemporary(const fs::path& folder, const fs::path& target, Temporary& temporary)
{
    if (!temporary.path.empty()) return true;
    const std::string open = "/proc/self/fd/" + std::to_string(temporary.fd);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path name = folder / TemporaryName(target);
        if (::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.path = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The identity of the file at path now, or nullopt when there is none.
std::optional<FileIdentity> IdentityNow(const fs::path& path)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

// True when the file at target (open at fd, if given) is still the version that was read, and the
// file whose rest is kept still the one that was read.
bool StillAsRead(const fs::path& target, const ReplaceOptions& options, int fd = -1)
{
    if (options.readVersion) {
        const std::optional<FileIdentity> now = fd >= 0 ? IdentityOfOpenFile(fd) : IdentityNow(target);
        if (now != options.readVersion->identity) return false;
    }
    if (options.keepRest) {
        const std::optional<FileIdentity> now = fd >= 0 && options.keepRest->file == target
                                                    ? IdentityOfOpenFile(fd)
                                                    : IdentityNow(options.keepRest->file);
        if (now != options.keepRest->identity) return false;
    }
    return true;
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
    if (!options.newFilePermissions) return true; // created with 0666 less the umask
    return ::fchmod(fd, static_cast<mode_t>(*options.newFilePermissions) & 07777) == 0;
}

void SyncFolder(const fs::path& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        FileOps().fsync(dir);
        ::close(dir);
    }
}

// The folder takes no new file, but the file in it may still be written.
bool FolderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Takes the lock that every save in place holds on the whole file, waiting a little for another
// copy's save to end. Locks of the open file itself, so that threads take turns as processes do.
bool LockForWriting(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return errno == EINVAL; // no such locks
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    errno = EAGAIN;
    return false;
}

// The bytes [0, length) of the open file, as far as it can be read; empty when it cannot be.
std::string OldBytesOf(int fd, std::uint64_t length)
{
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (!ReadExactlyAt(fd, bytes.data(), bytes.size(), 0)) bytes.clear();
    return bytes;
}

// The text without the line of blanks (or the empty line) that padded it last time, if it ends
// with one.
std::string_view WithoutPad(std::string_view bytes)
{
    std::string_view body = bytes;
    if (body.ends_with("\r\n"))
        body.remove_suffix(2);
    else if (body.ends_with('\n'))
        body.remove_suffix(1);
    else
        return bytes;
    std::size_t blanks = 0;
    while (blanks < body.size() && body[body.size() - 1 - blanks] == ' ')
        ++blanks;
    if (blanks == body.size()) return bytes;
    const char before = body[body.size() - 1 - blanks];
    if (before != '\n' && before != '\r') return bytes;
    return bytes.substr(0, body.size() - blanks);
}

// The start of a large file padded with a line of blanks (which every reader skips) to exactly
// room bytes; nullopt when it does not fit, or is not text that ends at a line end.
std::optional<std::string> PaddedTo(std::string_view bytes, std::uint64_t room)
{
    if (bytes.starts_with(std::string_view("\xFF\xFE", 2)) ||
        !(bytes.ends_with('\n') || bytes.ends_with('\r')))
        return std::nullopt;
    const std::string_view text = WithoutPad(bytes);
    if (text.size() > room) return std::nullopt;
    const auto gap = static_cast<std::size_t>(room - text.size());
    std::string padded(text);
    if (gap == 1) padded += '\n';
    if (gap >= 2) {
        padded.append(gap - 2, ' ');
        padded += "\r\n";
    }
    return padded;
}

// The most of a file written in place that is held to put it back after a failure.
constexpr std::uint64_t UndoLimit = std::uint64_t{64} << 20;

// Writes bytes (and the rest) over the file itself, which keeps its inode, owner and permissions,
// under a lock and only while the file is still the version that was read. Whatever fails puts
// back the old bytes and the old length.
std::optional<ReplaceResult> WriteInPlace(const fs::path& target, const struct stat& old,
                                          std::string_view bytes, const RestSource* rest,
                                          const ReplaceOptions& options)
{
    const bool restHere = rest && rest->device == old.st_dev && rest->inode == old.st_ino;
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    const bool readable = fd >= 0;
    if (fd < 0 && !restHere) fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat now = {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
        now.st_ino != old.st_ino) {
        ::close(fd);
        return std::nullopt; // something else took the file's place meanwhile
    }
    if (!LockForWriting(fd)) {
        const int error = errno;
        ::close(fd);
        return ReplaceResult{ReplaceStatus::WriteFailed, error, true};
    }
    // Another copy may have written it while this one waited for the lock.
    if (!StillAsRead(target, options, fd)) {
        ::close(fd);
        return ReplaceResult{ReplaceStatus::ChangedSinceRead, 0, true};
    }
    if (::fstat(fd, &now) != 0) {
        const int error = errno;
        ::close(fd);
        return ReplaceResult{ReplaceStatus::WriteFailed, error, true};
    }
    const auto oldSize = static_cast<std::uint64_t>(now.st_size);
    // The start of a large file keeps the room it had (a start that shrinks is padded, one that
    // grows takes the padding back), so that the rest stays where it is and a save cut short at
    // any moment leaves it whole. Only a start that outgrew all its room moves the rest.
    const std::optional<std::string> padded = restHere ? PaddedTo(bytes, rest->from) : std::nullopt;
    if (padded) bytes = *padded;
    const std::uint64_t restLength = rest ? rest->length() : 0;
    const std::uint64_t newSize = bytes.size() + restLength;
    // What the writes below overwrite, apart from the rest's own bytes, which a move keeps.
    const std::uint64_t overwritten = restHere ? rest->from : std::min(oldSize, newSize);
    const std::string undo =
        readable && overwritten <= UndoLimit ? OldBytesOf(fd, overwritten) : std::string();
    const std::int64_t delta =
        restHere ? static_cast<std::int64_t>(bytes.size()) - static_cast<std::int64_t>(rest->from) : 0;
    std::uint64_t moved = 0;
    bool shifted = false;
    auto failed = [&](int error) {
        // Back to the old file: the rest where it was, the bytes before it, the old length.
        if (restHere && moved > 0) UndoShift(fd, rest->from, rest->to, delta, moved);
        if (shifted || !undo.empty()) (void)WriteAllAt(fd, undo, 0);
        (void)!::ftruncate(fd, static_cast<off_t>(oldSize));
        (void)FileOps().fsync(fd);
        ::close(fd);
        return ReplaceResult{ReplaceStatus::WriteFailed, error, true};
    };
    if (newSize > oldSize) {
        // Claimed before anything is written: a full disk stops the save here. The file keeps
        // its length meanwhile, so that a save killed before its first write leaves no zeros at
        // its end; only a file system that cannot claim space that way has the file grown.
        int error = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) == 0 ? 0 : errno;
        if (error == EOPNOTSUPP || error == ENOSYS)
            error = ::posix_fallocate(fd, 0, static_cast<off_t>(newSize));
        if (error != 0) return failed(error);
    }
    bool ok = true;
    if (restHere) {
        ok = ShiftWithin(fd, rest->from, rest->to, delta, moved);
        shifted = ok;
    }
    if (ok && restHere && delta == 0 && undo.size() == bytes.size()) {
        // Only the bytes that differ, in one write: most often a few hundred.
        const auto first = std::mismatch(bytes.begin(), bytes.end(), undo.begin()).first - bytes.begin();
        const auto last = bytes.rend() - std::mismatch(bytes.rbegin(), bytes.rend(), undo.rbegin()).first;
        if (first < last)
            ok = WriteAllAt(
                fd, bytes.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)),
                static_cast<std::uint64_t>(first));
    } else {
        ok = ok && WriteAllAt(fd, bytes, 0);
    }
    if (ok && rest && !restHere) ok = CopyRest(fd, *rest, bytes.size());
    ok = ok && ::ftruncate(fd, static_cast<off_t>(newSize)) == 0 && FileOps().fsync(fd) == 0;
    if (!ok) return failed(errno);
    if (::close(fd) != 0) return ReplaceResult{ReplaceStatus::WriteFailed, errno, true};
    return ReplaceResult{ReplaceStatus::Replaced, 0, true};
}

} // namespace

bool CanRewriteFile(const fs::path& file)
{
    struct stat status = {};
    return ::stat(file.c_str(), &status) == 0 && !RefusalOf(file, status);
}

std::optional<FileIdentity> IdentityOfOpenFile(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

FileIdentity IdentityOf(const struct stat& info)
{
    constexpr std::int64_t Giga = 1'000'000'000;
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * Giga + info.st_mtim.tv_nsec;
    identity.changedNs = static_cast<std::int64_t>(info.st_ctim.tv_sec) * Giga + info.st_ctim.tv_nsec;
    return identity;
}

std::optional<fs::path> FollowTrustedLinks(const fs::path& file)
{
    std::error_code error;
    fs::path target = file;
    for (int depth = 0; depth < 40 && fs::is_symlink(target, error); ++depth) {
        if (!MayFollow(target)) return std::nullopt;
        const fs::path link = fs::read_symlink(target, error);
        if (error) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

ReplaceResult ReplaceFileAtomically(const fs::path& file, std::string_view bytes,
                                    const ReplaceOptions& options)
{
    const std::optional<fs::path> resolved = FollowTrustedLinks(file);
    if (!resolved) return {ReplaceStatus::UntrustedLink, EACCES};
    const fs::path& target = *resolved;
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return {ReplaceStatus::Unreachable, errno};
    if (exists)
        if (const auto refusal = RefusalOf(target, old)) return *refusal;
    RestSource rest;
    if (options.keepRest)
        if (const auto changed = OpenRest(*options.keepRest, rest)) return *changed;
    const RestSource* kept = options.keepRest ? &rest : nullptr;

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // What killed saves left must not fill the disk for this one.
    RemoveLeftovers(folder, target);
    Temporary temporary = CreateTemporary(folder, target, exists ? &old : nullptr);
    if (temporary.fd < 0) {
        if (exists && options.inPlaceWhenFolderRefuses && FolderRefuses(temporary.error))
            if (const auto written = WriteInPlace(target, old, bytes, kept, options)) return *written;
        return {ReplaceStatus::NoTemporaryFile, temporary.error};
    }
    bool ok = WriteAllAt(temporary.fd, bytes, 0) && (!kept || CopyRest(temporary.fd, *kept, bytes.size())) &&
              SetPermissions(temporary.fd, exists ? &old : nullptr, options) &&
              FileOps().fsync(temporary.fd) == 0 && NameTemporary(folder, target, temporary);
    int error = ok ? 0 : errno;
    if (::close(temporary.fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    const auto discard = [&] {
        if (!temporary.path.empty()) ::unlink(temporary.path.c_str());
    };
    if (!ok) {
        discard();
        return {ReplaceStatus::WriteFailed, error};
    }
    // Checked as late as can be, so that an edit made while a large file was copied is not lost.
    if (!StillAsRead(target, options)) {
        discard();
        return {ReplaceStatus::ChangedSinceRead, 0};
    }
    if (FileOps().rename(temporary.path.c_str(), target.c_str()) != 0) {
        error = errno;
        discard();
        // The folder takes new files but this one may not replace the file (a sticky folder and
        // another user's file, a file mounted in place): where the file itself may be written, it is.
        if ((error == EPERM || error == EBUSY) && exists && options.inPlaceWhenFolderRefuses)
            if (auto written = WriteInPlace(target, old, bytes, kept, options)) {
                written->renameRefused = error;
                return *written;
            }
        ReplaceResult result{ReplaceStatus::WriteFailed, error};
        result.renameRefused = error == EPERM || error == EBUSY ? error : 0;
        return result;
    }
    // The rename itself must reach the disk before a crash, or the old name may come back empty.
    SyncFolder(folder);
    RemoveLeftovers(folder, target);
    return {};
}

} // namespace platform
