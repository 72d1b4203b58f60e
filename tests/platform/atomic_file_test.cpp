// Replacing a file atomically: what the new file keeps of the old one, and that a replace that
// fails says why, keeps the old file and leaves no temporary file behind.
#include "platform/atomic_file.h"
#include "tests/support/as_nobody.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileAtomically;
using platform::ReplaceStatus;

const std::string OldBytes = "[OrreryMain]\r\nLeft=1\r\n";
const std::string NewBytes = "[OrreryMain]\r\nLeft=2\r\n";

TEST(AtomicFile, ReplacedFileKeepsItsPermissionBits)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    for (const mode_t mode : {0600, 0640, 0604, 0660, 0755, 0200, 02644}) {
        WriteBytes(file, OldBytes);
        ::chmod(file.c_str(), mode);
        ASSERT_TRUE(ReplaceFileAtomically(file, NewBytes).replaced()) << std::oct << mode;
        EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
        ::chmod(file.c_str(), 0600);
        EXPECT_EQ(ReadBytes(file), NewBytes) << std::oct << mode;
    }
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"orrery.ini"});
}

// Only root may give a file away; its replace must not hand the user's file to root.
TEST(AtomicFile, ReplaceByRootKeepsTheOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's";
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldBytes);
    ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
    ASSERT_TRUE(ReplaceFileAtomically(file, NewBytes).replaced());
    struct stat info = {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_gid, Nobody);
    EXPECT_EQ(ReadBytes(file), NewBytes);
}

// A desktop launcher must be executable however strict the user's umask is.
TEST(AtomicFile, NewFileGetsTheAskedPermissionsExactly)
{
    TempFolder folder;
    const mode_t umaskBefore = ::umask(077);
    using std::filesystem::perms;
    const platform::ReplaceOptions executable{perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec};
    const bool launcherWritten = ReplaceFileAtomically(folder / "launcher", NewBytes, executable).replaced();
    const bool plainWritten = ReplaceFileAtomically(folder / "plain", NewBytes).replaced();
    ::umask(umaskBefore);
    ASSERT_TRUE(launcherWritten);
    ASSERT_TRUE(plainWritten);
    EXPECT_EQ(ModeOf(folder / "launcher"), 0755u);
    EXPECT_EQ(ModeOf(folder / "plain"), 0600u) << "0666 less the umask";
    // The asked bits are for a new file only; a file that exists keeps its own.
    ::chmod((folder / "launcher").c_str(), 0700);
    ASSERT_TRUE(ReplaceFileAtomically(folder / "launcher", OldBytes, executable).replaced());
    EXPECT_EQ(ModeOf(folder / "launcher"), 0700u);
}

struct FailureCase
{
    const char* name;
    // Puts the old contents in place under work (a folder anyone may write) and returns the path
    // to replace.
    std::function<fs::path(const fs::path& work)> prepare;
    mode_t workMode; // the permission bits of work while the replace runs
    ReplaceStatus status;
    std::optional<int> error;    // errno the result names; nullopt: not looked at
    bool byOtherUser = false;    // the replace runs as a user other than the files' owner
    bool fullDisk = false;       // the replace runs under a file size limit
    bool inPlace = false;        // the replace may write the file itself where the folder refuses
    bool writtenInPlace = false; // the result says the file itself was written
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtomicFileFailure : public ::testing::TestWithParam<FailureCase>
{
};

fs::path OldFileIn(const fs::path& work, mode_t mode)
{
    WriteBytes(work / "orrery.ini", OldBytes);
    ::chmod((work / "orrery.ini").c_str(), mode);
    return work / "orrery.ini";
}

// A big text, so that a file size limit stops its write half-way.
std::string BigText()
{
    return std::string(1 << 20, 'x');
}

// The replace runs in a child process: without root's rights (root writes into any folder), and
// where asked under a file size limit, the way a full disk shows.
int StatusOfReplaceInChild(const FailureCase& c, const fs::path& file)
{
    return RunAsNobody([&] {
        if (c.fullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        platform::ReplaceOptions options;
        options.inPlaceWhenFolderRefuses = c.inPlace;
        const platform::ReplaceResult result =
            ReplaceFileAtomically(file, c.fullDisk ? BigText() : NewBytes, options);
        const bool expected = result.status == c.status && (!c.error || result.error == *c.error) &&
                              result.inPlace == c.writtenInPlace;
        return expected ? 0 : 10 + static_cast<int>(result.status);
    });
}

TEST_P(AtomicFileFailure, SaysWhyAndLeavesTheFolderAsItWas)
{
    const FailureCase& c = GetParam();
    if (c.byOtherUser && ::geteuid() != 0) GTEST_SKIP() << "only root can run a replace as another user";
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    ::chmod(work.c_str(), 0777);
    const fs::path file = c.prepare(work);
    const std::vector<std::string> before = FolderEntries(work);

    ::chmod(work.c_str(), c.workMode);
    const int exit = StatusOfReplaceInChild(c, file);
    ::chmod(work.c_str(), 0777);

    ASSERT_NE(exit, NoUserToDropTo) << "no user to drop root's rights to";
    EXPECT_EQ(exit, 0) << "got status " << exit - 10 << " instead";
    EXPECT_EQ(FolderEntries(work), before) << "a temporary file was left, or the old file went";
    if (fs::is_regular_file(work / "orrery.ini")) {
        EXPECT_EQ(ReadBytes(work / "orrery.ini"), OldBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicFileFailure,
    ::testing::Values(
        FailureCase{"FolderInPlaceOfTheFile",
                    [](const fs::path& work) {
                        fs::create_directory(work / "orrery.ini");
                        WriteBytes(work / "orrery.ini" / "inside", OldBytes);
                        return work / "orrery.ini";
                    },
                    0777, ReplaceStatus::NotARegularFile, 0},
        FailureCase{"FileWithoutWriteBits", [](const fs::path& work) { return OldFileIn(work, 0444); }, 0777,
                    ReplaceStatus::ReadOnlyFile, 0},
        FailureCase{"FileOfAnotherUser", [](const fs::path& work) { return OldFileIn(work, 0644); }, 0777,
                    ReplaceStatus::ReadOnlyFile, EACCES, true},
        // A writable file in a folder that takes no new files: the one case where writing the file
        // in place could still save.
        FailureCase{"WritableFileInReadOnlyFolder",
                    [](const fs::path& work) { return OldFileIn(work, 0666); }, 0555,
                    ReplaceStatus::NoTemporaryFile, EACCES},
        FailureCase{"MissingFolder", [](const fs::path& work) { return work / "missing" / "orrery.ini"; },
                    0777, ReplaceStatus::NoTemporaryFile, ENOENT},
        FailureCase{"FolderThatCannotBeSearched", [](const fs::path& work) { return OldFileIn(work, 0666); },
                    0666, ReplaceStatus::Unreachable, EACCES},
        FailureCase{"FullDisk", [](const fs::path& work) { return OldFileIn(work, 0666); }, 0777,
                    ReplaceStatus::WriteFailed, EFBIG, false, true},
        // Neither a new file beside it nor the file itself can be written: nothing changes.
        FailureCase{.name = "ReadOnlyFileInReadOnlyFolderInPlace",
                    .prepare = [](const fs::path& work) { return OldFileIn(work, 0444); },
                    .workMode = 0555,
                    .status = ReplaceStatus::ReadOnlyFile,
                    .error = std::nullopt,
                    .inPlace = true},
        // A full disk stops a save in place before any byte changes: the space is claimed first.
        FailureCase{.name = "FullDiskInPlace",
                    .prepare = [](const fs::path& work) { return OldFileIn(work, 0666); },
                    .workMode = 0555,
                    .status = ReplaceStatus::WriteFailed,
                    .error = std::nullopt,
                    .fullDisk = true,
                    .inPlace = true,
                    .writtenInPlace = true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Writing a file in place where its folder takes no new file: the bytes given, then the rest of
// the old file from an offset, which moves right or left as the new start grows or shrinks.
struct InPlaceCase
{
    const char* name;
    std::string old;
    std::string head;                  // the new bytes
    std::optional<std::uint64_t> rest; // the old file's bytes kept from here on
    std::string expected;
};

void PrintTo(const InPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtomicFileInPlace : public ::testing::TestWithParam<InPlaceCase>
{
};

// Bytes that differ from piece to piece, so that a shift by the wrong amount or in the wrong order
// shows; longer than the 64 KiB a copy moves at a time.
std::string Numbered(std::size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += std::to_string(i) + "\r\n";
    text.resize(size);
    return text;
}

TEST_P(AtomicFileInPlace, WritesTheFileItselfAndKeepsItsRest)
{
    const InPlaceCase& c = GetParam();
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    WriteBytes(file, c.old);
    ::chmod(file.c_str(), 0666);
    struct stat before = {};
    ::stat(file.c_str(), &before);
    ::chmod(work.c_str(), 0555);
    const int exit = RunAsNobody([&] {
        platform::ReplaceOptions options;
        options.inPlaceWhenFolderRefuses = true;
        if (c.rest) {
            const int fd = ::open(file.c_str(), O_RDONLY);
            const auto identity = platform::IdentityOfOpenFile(fd);
            ::close(fd);
            if (!identity) return 3;
            options.keepRest = platform::KeptRest{file, *c.rest, *identity};
        }
        const platform::ReplaceResult result = ReplaceFileAtomically(file, c.head, options);
        return result.replaced() && result.inPlace ? 0 : 10 + static_cast<int>(result.status);
    });
    ::chmod(work.c_str(), 0777);
    ASSERT_NE(exit, NoUserToDropTo) << "no user to drop root's rights to";
    EXPECT_EQ(exit, 0) << "got status " << exit - 10 << " instead";
    const std::string now = ReadBytes(file);
    EXPECT_EQ(now.size(), c.expected.size());
    EXPECT_TRUE(now == c.expected) << "the bytes differ";
    struct stat after = {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written in place";
    EXPECT_EQ(ModeOf(file), 0666u);
    EXPECT_EQ(FolderEntries(work), std::vector<std::string>{"orrery.ini"});
}

const std::string Rest = Numbered(300'000);

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicFileInPlace,
    ::testing::Values(
        InPlaceCase{"Shorter", OldBytes + "; a long remark\r\n", NewBytes, std::nullopt, NewBytes},
        InPlaceCase{"Longer", OldBytes, NewBytes + "Top=3\r\n", std::nullopt, NewBytes + "Top=3\r\n"},
        InPlaceCase{"RestMovesRight", OldBytes + Rest, OldBytes + "Top=169\r\n", OldBytes.size(),
                    OldBytes + "Top=169\r\n" + Rest},
        // A start that shrinks keeps its room with a line of blanks, which every reader skips: the
        // rest stays where it is, and a later start that grows takes the room back.
        InPlaceCase{"RestStaysWhenTheStartShrinks", OldBytes + "; gone\r\n" + Rest, "[OrreryMain]\r\n",
                    OldBytes.size() + 8, "[OrreryMain]\r\n" + std::string(14, ' ') + "\r\n" + Rest},
        InPlaceCase{"PadOfTheLastSaveMakesRoom", OldBytes + std::string(40, ' ') + "\r\n" + Rest,
                    "[OrreryMain]\r\nLeft=2\r\nTop=169\r\n" + std::string(40, ' ') + "\r\n",
                    OldBytes.size() + 42,
                    "[OrreryMain]\r\nLeft=2\r\nTop=169\r\n" + std::string(31, ' ') + "\r\n" + Rest},
        InPlaceCase{"RestStays", OldBytes + Rest, NewBytes, OldBytes.size(), NewBytes + Rest}),
    [](const auto& info) { return std::string(info.param.name); });

// The rest is copied only from the very file that was read; a file changed since is left alone.
TEST(AtomicFile, RestOfAChangedFileIsNotCopied)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldBytes + Rest);
    const int fd = ::open(file.c_str(), O_RDONLY);
    const auto identity = platform::IdentityOfOpenFile(fd);
    ::close(fd);
    ASSERT_TRUE(identity);
    const std::string changed = OldBytes + "Top=2\r\n" + Rest;
    WriteBytes(file, changed);
    platform::ReplaceOptions options;
    options.keepRest = platform::KeptRest{file, OldBytes.size(), *identity};
    EXPECT_EQ(ReplaceFileAtomically(file, NewBytes, options).status, ReplaceStatus::ChangedSinceRead);
    EXPECT_TRUE(ReadBytes(file) == changed);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"orrery.ini"});
}

} // namespace
