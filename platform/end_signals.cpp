#include "platform/end_signals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array EndSignals{SIGTERM, SIGINT, SIGHUP};
// How often a signal that has waited its patience looks again whether the loop's thread sleeps.
constexpr std::chrono::milliseconds LookAgain{50};

int g_readEnd = -1;
volatile int g_writeEnd = -1;
// The watch's own pipe: a byte wakes it whenever something it keeps an eye on changed.
int g_watchReadEnd = -1;
volatile int g_watchWriteEnd = -1;
pid_t g_loopThread = 0;
// Counted in the handler, so lock-free.
std::atomic<unsigned> g_arrived{0};
std::atomic<unsigned> g_taken{0};
std::atomic<int> g_lastSignal{0};
std::atomic<bool> g_ending{false};
std::atomic<Clock::rep> g_endBy{0}; // the deadline of EndWithin in steady-clock ticks; 0: none
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void WakeWatch()
{
    const unsigned char byte = 0;
    (void)!::write(g_watchWriteEnd, &byte, 1);
}

void OnEndSignal(int signal)
{
    // A full pipe drops the byte: the loop has signals waiting to be read anyway.
    const int saved = errno;
    g_lastSignal.store(signal);
    g_arrived.fetch_add(1);
    const auto number = static_cast<unsigned char>(signal);
    (void)!::write(g_writeEnd, &number, 1);
    WakeWatch();
    errno = saved;
}

void Say(std::string_view line)
{
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

// Asleep in the kernel ("S"): waiting for a reply, a lock or a descriptor. A loop that waits for
// its own descriptors would have taken the signal long ago; one that works runs, or waits on the
// disk ("D").
bool LoopThreadSleeps()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(g_loopThread));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return false;
    text[got] = '\0';
    const char* nameEnd = std::strrchr(text, ')');
    return nameEnd != nullptr && nameEnd[1] == ' ' && nameEnd[2] == 'S';
}

[[noreturn]] void EndBySignal(int signal)
{
    Say("orrery: the event loop is held up and cannot take the end signal: ending at once.\n");
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

int MillisecondsUntil(Clock::time_point when)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// The watch's thread: it sleeps until a signal comes or a deadline is due.
void Watch()
{
    std::optional<Clock::time_point> untakenSince;
    unsigned untakenUpTo = 0; // the count of signals that had arrived when the oldest untaken one was seen
    for (;;) {
        std::optional<Clock::time_point> due;
        if (untakenSince) due = std::max(*untakenSince + EndSignalPatience, Clock::now() + LookAgain);
        if (const Clock::rep endBy = g_endBy.load(); endBy != 0) {
            const Clock::time_point end{Clock::duration(endBy)};
            due = due ? std::min(*due, end) : end;
        }
        pollfd watch = {g_watchReadEnd, POLLIN, 0};
        ::poll(&watch, 1, due ? MillisecondsUntil(*due) : -1);
        unsigned char drained[64];
        while (::read(g_watchReadEnd, drained, sizeof drained) > 0) {
        }

        const Clock::time_point now = Clock::now();
        if (const Clock::rep endBy = g_endBy.load(); endBy != 0 && now.time_since_epoch().count() >= endBy) {
            Say("orrery: the settings are stored, but the display holds up the rest of the ending: "
                "ending at once.\n");
            ::_exit(0);
        }
        const unsigned arrived = g_arrived.load();
        const unsigned taken = g_taken.load();
        if (g_ending.load() || taken >= arrived) {
            untakenSince.reset();
            continue;
        }
        if (!untakenSince || taken >= untakenUpTo) {
            untakenSince = now;
            untakenUpTo = arrived;
        }
        if (now - *untakenSince >= EndSignalPatience && LoopThreadSleeps()) EndBySignal(g_lastSignal.load());
    }
}

// The watch takes none of the end signals, so that they go to a thread that may be waiting in the
// loop; it is started with them blocked and keeps that mask.
void StartWatch()
{
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
    g_watchReadEnd = ends[0];
    g_watchWriteEnd = ends[1];
    g_loopThread = ::gettid();
    sigset_t blocked;
    sigset_t before;
    sigemptyset(&blocked);
    for (const int signal : EndSignals)
        sigaddset(&blocked, signal);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
    try {
        std::thread(Watch).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the signals still arrive on the pipe, only nothing watches the loop.
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

int CatchEndSignals()
{
    if (g_readEnd >= 0) return g_readEnd;
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    StartWatch();
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    // Calls that a signal interrupts go on (a save's writes among them), and one end signal waits
    // while the handler runs for another.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : EndSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : EndSignals) {
        // A signal that the starter chose to ignore stays ignored: "nohup orrery &" must outlive
        // the terminal, and a shell's background job is not meant to see the terminal's Ctrl+C.
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    return g_readEnd;
}

std::vector<int> TakeEndSignals(int fd)
{
    std::vector<int> taken;
    unsigned char buffer[64];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            taken.insert(taken.end(), buffer, buffer + got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    // Counted after the pipe is empty: a signal that comes in between is counted as taken, and its
    // byte wakes the loop once more.
    g_taken.store(g_arrived.load());
    WakeWatch();
    return taken;
}

void EndingUnderWay()
{
    g_ending.store(true);
    WakeWatch();
}

void EndWithin(std::chrono::milliseconds limit)
{
    g_ending.store(true);
    g_endBy.store((Clock::now() + limit).time_since_epoch().count());
    WakeWatch();
}

} // namespace platform
