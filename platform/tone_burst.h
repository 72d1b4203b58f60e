// platform/tone_burst.h: what the sound server's sinks share: the shape of a burst of tones (lead-in,
// joining) and the rule for a failed open (back-off and the one warning).
#pragma once

#include "platform/tone.h"
#include "platform/tone_wave.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

using ToneClock = std::chrono::steady_clock;

// What both sinks ask of the server's buffer, in bytes of signed 16-bit mono: a target fill with
// room for a lead-in, a click and a merged second click, and one frame to start playback (with the
// default, a whole target fill, a 3 ms click would wait for the next one).
inline constexpr std::uint32_t ToneFrameBytes = 2;
inline constexpr std::uint32_t ToneTargetBytes = ToneSampleRate / 1000 * 20 * ToneFrameBytes;

// The tones' total length; negative lengths count as none.
std::chrono::milliseconds ToneLength(std::span<const Tone> tones);

// Turns tones into the samples of one write and keeps the time in the caller's terms. Touched by
// the playing thread only.
class ToneBurst
{
  public:
    // Fills `samples` with what to write for `tones` played at `start`: a new burst (the stream was
    // paused or has nearly run dry) opens with silence. Returns when the caller's play() should
    // return: when the tones have ended.
    ToneClock::time_point add(std::span<const Tone> tones, ToneClock::time_point start, bool paused,
                              std::vector<std::int16_t>& samples);
    // The samples went out at `now`: they run out no earlier than that.
    void written(ToneClock::time_point now);
    // A new stream: nothing of it is queued.
    void reset() { m_queuedUntil = {}; }

  private:
    double m_phase = 0;
    ToneClock::time_point m_callerClock{};
    ToneClock::time_point m_queuedUntil{};
};

// After a failed open a sink stays silent for a while, doubling with each failure; the first
// failure of its life is said once, through `warn` or on stderr.
class ToneFailures
{
  public:
    ToneFailures(std::chrono::milliseconds firstRetry, std::chrono::milliseconds maxRetry,
                 std::function<void(const std::string&)> warn);
    bool mayTry(ToneClock::time_point now) const { return now >= m_retryAt; }
    void failed(const std::string& cause, ToneClock::time_point now);
    // Says `text` unless the one warning has been said.
    void say(const std::string& text);
    void opened() { m_backoff = std::chrono::milliseconds{0}; }

  private:
    std::chrono::milliseconds m_firstRetry;
    std::chrono::milliseconds m_maxRetry;
    std::function<void(const std::string&)> m_warn;
    ToneClock::time_point m_retryAt{};
    std::chrono::milliseconds m_backoff{0};
    bool m_warned = false;
};

} // namespace platform
