// The program's title: the application's display name and the calculator window's title.
#pragma once

namespace window {

inline constexpr char ApplicationTitle[] = "Sextant Emulator (https://orrery.example.org)";

} // namespace window
