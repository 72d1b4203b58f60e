// Where the calculator window opens when the settings give no position, in screen pixels. Plain
// C++, so that the settings file's code needs no Qt header for it.
#pragma once

namespace settings {

inline constexpr int DesignLeft = 517;
inline constexpr int DesignTop = 169;

} // namespace settings
