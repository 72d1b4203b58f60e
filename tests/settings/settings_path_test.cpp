// Where the settings file lives: with the user's configuration for an installed program, beside the
// executable for a copy that is not installed, or with the user's configuration when that copy's
// folder takes no files.
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "tests/support/as_nobody.h"
#include "tests/support/private_home.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SettingsPath, IsBesideAWritableExecutable)
{
    TempFolder folder;
    fs::create_directory(folder / "v1.2");
    EXPECT_EQ(settings::SettingsPathFor(folder / "orrery"), folder / "orrery.ini");
    EXPECT_EQ(settings::SettingsPathFor(folder / "calc prog.bin"), folder / "calc prog.ini");
    EXPECT_EQ(settings::SettingsPathFor(folder / "v1.2" / "orrery"), folder / "v1.2" / "orrery.ini");
}

struct PathCase
{
    const char* name;
    bool fileBeside;        // a settings file exists beside the executable already
    bool fileWritable;      // and the user may write it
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
    if (GetParam().fileBeside) {
        WriteBytes(bin / "orrery.ini", "[OrreryMain]\r\n");
        ::chmod((bin / "orrery.ini").c_str(), GetParam().fileWritable ? 0666 : 0644);
    }
    ::chmod(bin.c_str(), 0555);
    ::chmod((folder / "home").c_str(), 0777);
    ::chmod((folder / "xdg").c_str(), 0777);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int exit = RunAsNobody([&] {
        ::close(pipeEnds[0]);
        ::setenv("HOME", (folder / "home").c_str(), 1);
        const std::string configHome = GetParam().configHome;
        if (configHome.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else if (configHome == "rel")
            ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
        else
            ::setenv("XDG_CONFIG_HOME", (folder / configHome).c_str(), 1);
        const std::string chosen = settings::SettingsPathFor(bin / "orrery");
        const bool created = fs::is_directory(fs::path(chosen).parent_path());
        const std::string answer = chosen + (created ? "\n1" : "\n0");
        return ::write(pipeEnds[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 3;
    });
    // The answer is a line or two, which the pipe holds until the child has ended.
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    ::chmod(bin.c_str(), 0755);
    if (exit == NoUserToDropTo)
        GTEST_SKIP() << "root cannot drop its rights here, so no folder is read-only for it";
    ASSERT_EQ(exit, 0) << "child exit " << exit;
    const std::size_t split = answer.rfind('\n');
    EXPECT_EQ(answer.substr(0, split), (folder / GetParam().expected).string());
    EXPECT_EQ(answer.substr(split + 1), "1") << "the chosen folder exists";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPathFallback,
    ::testing::Values(
        PathCase{"ConfigHomeWhenFolderIsReadOnly", false, false, "xdg", "xdg/orrery/orrery.ini"},
        PathCase{"DotConfigWithoutConfigHome", false, false, "", "home/.config/orrery/orrery.ini"},
        PathCase{"RelativeConfigHomeIsIgnored", false, false, "rel", "home/.config/orrery/orrery.ini"},
        PathCase{"ExistingWritableFileBesideIsKept", true, true, "xdg", "bin/orrery.ini"},
        PathCase{"ExistingUnwritableFileBesideGoesToConfigHome", true, false, "xdg",
                 "xdg/orrery/orrery.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder laid out as an installation or a copy would be, with XDG_CONFIG_HOME pointed inside it.
class SettingsHomeTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_home.setVariable("XDG_CONFIG_HOME", (m_folder / "xdg").string()); }

    // PREFIX/bin/orrery, with the menu entry as the install rules lay it down.
    fs::path Install(const fs::path& prefix, const char* binFolder = "bin",
                     const char* entry = "share/applications/org.example.Orrery.desktop")
    {
        fs::create_directories(prefix / binFolder);
        WriteBytes(prefix / binFolder / "orrery", "program");
        if (entry[0] != '\0') {
            fs::create_directories((prefix / entry).parent_path());
            WriteBytes(prefix / entry, "[Desktop Entry]\nType=Application\nName=Orrery\nExec=orrery\n");
        }
        return prefix / binFolder / "orrery";
    }
    fs::path ConfigFile() const { return m_folder / "xdg" / "orrery" / "orrery.ini"; }

    TempFolder m_folder;
    PrivateHome m_home; // gives XDG_CONFIG_HOME main()'s value back after the test
};

struct HomeCase
{
    const char* name;
    const char* binFolder;
    const char* entry; // relative to the prefix; "" for none
    bool installed;
};

class SettingsHomeLayout : public SettingsHomeTest, public ::testing::WithParamInterface<HomeCase>
{
};

// Every folder here is writable: only the layout tells an installation from a copy.
TEST_P(SettingsHomeLayout, ChoosesTheHomeByTheLayout)
{
    const fs::path exe = Install(m_folder / "prefix", GetParam().binFolder, GetParam().entry);
    const settings::SettingsLocation location = settings::LocateSettings(exe);
    EXPECT_EQ(settings::IsInstalledProgram(exe), GetParam().installed);
    if (GetParam().installed) {
        EXPECT_EQ(location.file, ConfigFile());
        EXPECT_EQ(location.home, settings::SettingsHome::Installed);
    } else {
        EXPECT_EQ(location.file, exe.parent_path() / "orrery.ini");
        EXPECT_EQ(location.home, settings::SettingsHome::BesideExecutable);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsHomeLayout,
                         ::testing::Values(HomeCase{"PrefixBinWithMenuEntryIsInstalled", "bin",
                                                    "share/applications/org.example.Orrery.desktop", true},
                                           HomeCase{"BinWithoutMenuEntryIsACopy", "bin", "", false},
                                           HomeCase{"MenuEntryOfAnotherProgramIsNotOurs", "bin",
                                                    "share/applications/org.example.Other.desktop", false},
                                           HomeCase{"MenuEntryBesideTheProgramIsNotAnInstallation", "bin",
                                                    "bin/org.example.Orrery.desktop", false},
                                           HomeCase{"BuildFolderBesideAMenuEntryIsACopy", "app",
                                                    "share/applications/org.example.Orrery.desktop", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsHomeTest, InstalledProgramIgnoresAFileBesideItOnceItHasItsOwn)
{
    const fs::path exe = Install(m_folder / "usr");
    WriteBytes(exe.parent_path() / "orrery.ini", "[OrreryMain]\r\nLeft=1\r\n");
    fs::create_directories(ConfigFile().parent_path());
    WriteBytes(ConfigFile(), "[OrreryMain]\r\nLeft=2\r\n");
    EXPECT_EQ(settings::SettingsPathFor(exe), ConfigFile());
    EXPECT_EQ(ReadBytes(ConfigFile()), "[OrreryMain]\r\nLeft=2\r\n");
}

// A ~/.local installation of an earlier version kept its settings in ~/.local/bin: the first start
// of this one takes them over, and leaves the old file alone.
TEST_F(SettingsHomeTest, InstalledProgramTakesOverTheSettingsAnEarlierVersionKeptBesideIt)
{
    const fs::path exe = Install(m_folder / "local");
    const std::string stored = "; mine\r\n[OrreryMain]\r\nOrrery.Stack[0]=42\r\n";
    WriteBytes(exe.parent_path() / "orrery.ini", stored);
    EXPECT_EQ(settings::SettingsPathFor(exe), ConfigFile());
    EXPECT_EQ(ReadBytes(ConfigFile()), stored);
    EXPECT_EQ(ReadBytes(exe.parent_path() / "orrery.ini"), stored);
}

TEST_F(SettingsHomeTest, InstalledProgramMakesTheConfigurationFolderAndNothingBesideItself)
{
    const fs::path exe = Install(m_folder / "usr");
    EXPECT_EQ(settings::SettingsPathFor(exe), ConfigFile());
    EXPECT_TRUE(fs::is_directory(ConfigFile().parent_path()));
    EXPECT_FALSE(fs::exists(ConfigFile())) << "no file before the first store";
    EXPECT_FALSE(fs::exists(exe.parent_path() / "orrery.ini"));
}

// Folder names are bytes: one that is not valid UTF-8 names the file beside the executable, and the
// file written there is found again by the next start.
TEST_F(SettingsHomeTest, FolderNameThatIsNotUtf8StaysInBytes)
{
    const fs::path folder = m_folder / std::string("calc \xff\xfe\x80 here");
    fs::create_directories(folder);
    const fs::path exe = folder / "orrery";
    WriteBytes(exe, "program");
    const fs::path chosen = settings::SettingsPathFor(exe);
    EXPECT_EQ(chosen.native(), folder.native() + "/orrery.ini");

    settings::WindowSettings window;
    engine::TOrreryCalc calc;
    calc.Stack[0] = 42;
    ASSERT_TRUE(settings::WriteSettings(chosen, window, calc));
    engine::TOrreryCalc restored;
    EXPECT_TRUE(settings::ReadSettings(settings::SettingsPathFor(exe), window, restored).hadSection);
    EXPECT_EQ(restored.Stack[0], 42);
    EXPECT_FALSE(fs::exists(".ini"));
}

// A copy whose settings file no save can change (here without any write permission, which even root
// honours) would lose every session: its settings go to the user's folder, starting from what the
// unwritable file holds, and the next start finds what was stored there rather than the old file.
TEST_F(SettingsHomeTest, CopyWithAnUnwritableSettingsFileKeepsItsSessionsWithTheUser)
{
    const fs::path folder = m_folder / "stick";
    fs::create_directories(folder);
    const fs::path exe = folder / "orrery";
    WriteBytes(exe, "program");
    const fs::path beside = folder / "orrery.ini";
    const std::string stored = "[OrreryMain]\r\nOrrery.Stack[0]=5\r\n";
    WriteBytes(beside, stored);
    fs::permissions(beside, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const settings::SettingsLocation location = settings::LocateSettings(exe);
    EXPECT_EQ(location.file, ConfigFile());
    EXPECT_EQ(location.home, settings::SettingsHome::FileNotWritable);
    const fs::path chosen = settings::SettingsPathFor(exe);
    ASSERT_EQ(chosen, ConfigFile());
    EXPECT_EQ(ReadBytes(chosen), stored) << "the first start takes over what the file beside holds";

    settings::WindowSettings window;
    engine::TOrreryCalc calc;
    ASSERT_TRUE(settings::ReadSettings(chosen, window, calc).hadSection);
    EXPECT_EQ(calc.Stack[0], 5);
    calc.Stack[0] = 42;
    ASSERT_TRUE(settings::WriteSettings(chosen, window, calc));

    engine::TOrreryCalc restored;
    EXPECT_TRUE(settings::ReadSettings(settings::SettingsPathFor(exe), window, restored).hadSection);
    EXPECT_EQ(restored.Stack[0], 42);
    EXPECT_EQ(ReadBytes(beside), stored) << "the unwritable file stays as it was";
}

// A file the copy can write stays beside it, whatever the folder allows.
TEST_F(SettingsHomeTest, CopyWithAWritableSettingsFileKeepsItBesideItself)
{
    const fs::path folder = m_folder / "stick";
    fs::create_directories(folder);
    const fs::path exe = folder / "orrery";
    WriteBytes(exe, "program");
    WriteBytes(folder / "orrery.ini", "[OrreryMain]\r\n");
    const settings::SettingsLocation location = settings::LocateSettings(exe);
    EXPECT_EQ(location.file, folder / "orrery.ini");
    EXPECT_EQ(location.home, settings::SettingsHome::BesideExecutable);
}

TEST_F(SettingsHomeTest, UnknownExecutableKeepsItsSettingsWithTheUser)
{
    const settings::SettingsLocation location = settings::LocateSettings({});
    EXPECT_EQ(location.file, ConfigFile());
    EXPECT_EQ(location.home, settings::SettingsHome::NoExecutable);
}

} // namespace
