// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), turned into bytes on a pipe
// that the event loop reads, so that the program can store its state and end in its own time; and
// the watch that ends it all the same when that loop is stuck waiting for something else, such as
// a display that does not answer.
#pragma once

#include <chrono>
#include <vector>

namespace platform {

// How long an end signal may wait for the loop to take it while the thread that installed the
// handlers sleeps; a loop that only works on (a save, a long read) is waited for.
inline constexpr std::chrono::milliseconds EndSignalPatience{500};

// Installs the handlers, once per process; later calls return the same descriptor. The handler only
// writes the signal's number to the pipe: nothing else is safe inside it. A signal that was ignored
// when the program started stays ignored. The thread that calls this is the one whose loop reads
// the pipe: when a signal has waited EndSignalPatience untaken and that thread sleeps, it waits for
// someone else, and the process ends through the signal's default action. Returns the pipe's
// non-blocking read end, or -1 when no pipe could be made (the signals then keep their default).
int CatchEndSignals();

// The signals that have arrived since the last call, read from the descriptor CatchEndSignals gave.
std::vector<int> TakeEndSignals(int fd);

// The program has taken an end signal and is ending: signals that come from now on need not be taken.
void EndingUnderWay();

// The program has stored what it keeps and is ending: if it still runs after `limit` (its
// teardown waits for a display that stopped answering), the process exits with status 0.
void EndWithin(std::chrono::milliseconds limit);

} // namespace platform
