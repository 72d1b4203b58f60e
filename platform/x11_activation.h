// Bringing a window of this program forward on X11 for another launch of it, and ending that
// launch's startup notification, through the window manager's EWMH messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace platform {

// Whether a launch's startup notification id may go to the window manager: at most
// LongestStartupId bytes, each a printable ASCII character. Every 20 bytes of an id cost a client
// message to every client that watches the root window, and a launcher's own ids are short.
inline constexpr std::size_t LongestStartupId = 256;
bool RelayableStartupId(std::string_view startupId);

// The X server time at which a launcher started the launch, from the "_TIME<n>" ending of its
// startup notification id; nullopt when the id carries none.
std::optional<std::uint32_t> StartupTime(std::string_view startupId);

// The startup notification message that ends the launch: "remove: ID=<id>", the id quoted when it
// holds a blank, a quote or a backslash.
std::string StartupRemoveMessage(std::string_view startupId);

// Asks the window manager to activate (raise and focus) the window: with the launch's own time stamp
// when the id carries one, as an application that a launcher started; otherwise as a direct request
// of the user, who has just started the program again. Then ends the launch's startup notification
// when there is an id. An id that is not relayable is left out, its time with it. Returns without
// waiting for the window manager.
void ActivateX11Window(xcb_connection_t* connection, std::uint32_t window, std::string_view startupId);

} // namespace platform
