// Paths as byte strings, taken apart and put together as std::filesystem::path does on POSIX, for
// the code that runs while the calculator starts: it makes and touches no std::filesystem::path, so
// a start maps none of the C++ library's path code. Every result is byte for byte the native string
// of the std::filesystem operation named beside it; a path's bytes are never decoded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// path::is_absolute: the path starts at the root folder.
bool IsAbsolutePath(std::string_view path);

// The path's elements as iterating over a path gives them: "/" for the root folder, each name
// between separators, and an empty last element when the path ends in a separator after a name.
std::vector<std::string_view> PathParts(std::string_view path);

// path::filename: the last element unless it is the root folder; empty after a trailing separator.
std::string_view FileNameOf(std::string_view path);

// path::parent_path: the path without its last element (and the separators before it); a path of
// only separators, or an empty one, is its own parent.
std::string_view ParentOf(std::string_view path);

// path::operator/: name after folder, with one separator between them unless folder ends in one;
// an absolute name, or an empty folder, gives name itself.
std::string JoinPath(std::string_view folder, std::string_view name);

// path::replace_extension: the file name's extension (from its last dot, not a leading one; none for
// "." and "..") replaced by extension, which gets a dot in front of it when it has none.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

// path::lexically_normal: no "." element, no element followed by "..", no ".." right after the root,
// one separator between elements; "." for a path that comes to nothing.
std::string LexicallyNormal(std::string_view path);

// path::operator==: the same elements in the same order ("a//b" and "a/b" are one path).
bool SamePath(std::string_view left, std::string_view right);

} // namespace platform
