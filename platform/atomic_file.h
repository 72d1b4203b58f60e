// Replacing a file's whole contents so that readers see the old file or the new one, never a part
// of either, whatever happens in between.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

enum class ReplaceStatus {
    Replaced,
    Unreachable,      // the path cannot be looked at: a folder on the way is not searchable, say
    NotARegularFile,  // a folder, a device or a FIFO stands at the path
    ReadOnlyFile,     // the file's permission bits allow no writing, or this process may not write it
    NoTemporaryFile,  // no file can be created beside it: a missing or read-only folder, a full one
    WriteFailed,      // writing, flushing or renaming the temporary file failed, on a full disk say
    ChangedSinceRead, // the file is no longer the one that was read (its rest, or the version given)
    UntrustedLink,    // a symbolic link in a shared sticky folder that another user owns: not followed
};

struct ReplaceResult
{
    ReplaceStatus status = ReplaceStatus::Replaced;
    int error = 0;        // errno of the step that failed; 0 when the permission bits alone refused
    bool inPlace = false; // the file itself was written over, its folder taking no new file
    // The rename that would have replaced the file was refused (errno: EPERM in a sticky folder for
    // another user's file, EBUSY for a file mounted in place); the file was then written in place
    // where it could be. 0 when no rename was refused.
    int renameRefused = 0;
    bool replaced() const { return status == ReplaceStatus::Replaced; }
};

// What tells one version of a file from another: the same file, unchanged, has the same identity.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // the last change of the contents, in nanoseconds of the epoch
    std::int64_t changedNs = 0;  // the last change of the contents or the file's status
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file open at fd, or nullopt when it cannot be looked at.
std::optional<FileIdentity> IdentityOfOpenFile(int fd);
// The identity of the file that info describes.
FileIdentity IdentityOf(const struct stat& info);

// The rest of a file that was read only as far as offset: it follows the new bytes, copied in
// pieces, so that a file of any size is kept without being held.
struct KeptRest
{
    std::string file; // most often the file being replaced
    std::uint64_t offset = 0;
    FileIdentity identity; // as it was when it was read; any other version is not copied
};

// The version of a file that a caller read: nullopt when there was no file.
struct ReadVersion
{
    std::optional<FileIdentity> identity;
};

struct ReplaceOptions
{
    // The exact permission bits of a file that did not exist yet; without them a new file gets
    // 0666 less the umask, as any other program's would.
    std::optional<std::filesystem::perms> newFilePermissions;
    std::optional<KeptRest> keepRest = std::nullopt;
    // The version the new bytes were made from. It is checked again right before the file is
    // replaced (or written over in place, under a lock): a file changed by anyone since gives
    // ChangedSinceRead and keeps that other version, so that the caller can merge with it.
    std::optional<ReadVersion> readVersion = std::nullopt;
    // Where the folder takes no new file (no permission, a read-only mount) but the file itself may
    // be written, write it in place: the space it needs is claimed first, so that a full disk stops
    // the save before any byte changes, then the bytes are written, the file cut to its length and
    // flushed. The same holds where the rename is refused. The file is locked while it is written,
    // so that two copies saving at once take turns, and a failure puts the old bytes back. A write
    // that a kill could leave half-done (the rest of a large file moved, a file that gets shorter,
    // more than a page) goes through a record at the file's end (see save_record.h), so that the
    // next load or save makes a killed one the old file or the new one, whole.
    bool inPlaceWhenFolderRefuses = false;
};

// Writes bytes to a temporary file beside the file, flushes it to the disk, gives it the old file's
// permission bits (and owner, where the process may) and renames it over the file; the folder is
// flushed too, so that the rename survives a crash. The temporary file has no name until its bytes
// are complete (where the file system allows), so a killed save leaves nothing behind, and it is
// never readable by more users than the old file. A symbolic link is followed, the link staying and
// the file it names getting the bytes, unless another user's link in a shared sticky folder (see
// FollowTrustedLinks). A file whose permission bits allow no writing is left alone, even for root.
// Whatever fails, the old file is kept as it was and the temporary file is removed. Before a
// replace and after it, the temporary files of this file that killed saves left are removed.
// With keepRest, the file named there must still have the identity given, or nothing is written.
ReplaceResult ReplaceFileAtomically(const std::string& file, std::string_view bytes,
                                    const ReplaceOptions& options = {});

// True when the file exists as a regular file (through a link) that a save can still change: its
// permission bits allow writing and the OS lets this process write it (root included; a read-only
// file system refuses). A file that fails this is one that no save can update, in place or not:
// ReplaceFileAtomically refuses it by the same rule.
bool CanRewriteFile(const std::string& file);

// The file that file names, its symbolic links followed, or nullopt when one of them may not be
// followed: a link in a folder that everyone may write and whose sticky bit is set, owned neither
// by this process's user nor by the folder's owner. That is the rule of the kernel's
// protected_symlinks, kept whether or not the system has it on, so that a link someone else put
// there can make the program neither read nor write the user's own files.
std::optional<std::string> FollowTrustedLinks(const std::string& file);

} // namespace platform
