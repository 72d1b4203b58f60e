// Replacing a file's whole contents so that readers see the old file or the new one, never a part
// of either, whatever happens in between.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

enum class ReplaceStatus {
    Replaced,
    Unreachable,     // the path cannot be looked at: a folder on the way is not searchable, say
    NotARegularFile, // a folder, a device or a FIFO stands at the path
    ReadOnlyFile,    // the file's permission bits allow no writing, or this process may not write it
    NoTemporaryFile, // no file can be created beside it: a missing or read-only folder, a full one
    WriteFailed,     // writing, flushing or renaming the temporary file failed, on a full disk say
};

struct ReplaceResult
{
    ReplaceStatus status = ReplaceStatus::Replaced;
    int error = 0; // errno of the step that failed; 0 when the permission bits alone refused
    bool replaced() const { return status == ReplaceStatus::Replaced; }
};

struct ReplaceOptions
{
    // The exact permission bits of a file that did not exist yet; without them a new file gets
    // 0666 less the umask, as any other program's would.
    std::optional<std::filesystem::perms> newFilePermissions;
};

// Writes bytes to a temporary file beside the file, flushes it to the disk, gives it the old file's
// permission bits (and owner, where the process may) and renames it over the file; the folder is
// flushed too, so that the rename survives a crash. A symbolic link is followed: the link stays and
// the file it names gets the bytes. A file whose permission bits allow no writing is left alone,
// even for root. Whatever fails, the old file is kept as it was and the temporary file is removed.
// After a success, the temporary files of this file that killed saves left behind are removed.
ReplaceResult ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                    const ReplaceOptions& options = {});

} // namespace platform
