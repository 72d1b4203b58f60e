#include "platform/path_text.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

bool HasRelativePart(std::string_view path)
{
    return path.find_first_not_of('/') != std::string_view::npos;
}

std::size_t OffsetIn(std::string_view path, std::string_view part)
{
    return static_cast<std::size_t>(part.data() - path.data());
}

// The elements, the root folder spelt "/" however many separators stand for it.
std::vector<std::string_view> Elements(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    if (IsAbsolutePath(path)) {
        parts.push_back(path.substr(0, 1));
        at = path.find_first_not_of('/');
    }
    while (at < path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        parts.push_back(path.substr(at, end - at));
        at = path.find_first_not_of('/', end);
        // Separators after the last name leave an empty last element.
        if (at == std::string_view::npos && end < path.size()) parts.push_back(path.substr(path.size()));
    }
    return parts;
}

} // namespace

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

std::vector<std::string_view> PathParts(std::string_view path)
{
    // A path of separators alone is one element, all of them.
    if (!path.empty() && !HasRelativePart(path)) return {path};
    return Elements(path);
}

std::string_view FileNameOf(std::string_view path)
{
    if (!HasRelativePart(path)) return {};
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ParentOf(std::string_view path)
{
    if (!HasRelativePart(path)) return path;
    const std::vector<std::string_view> parts = Elements(path);
    if (parts.size() < 2) return {};
    const std::string_view before = parts[parts.size() - 2];
    return path.substr(0, OffsetIn(path, before) + before.size());
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (IsAbsolutePath(name) || folder.empty()) return std::string(name);
    std::string joined(folder);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::string ReplaceExtension(std::string_view path, std::string_view extension)
{
    std::string_view kept = path;
    const std::string_view name = FileNameOf(path);
    // "." and ".." have no extension, nor has a name whose only dot leads it.
    if (!name.empty() && !(name.size() <= 2 && name.front() == '.')) {
        const std::size_t dot = name.rfind('.');
        if (dot != 0 && dot != std::string_view::npos) kept = path.substr(0, OffsetIn(path, name) + dot);
    }
    std::string replaced(kept);
    if (!extension.empty() && extension.front() != '.') replaced += '.';
    replaced += extension;
    return replaced;
}

std::string LexicallyNormal(std::string_view path)
{
    // Separators alone stay as they are; before a name they are one root.
    if (!HasRelativePart(path)) return std::string(path);
    const bool rooted = IsAbsolutePath(path);
    std::vector<std::string_view> names;
    bool trailing = false; // the normal form ends in a separator
    for (const std::string_view part : Elements(path)) {
        if (part == "/") continue;
        if (part.empty() || part == ".") {
            trailing = true;
        } else if (part == "..") {
            if (!names.empty() && names.back() != "..") {
                names.pop_back();
                trailing = true;
            } else if (rooted) {
                trailing = true; // nothing lies above the root
            } else {
                names.push_back(part);
                trailing = false;
            }
        } else {
            names.push_back(part);
            trailing = false;
        }
    }
    if (names.empty()) return rooted ? "/" : ".";
    std::string normal = rooted ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) normal += '/';
        normal += names[i];
    }
    // A last ".." keeps no separator after it.
    if (trailing && names.back() != "..") normal += '/';
    return normal;
}

bool SamePath(std::string_view left, std::string_view right)
{
    return Elements(left) == Elements(right);
}

} // namespace platform
