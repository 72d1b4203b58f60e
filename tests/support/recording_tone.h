// tests/support/recording_tone.h: records tones instead of sounding them. The click thread calls
// play() while the test thread waits, hence the lock.
#pragma once

#include "platform/tone.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

class RecordingTone final : public platform::ToneOutput
{
  public:
    // Records the tone, then takes its length, as a real device would; while held, play() also
    // waits for release(), which stands for a sound server that does not answer.
    void play(int hertz, int milliseconds) override;
    // Counts the requests to get ready; waitForPrepared() waits for the count.
    void prepare() override;
    bool waitForPrepared(int count, std::chrono::milliseconds limit); // false on time-out
    int prepared();
    bool waitFor(std::size_t count, std::chrono::milliseconds limit); // false on time-out
    std::vector<std::pair<int, int>> played();
    // When each recorded tone began, in the order played.
    std::vector<std::chrono::steady_clock::time_point> startTimes();

    void hold();
    void release();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<int, int>> m_played;
    std::vector<std::chrono::steady_clock::time_point> m_started;
    bool m_held = false;
    int m_prepared = 0;
};
