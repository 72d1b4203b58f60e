// The signals that ask the program to end arrive as bytes on the pipe the event loop reads, and
// never end the process themselves, however many come and however fast, while the loop takes them
// or works on; a loop held up waiting for something else is ended all the same, as is an ending
// that stalls once everything is stored.
#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

// Each case runs in a fresh process: the handlers are installed once per process, and a signal that
// was not caught would end the test program itself.
class EndSignals : public ::testing::Test
{
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EndSignals, EachArrivesOnThePipeAndTheProcessGoesOn)
{
    EXPECT_EXIT(
        {
            const int fd = platform::CatchEndSignals();
            if (fd < 0) std::_Exit(3);
            std::raise(SIGTERM);
            std::raise(SIGINT);
            std::raise(SIGHUP);
            std::_Exit(platform::TakeEndSignals(fd) == std::vector<int>{SIGTERM, SIGINT, SIGHUP} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// More signals than the pipe holds: the handler must neither block nor lose that some came.
TEST_F(EndSignals, AFloodNeverBlocksTheHandler)
{
    EXPECT_EXIT(
        {
            const int fd = platform::CatchEndSignals();
            for (int i = 0; i < 200000; ++i)
                std::raise(SIGTERM);
            const std::vector<int> taken = platform::TakeEndSignals(fd);
            const bool allTerm =
                !taken.empty() && std::all_of(taken.begin(), taken.end(), [](int s) { return s == SIGTERM; });
            std::_Exit(allTerm && platform::TakeEndSignals(fd).empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// "nohup orrery &" asks that a hang-up be ignored; the other signals are still caught.
TEST_F(EndSignals, OneIgnoredAtTheStartStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            const int fd = platform::CatchEndSignals();
            std::raise(SIGHUP);
            std::raise(SIGTERM);
            std::_Exit(platform::TakeEndSignals(fd) == std::vector<int>{SIGTERM} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Asleep in the kernel, as a loop that waits for a display's reply is.
void SleepFor(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

// Running all the time, as a loop that works through a long save is.
void WorkFor(std::chrono::milliseconds time)
{
    const auto end = Clock::now() + time;
    volatile unsigned spin = 0;
    while (Clock::now() < end)
        spin = spin + 1;
}

TEST_F(EndSignals, OneThatASleepingLoopNeverTakesEndsTheProcessByThatSignal)
{
    const auto start = Clock::now();
    EXPECT_EXIT(
        {
            platform::CatchEndSignals();
            std::raise(SIGTERM);
            SleepFor(5s);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "event loop is held up");
    EXPECT_LT(Clock::now() - start, 1500ms);
}

TEST_F(EndSignals, ALoopThatWorksOnPastThePatienceStillTakesIt)
{
    EXPECT_EXIT(
        {
            const int fd = platform::CatchEndSignals();
            std::raise(SIGINT);
            WorkFor(platform::EndSignalPatience * 3);
            std::_Exit(platform::TakeEndSignals(fd) == std::vector<int>{SIGINT} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Once the loop has taken one and the program is ending, more need not be taken.
TEST_F(EndSignals, MoreDuringTheEndingNeedNoAnswer)
{
    EXPECT_EXIT(
        {
            const int fd = platform::CatchEndSignals();
            std::raise(SIGTERM);
            platform::TakeEndSignals(fd);
            platform::EndingUnderWay();
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            SleepFor(platform::EndSignalPatience * 3);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EndSignals, AnEndingThatStallsAfterItsLimitEndsWithSuccess)
{
    const auto start = Clock::now();
    EXPECT_EXIT(
        {
            platform::CatchEndSignals();
            platform::EndWithin(200ms);
            SleepFor(5s);
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "display holds up the rest of the ending");
    EXPECT_LT(Clock::now() - start, 1500ms);
}

} // namespace
