// The byte-string path helpers against std::filesystem::path on every short path over a few bytes
// that matter to paths: a name byte, a dot, a separator and a byte that is not UTF-8.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every string of at most `longest` bytes from `bytes`, the empty one first.
std::vector<std::string> AllStrings(std::string_view bytes, std::size_t longest)
{
    std::vector<std::string> all{""};
    for (std::size_t from = 0; from < all.size(); ++from)
        if (all[from].size() < longest)
            for (const char c : bytes)
                all.push_back(all[from] + c);
    return all;
}

const std::vector<std::string>& Paths()
{
    static const std::vector<std::string> paths = AllStrings("a./\xff", 7);
    return paths;
}

TEST(PathText, TakesPathsApartAsTheLibraryDoes)
{
    for (const std::string& text : Paths()) {
        const fs::path path(text);
        SCOPED_TRACE("path \"" + text + "\"");
        EXPECT_EQ(platform::IsAbsolutePath(text), path.is_absolute());
        EXPECT_EQ(platform::FileNameOf(text), path.filename().native());
        EXPECT_EQ(platform::ParentOf(text), path.parent_path().native());
        std::vector<std::string> parts;
        for (const fs::path& part : path)
            parts.push_back(part.native());
        const std::vector<std::string_view> got = platform::PathParts(text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), parts);
        EXPECT_EQ(platform::LexicallyNormal(text), path.lexically_normal().native());
        if (HasFailure()) return; // one path's trace says enough
    }
}

TEST(PathText, ReplacesExtensionsAsTheLibraryDoes)
{
    for (const std::string& text : Paths())
        for (const char* extension : {".ini", "ini", "", ".", "..x"}) {
            fs::path path(text);
            path.replace_extension(extension);
            ASSERT_EQ(platform::ReplaceExtension(text, extension), path.native())
                << "path \"" << text << "\", extension \"" << extension << "\"";
        }
}

TEST(PathText, JoinsAndComparesAsTheLibraryDoes)
{
    const std::vector<std::string> shorter = AllStrings("a./\xff", 4);
    for (const std::string& left : shorter)
        for (const std::string& right : shorter) {
            ASSERT_EQ(platform::JoinPath(left, right), (fs::path(left) / right).native())
                << "\"" << left << "\" / \"" << right << "\"";
            ASSERT_EQ(platform::SamePath(left, right), fs::path(left) == fs::path(right))
                << "\"" << left << "\" == \"" << right << "\"";
        }
}

} // namespace
