// platform/tone_pulse.h: the tone sink through PulseAudio's client library, and the knobs both sound
// server sinks take (the native one of tone_native.h hands over to it where it cannot serve).
#pragma once

#include "platform/tone.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct PulseToneOptions
{
    // Server address as libpulse takes it ("unix:/path"); empty means the default server
    // (PULSE_SERVER, else the session's).
    std::string server;
    // The client library, opened when the stream is first needed; a name that cannot be loaded
    // leaves the sink silent with one warning, like a missing server.
    std::string library = "libpulse.so.0";
    // Who plays, as the sound settings of the desktop show it; empty means the menu entry's id,
    // which names its icon too.
    std::string applicationName = "Orrery";
    std::string applicationId;
    // The stream is paused this long after its last tone, so that the server may suspend the
    // sound card; the next tone resumes it.
    std::chrono::milliseconds pauseAfter{2000};
    // After a failed open the sink stays silent for this long, doubling with each failure up to
    // maxRetry; a click in that time is not an attempt, so a missing server costs nothing per key.
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds maxRetry{60000};
    // The native sink waits this long for each answer of the server while it opens its stream;
    // the library's sink has its own limit (about 30 s).
    std::chrono::milliseconds answerWithin{10000};
    // Receives the one warning of the sink's life; empty means one line on stderr.
    std::function<void(const std::string&)> warn;
};

// A sink that opens its stream at prepare() or its first play(), on the thread that plays. Not
// thread-safe: one thread plays at a time. Opening may block for as long as the server takes to
// answer (about 30 s for a hung server), so only the click thread may call either.
std::unique_ptr<ToneOutput> MakePulseTone(PulseToneOptions options = {});

} // namespace platform
