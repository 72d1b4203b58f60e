// tests/support/recording_tone.cpp: the fake tone sink of the click tests.
#include "tests/support/recording_tone.h"

#include <thread>

// Notes tones under one mutex, with a single condition variable working both ways: play() and
// prepare() wake a test that waits for a count, and release() wakes a play() that is held. Tone
// and start time are entered under the same lock, so both lists share their indexes. The getters
// return copies, which stay valid while more tones come in.
void RecordingTone::play(int hertz, int milliseconds)
{
    {
        std::unique_lock lock(m_mutex);
        m_played.emplace_back(hertz, milliseconds);
        m_started.push_back(std::chrono::steady_clock::now());
        m_changed.notify_all();
        // The wait gives up the mutex, so release() and the getters can run meanwhile.
        m_changed.wait(lock, [this] { return !m_held; });
    }
    // Slept outside the lock, so a long tone does not block waiting tests.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void RecordingTone::prepare()
{
    std::lock_guard lock(m_mutex);
    ++m_prepared;
    m_changed.notify_all();
}

bool RecordingTone::waitForPrepared(int count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_prepared >= count; });
}

int RecordingTone::prepared()
{
    std::lock_guard lock(m_mutex);
    return m_prepared;
}

bool RecordingTone::waitFor(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_played.size() >= count; });
}

std::vector<std::pair<int, int>> RecordingTone::played()
{
    std::lock_guard lock(m_mutex);
    return m_played;
}

std::vector<std::chrono::steady_clock::time_point> RecordingTone::startTimes()
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

void RecordingTone::hold()
{
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void RecordingTone::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}
