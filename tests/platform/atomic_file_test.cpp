// Replacing a file atomically: what the new file keeps of the old one, and that a replace that
// fails says why, keeps the old file and leaves no temporary file behind.
#include "platform/atomic_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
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
constexpr uid_t Nobody = 65534;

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
    int error;                // errno the result names
    bool byOtherUser = false; // the replace runs as a user other than the files' owner
    bool fullDisk = false;    // the replace runs under a file size limit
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
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(100);
        if (c.fullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const platform::ReplaceResult result = ReplaceFileAtomically(file, c.fullDisk ? BigText() : NewBytes);
        ::_exit(result.status == c.status && result.error == c.error ? 0
                                                                     : 10 + static_cast<int>(result.status));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(AtomicFileFailure, SaysWhyAndLeavesTheFolderAsItWas)
{
    const FailureCase& c = GetParam();
    if (c.byOtherUser && ::geteuid() != 0) GTEST_SKIP() << "only root can run a replace as another user";
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const fs::path work = folder / "work";
    fs::create_directory(work);
    ::chmod(work.c_str(), 0777);
    const fs::path file = c.prepare(work);
    const std::vector<std::string> before = FolderEntries(work);

    ::chmod(work.c_str(), c.workMode);
    const int exit = StatusOfReplaceInChild(c, file);
    ::chmod(work.c_str(), 0777);

    ASSERT_NE(exit, 100) << "no user to drop root's rights to";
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
                    ReplaceStatus::WriteFailed, EFBIG, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
