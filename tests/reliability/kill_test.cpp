// Saving the settings while the saving process is killed at random moments: the file is always one
// whole save (the old one or the new one), never torn or empty, and it loads. Once with one saving
// process, once with two saving the same file at once.
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One running saver; its "ready" line says it has read the file and begins to save.
struct Saver
{
    pid_t pid = -1;
    int output = -1;
};

Saver StartSaver(const fs::path& file, const char* saves = nullptr)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string program = ORRERY_SETTINGS_SAVER;
    std::string path = file.string();
    std::string count = saves ? saves : "";
    char* argv[] = {program.data(), path.data(), saves ? count.data() : nullptr, nullptr};
    Saver saver;
    if (posix_spawn(&saver.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) saver.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    saver.output = pipeEnds[0];
    return saver;
}

void AwaitReady(const Saver& saver)
{
    char line[8];
    (void)!::read(saver.output, line, sizeof line);
}

// Kills the saver and reaps it; true when it was still running, so the kill cut it short.
bool Kill(Saver& saver)
{
    ::kill(saver.pid, SIGKILL);
    int status = 0;
    ::waitpid(saver.pid, &status, 0);
    ::close(saver.output);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What a whole save with that counter holds, checked key by key, and the bytes it writes.
::testing::AssertionResult IsOneWholeSave(const fs::path& file, const fs::path& scratch, double& counter)
{
    const std::string bytes = ReadBytes(file);
    if (bytes.empty()) return ::testing::AssertionFailure() << "the settings file is empty";
    settings::WindowSettings settings;
    engine::TOrreryCalc calc;
    const settings::SettingsReadResult read = settings::ReadSettings(file, settings, calc);
    if (!read.hadSection || !read.complete)
        return ::testing::AssertionFailure() << "the settings file does not load:\n" << bytes;
    counter = calc.Stack[0];
    bool consistent = calc.Stack[1] == counter / 4 && calc.Stack[2] == counter / 8 &&
                      calc.Stack[3] == -counter && calc.LastX == counter &&
                      settings.left == static_cast<int>(counter) % 2000;
    for (std::size_t reg = 0; reg < calc.Reg.size(); ++reg)
        consistent = consistent && calc.Reg[reg] == counter * static_cast<double>(reg + 1);
    if (!consistent) return ::testing::AssertionFailure() << "the keys come from different saves:\n" << bytes;
    // The same state saved into a new file gives the very same bytes: nothing more, nothing less.
    const fs::path again = scratch / "again.ini";
    fs::remove(again);
    if (!settings::WriteSettings(again, settings, calc) || ReadBytes(again) != bytes)
        return ::testing::AssertionFailure() << "the file is not exactly one save:\n" << bytes;
    return ::testing::AssertionSuccess();
}

// How long one save takes on this machine, in microseconds, so that the kills can be spread
// over the first few saves of each run however fast or slow the machine and the build are.
int SaveMicroseconds(const fs::path& folder)
{
    constexpr int saves = 50;
    Saver saver = StartSaver(folder / "calibration.ini", "50");
    if (saver.pid <= 0) return 1000;
    AwaitReady(saver);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(saver.pid, &status, 0);
    ::close(saver.output);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return std::max(1, static_cast<int>(took.count() / saves));
}

struct KillRun
{
    const char* name;
    int savers;
    int rounds;
};

void PrintTo(const KillRun& run, std::ostream* out)
{
    *out << run.name;
}

class SettingsKillTest : public ::testing::TestWithParam<KillRun>
{
};

TEST_P(SettingsKillTest, EveryKillLeavesOneWholeSave)
{
    TempFolder folder;
    const fs::path file = folder.path() / "orrery.ini";
    const fs::path scratch = folder.path() / "check";
    fs::create_directory(scratch);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to four saves' time: some kills land before the first save, most in the middle of one.
    const int saveTime = SaveMicroseconds(folder.path());
    std::uniform_int_distribution<int> delay(0, 4 * saveTime);

    double last = 0;
    int cutShort = 0;
    int advanced = 0;
    for (int round = 0; round < GetParam().rounds; ++round) {
        std::vector<Saver> savers;
        for (int i = 0; i < GetParam().savers; ++i) {
            savers.push_back(StartSaver(file));
            ASSERT_GT(savers.back().pid, 0) << "cannot start " << ORRERY_SETTINGS_SAVER;
        }
        for (const Saver& saver : savers)
            AwaitReady(saver);
        for (Saver& saver : savers) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            cutShort += Kill(saver) ? 1 : 0;
        }
        if (!fs::exists(file)) {
            ASSERT_EQ(last, 0) << "round " << round << ": the settings file vanished";
            continue;
        }
        double counter = 0;
        ASSERT_TRUE(IsOneWholeSave(file, scratch, counter)) << "round " << round;
        ASSERT_GE(counter, last) << "round " << round << ": an older save came back";
        advanced += counter > last ? 1 : 0;
        last = counter;
    }
    // The kills really landed while saving: the savers were running and the file moved on.
    EXPECT_EQ(cutShort, GetParam().savers * GetParam().rounds);
    EXPECT_GT(advanced, GetParam().rounds / 3);

    int leftOver = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        leftOver += entry.path().filename().string().starts_with(".orrery.ini.") ? 1 : 0;
    RecordProperty("saves", static_cast<int>(last));
    RecordProperty("temporary_files_left", leftOver);
    std::printf("%d kills, %d rounds moved the file on, %.0f saves reached it, one save takes %d us, "
                "%d temporary files left by killed saves\n",
                cutShort, advanced, last, saveTime, leftOver);
}

INSTANTIATE_TEST_SUITE_P(Reliability, SettingsKillTest,
                         ::testing::Values(KillRun{"OneSaver", 1, 1000}, KillRun{"TwoSaversAtOnce", 2, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
