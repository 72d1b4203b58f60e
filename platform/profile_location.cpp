#include "platform/profile_location.h"

#include "platform/path_text.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string ExecutablePath()
{
    // The link's bytes, never decoded: a path that is not valid UTF-8 must reach open() unchanged.
    std::string bytes(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", bytes.data(), bytes.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < bytes.size()) {
            bytes.resize(static_cast<std::size_t>(length));
            return bytes;
        }
        bytes.resize(bytes.size() * 2);
    }
}

bool CanCreateFilesIn(const std::string& folder)
{
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> UserConfigFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::string(config);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return JoinPath(home, ".config");
}

} // namespace platform
