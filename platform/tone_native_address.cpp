// platform/tone_native_address.cpp: the sound server's address and cookie, from the environment
// and the files the client library reads.
#include "platform/tone_native_address.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Calls `line` with each line of the regular file at `path` (without its newline) until it returns
// true; a missing file, a folder or a FIFO has no lines. Plain system calls, so that reading a few
// lines of configuration brings no stream or locale machinery into the program.
template <typename Line> bool anyLine(const std::string& path, Line line)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat about
    {
    };
    bool found = false;
    if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode)) {
        std::string text;
        char buffer[4096];
        bool more = true;
        while (!found && more) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            more = n > 0;
            if (more) text.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t end; !found && (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1)
                found = line(std::string_view(text).substr(start, end - start));
            text.erase(0, start);
            if (!more && !found && !text.empty()) found = line(std::string_view(text)); // no final newline
        }
    }
    ::close(fd);
    return found;
}

// The names of the additions in a folder of configuration: its entries that end in ".conf".
std::vector<std::string> confFiles(const char* folder)
{
    std::vector<std::string> files;
    DIR* dir = ::opendir(folder);
    if (!dir) return files; // a missing or unreadable folder adds nothing
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // As a path's extension: ".conf" itself is a name without one.
        if (name.size() > 5 && name.substr(name.size() - 5) == ".conf")
            files.push_back(std::string(folder) + "/" + entry->d_name);
    }
    ::closedir(dir);
    return files;
}

// True when the client library's configuration names a server: then the library, which reads it
// whole, is the one to find it. The configuration is the file PULSE_CLIENTCONFIG names, else the
// user's, else the system's, and the system's folder of additions.
bool configuresAServer()
{
    std::vector<std::string> files = confFiles("/etc/pulse/client.conf.d");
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
    const auto namesAServer = [](std::string_view line) {
        const auto key = line.find_first_not_of(" \t");
        if (key == std::string_view::npos || line.compare(key, 14, "default-server") != 0) return false;
        const auto equals = line.find('=', key + 14);
        return equals != std::string_view::npos &&
               line.find_first_not_of(" \t\r", equals + 1) != std::string_view::npos;
    };
    for (const std::string& file : files)
        if (anyLine(file, namesAServer)) return true;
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
