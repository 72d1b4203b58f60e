// How fast the calculator answers its keys while another process floods its instance socket with
// connections, beside the same keys without a flood, and what the flood leaves behind in open
// descriptors and memory. The calculator window runs on Qt's offscreen platform; a key goes in
// every 20 ms, and its answer time runs from when it was due until the window has handled it.
// Usage: instance_flood_bench [--seconds N] [--hold N]   (flood length, connections held at once)
#include "platform/instance_lock.h"
#include "tests/support/recording_tone.h"
#include "window/launch_listener.h"
#include "window/orrery_main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto KeyEvery = std::chrono::milliseconds(20);

struct Options
{
    int floodSeconds = 4;
    std::size_t hold = 4000;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) options.floodSeconds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--hold") == 0) options.hold = std::strtoul(argv[i + 1], nullptr, 10);
    }
    return options;
}

// The flood, in a process of its own as an attacker's would be: it connects as fast as it is let
// in, keeps up to `hold` connections open (half of them having sent the first half of a request,
// so that they look like a second start that is still writing), and drops the oldest beyond that.
// It waits for a byte on `go`, floods for `seconds` and reports how many connections it made.
[[noreturn]] void Flood(const fs::path& socket, int go, int report, const Options& options)
{
    char byte = 0;
    if (::read(go, &byte, 1) != 1) ::_exit(1);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    std::deque<int> held;
    long made = 0;
    const auto end = Clock::now() + std::chrono::seconds(options.floodSeconds);
    while (Clock::now() < end) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            continue;
        }
        ++made;
        if (made % 2 == 0) (void)!::send(fd, "activate\nstartup-", 17, MSG_NOSIGNAL | MSG_DONTWAIT);
        held.push_back(fd);
        if (held.size() > options.hold) {
            ::close(held.front());
            held.pop_front();
        }
    }
    (void)!::write(report, &made, sizeof made);
    ::_exit(0);
}

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Phase
{
    const char* name;
    std::vector<double> answersMs;
    std::size_t mostDescriptors = 0;
    double mostMegabytes = 0;
};

double Percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// Presses and releases one key every KeyEvery for `length`, recording each answer time, and
// samples the process's descriptors and memory every tenth key.
void PressKeys(QWidget& window, Phase& phase, std::chrono::milliseconds length)
{
    const auto end = Clock::now() + length;
    bool digit = true;
    QEventLoop loop;
    std::function<void(Clock::time_point)> next = [&](Clock::time_point due) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        QTimer::singleShot(std::max(wait, std::chrono::milliseconds(0)), Qt::PreciseTimer, &window, [&, due] {
            const int key = digit ? Qt::Key_7 : Qt::Key_Backspace;
            const QString text = digit ? QStringLiteral("7") : QStringLiteral("\b");
            digit = !digit;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(&window, &press);
            QCoreApplication::sendEvent(&window, &release);
            const auto answered = Clock::now();
            phase.answersMs.push_back(std::chrono::duration<double, std::milli>(answered - due).count());
            if (phase.answersMs.size() % 10 == 0) {
                phase.mostDescriptors = std::max(phase.mostDescriptors, OpenDescriptors());
                phase.mostMegabytes = std::max(phase.mostMegabytes, ResidentMegabytes());
            }
            if (answered >= end)
                loop.quit();
            else
                next(std::max(due + KeyEvery, answered));
        });
    };
    next(Clock::now() + KeyEvery);
    loop.exec();
}

void Print(const Phase& phase, const Phase& quiet)
{
    const double median = Percentile(phase.answersMs, 0.5);
    const double worst =
        phase.answersMs.empty() ? 0 : *std::max_element(phase.answersMs.begin(), phase.answersMs.end());
    std::printf(
        "%-14s %6zu keys  median %7.3f ms  p99 %8.3f ms  max %8.1f ms  (median x%.1f, max x%.1f of the "
        "quiet keys)  descriptors up to %5zu  resident up to %6.1f MB\n",
        phase.name, phase.answersMs.size(), median, Percentile(phase.answersMs, 0.99), worst,
        median / std::max(Percentile(quiet.answersMs, 0.5), 1e-6),
        worst / std::max(*std::max_element(quiet.answersMs.begin(), quiet.answersMs.end()), 1e-6),
        phase.mostDescriptors, phase.mostMegabytes);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    // Room for the flood's descriptors, and for the calculator's if it keeps them.
    rlimit files = {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    char folderName[] = "/tmp/orrery-flood-XXXXXX";
    if (::mkdtemp(folderName) == nullptr) return 1;
    const fs::path folder = folderName;
    fs::create_directory(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path settings = folder / "orrery.ini";
    platform::InstanceClaim claim = platform::InstanceClaim::Claim(settings);
    if (claim.outcome() != platform::InstanceClaim::Outcome::Own) return 1;

    // The flood's process is made before Qt starts any thread.
    int go[2];
    int report[2];
    if (::pipe(go) != 0 || ::pipe(report) != 0) return 1;
    const pid_t flood = ::fork();
    if (flood == 0) Flood(claim.SocketPath(), go[0], report[1], options);

    QApplication application(argc, argv);
    RecordingTone tone;
    window::TOrreryMain window(tone, settings);
    window.show();
    window::TInstanceServer server(std::move(claim), window);
    QCoreApplication::processEvents();

    Phase quiet{"no flood", {}, 0, 0};
    PressKeys(window, quiet, std::chrono::seconds(2));
    Phase flooded{"during flood", {}, 0, 0};
    (void)!::write(go[1], "g", 1);
    PressKeys(window, flooded, std::chrono::seconds(options.floodSeconds));
    long made = 0;
    (void)!::read(report[0], &made, sizeof made);
    ::waitpid(flood, nullptr, 0);
    // The visits that the flood left half-way give up after their patience; then the keys again.
    Phase after{"after flood", {}, 0, 0};
    PressKeys(window, after, std::chrono::seconds(3));

    std::printf("flood: %ld connections in %d s from another process, up to %zu held open at once\n", made,
                options.floodSeconds, options.hold);
    Print(quiet, quiet);
    Print(flooded, quiet);
    Print(after, quiet);
    std::printf("at the end: %zu descriptors open, %.1f MB resident\n", OpenDescriptors(),
                ResidentMegabytes());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
