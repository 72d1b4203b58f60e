// Click thread against a recording tone sink: one click per ping, coalescing, and a bounded stop.
#include "tests/support/recording_tone.h"
#include "window/beep_thread.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using Tones = std::vector<std::pair<int, int>>;

namespace {

const Tones OneClick{{600, 1}, {800, 2}};

Tones clicks(int count)
{
    Tones tones;
    for (int i = 0; i < count; ++i)
        tones.insert(tones.end(), OneClick.begin(), OneClick.end());
    return tones;
}

} // namespace

TEST(BeepThread, EachPingAfterTheLastClickPlaysOneClick)
{
    RecordingTone tone;
    window::TBeepThread beep(tone);
    for (int press = 1; press <= 3; ++press) {
        beep.Ping();
        ASSERT_TRUE(tone.waitFor(2 * press, 2s)) << "press " << press;
        std::this_thread::sleep_for(10ms); // let the click end before the next press
    }
    EXPECT_FALSE(tone.waitFor(7, 100ms));
    EXPECT_EQ(tone.played(), clicks(3));
}

TEST(BeepThread, PlaysNothingWithoutAPing)
{
    RecordingTone tone;
    window::TBeepThread beep(tone);
    EXPECT_FALSE(tone.waitFor(1, 200ms));
}

TEST(BeepThread, PrepareReadiesTheDeviceOnTheThreadWithoutAClick)
{
    RecordingTone tone;
    window::TBeepThread beep(tone);
    beep.Prepare();
    ASSERT_TRUE(tone.waitForPrepared(1, 2s));
    EXPECT_FALSE(tone.waitFor(1, 100ms));
    // A press right after still clicks once, and only once.
    beep.Prepare();
    beep.Ping();
    ASSERT_TRUE(tone.waitFor(2, 2s));
    EXPECT_FALSE(tone.waitFor(3, 100ms));
    EXPECT_EQ(tone.played(), clicks(1));
    EXPECT_TRUE(tone.waitForPrepared(2, 2s));
}

TEST(BeepThread, TenPingsDuringOneClickGiveTwoClicks)
{
    RecordingTone tone;
    window::TBeepThread beep(tone);
    tone.hold(); // the first tone stays "playing" until released
    beep.Ping();
    ASSERT_TRUE(tone.waitFor(1, 2s));
    for (int press = 2; press <= 10; ++press) {
        beep.Ping();
        std::this_thread::sleep_for(300us);
    }
    tone.release();
    ASSERT_TRUE(tone.waitFor(4, 2s));
    EXPECT_FALSE(tone.waitFor(5, 200ms));
    EXPECT_EQ(tone.played(), clicks(2));
}

TEST(BeepThread, TenPingsSpreadOverOneRealTimeClickGiveTwoClicks)
{
    RecordingTone tone;
    window::TBeepThread beep(tone);
    beep.Ping();
    ASSERT_TRUE(tone.waitFor(1, 2s));
    const auto spreadStart = std::chrono::steady_clock::now();
    for (int press = 2; press <= 10; ++press) { // nine more presses, one every 0.25 ms
        std::this_thread::sleep_until(spreadStart + (press - 1) * 250us);
        beep.Ping();
    }
    const auto lastPress = std::chrono::steady_clock::now();
    ASSERT_TRUE(tone.waitFor(4, 2s));
    EXPECT_FALSE(tone.waitFor(7, 200ms));
    // The first click lasts until at least 2 ms after its 800 Hz tone began. A machine too loaded
    // to press within that may see the late presses start one click more, never one per press.
    const auto clickEnd = tone.startTimes().at(1) + 2ms;
    if (lastPress < clickEnd)
        EXPECT_EQ(tone.played(), clicks(2));
    else
        EXPECT_LE(tone.played().size(), clicks(3).size());
}

TEST(BeepThread, PingAndStopReturnWhileTheSoundDeviceHangs)
{
    // Outlives the test: the stuck thread is let go and may touch it until the process ends.
    static RecordingTone* const tone = new RecordingTone;
    tone->hold();
    window::TBeepThread beep(*tone);
    beep.Ping();
    ASSERT_TRUE(tone->waitFor(1, 2s));

    const auto start = std::chrono::steady_clock::now();
    for (int press = 0; press < 100; ++press)
        beep.Ping();
    beep.Stop(100ms);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, 100ms); // it did wait for the thread, up to the bound
    EXPECT_LT(spent, 1s);
    tone->release();
}

TEST(BeepThread, StopEndsAWaitingThreadAtOnce)
{
    RecordingTone tone;
    window::TBeepThread beep(tone);
    beep.Ping();
    ASSERT_TRUE(tone.waitFor(2, 2s));
    const auto start = std::chrono::steady_clock::now();
    beep.Stop(5s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    beep.Stop(5s); // a second stop is harmless
    beep.Ping();   // and a ping after the stop plays nothing
    EXPECT_FALSE(tone.waitFor(3, 100ms));
}
