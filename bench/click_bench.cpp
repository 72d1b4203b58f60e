// How long a key click takes from the press to the sound server, and whether the sound card may
// sleep between presses. A private PulseAudio server with a null sink and module-suspend-on-idle
// takes the clicks of the real click thread and tone sink; a recording of the sink's monitor tells
// when each click's first sample was there. Each round starts a new sink as the program does at
// start-up, presses once, presses a few times in a row, leaves the keys alone for the idle time,
// reads the sink's state and presses once more. `--sink native` (the program's) or `--sink library`
// (PulseAudio's client library) picks the tone sink.
#include "platform/tone_native.h"
#include "platform/tone_pulse.h"
#include "tests/support/pulse_server.h"
#include "window/beep_thread.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The budget from a press to the server.
constexpr auto Budget = 15ms;
// What the program leaves between its first frame and a press a user could make.
constexpr auto FirstPressAfter = 500ms;

struct Press
{
    const char* kind;
    Clock::time_point at;
};

// Starts of the recorded bursts: sound after at least 1 ms of exact silence.
std::vector<std::size_t> burstStarts(const support::Samples& samples)
{
    std::vector<std::size_t> starts;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (!any || i - last > 48) starts.push_back(i);
        last = i;
        any = true;
    }
    return starts;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int argument(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argument(argc, argv, "--rounds", 5);
    const auto idle = std::chrono::seconds(argument(argc, argv, "--idle", 12));
    bool native = true;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sink") == 0) native = std::strcmp(argv[i + 1], "library") != 0;
    QTemporaryDir folder;
    support::PulseServer server(folder.path(), {"module-suspend-on-idle timeout=1"});
    if (!server.start()) {
        std::fprintf(stderr, "click_bench: the private sound server did not start\n");
        return 1;
    }
    support::MonitorRecording recording(server);
    if (!recording.start()) {
        std::fprintf(stderr, "click_bench: the null sink's monitor could not be recorded\n");
        return 1;
    }

    // A sink of the private server, as the program makes one at start-up.
    const auto newSink = [&server, native] {
        platform::PulseToneOptions options;
        options.server = server.address().toStdString();
        return native ? platform::MakeNativeTone(options) : platform::MakePulseTone(options);
    };
    std::vector<Press> presses;
    std::vector<std::string> idleStates;
    for (int round = 0; round < rounds; ++round) {
        auto tone = newSink();
        window::TBeepThread beep(*tone);
        beep.Prepare();
        std::this_thread::sleep_for(FirstPressAfter);
        presses.push_back({"first after start", Clock::now()});
        beep.Ping();
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(200ms);
            presses.push_back({"in a row", Clock::now()});
            beep.Ping();
        }
        std::this_thread::sleep_for(idle);
        idleStates.push_back(server.sinkState().toStdString());
        presses.push_back({"first after idle", Clock::now()});
        beep.Ping();
        std::this_thread::sleep_for(300ms);
        beep.Stop(2s);
    }
    const support::Samples samples = recording.finish();
    // A recording of the monitor keeps the sink awake itself: whether the sink may sleep is seen
    // without one.
    std::string unrecordedState;
    {
        auto tone = newSink();
        window::TBeepThread beep(*tone);
        beep.Ping();
        std::this_thread::sleep_for(idle);
        unrecordedState = server.sinkState().toStdString();
        beep.Stop(2s);
    }
    std::vector<Clock::time_point> heard;
    for (std::size_t start : burstStarts(samples))
        heard.push_back(recording.reachedBy(start));

    std::printf("Key click from press to the sound server (%s sink, null sink, %d rounds, %lld s idle)\n",
                native ? "native" : "library", rounds, static_cast<long long>(idle.count()));
    std::printf("%-20s %6s %8s %8s %6s %7s   budget\n", "press", "count", "median", "worst", "late",
                "silent");
    for (const char* kind : {"first after start", "in a row", "first after idle"}) {
        std::vector<double> latencies;
        int silent = 0;
        for (std::size_t i = 0; i < presses.size(); ++i) {
            if (std::strcmp(presses[i].kind, kind) != 0) continue;
            const auto until = i + 1 < presses.size() ? presses[i + 1].at : Clock::time_point::max();
            const auto found = std::find_if(heard.begin(), heard.end(), [&](Clock::time_point t) {
                return t >= presses[i].at && t < until;
            });
            if (found == heard.end()) {
                ++silent;
                continue;
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(*found - presses[i].at).count());
        }
        const double worst = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
        const auto late = std::count_if(latencies.begin(), latencies.end(), [](double ms) {
            return ms > std::chrono::duration<double, std::milli>(Budget).count();
        });
        std::printf("%-20s %6zu %6.1fms %6.1fms %6td %7d   %lld ms\n", kind, latencies.size() + silent,
                    median(latencies), worst, late, silent, static_cast<long long>(Budget.count()));
    }
    std::printf("sink after %lld s without a press: %s with nothing recording it; with the recording:",
                static_cast<long long>(idle.count()), unrecordedState.c_str());
    for (const std::string& state : idleStates)
        std::printf(" %s", state.c_str());
    std::printf("\n");
    return 0;
}
