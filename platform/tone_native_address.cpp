// platform/tone_native_address.cpp: the sound server's address and cookie, from the environment
// and the files the client library reads.
#include "platform/tone_native_address.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace platform {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// True when the client library's configuration names a server: then the library, which reads it
// whole, is the one to find it. The configuration is the file PULSE_CLIENTCONFIG names, else the
// user's, else the system's, and the system's folder of additions.
bool configuresAServer()
{
    std::vector<std::string> files;
    if (const std::string named = environment("PULSE_CLIENTCONFIG"); !named.empty()) {
        files.push_back(named);
    } else {
        const std::string config = environment("XDG_CONFIG_HOME");
        const std::string home = environment("HOME");
        const std::string user = !config.empty() ? config + "/pulse/client.conf"
                                 : !home.empty() ? home + "/.config/pulse/client.conf"
                                                 : "";
        struct stat about
        {
        };
        files.push_back(!user.empty() && ::stat(user.c_str(), &about) == 0 ? user : "/etc/pulse/client.conf");
    }
    std::error_code failed; // a missing or unreadable folder adds nothing
    for (std::filesystem::directory_iterator entry("/etc/pulse/client.conf.d", failed), end;
         !failed && entry != end; entry.increment(failed))
        if (entry->path().extension() == ".conf") files.push_back(entry->path().string());
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto key = line.find_first_not_of(" \t");
            if (key == std::string::npos || line.compare(key, 14, "default-server") != 0) continue;
            const auto equals = line.find('=', key + 14);
            if (equals != std::string::npos &&
                line.find_first_not_of(" \t\r", equals + 1) != std::string::npos)
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> NativeServerPath(const std::string& server)
{
    std::string address = server.empty() ? environment("PULSE_SERVER") : server;
    if (address.empty()) {
        if (configuresAServer()) return std::nullopt;
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return std::nullopt;
        return runtime + "/pulse/native";
    }
    if (address.rfind("unix:", 0) == 0) address.erase(0, 5);
    // A list of servers, a host or tcp: only the library tries those.
    if (address.empty() || address.front() != '/' || address.find_first_of(" \t\n") != std::string::npos)
        return std::nullopt;
    return address;
}

std::array<std::uint8_t, wire::CookieLength> ReadNativeCookie()
{
    std::vector<std::string> paths;
    if (const std::string named = environment("PULSE_COOKIE"); !named.empty()) paths.push_back(named);
    const std::string home = environment("HOME");
    const std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty())
        paths.push_back(config + "/pulse/cookie");
    else if (!home.empty())
        paths.push_back(home + "/.config/pulse/cookie");
    if (!home.empty()) paths.push_back(home + "/.pulse-cookie");
    std::array<std::uint8_t, wire::CookieLength> cookie{};
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat about
        {
        };
        std::size_t got = 0;
        if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode)) {
            while (got < cookie.size()) {
                const ssize_t n = ::read(fd, cookie.data() + got, cookie.size() - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
        if (got == cookie.size()) return cookie;
        cookie.fill(0);
    }
    return cookie;
}

} // namespace platform
