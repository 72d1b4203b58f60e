// How long a key waits for its answer while the settings file is saved: keys arrive every 10 ms
// while the calculator saves a large file, once with the save on the window's own thread (the way
// every save ran before, and the way the close still stores) and once on the settings' thread (the
// way the option and locale saves run now). Prints the medians, the 95th percentiles and the
// longest waits side by side, with their ratio.
// Usage: save_keys_bench [file size in MB, default 200] [saves, default 5]
#include "platform/tone.h"
#include "window/orrery_main.h"
#include "window/settings.h"

#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SilentTone final : public platform::ToneOutput
{
  public:
    void play(int, int) override {}
};

// A key pressed at a moment the sender noted: the window answers it once the loop reaches it.
class TimedKey : public QKeyEvent
{
  public:
    explicit TimedKey(Clock::time_point sent)
        : QKeyEvent(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4")), sent(sent)
    {
    }
    const Clock::time_point sent;
};

// Notes how long each timed key waited before the window took it.
class KeyWaits : public QObject
{
  public:
    std::vector<double> waitsMs;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (const auto* key = dynamic_cast<TimedKey*>(event))
            waitsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - key->sent).count());
        return false;
    }
};

double Percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

struct Figures
{
    double median = 0, p95 = 0, longest = 0, saveMs = 0;
    std::size_t keys = 0;
};

// Runs the saves one after the other with keys arriving meanwhile, the save started by `save`,
// which returns once the save is under way (or done); `done` waits for its end.
template <class Save, class Done>
Figures Measure(QApplication& application, window::TOrreryMain& window, int saves, Save save, Done done)
{
    KeyWaits waits;
    window.installEventFilter(&waits);
    // Key events name their device, which is made on first use: here, on the window's thread.
    (void)QInputDevice::primaryKeyboard();
    std::atomic<bool> sending = true;
    std::thread sender([&] {
        while (sending) {
            QCoreApplication::postEvent(&window, new TimedKey(Clock::now()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = Clock::now();
    for (int i = 0; i < saves; ++i) {
        // A state that differs from the stored one, or the save would find nothing to write.
        window.Calc().LastX += 1;
        QTimer::singleShot(0, &window, save);
        // The loop runs on while the save does, as the calculator's would.
        while (!done())
            application.processEvents(QEventLoop::AllEvents, 5);
        application.processEvents(QEventLoop::AllEvents, 20);
    }
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sending = false;
    sender.join();
    application.processEvents();
    window.removeEventFilter(&waits);
    return {Percentile(waits.waitsMs, 0.5), Percentile(waits.waitsMs, 0.95), Percentile(waits.waitsMs, 1.0),
            took / saves, waits.waitsMs.size()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
    const int saves = argc > 2 ? std::atoi(argv[2]) : 5;
    QApplication application(argc, argv);

    char folderName[] = "/tmp/orrery-save-keys.XXXXXX";
    if (!::mkdtemp(folderName)) return 1;
    const fs::path folder = folderName;
    const fs::path file = folder / "orrery.ini";
    {
        // The calculator's section first, then a large section of someone else's notes.
        std::ofstream out(file, std::ios::binary);
        out << "[OrreryMain]\r\nOrrery.Stack[0]=1\r\n[Notes]\r\n";
        const std::string line = "; a note that another program keeps in the same file\r\n";
        for (std::size_t written = 0; written < static_cast<std::size_t>(megabytes) << 20;
             written += line.size())
            out << line;
    }
    SilentTone tone;
    double result = 0;
    {
        window::TOrreryMain window(tone, file);
        window.show();
        application.processEvents();
        bool finished = false;
        const Figures before = Measure(
            application, window, saves,
            [&] {
                window.Settings().SaveSettings();
                finished = true;
            },
            [&] { return std::exchange(finished, false); });
        // The end of a background save, told by a thread that waits for it, so that the window's
        // thread never does.
        std::atomic<bool> written = false;
        std::thread watcher;
        const Figures after = Measure(
            application, window, saves,
            [&] {
                window.Settings().SaveSettingsInBackground();
                watcher = std::thread([&] {
                    window.Settings().WaitForSaves();
                    written = true;
                });
            },
            [&] {
                if (!written.exchange(false)) return false;
                watcher.join();
                return true;
            });
        std::printf("keys every 10 ms while a %ld MB settings file is saved %d times\n", megabytes, saves);
        std::printf("%-34s %8s %8s %8s %6s %10s\n", "save", "median", "p95", "longest", "keys", "per save");
        const auto row = [](const char* name, const Figures& f) {
            std::printf("%-34s %6.2fms %6.2fms %6.2fms %6zu %8.0fms\n", name, f.median, f.p95, f.longest,
                        f.keys, f.saveMs);
        };
        row("on the window's thread (before)", before);
        row("on the settings' thread (after)", after);
        std::printf("median wait before / after: %.0fx; longest: %.0fx\n",
                    before.median / std::max(after.median, 0.001),
                    before.longest / std::max(after.longest, 0.001));
        std::printf("goal: every key answered within 100 ms during any save\n");
        result = after.longest;
    }
    fs::remove_all(folder);
    return result >= 0 ? 0 : 1;
}
