// Byte-string paths resolved on the file system against what std::filesystem gives for the same
// paths, in a folder of links of every kind: to a folder and to a file, relative with "..",
// absolute, dangling, in a loop, and through a name that is not UTF-8.
#include "platform/path_resolve.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PathResolve : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories(m_folder / "dir" / "sub");
        WriteBytes(m_folder / "dir" / "file", "x");
        fs::create_directories(m_folder / "\xff\xfe");
        // A relative target is resolved from the folder that holds the link, not from the current
        // one, so these links work wherever the test runs.
        fs::create_directory_symlink("dir", m_folder / "to-dir");
        fs::create_symlink("dir/file", m_folder / "to-file");
        // Leads to "dir" by way of "sub", so following it means resolving a ".." inside a link's
        // target.
        fs::create_directory_symlink("dir/sub/..", m_folder / "up");
        fs::create_directory_symlink(m_folder / "dir" / "sub", m_folder / "absolute");
        fs::create_symlink("nowhere/at/all", m_folder / "dangling");
        // The two links name each other, so following either never ends and the system reports an
        // error.
        fs::create_symlink("loop-b", m_folder / "loop-a");
        fs::create_symlink("loop-a", m_folder / "loop-b");
        fs::create_symlink("\xff\xfe", m_folder / "odd");
    }

    // Every path of up to three of these elements, then the same with a trailing separator.
    static std::vector<std::string> Tails()
    {
        // The empty element gives doubled separators, as in "dir//sub". In first place it gives
        // tails such as "/dir", which the pass over relative paths takes as absolute ones.
        const std::vector<std::string> parts = {"dir",     "file",     "sub",      "to-dir", "to-file",
                                                "up",      "absolute", "dangling", "loop-a", "odd",
                                                "missing", ".",        "..",       ""};
        // Starts with the empty tail and gains 14, 196 and 2744 paths for one, two and three
        // elements, 2955 in all; the trailing separators double that to 5910.
        std::vector<std::string> tails{""};
        std::vector<std::string> level{""};
        for (int depth = 0; depth < 3; ++depth) {
            std::vector<std::string> longer;
            for (const std::string& tail : level)
                for (const std::string& part : parts)
                    longer.push_back(depth == 0 ? part : tail + "/" + part);
            // Copied before the move below, as the next round builds on this level and so needs it
            // whole.
            tails.insert(tails.end(), longer.begin(), longer.end());
            level = std::move(longer);
        }
        // Fixed before the loop, which appends to the list it reads; with tails.size() as the
        // bound it would never end.
        const std::size_t count = tails.size();
        for (std::size_t i = 0; i < count; ++i)
            tails.push_back(tails[i] + "/");
        return tails;
    }

    TempFolder m_folder;
};

// Gives bytes rather than a path, because two paths compare element by element and would hide a
// doubled separator. An error becomes an empty optional, which WeaklyCanonicalPath must match.
std::optional<std::string> LibraryWeaklyCanonical(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    if (error) return std::nullopt;
    return canonical.native();
}

TEST_F(PathResolve, WeaklyCanonicalAsTheLibrary)
{
    const std::vector<std::string> tails = Tails();
    for (const std::string& tail : tails) {
        const std::string path = m_folder.path().native() + "/" + tail;
        ASSERT_EQ(platform::WeaklyCanonicalPath(path), LibraryWeaklyCanonical(path))
            << "path \"" << path << "\"";
        // Passed so that a path such as the looping link yields false instead of an exception;
        // PathExists and IsRegularFilePath must then say false too.
        std::error_code error;
        ASSERT_EQ(platform::PathExists(path), fs::exists(path, error)) << "path \"" << path << "\"";
        ASSERT_EQ(platform::IsRegularFilePath(path), fs::is_regular_file(path, error))
            << "path \"" << path << "\"";
    }
    // Relative paths, from the folder.
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    ASSERT_EQ(::chdir(m_folder.path().c_str()), 0);
    for (const std::string& tail : tails) {
        EXPECT_EQ(platform::WeaklyCanonicalPath(tail), LibraryWeaklyCanonical(tail))
            << "path \"" << tail << "\"";
        bool failed = false;
        std::error_code error;
        const std::string absolute = platform::AbsolutePath(tail, &failed);
        // This call also fills error, which the next check compares with failed, so the two must
        // stay in this order.
        EXPECT_EQ(absolute, fs::absolute(tail, error).native()) << "path \"" << tail << "\"";
        EXPECT_EQ(failed, bool(error)) << "path \"" << tail << "\"";
        // Leaves the loop after the first bad tail but not the test, as an ASSERT would: the way
        // back to the old folder still has to run.
        if (HasFailure()) break;
    }
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

// Where realpath gives up, a path longer than the system takes in one piece: the library's own walk
// over the elements, and a result it cannot look at either.
TEST_F(PathResolve, WeaklyCanonicalPastTheLongestPath)
{
    const fs::path before = fs::current_path();
    ASSERT_EQ(::chdir(m_folder.path().c_str()), 0);
    const std::string name(200, 'n');
    std::string deep = m_folder.path().native();
    // Made one step at a time from inside, because 25 names of 200 bytes and their separators come
    // to 5025 bytes, more than the 4096 that Linux takes in one path.
    for (int level = 0; level < 25; ++level) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
        // The link points at the 13th folder, levels 0 to 12, whose path of 13 × 201 = 2613 bytes
        // after the root is still short enough to be a target.
        if (level == 12) {
            deep += "/" + name;
            ASSERT_EQ(::symlink(deep.c_str(), (m_folder.path() / "deep").c_str()), 0);
        } else if (level < 12) {
            deep += "/" + name;
        }
    }
    ASSERT_EQ(::chdir(before.c_str()), 0);
    std::string path = (m_folder.path() / "deep").native();
    // The probe stays short through the link while its resolved form grows: 20 levels make 4020
    // bytes after the root and 21 make 4221, so the result passes 4096 part way through this loop
    // and both sides of the limit are compared.
    for (int level = 13; level < 25; ++level) {
        path += "/" + name;
        for (const char* tail : {"", "/missing", "/.", "/../.."}) {
            const std::string probe = path + tail;
            EXPECT_EQ(platform::WeaklyCanonicalPath(probe), LibraryWeaklyCanonical(probe))
                << probe.size() << " bytes";
        }
    }
}

// Two folders alike: the folders made in one must be those that the library makes in the other.
TEST(CreateFolders, MakesTheFoldersTheLibraryMakes)
{
    // Names are relative to the root so that two different temporary folders compare equal, and
    // sorted because the iterator promises no order. The slash tells a folder from a file.
    const auto listing = [](const fs::path& root) {
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            entries.push_back(fs::relative(entry.path(), root).native() + (entry.is_directory() ? "/" : ""));
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    for (const char* target : {"x", "x/y/z", "x/./y", "x/../y", "dir/x/", "file/x", "dir", "x//y//",
                               "dir/../n/./m/..", "x/y/.", "x/..", "to-file/x", "dangling", "\xff/\xfe"}) {
        // New folders for every target, so that what one target made cannot hide what the next one
        // fails to make.
        TempFolder mine;
        TempFolder library;
        for (const TempFolder* folder : {&mine, &library}) {
            fs::create_directory(*folder / "dir");
            WriteBytes(*folder / "file", "x");
            fs::create_symlink("file", *folder / "to-file");
            fs::create_symlink("gone", *folder / "dangling");
        }
        platform::CreateFolders((mine / target).native());
        std::error_code ignored;
        // Targets such as "file/x" cannot be made, so the error is dropped; what counts is what
        // each side leaves on disk, including any folders made before it failed.
        fs::create_directories(library / target, ignored);
        EXPECT_EQ(listing(mine.path()), listing(library.path())) << "target \"" << target << "\"";
    }
}

} // namespace
