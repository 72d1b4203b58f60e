#include "platform/end_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::array EndSignals{SIGTERM, SIGINT, SIGHUP};

int g_readEnd = -1;
volatile int g_writeEnd = -1;

void OnEndSignal(int signal)
{
    // A full pipe drops the byte: the loop has signals waiting to be read anyway.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    (void)!::write(g_writeEnd, &number, 1);
    errno = saved;
}

} // namespace

int CatchEndSignals()
{
    if (g_readEnd >= 0) return g_readEnd;
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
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
        return taken;
    }
}

} // namespace platform
