// Byte-string paths resolved against the file system with the results of std::filesystem's
// absolute, weakly_canonical and create_directories, for the code that runs while the calculator
// starts (see path_text.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// std::filesystem::absolute(path, error): a relative path after the current folder. Empty for an
// empty path; the path as it is when the current folder cannot be known. `failed` (when given) is
// set as the error would be.
std::string AbsolutePath(std::string_view path, bool* failed = nullptr);

// std::filesystem::weakly_canonical(path, error): the longest leading part of path that exists with
// its links, "." and ".." resolved (realpath), then the rest, lexically normalised. nullopt where
// the library gives an error: a part that cannot be looked at, a link loop, no current folder.
std::optional<std::string> WeaklyCanonicalPath(std::string_view path);

// std::filesystem::exists(path, error): something is there, its links followed; a file too large
// to describe counts as one.
bool PathExists(const std::string& path);

// std::filesystem::is_regular_file(path, error): a regular file is there, its links followed.
bool IsRegularFilePath(const std::string& path);

// std::filesystem::read_symlink(link, error): the bytes of the symbolic link at link; nullopt when
// there is none or it cannot be read, or when it holds more than 4096 bytes.
std::optional<std::string> ReadLinkText(const std::string& link);

// std::filesystem::create_directories(path, error), its outcome ignored: makes the folder and every
// missing folder above it, each with mode 0777 less the umask.
void CreateFolders(std::string_view path);

} // namespace platform
