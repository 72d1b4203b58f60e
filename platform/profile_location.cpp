#include "platform/profile_location.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace platform {

std::filesystem::path ExecutablePath()
{
    // The link's bytes, never decoded: a path that is not valid UTF-8 must reach open() unchanged.
    std::string bytes(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", bytes.data(), bytes.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < bytes.size()) {
            bytes.resize(static_cast<std::size_t>(length));
            return std::filesystem::path(bytes);
        }
        bytes.resize(bytes.size() * 2);
    }
}

bool CanCreateFilesIn(const std::filesystem::path& folder)
{
    const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
    return ::access(target.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::filesystem::path> UserConfigFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::filesystem::path(config);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return std::filesystem::path(home) / ".config";
}

} // namespace platform
