// Saving a profile file: one atomic replace (in place where the folder takes no new file), and a
// file that cannot or must not be written is kept.
#include "platform/profile_file.h"
#include "tests/support/as_nobody.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ProfileDocument;

// The remark line lets the tests see that a save edits only the Left line and leaves the bytes
// around it, CR LF ends included, as they were.
const std::string OldFile = "[OrreryMain]\r\nLeft=1\r\n; the user's remark\r\n";

// A document of about a megabyte, so that a save takes long enough to be interrupted.
std::string BigFile(char fill)
{
    std::string text = "[OrreryMain]\r\n";
    // Each line takes 67 to 71 bytes, so the text comes to 1,124,904 bytes. Two texts with
    // different fills have the same length but differ in every key line, so a file mixed from both
    // would equal neither.
    for (int i = 0; i < 16'000; ++i)
        text += "Key" + std::to_string(i) + "=" + std::string(60, fill) + "\r\n";
    return text;
}

// An atomic replace puts a new file under the old name, so the permission bits have to be carried
// over. The folder listing at the end shows that no temporary stays behind.
TEST(ProfileSave, ReplacesTheFileAndKeepsItsPermissions)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(platform::WriteProfileString(file, "OrreryMain", "Left", "2"));
    EXPECT_EQ(ReadBytes(file), "[OrreryMain]\r\nLeft=2\r\n; the user's remark\r\n");
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"orrery.ini"});
}

TEST(ProfileSave, WritesThroughASymbolicLink)
{
    TempFolder folder;
    fs::create_directory(folder / "real");
    WriteBytes(folder / "real" / "orrery.ini", OldFile);
    // The target is relative, so it is resolved from the folder that holds the link. A save that
    // renamed its new file over the link itself would turn the link into a plain file and leave
    // the real one old; the two checks below catch both.
    fs::create_symlink("real/orrery.ini", folder / "orrery.ini");
    EXPECT_TRUE(platform::WriteProfileString(folder / "orrery.ini", "OrreryMain", "Top", "3"));
    EXPECT_TRUE(fs::is_symlink(folder / "orrery.ini"));
    EXPECT_EQ(platform::GetProfileString(folder / "real" / "orrery.ini", "OrreryMain", "Top", "d"), "3");
}

TEST(ProfileSave, UnchangedValuesLeaveTheFileAlone)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    struct stat before = {};
    ::stat(file.c_str(), &before);
    // Section and key match regardless of case and Left already holds 1, so there is nothing to
    // write, and the call still reports success.
    EXPECT_TRUE(platform::WriteProfileString(file, "orrerymain", "LEFT", "1"));
    struct stat after = {};
    ::stat(file.c_str(), &after);
    // A replace would have given the name another inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Root may open any file for writing; the permission bits still decide.
TEST(ProfileSave, ReadOnlyFileIsKeptEvenForRoot)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    // None of these modes has the owner's write bit. Each round ends by setting 0644, without
    // which the next round could not lay the file down again when the test runs as an ordinary
    // user.
    for (const mode_t mode : {0444, 0400, 0550}) {
        WriteBytes(file, OldFile);
        ::chmod(file.c_str(), mode);
        EXPECT_FALSE(platform::WriteProfileString(file, "OrreryMain", "Left", "2")) << std::oct << mode;
        EXPECT_EQ(ReadBytes(file), OldFile);
        EXPECT_EQ(ModeOf(file), mode);
        ::chmod(file.c_str(), 0644);
    }
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"orrery.ini"});
}

TEST(ProfileSave, MissingFolderOrFolderInPlaceOfFileFails)
{
    TempFolder folder;
    // A save does not create the folder that is missing on the way to the file.
    EXPECT_FALSE(platform::WriteProfileString(folder / "missing" / "orrery.ini", "S", "K", "1"));
    fs::create_directory(folder / "orrery.ini");
    EXPECT_FALSE(platform::WriteProfileString(folder / "orrery.ini", "S", "K", "1"));
    EXPECT_TRUE(fs::is_directory(folder / "orrery.ini"));
}

// A folder that takes no new file: a writable file in it is written in place, a read-only one is
// kept. As another user than root, for whom every folder takes files.
TEST(ProfileSave, ReadOnlyFolderWritesAWritableFileInPlace)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path writable = work / "orrery.ini";
    const fs::path readOnly = work / "kept.ini";
    WriteBytes(writable, OldFile);
    WriteBytes(readOnly, OldFile);
    ::chmod(writable.c_str(), 0666);
    ::chmod(readOnly.c_str(), 0444);
    struct stat before = {};
    ::stat(writable.c_str(), &before);
    ::chmod(work.c_str(), 0555);
    // The callback's value comes back as an exit code, so both outcomes are folded into one
    // number: 0 only when the writable file was written and the read-only one refused.
    const int exit = RunAsNobody([&] {
        const bool written = platform::WriteProfileString(writable, "OrreryMain", "Left", "2");
        const bool refused = !platform::WriteProfileString(readOnly, "OrreryMain", "Left", "2");
        return written && refused ? 0 : 1;
    });
    ::chmod(work.c_str(), 0755);
    // The folder is made writable again before this line, because a failing assertion returns from
    // the test at once.
    ASSERT_NE(exit, NoUserToDropTo) << "no user to drop root's rights to";
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(ReadBytes(writable), "[OrreryMain]\r\nLeft=2\r\n; the user's remark\r\n");
    struct stat after = {};
    ::stat(writable.c_str(), &after);
    // The same inode together with the new bytes shows that the file was written in place and not
    // replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadBytes(readOnly), OldFile);
    // The outer parentheses keep the macro from taking the comma between the two names as the end
    // of its argument.
    EXPECT_EQ(FolderEntries(work), (std::vector<std::string>{"kept.ini", "orrery.ini"}));
}

// A full disk, shown by a file size limit: the write fails, the old file and no temporary remain.
TEST(ProfileSave, WriteErrorKeepsTheOldFile)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    // The size limit cannot be raised again by an ordinary process, so it is set in a child and
    // the test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past 4096 bytes fails with an error instead of killing the
        // child. The document is over a megabyte, so the save must run into the limit.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child's exit code is 0 when the save reports failure. It leaves through _exit so
        // that it runs neither the destructors of the parent's objects nor the test runner's own
        // ending.
        ProfileDocument document;
        document.setFileBytes(BigFile('x'));
        ::_exit(document.save(file) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report the failure";
    EXPECT_EQ(ReadBytes(file), OldFile);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"orrery.ini"});
}

// A process killed at any moment of a save leaves the old file or the new one, never a torn one.
TEST(ProfileSave, KillDuringSaveLeavesAWholeFile)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    const std::string first = BigFile('a');
    const std::string second = BigFile('b');
    WriteBytes(file, first);
    std::mt19937 random(12345);
    // Microseconds: the kill comes up to 30 ms after the fork, at a different point of the child's
    // work from round to round.
    std::uniform_int_distribution<int> delay(0, 30'000);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProfileDocument document;
            // The loop has no exit, so the child never gets back into the test's code and ends
            // only by the signal. Alternating the two texts makes successive saves write different
            // bytes.
            for (int i = 0;; ++i) {
                document.setFileBytes(i % 2 == 0 ? second : first);
                document.save(file);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so nothing writes to the file any more. Other names in
        // the folder are not checked, since a killed save may leave its temporary.
        const std::string now = ReadBytes(file);
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
    }
}

// A save killed half-way leaves its temporary file; the next successful save removes those of
// ended processes, and only those.
TEST(ProfileSave, SaveRemovesTemporariesOfEndedSavesOnly)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    const std::string dead = std::to_string(EndedProcess());
    // Signal 0 sends nothing and only asks whether the process exists.
    ASSERT_EQ(::kill(std::stoi(dead), 0), -1) << "the ended process's id is in use again";
    const std::string live = std::to_string(::getppid());
    // A temporary's name is a dot, the file's name, ".save-", the process id, a dash and a number,
    // which may have several digits.
    const std::vector<std::string> stale = {".orrery.ini.save-" + dead + "-1",
                                            ".orrery.ini.save-" + dead + "-27"};
    // A live process may be saving right now; every other name is not a temporary of ours.
    const std::vector<std::string> kept = {".orrery.ini.save-" + live + "-3",
                                           ".orrery.ini.save-" + std::to_string(::getpid()) + "-900",
                                           ".orrery.ini.save-" + dead,
                                           ".orrery.ini.save-" + dead + "-1.bak",
                                           ".orrery.ini.save-" + dead + "-",
                                           ".orrery.ini.save-0" + dead + "-1",
                                           ".orrery.ini.save-" + dead + "-x1",
                                           ".orrery.ini.save--1-1",
                                           ".orrery.ini.save-0-1",
                                           "orrery.ini.save-" + dead + "-1",
                                           ".other.ini.save-" + dead + "-1",
                                           ".orrery.ini.save-" + dead + "-1-2",
                                           ".orrery.ini.save-99999999999-1"};
    for (const std::string& name : stale)
        WriteBytes(folder / name, "half a save");
    // Besides the ids of running processes, these names each break the pattern in one place: no
    // number, an empty or non-numeric one, something after it, a leading zero, no leading dot or
    // another file's name. The ids 0 and -1 stand for groups of processes in a kill call, and
    // 99999999999 does not fit in 32 bits.
    for (const std::string& name : kept)
        WriteBytes(folder / name, "someone else's");
    fs::create_directory(folder / (".orrery.ini.save-" + dead + "-5")); // not a file

    ASSERT_TRUE(platform::WriteProfileString(file, "OrreryMain", "Left", "2"));
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    // Comparing the bytes shows that the file is neither removed nor written over.
    for (const std::string& name : kept)
        EXPECT_EQ(ReadBytes(folder / name), "someone else's") << name;
    EXPECT_TRUE(fs::is_directory(folder / (".orrery.ini.save-" + dead + "-5")));
    EXPECT_EQ(platform::GetProfileString(file, "OrreryMain", "Left", "d"), "2");
}

// A save that fails removes nothing.
TEST(ProfileSave, FailedSaveLeavesTemporariesAlone)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    ::chmod(file.c_str(), 0444);
    // A successful save would remove this name, so its survival is due to the failure alone.
    const std::string leftover = ".orrery.ini.save-" + std::to_string(EndedProcess()) + "-1";
    WriteBytes(folder / leftover, "half a save");
    EXPECT_FALSE(platform::WriteProfileString(file, "OrreryMain", "Left", "2"));
    EXPECT_TRUE(fs::exists(folder / leftover));
}

// Replacing a file needs rights only to its folder, so a save could succeed here and lose the
// contents it was unable to read. Mode 0200 allows writing but not reading, which leaves the
// failed read as the reason to refuse.
TEST(ProfileSave, UnreadableFileIsNeverReplaced)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    ::chmod(file.c_str(), 0200);
    EXPECT_FALSE(platform::WriteProfileString(file, "OrreryMain", "Left", "2"));
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(ReadBytes(file), OldFile);
}

} // namespace
