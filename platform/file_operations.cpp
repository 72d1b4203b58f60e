/*
 * Wraps the system calls in forwarding lambdas and keeps one process-wide table of them, built on
 * first use.
 */
#include "platform/file_operations.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

FileOperations SystemFileOps()
{
    FileOperations calls;
    // Nothing is retried here: short counts, and -1 with errno, reach the caller unchanged.
    calls.read = [](int fd, void* into, size_t length) { return ::read(fd, into, length); };
    calls.pread = [](int fd, void* into, size_t length, off_t at) { return ::pread(fd, into, length, at); };
    calls.pwrite = [](int fd, const void* bytes, size_t length, off_t at) {
        return ::pwrite(fd, bytes, length, at);
    };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); };
    calls.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    return calls;
}

FileOperations& FileOps()
{
    // Initialised once even when threads race here; an entry replaced through the returned
    // reference stays replaced for later callers.
    static FileOperations calls = SystemFileOps();
    return calls;
}

} // namespace platform
