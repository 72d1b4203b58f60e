#include "platform/path_resolve.h"

#include "platform/path_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

enum class Found {
    Yes,
    No,      // the library's not_found: nothing there, or a part on the way is no folder
    Unknown, // cannot be looked at: the library's error
};

Found Look(const std::string& path, struct stat& info, bool followLinks = true)
{
    if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0) return Found::Yes;
    if (errno == ENOENT || errno == ENOTDIR) return Found::No;
    // The library takes a file too large to describe for one that exists, of an unknown type.
    if (followLinks && errno == EOVERFLOW) {
        info = {};
        return Found::Yes;
    }
    return Found::Unknown;
}

Found Look(const std::string& path)
{
    struct stat info = {};
    return Look(path, info);
}

} // namespace

bool PathExists(const std::string& path)
{
    return Look(path) == Found::Yes;
}

bool IsRegularFilePath(const std::string& path)
{
    struct stat info = {};
    return Look(path, info) == Found::Yes && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadLinkText(const std::string& link)
{
    struct stat info = {};
    if (::lstat(link.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    std::string text(info.st_size ? static_cast<std::size_t>(info.st_size) + 1 : 128, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        if (text.size() > 4096) return std::nullopt;
        text.resize(text.size() * 2);
    }
}

namespace {

// The library's canonical where realpath gives up on a name too long for it: the absolute path's
// elements one at a time, each link replaced by what it names.
std::optional<std::string> CanonicalByParts(const std::string& absolute)
{
    if (Look(absolute) != Found::Yes) return std::nullopt;
    std::string result = "/";
    std::deque<std::string> parts;
    const std::vector<std::string_view> elements = PathParts(absolute);
    parts.assign(elements.begin() + 1, elements.end()); // after the root
    int linksLeft = 40;
    while (!parts.empty()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        struct stat info = {};
        if (part.empty()) continue;
        if (part == ".") {
            if (Look(result, info) != Found::Yes || !S_ISDIR(info.st_mode)) return std::nullopt;
        } else if (part == "..") {
            const std::string_view parent = ParentOf(result);
            result = parent.empty() ? std::string("/") : std::string(parent);
        } else {
            result = JoinPath(result, part);
            if (::lstat(result.c_str(), &info) != 0) return std::nullopt;
            if (!S_ISLNK(info.st_mode)) continue;
            std::optional<std::string> link = ReadLinkText(result);
            if (!link || --linksLeft == 0) return std::nullopt;
            std::string_view rest = *link;
            // GCC 12 at -O2 takes an assignment of "/" here for an overlapping copy (-Wrestrict).
            if (IsAbsolutePath(rest)) {
                result.resize(1);
                result[0] = '/';
                rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
            } else {
                result.resize(ParentOf(result).size());
            }
            const std::vector<std::string_view> named = PathParts(rest);
            parts.insert(parts.begin(), named.begin(), named.end());
        }
    }
    // A result that is gone by now is the library's empty path, without an error.
    if (const Found found = Look(result); found != Found::Yes)
        return found == Found::No ? std::optional<std::string>(std::string()) : std::nullopt;
    return result;
}

// std::filesystem::canonical(path, error).
std::optional<std::string> Canonical(std::string_view path)
{
    bool failed = false;
    const std::string absolute = AbsolutePath(path, &failed);
    if (failed) return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(absolute.c_str(), nullptr),
                                                               &std::free);
    if (resolved) return std::string(resolved.get());
    if (errno != ENAMETOOLONG) return std::nullopt;
    return CanonicalByParts(absolute);
}

} // namespace

std::string AbsolutePath(std::string_view path, bool* failed)
{
    if (failed) *failed = path.empty();
    if (path.empty() || IsAbsolutePath(path)) return std::string(path);
    const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
    if (!current) {
        if (failed) *failed = true;
        return std::string(path);
    }
    return JoinPath(current.get(), path);
}

std::optional<std::string> WeaklyCanonicalPath(std::string_view path)
{
    const std::string whole(path);
    const Found found = Look(whole);
    if (found == Found::Yes) return Canonical(path);
    if (found == Found::Unknown) return std::nullopt;
    // The leading elements that exist.
    const std::vector<std::string_view> parts = PathParts(path);
    std::string result;
    std::size_t next = 0;
    for (; next < parts.size(); ++next) {
        std::string longer = JoinPath(result, parts[next]);
        const Found there = Look(longer);
        if (there == Found::Unknown) return std::nullopt;
        if (there == Found::No) break;
        result = std::move(longer);
    }
    if (!result.empty()) {
        const std::optional<std::string> canonical = Canonical(result);
        if (!canonical) return std::nullopt;
        result = *canonical;
    }
    for (; next < parts.size(); ++next)
        result = JoinPath(result, parts[next]);
    return LexicallyNormal(result);
}

void CreateFolders(std::string_view path)
{
    if (path.empty()) return;
    struct stat info = {};
    if (Look(std::string(path), info) != Found::No) return; // there already, or cannot be looked at
    // The folders that are missing, the deepest first; "." and ".." name no folder to make.
    std::vector<std::string> missing;
    std::string_view at = path;
    if (at.find_first_not_of('/') != std::string_view::npos && FileNameOf(at).empty()) at = ParentOf(at);
    Found found = Found::No;
    do {
        const std::string_view name = FileNameOf(at);
        if (name == "." || name == "..") {
            at = ParentOf(at);
        } else {
            missing.emplace_back(at);
            if (missing.size() > 1000) return;
            at = ParentOf(at);
        }
        if (at.empty()) break;
        found = Look(std::string(at), info);
        if (found == Found::Yes && (info.st_mode == 0 || !S_ISDIR(info.st_mode))) return;
    } while (found == Found::No);
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (::mkdir(folder->c_str(), 0777) == 0) continue;
        if (errno != EEXIST || Look(*folder, info) != Found::Yes || !S_ISDIR(info.st_mode)) return;
    }
}

} // namespace platform
