#include "platform/atomic_file.h"

#include "platform/file_operations.h"
#include "platform/path_resolve.h"
#include "platform/path_text.h"
#include "platform/save_record.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t Piece = 1 << 16; // what a copy of a kept rest holds at a time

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

// True when the link at path may be followed by the rule of protected_symlinks.
bool MayFollow(const std::string& link)
{
    struct stat self = {};
    struct stat folder = {};
    if (::lstat(link.c_str(), &self) != 0) return true; // gone meanwhile: nothing is followed
    const std::string_view parent = ParentOf(link);
    if (::stat(parent.empty() ? "." : std::string(parent).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || self.st_uid == ::geteuid() || self.st_uid == folder.st_uid;
}

// ".<name>.save-": the start of the name of every temporary file of a replace of target.
std::string TemporaryPrefix(const std::string& target)
{
    // Appended piece by piece: GCC 12 at -O3 mistakes "literal" + std::string&& for an overlapping
    // copy (-Wrestrict).
    std::string prefix = ".";
    prefix += FileNameOf(target);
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
void RemoveLeftovers(const std::string& folder, const std::string& target)
{
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t saver = SaverOf(entry->d_name, prefix);
        if (saver <= 0) continue;
        const std::string leftover = JoinPath(folder, entry->d_name);
        struct stat info = {};
        if (::lstat(leftover.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Asked right before the removal, so that a process id taken again meanwhile is seen.
        if (::kill(saver, 0) != 0 && errno == ESRCH) ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

// Why the existing file at target must not be replaced, if it must not.
std::optional<ReplaceResult> RefusalOf(const std::string& target, const struct stat& old)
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
    std::string path; // empty while the file has no name
    int fd = -1;      // -1: none could be created
    int error = 0;    // errno of the last attempt when none could be created
};

std::string TemporaryName(const std::string& target)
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

Temporary CreateTemporary(const std::string& folder, const std::string& target, const struct stat* old)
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
        temporary.path = JoinPath(folder, TemporaryName(target));
        temporary.fd =
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CreationMode(old));
        temporary.error = temporary.fd < 0 ? errno : 0;
        if (temporary.fd < 0 && errno != EEXIST) break;
    }
    return temporary;
}

// Gives the unnamed temporary file its name beside the target; the last step before the rename.
bool NameTemporary(const std::string& folder, const std::string& target, Temporary& temporary)
{
    if (!temporary.path.empty()) return true;
    const std::string open = "/proc/self/fd/" + std::to_string(temporary.fd);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = JoinPath(folder, TemporaryName(target));
        if (::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.path = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The identity of the file at path now, or nullopt when there is none.
std::optional<FileIdentity> IdentityNow(const std::string& path)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

// True when the file at target (open at fd, if given) is still the version that was read, and the
// file whose rest is kept still the one that was read.
bool StillAsRead(const std::string& target, const ReplaceOptions& options, int fd = -1)
{
    if (options.readVersion) {
        const std::optional<FileIdentity> now = fd >= 0 ? IdentityOfOpenFile(fd) : IdentityNow(target);
        if (now != options.readVersion->identity) return false;
    }
    if (options.keepRest) {
        const std::optional<FileIdentity> now = fd >= 0 && SamePath(options.keepRest->file, target)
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

void SyncFolder(const std::string& folder)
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

// The unit that a write is never cut inside: the kernel copies a write a page at a time, and a
// kill ends it only between two pages.
std::uint64_t PageSize()
{
    static const auto page = static_cast<std::uint64_t>(std::max(4096L, ::sysconf(_SC_PAGESIZE)));
    return page;
}

// True when the bytes and the rest go over the file through a record: a move of the rest, a rest
// taken from another file, a file that gets shorter or a write of more than a page, which a kill
// could each leave half-done. A write within one page that leaves the file no shorter is done or
// not done as a whole. A large file's start that keeps its room is decided on later, by the span
// of the bytes that differ (see WriteInPlace).
bool NeedsRecord(std::uint64_t oldSize, std::uint64_t newSize, const RestSource* rest, bool restHere,
                 std::int64_t delta)
{
    if (restHere) return delta != 0;
    if (rest) return true;
    return newSize < oldSize || newSize > PageSize();
}

// Writes the new start and the rest over the file through a record (see WriteThroughRecord), with
// what it takes to put the old bytes back after a failure.
int WriteRecorded(int fd, std::uint64_t oldSize, std::string_view bytes, const RestSource* rest,
                  bool restHere)
{
    const std::uint64_t restLength = rest ? rest->length() : 0;
    const std::uint64_t newSize = bytes.size() + restLength;
    std::vector<WritePiece> pieces;
    std::vector<WritePiece> old;
    // The old bytes that the new ones overwrite; the rest of this same file is kept by the record.
    // A file too large to hold is still written through the record, only not put back on failure.
    const std::uint64_t overwritten = restHere ? rest->from : oldSize;
    const bool restorable = overwritten <= UndoLimit;
    const std::string before = restorable ? OldBytesOf(fd, overwritten) : std::string();
    if (restorable && before.size() != overwritten) return errno;
    if (rest) {
        pieces.push_back(WritePiece::Held(0, bytes));
        pieces.push_back(WritePiece::Copied(bytes.size(), rest->fd, rest->from, restLength));
        if (restorable) old.push_back(WritePiece::Held(0, before));
        if (restorable && restHere) old.push_back(WritePiece::SameAs(rest->from, 1, restLength));
    } else {
        // Only from the first byte that differs, most often near the end of a small file.
        const std::size_t common = std::min(bytes.size(), before.size());
        const auto first = static_cast<std::size_t>(
            std::mismatch(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(common), before.begin())
                .first -
            bytes.begin());
        if (first < bytes.size()) pieces.push_back(WritePiece::Held(first, bytes.substr(first)));
        if (restorable) old.push_back(WritePiece::Held(first, std::string_view(before).substr(first)));
    }
    return WriteThroughRecord(fd, oldSize, newSize, pieces, old);
}

// Writes bytes (and the rest) over the file itself, which keeps its inode, owner and permissions,
// under a lock and only while the file is still the version that was read. A save that another
// copy left unfinished is completed first. Whatever fails puts back the old bytes and the old length.
std::optional<ReplaceResult> WriteInPlace(const std::string& target, const struct stat& old,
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
    const auto stopped = [&](int error) {
        ::close(fd);
        return ReplaceResult{ReplaceStatus::WriteFailed, error, true};
    };
    // The end of a save: the file closed, or the errno of the step that failed.
    const auto ended = [&](int error) {
        if (error != 0) return stopped(error);
        if (::close(fd) != 0) return ReplaceResult{ReplaceStatus::WriteFailed, errno, true};
        return ReplaceResult{ReplaceStatus::Replaced, 0, true};
    };
    if (!LockForWriting(fd)) return stopped(errno);
    // A save killed half-way leaves a record; once it is completed, the file is no longer the
    // version that was read, and the check below says so.
    if (readable && FinishUnfinishedSave(fd) == UnfinishedSave::Failed) return stopped(errno);
    // Another copy may have written it while this one waited for the lock.
    if (!StillAsRead(target, options, fd)) {
        ::close(fd);
        return ReplaceResult{ReplaceStatus::ChangedSinceRead, 0, true};
    }
    if (::fstat(fd, &now) != 0) return stopped(errno);
    const auto oldSize = static_cast<std::uint64_t>(now.st_size);
    // The start of a large file keeps the room it had (a start that shrinks is padded, one that
    // grows takes the padding back), so that the rest stays where it is. Only a start that outgrew
    // all its room moves the rest.
    const std::optional<std::string> padded = restHere ? PaddedTo(bytes, rest->from) : std::nullopt;
    if (padded) bytes = *padded;
    const std::uint64_t restLength = rest ? rest->length() : 0;
    const std::uint64_t newSize = bytes.size() + restLength;
    const std::int64_t delta =
        restHere ? static_cast<std::int64_t>(bytes.size()) - static_cast<std::int64_t>(rest->from) : 0;
    if (readable && NeedsRecord(oldSize, newSize, rest, restHere, delta))
        return ended(WriteRecorded(fd, oldSize, bytes, rest, restHere));
    // What the writes below overwrite, apart from a rest kept in place.
    const std::uint64_t overwritten = restHere ? rest->from : std::min(oldSize, newSize);
    const std::string undo =
        readable && overwritten <= UndoLimit ? OldBytesOf(fd, overwritten) : std::string();
    // A start that keeps its room whose old bytes cannot be read: what differs is not known, and
    // nothing could be put back.
    if (restHere && undo.size() != bytes.size()) return stopped(errno != 0 ? errno : EIO);
    auto failed = [&](int error) {
        // Back to the old file: the bytes before the rest, the old length.
        if (!undo.empty()) (void)WriteAllAt(fd, undo, 0);
        (void)!FileOps().ftruncate(fd, static_cast<off_t>(oldSize));
        (void)FileOps().fsync(fd);
        return stopped(error);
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
        // Only the bytes that differ, in one write: most often a few hundred, within one page.
        const auto first = static_cast<std::size_t>(
            std::mismatch(bytes.begin(), bytes.end(), undo.begin()).first - bytes.begin());
        const auto last = static_cast<std::size_t>(
            bytes.rend() - std::mismatch(bytes.rbegin(), bytes.rend(), undo.rbegin()).first);
        const std::string_view changed =
            first < last ? bytes.substr(first, last - first) : std::string_view();
        // A value that changed its length shifts every line after it up to the padding: a write
        // over more than one page, which a kill could leave half-done, goes through a record.
        if (!changed.empty() && first / PageSize() != (last - 1) / PageSize())
            return ended(WriteThroughRecord(
                fd, oldSize, oldSize, {WritePiece::Held(first, changed)},
                {WritePiece::Held(first, std::string_view(undo).substr(first, changed.size()))}));
        if (!changed.empty()) ok = WriteAllAt(fd, changed, first);
    } else {
        ok = WriteAllAt(fd, bytes, 0);
    }
    if (ok && rest && !restHere) ok = CopyRest(fd, *rest, bytes.size());
    ok = ok && FileOps().ftruncate(fd, static_cast<off_t>(newSize)) == 0 && FileOps().fsync(fd) == 0;
    return ok ? ended(0) : failed(errno);
}

} // namespace

bool CanRewriteFile(const std::string& file)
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

std::optional<std::string> FollowTrustedLinks(const std::string& file)
{
    std::string target = file;
    struct stat info = {};
    for (int depth = 0; depth < 40 && ::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++depth) {
        if (!MayFollow(target)) return std::nullopt;
        std::optional<std::string> link = ReadLinkText(target);
        if (!link) break;
        target = IsAbsolutePath(*link) ? std::move(*link) : JoinPath(ParentOf(target), *link);
    }
    return target;
}

ReplaceResult ReplaceFileAtomically(const std::string& file, std::string_view bytes,
                                    const ReplaceOptions& options)
{
    const std::optional<std::string> resolved = FollowTrustedLinks(file);
    if (!resolved) return {ReplaceStatus::UntrustedLink, EACCES};
    const std::string& target = *resolved;
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return {ReplaceStatus::Unreachable, errno};
    if (exists) {
        if (const auto refusal = RefusalOf(target, old)) return *refusal;
        // A save in place killed half-way is finished before the file is compared with what was read.
        FinishUnfinishedSaveOf(target);
    }
    RestSource rest;
    if (options.keepRest)
        if (const auto changed = OpenRest(*options.keepRest, rest)) return *changed;
    const RestSource* kept = options.keepRest ? &rest : nullptr;

    const std::string_view parent = ParentOf(target);
    const std::string folder = parent.empty() ? std::string(".") : std::string(parent);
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
