// Where a profile file can live: the running executable, whether a folder takes new files, and the
// user's configuration folder.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The running executable's full path as the kernel names it, byte for byte, whatever its encoding
// (a folder name need not be valid UTF-8); empty when it cannot be read.
std::filesystem::path ExecutablePath();

// True when the process may create files in the folder (as the OS decides, root included).
bool CanCreateFilesIn(const std::filesystem::path& folder);

// XDG_CONFIG_HOME when it is an absolute path, else ~/.config; nullopt when no home folder is known.
std::optional<std::filesystem::path> UserConfigFolder();

} // namespace platform
