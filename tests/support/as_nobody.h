// Running a step of a test without root's rights, so that permission bits and read-only folders
// hold for it as they do for any user.
#pragma once

#include "tests/support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t Nobody = 65534;     // the user nobody, whose rights a step runs with
inline constexpr int NoUserToDropTo = 100; // the exit code when root could not become nobody

// Runs step in a child process as the user nobody (when the tests run as root) and gives the exit
// code it returns; -1 when no child could be started or it did not end normally.
inline int RunAsNobody(const std::function<int()>& step)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(NoUserToDropTo);
        ::_exit(step());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The id of a process that has ended and been reaped: one that no process holds, as a killed save's
// would be.
inline pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A folder "work" in the temporary folder, which is opened to everyone so that nobody reaches it: the
// test sets work's permission bits to what the step run as nobody should find.
inline std::filesystem::path WorkFolderFor(const TempFolder& folder)
{
    ::chmod(folder.path().c_str(), 0777);
    const std::filesystem::path work = folder / "work";
    std::filesystem::create_directory(work);
    return work;
}
