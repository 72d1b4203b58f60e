// The system calls through which a settings file is read and replaced. They are reached through one
// table so that a test can put a failing disk, a stalled network folder or a refused rename in the
// place of any of them; the program itself never changes the table.
#pragma once

#include <functional>
#include <sys/types.h>

namespace platform {

struct FileOperations
{
    std::function<ssize_t(int fd, void* into, size_t length)> read;
    std::function<ssize_t(int fd, void* into, size_t length, off_t at)> pread;
    std::function<ssize_t(int fd, const void* bytes, size_t length, off_t at)> pwrite;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, off_t length)> ftruncate;
    std::function<int(const char* from, const char* to)> rename;
};

// The table in use, filled with the system's own calls.
FileOperations& FileOps();

// The system's own calls, for a test that wraps one of them and restores the table afterwards.
FileOperations SystemFileOps();

} // namespace platform
