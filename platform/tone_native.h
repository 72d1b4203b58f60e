// platform/tone_native.h: the tone sink that speaks the sound server's native protocol itself, so
// that a key click maps no client library; where it cannot serve, the client library's sink does.
#pragma once

#include "platform/tone_pulse.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The socket the native sink connects to for `server` (an address as PulseToneOptions::server
// takes it; empty means PULSE_SERVER, else the session's socket in XDG_RUNTIME_DIR). Nothing when
// only the client library can reach the server: an address it does not speak (tcp:, a list of
// servers, a host name) or no session folder to look in.
std::optional<std::string> NativeServerPath(const std::string& server);

// A sink like MakePulseTone()'s, talking to the server over its unix socket without the client
// library. It hands over to MakePulseTone(options) for good when the address is not a socket it
// speaks, when the server refuses its protocol version or its credentials, or when the server is
// older than the protocol it needs; then the library is loaded as before. No socket at the address
// means silence with one warning, as for the library's sink, and nothing is loaded.
std::unique_ptr<ToneOutput> MakeNativeTone(PulseToneOptions options = {});

} // namespace platform
