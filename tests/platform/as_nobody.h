// Running a step of a test without root's rights, so that permission bits and read-only folders
// hold for it as they do for any user.
#pragma once

#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t Nobody = 65534;     // the user nobody, whose rights a step runs with
inline constexpr int NoUserToDropTo = 100; // the exit code when root could not become nobody

// Runs step in a child process as the user nobody (when the tests run as root) and gives the exit
// code it returns; -1 when the child did not end normally.
inline int RunAsNobody(const std::function<int()>& step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(NoUserToDropTo);
        ::_exit(step());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
