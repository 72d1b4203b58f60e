// The running executable's path, as the settings file's home is found from it: a copy in a folder
// whose name is not valid UTF-8, or started through a link, still names its own folder in bytes.
#include "platform/profile_location.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the program from another folder and returns what it printed.
std::string RunFrom(const fs::path& program, const fs::path& workingFolder)
{
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 1);
        ::close(ends[0]);
        if (::chdir(workingFolder.c_str()) != 0) ::_exit(126);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? printed
                                                         : "failed with status " + std::to_string(status);
}

struct PathCase
{
    const char* name;
    const char* folder; // bytes of the folder that holds the copy
};

class ExecutablePath : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(ExecutablePath, IsTheCopysOwnPathInBytes)
{
    TempFolder temp;
    const fs::path folder = temp / GetParam().folder;
    fs::create_directories(folder);
    fs::create_directories(temp / "elsewhere");
    const fs::path copy = folder / "probe";
    fs::copy_file(ORRERY_EXECUTABLE_PATH_PROBE, copy);
    EXPECT_EQ(RunFrom(copy, temp / "elsewhere"), copy.native());
    // Started through a link, it is the file the link names.
    const fs::path link = temp / "elsewhere" / "link to probe";
    fs::create_symlink(copy, link);
    EXPECT_EQ(RunFrom(link, temp.path()), copy.native());
}

INSTANTIATE_TEST_SUITE_P(Platform, ExecutablePath,
                         ::testing::Values(PathCase{"PlainFolder", "calc"},
                                           PathCase{"Latin1Folder", "Rechner \xfc"},
                                           PathCase{"BrokenUtf8Folder", "calc \xff\xfe\xc3(\x80"},
                                           PathCase{"Utf8Folder", "Rechner \xc3\xbc \xe8\xa8\x88"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
