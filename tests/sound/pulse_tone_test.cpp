// Both tone sinks of the sound server (the native one and the client library's) against a real
// server with a null sink: every click arrives whole, sample for sample; no server means silence, one
// warning and no delay; a hung server never holds up a press or the program's end; a server that
// comes back is used again.
#include "platform/tone_native.h"
#include "platform/tone_pulse.h"
#include "platform/tone_wave.h"
#include "tests/support/pulse_server.h"
#include "tests/support/qt_temp_folder.h"
#include "window/beep_thread.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using support::Samples;

namespace {

using support::MonitorRecording;
using support::PulseServer;

// Passes tones on to a real sink and counts the ones that have ended.
class CountingTone final : public platform::ToneOutput
{
  public:
    explicit CountingTone(std::unique_ptr<platform::ToneOutput> sink) : m_sink(std::move(sink)) {}
    void play(int hertz, int milliseconds) override
    {
        m_sink->play(hertz, milliseconds);
        ended(1);
    }
    void playSequence(std::span<const platform::Tone> tones) override
    {
        m_sink->playSequence(tones);
        ended(static_cast<int>(tones.size()));
    }
    bool waitFor(int count, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_ended >= count; });
    }

  private:
    void ended(int tones)
    {
        std::lock_guard lock(m_mutex);
        m_ended += tones;
        m_changed.notify_all();
    }

    std::unique_ptr<platform::ToneOutput> m_sink;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_ended = 0;
};

Samples generatedClick()
{
    Samples click;
    double phase = 0;
    platform::AppendTone(click, phase, 600, 1);
    platform::AppendTone(click, phase, 800, 2);
    return click;
}

struct Burst
{
    std::size_t first; // index of the first non-zero sample
    std::size_t last;  // index of the last non-zero sample
};

// Sound separated by at least 1 ms of exact silence counts as separate bursts; a sine's own zero
// crossings are single samples.
std::vector<Burst> burstsIn(const Samples& samples)
{
    std::vector<Burst> bursts;
    constexpr std::size_t Gap = platform::ToneSampleRate / 1000;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (bursts.empty() || i - bursts.back().last > Gap)
            bursts.push_back({i, i});
        else
            bursts.back().last = i;
    }
    return bursts;
}

struct ClickMatch
{
    int whole = 0;    // bursts equal to the generated click, sample for sample
    int maxError = 0; // largest |recorded - generated| over all bursts
};

ClickMatch compareBursts(const Samples& recorded, const std::vector<Burst>& bursts)
{
    const Samples click = generatedClick();
    const auto firstSound = static_cast<std::size_t>(
        std::find_if(click.begin(), click.end(), [](std::int16_t s) { return s != 0; }) - click.begin());
    ClickMatch match;
    for (const Burst& b : bursts) {
        const std::size_t origin = b.first - std::min(b.first, firstSound);
        int error = 0;
        for (std::size_t i = 0; i < click.size(); ++i) {
            const int got = origin + i < recorded.size() ? recorded[origin + i] : 0;
            error = std::max(error, std::abs(got - click[i]));
        }
        if (b.last - origin >= click.size())
            error = std::max<int>(error, std::abs(recorded[b.last])); // sound beyond the click's end
        match.maxError = std::max(match.maxError, error);
        match.whole += error == 0 ? 1 : 0;
    }
    return match;
}

// Exactly `clicks` bursts in the recording, each the generated click to the sample.
void expectWholeClicks(const Samples& recorded, int clicks)
{
    const auto bursts = burstsIn(recorded);
    const ClickMatch match = compareBursts(recorded, bursts);
    std::printf("clicks played %d, bursts recorded %zu, whole %d, max error %d\n", clicks, bursts.size(),
                match.whole, match.maxError);
    EXPECT_EQ(bursts.size(), static_cast<std::size_t>(clicks));
    EXPECT_EQ(match.whole, clicks);
    EXPECT_EQ(match.maxError, 0);
}

constexpr platform::Tone Click[] = {{600, 1}, {800, 2}};

void playClick(platform::ToneOutput& tone)
{
    tone.playSequence(Click);
}

// A sink of the kind under test.
struct SinkKind
{
    const char* name;
    std::unique_ptr<platform::ToneOutput> (*make)(platform::PulseToneOptions);
};

const SinkKind NativeSink{"native", &platform::MakeNativeTone};
const SinkKind LibrarySink{"library", &platform::MakePulseTone};

class PulseToneTest : public ::testing::TestWithParam<SinkKind>
{
  protected:
    std::unique_ptr<platform::ToneOutput> makeTone(platform::PulseToneOptions options)
    {
        return GetParam().make(std::move(options));
    }

    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable("pulseaudio").isEmpty()) << "pulseaudio is not installed";
        ASSERT_FALSE(QStandardPaths::findExecutable("parec").isEmpty())
            << "pulseaudio-utils is not installed";
    }

    platform::PulseToneOptions optionsFor(const PulseServer& server)
    {
        platform::PulseToneOptions options;
        options.server = server.address().toStdString();
        options.firstRetry = 100ms;
        options.warn = [this](const std::string& text) { m_warnings.push_back(text); };
        return options;
    }

    QtTempFolder m_dir;
    std::vector<std::string> m_warnings;
};

// The tests that compare what the null sink heard with the generated click, sample for sample.
// They run alone (see CMakeLists.txt): beside a machine full of other tests the sound server itself
// is woken late and cuts into a stream, which says nothing about the program.
class PulseRecordingTest : public PulseToneTest
{
};

// The native sink where the kind of sink is the point: the library stays unloaded, or takes over.
class PulseNativeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable("pulseaudio").isEmpty()) << "pulseaudio is not installed";
    }

    platform::PulseToneOptions optionsFor(const PulseServer& server)
    {
        platform::PulseToneOptions options;
        options.server = server.address().toStdString();
        options.warn = [this](const std::string& text) { m_warnings.push_back(text); };
        return options;
    }

    QtTempFolder m_dir;
    std::vector<std::string> m_warnings;
};

// The client library's own sink, whose library is loaded or missing.
class PulseLibraryTest : public PulseToneTest
{
};

std::string sinkName(const ::testing::TestParamInfo<SinkKind>& info)
{
    return info.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sinks, PulseToneTest, ::testing::Values(NativeSink, LibrarySink), sinkName);
INSTANTIATE_TEST_SUITE_P(Sinks, PulseRecordingTest, ::testing::Values(NativeSink, LibrarySink), sinkName);
INSTANTIATE_TEST_SUITE_P(Sinks, PulseLibraryTest, ::testing::Values(LibrarySink), sinkName);

TEST(ToneWave, ClickIsSixHundredThenEightHundredHertzWithoutAStep)
{
    const Samples click = generatedClick();
    ASSERT_EQ(click.size(), 48u + 96u); // 1 ms and 2 ms at 48 kHz
    const auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            n += (click[i - 1] < 0) != (click[i] < 0) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(crossings(0, 48), 1);   // 0.6 cycles of 600 Hz
    EXPECT_EQ(crossings(48, 144), 3); // 1.6 cycles of 800 Hz, starting where 600 Hz left off
    // Phase-continuous: the step at the joint is no larger than the steepest step of either tone.
    const double steepest = platform::ToneAmplitude * 2 * 3.14159265 * 800 / platform::ToneSampleRate + 1;
    EXPECT_LE(std::abs(click[48] - click[47]), steepest);
    EXPECT_EQ(*std::max_element(click.begin(), click.end()), platform::ToneAmplitude);
}

TEST_P(PulseRecordingTest, EveryClickArrivesWholeAtTheNullSink)
{
    PulseServer server(m_dir.path());
    ASSERT_TRUE(server.start());
    MonitorRecording recording(server);
    ASSERT_TRUE(recording.start());

    constexpr int Clicks = 10;
    {
        auto tone = makeTone(optionsFor(server));
        for (int i = 0; i < Clicks; ++i) {
            playClick(*tone);
            std::this_thread::sleep_for(40ms);
        }
    }
    expectWholeClicks(recording.finish(), Clicks);
    EXPECT_TRUE(m_warnings.empty());
}

TEST_P(PulseRecordingTest, ClicksFromTheClickThreadArriveWhole)
{
    PulseServer server(m_dir.path());
    ASSERT_TRUE(server.start());
    MonitorRecording recording(server);
    ASSERT_TRUE(recording.start());

    constexpr int Clicks = 5;
    CountingTone tone(makeTone(optionsFor(server)));
    {
        window::TBeepThread beep(tone);
        for (int i = 1; i <= Clicks; ++i) {
            beep.Ping();
            // Each press after the last click has ended: a fresh stream may take a second to settle.
            ASSERT_TRUE(tone.waitFor(2 * i, 5s));
            std::this_thread::sleep_for(30ms);
        }
        beep.Stop(2s);
    }
    expectWholeClicks(recording.finish(), Clicks);
}

TEST_P(PulseRecordingTest, ClicksOnAPreparedAndOnAPausedStreamArriveWhole)
{
    PulseServer server(m_dir.path());
    ASSERT_TRUE(server.start());
    MonitorRecording recording(server);
    ASSERT_TRUE(recording.start());

    constexpr int Clicks = 4;
    {
        auto options = optionsFor(server);
        options.pauseAfter = 100ms;
        auto tone = makeTone(options);
        tone->prepare();
        for (int i = 0; i < Clicks; ++i) {
            playClick(*tone); // the first on the stream just prepared, each later one on a paused stream
            std::this_thread::sleep_for(300ms);
        }
    }
    expectWholeClicks(recording.finish(), Clicks);
    EXPECT_TRUE(m_warnings.empty());
}

// The value of a property or field of the one playback stream, as `pactl list sink-inputs` shows it.
QString streamField(const PulseServer& server, const QString& name)
{
    const auto listing = server.pactl({"list", "sink-inputs"});
    if (!listing) return {};
    for (QString line : QString::fromUtf8(*listing).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(name + " = ")) return line.mid(name.size() + 3).remove(u'"');
        if (line.startsWith(name + ": ")) return line.mid(name.size() + 2);
    }
    return {};
}

TEST_P(PulseToneTest, TheClickIsAnEventSoundThatLetsTheSinkSleep)
{
    PulseServer server(m_dir.path(), {"module-suspend-on-idle timeout=1"});
    ASSERT_TRUE(server.start());
    auto options = optionsFor(server);
    options.pauseAfter = 300ms;
    auto tone = makeTone(options);
    tone->prepare();

    // The desktop's event-sound volume and mute find the stream by its role; its sound settings
    // name it after the menu entry.
    EXPECT_EQ(streamField(server, "media.role"), "event");
    EXPECT_EQ(streamField(server, "application.id"), ORRERY_APP_ID);
    EXPECT_EQ(streamField(server, "application.icon_name"), ORRERY_APP_ID);
    EXPECT_EQ(streamField(server, "application.name"), "Orrery");
    EXPECT_EQ(streamField(server, "Corked"), "yes"); // prepared, but holding nothing awake

    playClick(*tone);
    EXPECT_EQ(streamField(server, "Corked"), "no");
    EXPECT_EQ(server.sinkState(), "RUNNING");

    // Paused after the last click; the server's idle rule then suspends the sink.
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < limit && server.sinkState() != "SUSPENDED")
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(streamField(server, "Corked"), "yes");
    EXPECT_EQ(server.sinkState(), "SUSPENDED");
    EXPECT_TRUE(m_warnings.empty());
}

TEST_P(PulseToneTest, NoServerMeansSilenceOneWarningAndNoDelay)
{
    const QByteArray old = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/orrery-no-server");
    platform::PulseToneOptions options; // the default server, which PULSE_SERVER now names
    options.warn = [this](const std::string& text) { m_warnings.push_back(text); };
    auto tone = makeTone(options);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        playClick(*tone);
    const auto spent = std::chrono::steady_clock::now() - start;
    if (old.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", old);

    EXPECT_LT(spent, 500ms); // five 3 ms clicks, the first with a failed open
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("silent"), std::string::npos);

    // Ping stays instant on the click thread over the dead server.
    window::TBeepThread beep(*tone);
    const auto pingStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i)
        beep.Ping();
    EXPECT_LT(std::chrono::steady_clock::now() - pingStart, 100ms);
    beep.Stop(1s);
    EXPECT_EQ(m_warnings.size(), 1u);
}

bool soundLibraryIsLoaded()
{
    void* handle = dlopen(platform::PulseToneOptions{}.library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST_P(PulseLibraryTest, TheSoundLibraryIsLoadedAtTheFirstClickOnly)
{
    // Each test runs in a process of its own, and nothing of this one links the library.
    ASSERT_FALSE(soundLibraryIsLoaded());
    PulseServer server(m_dir.path());
    ASSERT_TRUE(server.start());
    auto tone = makeTone(optionsFor(server));
    EXPECT_FALSE(soundLibraryIsLoaded()); // making the sink loads nothing
    playClick(*tone);
    EXPECT_TRUE(soundLibraryIsLoaded());
    EXPECT_TRUE(m_warnings.empty());
}

TEST_P(PulseLibraryTest, MissingLibraryMeansSilenceOneWarningAndTheToneCadence)
{
    PulseServer server(m_dir.path());
    ASSERT_TRUE(server.start());
    MonitorRecording recording(server);
    ASSERT_TRUE(recording.start());
    auto options = optionsFor(server); // a server that works, but no library to reach it
    options.library = "liborrery-no-such-sound-library.so.0";
    auto tone = makeTone(options);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        playClick(*tone);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, 15ms); // each click still lasts its 3 ms, silently
    EXPECT_LT(spent, 500ms);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("silent"), std::string::npos);
    EXPECT_NE(m_warnings[0].find("liborrery-no-such-sound-library.so.0"), std::string::npos);
    std::this_thread::sleep_for(250ms); // past the first retry: still nothing to load, no new warning
    playClick(*tone);
    EXPECT_EQ(m_warnings.size(), 1u);
    expectWholeClicks(recording.finish(), 0);
}

TEST_P(PulseToneTest, HungServerHoldsUpNeitherPressesNorTheEnd)
{
    // A server that takes the connection and never answers: the sink's open blocks on the click
    // thread for as long as the sink waits for an answer.
    const QString socketPath = m_dir.path() + "/hung";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 8), 0);

    platform::PulseToneOptions options;
    options.server = "unix:" + socketPath.toStdString();
    options.warn = [](const std::string&) {};
    // Both outlive the test: the click thread stays inside the open until the sink gives up.
    static auto* const leftBehind = new std::vector<platform::ToneOutput*>;
    platform::ToneOutput* const tone = leftBehind->emplace_back(makeTone(options).release());
    auto* beep = new window::TBeepThread(*tone);
    beep->Ping();
    std::this_thread::sleep_for(200ms); // the click thread is now inside the open

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i)
        beep->Ping();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);

    const auto stopStart = std::chrono::steady_clock::now();
    beep->Stop(200ms);
    delete beep;
    const auto stopped = std::chrono::steady_clock::now() - stopStart;
    EXPECT_GE(stopped, 200ms); // the thread really was stuck
    EXPECT_LT(stopped, 1s);
}

TEST_P(PulseRecordingTest, ServerThatComesBackIsUsedAgain)
{
    auto tone = makeTone([&] {
        platform::PulseToneOptions o;
        o.server = ("unix:" + m_dir.path() + "/native").toStdString();
        o.firstRetry = 100ms;
        o.warn = [this](const std::string& text) { m_warnings.push_back(text); };
        return o;
    }());
    {
        PulseServer first(m_dir.path());
        ASSERT_TRUE(first.start());
        playClick(*tone);
        ASSERT_TRUE(m_warnings.empty());
        first.stop();
    }
    playClick(*tone); // the server is gone: silent, one warning
    playClick(*tone);
    EXPECT_EQ(m_warnings.size(), 1u);

    PulseServer second(m_dir.path());
    ASSERT_TRUE(second.start());
    MonitorRecording recording(second);
    ASSERT_TRUE(recording.start());
    for (int i = 0; i < 3; ++i) { // the back-off has long passed by now
        playClick(*tone);
        std::this_thread::sleep_for(40ms);
    }
    expectWholeClicks(recording.finish(), 3);
    EXPECT_EQ(m_warnings.size(), 1u);
}

// A TCP port of the loopback interface that nothing listens on just now.
int freeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

TEST_F(PulseNativeTest, PlaysWithoutLoadingTheLibraryThereOrWithoutAServer)
{
    PulseServer server(m_dir.path());
    ASSERT_TRUE(server.start());
    auto tone = platform::MakeNativeTone(optionsFor(server));
    playClick(*tone);
    EXPECT_EQ(streamField(server, "application.name"), "Orrery"); // the stream is the server's
    auto options = optionsFor(server);
    options.server = ("unix:" + m_dir.path() + "/no-server-here").toStdString();
    auto silent = platform::MakeNativeTone(options);
    playClick(*silent);
    EXPECT_EQ(m_warnings.size(), 1u);
    EXPECT_FALSE(soundLibraryIsLoaded());
}

TEST_F(PulseNativeTest, AServerOfOurOwnUserOpensWithoutACookie)
{
    // A second socket of the server that asks who the client is; no cookie exists anywhere.
    const QString guarded = m_dir.path() + "/guarded";
    PulseServer server(m_dir.path(), {"module-native-protocol-unix socket=" + guarded});
    ASSERT_TRUE(server.start());
    auto options = optionsFor(server);
    options.server = "unix:" + guarded.toStdString();
    auto tone = platform::MakeNativeTone(options);
    tone->prepare();
    EXPECT_EQ(streamField(server, "media.role"), "event");
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_FALSE(soundLibraryIsLoaded());
}

TEST_F(PulseNativeTest, AnAddressItDoesNotSpeakHandsOverToTheLibrary)
{
    const int port = freeLoopbackPort();
    ASSERT_NE(port, 0);
    PulseServer server(
        m_dir.path(),
        {QString("module-native-protocol-tcp auth-anonymous=1 listen=127.0.0.1 port=%1").arg(port)});
    ASSERT_TRUE(server.start());
    auto options = optionsFor(server);
    options.server = "tcp:127.0.0.1:" + std::to_string(port);
    auto tone = platform::MakeNativeTone(options);
    tone->prepare();
    EXPECT_TRUE(soundLibraryIsLoaded());
    EXPECT_EQ(streamField(server, "application.id"), ORRERY_APP_ID);
    playClick(*tone);
    EXPECT_EQ(streamField(server, "Corked"), "no");
    EXPECT_TRUE(m_warnings.empty());
}
