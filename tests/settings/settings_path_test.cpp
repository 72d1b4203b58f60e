// Where the settings file lives: beside the executable, or with the user's configuration when the
// executable's folder takes no files.
#include "tests/support/temp_folder.h"
#include "window/settings_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int NoUserToDropTo = 2; // the child's exit code when root could not become nobody

TEST(SettingsPath, IsBesideAWritableExecutable)
{
    TempFolder folder;
    fs::create_directory(folder / "v1.2");
    EXPECT_EQ(window::SettingsPathFor(folder / "orrery"), folder / "orrery.ini");
    EXPECT_EQ(window::SettingsPathFor(folder / "calc prog.bin"), folder / "calc prog.ini");
    EXPECT_EQ(window::SettingsPathFor(folder / "v1.2" / "orrery"), folder / "v1.2" / "orrery.ini");
}

struct PathCase
{
    const char* name;
    bool fileBeside;        // a settings file exists beside the executable already
    const char* configHome; // XDG_CONFIG_HOME relative to the folder ("" unset, "rel" relative)
    const char* expected;   // relative to the folder
};

void PrintTo(const PathCase& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsPathFallback : public ::testing::TestWithParam<PathCase>
{
};

// Runs in a child process without root rights, so that a read-only folder really takes no files.
TEST_P(SettingsPathFallback, ChoosesTheFolder)
{
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "xdg");
    if (GetParam().fileBeside) WriteBytes(bin / "orrery.ini", "[OrreryMain]\r\n");
    ::chmod(bin.c_str(), 0555);
    ::chmod((folder / "home").c_str(), 0777);
    ::chmod((folder / "xdg").c_str(), 0777);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(NoUserToDropTo);
        ::setenv("HOME", (folder / "home").c_str(), 1);
        const std::string configHome = GetParam().configHome;
        if (configHome.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else if (configHome == "rel")
            ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
        else
            ::setenv("XDG_CONFIG_HOME", (folder / configHome).c_str(), 1);
        const std::string chosen = window::SettingsPathFor(bin / "orrery").string();
        const bool created = fs::is_directory(fs::path(chosen).parent_path());
        const std::string answer = chosen + (created ? "\n1" : "\n0");
        ::_exit(::write(pipeEnds[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(bin.c_str(), 0755);
    if (WIFEXITED(status) && WEXITSTATUS(status) == NoUserToDropTo)
        GTEST_SKIP() << "root cannot drop its rights here, so no folder is read-only for it";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    const std::size_t split = answer.rfind('\n');
    EXPECT_EQ(answer.substr(0, split), (folder / GetParam().expected).string());
    EXPECT_EQ(answer.substr(split + 1), "1") << "the chosen folder exists";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPathFallback,
    ::testing::Values(PathCase{"ConfigHomeWhenFolderIsReadOnly", false, "xdg", "xdg/orrery/orrery.ini"},
                      PathCase{"DotConfigWithoutConfigHome", false, "", "home/.config/orrery/orrery.ini"},
                      PathCase{"RelativeConfigHomeIsIgnored", false, "rel", "home/.config/orrery/orrery.ini"},
                      PathCase{"ExistingFileBesideIsKept", true, "xdg", "bin/orrery.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
