// The signals that ask the program to end arrive as bytes on the pipe the event loop reads, and
// never end the process themselves, however many come and however fast.
#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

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

} // namespace
