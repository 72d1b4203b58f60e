// platform/tone_native_address.h: where the native tone sink finds the sound server, and the
// cookie it proves itself with there.
#pragma once

#include "platform/tone_native_wire.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The socket the native sink connects to for `server` (an address as PulseToneOptions::server
// takes it; empty means PULSE_SERVER, else the session's socket in XDG_RUNTIME_DIR). Nothing when
// only the client library can reach the server: an address it does not speak (tcp:, a list of
// servers, a host name), a server named in the library's configuration (client.conf), or no
// session folder to look in.
std::optional<std::string> NativeServerPath(const std::string& server);

// The cookie from the first of its files that holds one whole (PULSE_COOKIE, the config folder's,
// ~/.pulse-cookie); zeros, an anonymous client, when none does. Only a regular file is read, so a
// FIFO or a folder at the path is passed over without blocking.
std::array<std::uint8_t, wire::CookieLength> ReadNativeCookie();

} // namespace platform
