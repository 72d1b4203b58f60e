// Where a profile file can live: whether a folder takes new files, and the user's configuration folder.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// True when the process may create files in the folder (as the OS decides, root included).
bool CanCreateFilesIn(const std::filesystem::path& folder);

// XDG_CONFIG_HOME when it is an absolute path, else ~/.config; nullopt when no home folder is known.
std::optional<std::filesystem::path> UserConfigFolder();

} // namespace platform
