// platform/tone_burst.cpp: the burst bookkeeping and the failure rule of the sound server's sinks.
#include "platform/tone_burst.h"

#include "platform/tone_wave.h"

#include <algorithm>
#include <cstdio>

namespace platform {

using std::chrono::milliseconds;

namespace {

// A burst that starts on a stream that has run dry or was paused loses its first ~2 ms at the
// server (which rewinds what it had already mixed), so every burst opens with silence; 10 ms is
// what arrives whole on PulseAudio and PipeWire alike.
constexpr milliseconds LeadIn{10};
// A tone that comes while at least this much of the previous one is still queued joins its burst
// without a new lead-in: the write lands long before the queue runs dry.
constexpr milliseconds JoinMargin{3};

} // namespace

milliseconds ToneLength(std::span<const Tone> tones)
{
    auto length = milliseconds{0};
    for (const Tone& tone : tones)
        length += milliseconds(std::max(tone.milliseconds, 0));
    return length;
}

ToneClock::time_point ToneBurst::add(std::span<const Tone> tones, ToneClock::time_point start, bool paused,
                                     std::vector<std::int16_t>& samples)
{
    samples.clear();
    if (paused || start + JoinMargin >= m_queuedUntil) {
        m_phase = 0;
        samples.assign(static_cast<std::size_t>(ToneSampleRate * LeadIn.count() / 1000), 0);
        m_callerClock = start;
        m_queuedUntil = start + LeadIn;
    }
    // One write for all the tones: written one by one, a wake-up of the playing thread a few
    // milliseconds late lets the server run dry between them and lose the head of the next.
    for (const Tone& tone : tones)
        AppendTone(samples, m_phase, tone.hertz, tone.milliseconds);
    const milliseconds length = ToneLength(tones);
    m_callerClock += length;
    m_queuedUntil += length;
    return m_callerClock;
}

void ToneBurst::written(ToneClock::time_point now)
{
    m_queuedUntil = std::max(m_queuedUntil, now);
}

ToneFailures::ToneFailures(milliseconds firstRetry, milliseconds maxRetry,
                           std::function<void(const std::string&)> warn)
    : m_firstRetry(firstRetry), m_maxRetry(maxRetry), m_warn(std::move(warn))
{
}

void ToneFailures::failed(const std::string& cause, ToneClock::time_point now)
{
    m_backoff = std::clamp(m_backoff * 2, m_firstRetry, m_maxRetry);
    m_retryAt = now + m_backoff;
    say("Orrery: key clicks are silent: " + cause);
}

void ToneFailures::say(const std::string& text)
{
    if (m_warned) return;
    m_warned = true;
    if (m_warn)
        m_warn(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace platform
