// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), turned into bytes on a pipe
// that the event loop reads, so that the program can store its state and end in its own time.
#pragma once

#include <vector>

namespace platform {

// Installs the handlers, once per process; later calls return the same descriptor. The handler only
// writes the signal's number to the pipe: nothing else is safe inside it. A signal that was ignored
// when the program started stays ignored. Returns the pipe's non-blocking read end, or -1 when no
// pipe could be made (the signals then keep their default).
int CatchEndSignals();

// The signals that have arrived since the last call, read from the descriptor CatchEndSignals gave.
std::vector<int> TakeEndSignals(int fd);

} // namespace platform
