// Reading a whole file that other data names: only a plain file of bounded size is read, and
// nothing in its place (a FIFO, a device, a link out of its folder) can stall or flood the reader.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FileReadOutcome {
    Read,    // bytes holds the whole file
    Missing, // nothing of that name exists
    Refused, // something exists but is not read: see ReadRegularFile
};

struct FileRead
{
    FileReadOutcome outcome = FileReadOutcome::Missing;
    std::string bytes; // empty unless Read
};

// True when name can only point into a folder: not empty, not absolute, and no ".." among its parts.
bool IsNameInsideFolder(const std::string& name);

// Reads file when it is a regular file of at most maxBytes bytes. The file is opened non-blocking,
// so that a FIFO cannot hang the open, and checked on the open descriptor, so that what is checked
// is what is read. Refused: a FIFO, device, socket or folder, a larger file (also one that grows past
// the bound while it is read), no permission, a read error.
FileRead ReadRegularFile(const std::string& file, std::uintmax_t maxBytes);

// The same for name inside folder (empty: the current folder). Refused as well when name fails
// IsNameInsideFolder or a symbolic link on its way leads out of the folder; links that stay inside
// are followed.
FileRead ReadRegularFileIn(const std::string& folder, const std::string& name, std::uintmax_t maxBytes);

} // namespace platform
