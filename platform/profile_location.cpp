#include "platform/profile_location.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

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
