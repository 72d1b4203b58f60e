// platform/tone_native_address.cpp: the sound server's address and cookie, from the environment
// and the files the client library reads.
#include "platform/tone_native_address.h"

#include "platform/file_read.h"
#include "platform/path_text.h"
#include "platform/profile_location.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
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

// The client library's configuration files are small; one larger than this is not read.
constexpr std::uintmax_t ConfigBound = 1 << 20;
// A cookie file holds the cookie; anything much larger is no cookie file.
constexpr std::uintmax_t CookieBound = 64 << 10;

// Calls `line` with each line of the regular file at `path` (without its newline) until it returns
// true; a missing file, a folder, a FIFO or a file past the bound has no lines.
template <typename Line> bool anyLine(const std::string& path, Line line)
{
    const FileRead file = ReadRegularFile(path, ConfigBound);
    if (file.outcome != FileReadOutcome::Read) return false;
    const std::string_view text = file.bytes;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size()); // the last may lack one
        if (line(text.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// The user's file of the client library under the configuration folder, empty without a home.
std::string userFile(const char* name)
{
    const auto folder = UserConfigFolder();
    return folder ? JoinPath(JoinPath(*folder, "pulse"), name) : std::string();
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
        const std::string user = userFile("client.conf");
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
    if (const std::string user = userFile("cookie"); !user.empty()) paths.push_back(user);
    if (const std::string home = environment("HOME"); !home.empty()) paths.push_back(home + "/.pulse-cookie");
    std::array<std::uint8_t, wire::CookieLength> cookie{};
    for (const std::string& path : paths) {
        // Only a regular file that holds a whole cookie counts; its first bytes are the cookie.
        const FileRead file = ReadRegularFile(path, CookieBound);
        if (file.outcome != FileReadOutcome::Read || file.bytes.size() < cookie.size()) continue;
        std::copy_n(file.bytes.begin(), cookie.size(), cookie.begin());
        return cookie;
    }
    return cookie;
}

} // namespace platform
