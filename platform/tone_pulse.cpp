// platform/tone_pulse.cpp: tones through PulseAudio's simple API (PipeWire's pulse server speaks it too).
#include "platform/tone_pulse.h"

#include "platform/tone_wave.h"

// The headers give the types only: libpulse-simple is opened at the first click, on the click thread,
// so its dozen dependencies (codecs among them) are neither mapped nor relocated at start-up.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A burst that starts on an idle stream loses its first ~2 ms at the server, so every burst opens
// with silence; 10 ms is what arrives whole on PulseAudio and PipeWire alike.
constexpr milliseconds LeadIn{10};
// A tone that comes while at least this much of the previous one is still queued joins its burst
// without a new lead-in: the write lands long before the queue runs dry.
constexpr milliseconds JoinMargin{3};
constexpr int BytesPerFrame = 2;
// Target fill of the server's buffer: room for a lead-in, a click and a merged second click.
constexpr std::uint32_t TargetBytes = ToneSampleRate / 1000 * 20 * BytesPerFrame;

int framesIn(milliseconds span)
{
    return static_cast<int>(ToneSampleRate * span.count() / 1000);
}

// The few functions of the simple API the sink calls, resolved from the library once loaded.
struct PulseSimpleApi
{
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_write) simpleWrite = nullptr;
    decltype(&pa_simple_free) simpleFree = nullptr;
    decltype(&pa_strerror) errorText = nullptr;
};

template <typename Function> bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loads the library and resolves the API; on failure returns false with dlerror()'s text. The
// library stays loaded for the process's life: a stream of it may outlive every sink.
bool loadPulseSimple(const std::string& soname, PulseSimpleApi& api, std::string& failure)
{
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();
        failure = text ? text : soname + ": cannot be loaded";
        return false;
    }
    // pa_strerror lives in libpulse, which the handle's lookup reaches as a dependency.
    if (resolve(library, "pa_simple_new", api.simpleNew) &&
        resolve(library, "pa_simple_write", api.simpleWrite) &&
        resolve(library, "pa_simple_free", api.simpleFree) && resolve(library, "pa_strerror", api.errorText))
        return true;
    const char* text = dlerror();
    failure = text ? text : soname + ": a function is missing";
    api = PulseSimpleApi{};
    dlclose(library);
    return false;
}

class PulseTone final : public ToneOutput
{
  public:
    explicit PulseTone(PulseToneOptions options) : m_options(std::move(options)) {}
    ~PulseTone() override { close(); }
    PulseTone(const PulseTone&) = delete;
    PulseTone& operator=(const PulseTone&) = delete;

    void play(int hertz, int milliseconds) override;
    void playSequence(std::span<const Tone> tones) override;

  private:
    bool ensureOpen(Clock::time_point now);
    void noteFailure(const char* step, int error, Clock::time_point now);
    void noteFailure(const std::string& cause, Clock::time_point now);
    void close();

    PulseToneOptions m_options;
    PulseSimpleApi m_api;
    bool m_loaded = false;
    bool m_loadFailed = false;
    pa_simple* m_stream = nullptr;
    Clock::time_point m_retryAt{};
    milliseconds m_backoff{0};
    bool m_warned = false;

    // Bookkeeping of the current burst: m_callerClock advances by each tone's length, so play()
    // returns when the tone has ended in the caller's terms; m_queuedUntil is when the written
    // samples run out at the server (m_callerClock plus the lead-in).
    double m_phase = 0;
    Clock::time_point m_callerClock{};
    Clock::time_point m_queuedUntil{};
    std::vector<std::int16_t> m_samples;
};

void PulseTone::play(int hertz, int milliseconds)
{
    const Tone tone{hertz, milliseconds};
    playSequence({&tone, 1});
}

void PulseTone::playSequence(std::span<const Tone> tones)
{
    auto length = milliseconds{0};
    for (const Tone& tone : tones)
        length += milliseconds(std::max(tone.milliseconds, 0));
    if (length <= milliseconds{0}) return;
    const auto start = Clock::now();
    if (!ensureOpen(start)) {
        std::this_thread::sleep_until(start + length); // silent, but with the tones' cadence
        return;
    }
    m_samples.clear();
    if (start + JoinMargin >= m_queuedUntil) { // the stream is (nearly) idle: a new burst
        m_phase = 0;
        m_samples.assign(static_cast<std::size_t>(framesIn(LeadIn)), 0);
        m_callerClock = start;
        m_queuedUntil = start + LeadIn;
    }
    // One write for all the tones: written one by one, a wake-up of this thread a few milliseconds
    // late lets the server run dry between them and lose the head of the next.
    for (const Tone& tone : tones)
        AppendTone(m_samples, m_phase, tone.hertz, tone.milliseconds);
    m_callerClock += length;
    m_queuedUntil += length;
    int error = 0;
    if (m_api.simpleWrite(m_stream, m_samples.data(), m_samples.size() * sizeof(std::int16_t), &error) < 0) {
        noteFailure("write", error, Clock::now()); // the server went away: reopen later
        close();
        std::this_thread::sleep_until(start + length);
        return;
    }
    // A write that had to wait returned when the server took the last of it, so all of it is
    // still queued then: the next tone joins this burst instead of tearing it with a lead-in.
    const auto written = std::chrono::microseconds(m_samples.size() * 1000000 / ToneSampleRate);
    m_queuedUntil = std::max(m_queuedUntil, Clock::now() + written);
    std::this_thread::sleep_until(m_callerClock);
}

bool PulseTone::ensureOpen(Clock::time_point now)
{
    if (m_stream) return true;
    if (now < m_retryAt) return false;
    if (!m_loaded) {
        // Without the library there is nothing to retry: silent for good, after the one warning.
        if (m_loadFailed) return false;
        std::string failure;
        if (!loadPulseSimple(m_options.library, m_api, failure)) {
            m_loadFailed = true;
            noteFailure("the sound library could not be loaded (" + failure + ")", now);
            return false;
        }
        m_loaded = true;
    }
    const pa_sample_spec format{PA_SAMPLE_S16LE, ToneSampleRate, 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = TargetBytes;
    // One frame starts playback: with the default (a whole target fill) a 3 ms click would wait
    // for the next one.
    attr.prebuf = BytesPerFrame;
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    const char* server = m_options.server.empty() ? nullptr : m_options.server.c_str();
    m_stream = m_api.simpleNew(server, "Orrery", PA_STREAM_PLAYBACK, nullptr, "Key click", &format, nullptr,
                               &attr, &error);
    if (!m_stream) {
        noteFailure("open", error, Clock::now());
        return false;
    }
    m_backoff = milliseconds{0};
    // A fresh stream is not yet paced in real time: a sound server may still run its sink at a long
    // latency and take a second or two to settle, taking in the first writes at once and then
    // refusing more. Two writes of silence wait for that here, so no click is torn by it.
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(framesIn(LeadIn)), 0);
    for (int i = 0; i < 2; ++i) {
        if (m_api.simpleWrite(m_stream, silence.data(), silence.size() * sizeof(std::int16_t), &error) < 0) {
            noteFailure("write", error, Clock::now());
            close();
            return false;
        }
    }
    m_queuedUntil = Clock::time_point{};
    return true;
}

void PulseTone::noteFailure(const char* step, int error, Clock::time_point now)
{
    noteFailure(std::string("the sound server failed at ") + step + " (" + m_api.errorText(error) + ")", now);
}

void PulseTone::noteFailure(const std::string& cause, Clock::time_point now)
{
    m_backoff = std::clamp(m_backoff * 2, m_options.firstRetry, m_options.maxRetry);
    m_retryAt = now + m_backoff;
    if (m_warned) return;
    m_warned = true;
    const std::string text = "Orrery: key clicks are silent: " + cause;
    if (m_options.warn)
        m_options.warn(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void PulseTone::close()
{
    if (m_stream) m_api.simpleFree(m_stream);
    m_stream = nullptr;
}

} // namespace

std::unique_ptr<ToneOutput> MakePulseTone(PulseToneOptions options)
{
    return std::make_unique<PulseTone>(std::move(options));
}

ToneOutput& systemTone()
{
    // Deliberately leaked: a click thread that outlives main() may still be playing through it.
    static ToneOutput* const tone = MakePulseTone().release();
    return *tone;
}

} // namespace platform
