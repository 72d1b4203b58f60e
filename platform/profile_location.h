// Where a profile file can live: the running executable, whether a folder takes new files, and the
// user's configuration folder.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The running executable's full path as the kernel names it, byte for byte, whatever its encoding
// (a folder name need not be valid UTF-8); empty when it cannot be read.
std::string ExecutablePath();

// True when the process may create files in the folder (as the OS decides, root included).
bool CanCreateFilesIn(const std::string& folder);

// XDG_CONFIG_HOME when it is an absolute path, else ~/.config; nullopt when no home folder is known.
std::optional<std::string> UserConfigFolder();

} // namespace platform
