// Prints the path that platform::ExecutablePath gives this program, byte for byte.
#include "platform/profile_location.h"

#include <cstdio>

int main()
{
    const std::string bytes = platform::ExecutablePath();
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
