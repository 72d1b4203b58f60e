// The decimal and thousands separators of the process locale, for number texts in files and displays.
#pragma once

#include <string>

namespace platform {

struct LocaleSeparators
{
    std::string decimal;   // UTF-8, never empty
    std::string thousands; // UTF-8, empty when the locale groups no digits
};

// Reads the separators of the locale the process runs in (QApplication sets it from the
// environment at start-up). Falls back to "." and no thousands separator.
LocaleSeparators ReadLocaleSeparators();

} // namespace platform
