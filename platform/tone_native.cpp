// platform/tone_native.cpp: the tone sink over the sound server's native protocol, which hands
// over to the client library's sink where it cannot serve.
#include "platform/tone_native.h"

#include "platform/tone_burst.h"
#include "platform/tone_native_session.h"

#include <thread>
#include <vector>

namespace platform {
namespace {

using std::chrono::milliseconds;
using Clock = ToneClock;

class NativeTone final : public ToneOutput
{
  public:
    explicit NativeTone(PulseToneOptions options)
        : m_options(std::move(options)), m_failures(m_options.firstRetry, m_options.maxRetry, m_options.warn)
    {
    }
    NativeTone(const NativeTone&) = delete;
    NativeTone& operator=(const NativeTone&) = delete;

    void prepare() override;
    void play(int hertz, int milliseconds) override;
    void playSequence(std::span<const Tone> tones) override;

  private:
    bool ensureOpen(Clock::time_point now);
    void handOver();

    PulseToneOptions m_options;
    ToneFailures m_failures;
    ToneBurst m_burst;
    std::vector<std::int16_t> m_samples;
    std::unique_ptr<NativeSession> m_session;
    std::unique_ptr<ToneOutput> m_library;
};

void NativeTone::prepare()
{
    if (!m_library) ensureOpen(Clock::now());
    if (m_library) m_library->prepare();
}

void NativeTone::play(int hertz, int milliseconds)
{
    const Tone tone{hertz, milliseconds};
    playSequence({&tone, 1});
}

void NativeTone::playSequence(std::span<const Tone> tones)
{
    if (m_library) return m_library->playSequence(tones);
    const milliseconds length = ToneLength(tones);
    if (length <= milliseconds{0}) return;
    const auto start = Clock::now();
    if (!ensureOpen(start)) {
        if (m_library) return m_library->playSequence(tones);
        std::this_thread::sleep_until(start + length); // silent, but with the tones' cadence
        return;
    }
    Clock::time_point ended{};
    const bool played = m_session->play([&](bool paused) -> const std::vector<std::int16_t>& {
        ended = m_burst.add(tones, start, paused, m_samples);
        return m_samples;
    });
    if (!played) {
        // The server went away: silent now, and reopened after the back-off.
        m_failures.failed("the sound server failed at " + m_session->failure(), Clock::now());
        m_session.reset();
        std::this_thread::sleep_until(start + length);
        return;
    }
    m_burst.written(Clock::now());
    std::this_thread::sleep_until(ended);
}

bool NativeTone::ensureOpen(Clock::time_point now)
{
    if (m_session) return true;
    if (!m_failures.mayTry(now)) return false;
    const auto path = NativeServerPath(m_options.server);
    if (!path) {
        handOver();
        return false;
    }
    auto session = std::make_unique<NativeSession>(m_options);
    switch (session->open(*path)) {
    case NativeSession::Outcome::Ready:
        m_session = std::move(session);
        m_failures.opened();
        m_burst.reset();
        return true;
    case NativeSession::Outcome::NotNative:
        handOver();
        return false;
    case NativeSession::Outcome::Failed:
        break;
    }
    m_failures.failed("the sound server failed at " + session->failure(), Clock::now());
    return false;
}

// From now on the client library's sink plays; it loads the library at its first open.
void NativeTone::handOver()
{
    auto options = m_options;
    // The sink's life has one warning: the library's sink stays quiet after ours has spoken.
    options.warn = [this](const std::string& text) { m_failures.say(text); };
    m_library = MakePulseTone(std::move(options));
}

} // namespace

std::unique_ptr<ToneOutput> MakeNativeTone(PulseToneOptions options)
{
    return std::make_unique<NativeTone>(std::move(options));
}

ToneOutput& systemTone()
{
    // Deliberately leaked: a click thread that outlives main() may still be playing through it.
    static ToneOutput* const tone = MakeNativeTone().release();
    return *tone;
}

} // namespace platform
