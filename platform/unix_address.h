// The address of a unix socket that has a name in the file system: the calculator's own instance
// socket and the sound server's.
#pragma once

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform {

// The address of the socket at path; false when the path is longer than an address holds.
inline bool UnixSocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace platform
