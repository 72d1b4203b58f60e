// Saving a settings file when the disk, the folder or another user works against it: read errors,
// killed saves, refused renames, failing writes in place, two copies at once, links left by others.
// Faults come through the file-operations table or from the real system (kill -9, a second user).
#include "platform/file_operations.h"
#include "platform/profile_file.h"
#include "tests/support/as_nobody.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::FileOps;
using platform::ProfileDocument;
using platform::ReplaceStatus;

const std::string OldFile = "[OrreryMain]\r\nLeft=1\r\n; the user's remark\r\n";

// Numbered lines, so that a byte out of place shows; size bytes long.
std::string Numbered(std::size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "; line " + std::to_string(i) + "\r\n";
    text.resize(size);
    return text;
}

// ASCII text as a UTF-16LE file, with its byte order mark.
std::string Utf16Le(std::string_view ascii)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Puts the system's calls back after each test.
class SaveFaults : public ::testing::Test
{
  protected:
    void TearDown() override { FileOps() = platform::SystemFileOps(); }
};

// A read error that passes is read through again; one that stays keeps the file from every save.
TEST_F(SaveFaults, ReadErrorIsRetriedAndALastingOneKeepsTheFile)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    WriteBytes(file, OldFile);
    for (const int failures : {1, 3, 1000}) {
        std::atomic<int> left = failures;
        FileOps().read = [&left](int fd, void* into, size_t length) -> ssize_t {
            if (left-- > 0) {
                errno = EIO;
                return -1;
            }
            return ::read(fd, into, length);
        };
        ProfileDocument document;
        const bool loaded = document.load(file);
        FileOps() = platform::SystemFileOps();
        const bool lasting = failures > 10;
        EXPECT_EQ(loaded, !lasting) << failures;
        EXPECT_EQ(document.isUnreadable(), lasting) << failures;
        EXPECT_EQ(document.get("OrreryMain", "Left", "d"), lasting ? "d" : "1") << failures;
        document.put("OrreryMain", "Left", "2");
        EXPECT_EQ(document.save(file), !lasting) << failures;
        EXPECT_EQ(ReadBytes(file), lasting ? OldFile : "[OrreryMain]\r\nLeft=2\r\n; the user's remark\r\n");
        WriteBytes(file, OldFile);
    }
}

// The temporary file never lets more users read it than the file it replaces, and a save killed at
// any moment leaves no half-written file: the temporary file gets its name only once it is whole,
// and the next save takes that back as well.
TEST_F(SaveFaults, TemporaryFileIsNoWiderAndDiesWithItsSave)
{
    TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    const std::string big = "[OrreryMain]\r\n" + Numbered(6 << 20);
    WriteBytes(file, OldFile);
    ::chmod(file.c_str(), 0600);
    // What the folder holds while the new bytes are written.
    std::vector<std::pair<std::string, mode_t>> seen;
    FileOps().pwrite = [&](int fd, const void* bytes, size_t length, off_t at) {
        if (seen.empty()) {
            struct stat info = {};
            ::fstat(fd, &info);
            seen.emplace_back("(the open file)", info.st_mode & 07777);
            for (const std::string& name : FolderEntries(folder.path()))
                if (name != "orrery.ini") seen.emplace_back(name, ModeOf(folder / name));
        }
        return ::pwrite(fd, bytes, length, at);
    };
    ProfileDocument document;
    document.load(file);
    document.put("OrreryMain", "Left", "2");
    ASSERT_TRUE(document.save(file));
    ASSERT_FALSE(seen.empty()) << "the save wrote nothing through the table";
    for (const auto& [name, mode] : seen)
        EXPECT_EQ(mode & ~0600u, 0u) << name << " has mode " << std::oct << mode;
    FileOps() = platform::SystemFileOps();

    std::mt19937 random(2027);
    std::uniform_int_distribution<int> delay(0, 40'000);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProfileDocument saving;
            for (int i = 0;; ++i) {
                saving.setFileBytes(i % 2 == 0 ? big : OldFile);
                saving.save(file);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (const std::string& name : FolderEntries(folder.path())) {
            if (name == "orrery.ini") continue;
            const std::string left = ReadBytes(folder / name);
            EXPECT_TRUE(left == big || left == OldFile)
                << "round " << round << ": " << name << " holds " << left.size() << " bytes of a save";
        }
        ProfileDocument next;
        next.setFileBytes(OldFile);
        ASSERT_TRUE(next.save(file));
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"orrery.ini"}) << "round " << round;
    }
}

// What killed saves left cannot fill the disk for the next save: it is taken back first.
TEST_F(SaveFaults, LeftoversOfKilledSavesDoNotFillTheDisk)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a small file system";
    TempFolder folder;
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    ASSERT_EQ(std::system(("mount -t tmpfs -o size=4m tmpfs '" + disk.string() + "'").c_str()), 0);
    const fs::path file = disk / "orrery.ini";
    WriteBytes(file, OldFile);
    const std::string dead = std::to_string(EndedProcess());
    for (int i = 1; i <= 3; ++i)
        WriteBytes(disk / (".orrery.ini.save-" + dead + "-" + std::to_string(i)),
                   std::string(1200 << 10, 'x'));
    ProfileDocument document;
    document.setFileBytes("[OrreryMain]\r\n" + Numbered(1 << 20));
    const bool saved = document.save(file);
    const std::vector<std::string> entries = FolderEntries(disk);
    EXPECT_EQ(std::system(("umount '" + disk.string() + "'").c_str()), 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(entries, std::vector<std::string>{"orrery.ini"});
}

// A rename refused for the file at hand (EPERM: another user's file in a sticky folder; EBUSY: a
// file mounted in place) saves by writing the file itself, and says so.
TEST_F(SaveFaults, RefusedRenameWritesTheFileInPlace)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    WriteBytes(file, OldFile);
    ::chmod(file.c_str(), 0666);
    ::chmod(work.c_str(), 01777); // root's own file in a sticky folder that nobody may write into
    const std::string saved = "[OrreryMain]\r\nLeft=2\r\n; the user's remark\r\n";
    const int exit = RunAsNobody([&] {
        ProfileDocument document;
        document.load(file);
        document.put("OrreryMain", "Left", "2");
        const platform::ReplaceResult result = document.saveFile(file);
        return result.replaced() && result.inPlace && result.renameRefused == EPERM ? 0 : 1;
    });
    ASSERT_NE(exit, NoUserToDropTo);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_EQ(FolderEntries(work), std::vector<std::string>{"orrery.ini"});

    WriteBytes(file, OldFile);
    FileOps().rename = [](const char*, const char*) {
        errno = EBUSY;
        return -1;
    };
    ProfileDocument document;
    document.load(file);
    document.put("OrreryMain", "Left", "2");
    const platform::ReplaceResult result = document.saveFile(file);
    EXPECT_TRUE(result.replaced());
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(result.renameRefused, EBUSY);
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_EQ(FolderEntries(work), std::vector<std::string>{"orrery.ini"});
}

// A save in place that fails at any write puts back every byte and the old length.
TEST_F(SaveFaults, FailedWriteInPlaceRestoresTheFile)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    // A large file, read in part: its rest moves when the start grows.
    const std::string old = "[OrreryMain]\r\nLeft=1\r\n" + Numbered(3 << 20);
    struct Case
    {
        const char* name;
        int failingWrite; // the write that fails, counted from 1
        std::string key;  // what the save adds: the start grows by it
    };
    for (const Case& c : {Case{"first write", 1, "Top=169"}, Case{"while the rest moves", 20, "Top=169"},
                          Case{"the last write", 0, "Top=169"}, Case{"first write, no move", 1, ""}}) {
        WriteBytes(file, old);
        ::chmod(file.c_str(), 0666);
        ::chmod(work.c_str(), 0555);
        const int exit = RunAsNobody([&] {
            ProfileDocument document;
            if (!document.load(file) || !document.isPartial()) return 2;
            document.put("OrreryMain", "Left", "2");
            if (!c.key.empty()) document.put("OrreryMain", "Top", "169");
            // The number of writes the save makes, known from a dry count when the last one fails.
            int writes = 0;
            const int failing = c.failingWrite;
            FileOps().pwrite = [&writes, failing](int fd, const void* bytes, size_t length,
                                                  off_t at) -> ssize_t {
                if (++writes == failing) {
                    errno = EIO;
                    return -1;
                }
                return ::pwrite(fd, bytes, length, at);
            };
            if (failing == 0) {
                // Fails the final flush instead: every byte has been written by then.
                FileOps().fsync = [](int) {
                    errno = EIO;
                    return -1;
                };
            }
            const platform::ReplaceResult result = document.saveFile(file);
            FileOps() = platform::SystemFileOps();
            return !result.replaced() && result.inPlace ? 0 : 1;
        });
        ::chmod(work.c_str(), 0777);
        ASSERT_NE(exit, NoUserToDropTo);
        EXPECT_EQ(exit, 0) << c.name;
        const std::string now = ReadBytes(file);
        EXPECT_EQ(now.size(), old.size()) << c.name;
        EXPECT_TRUE(now == old) << c.name << ": the file differs from the old one";
    }
}

// A save in place killed at any moment leaves the rest of a large file where it was, byte for
// byte, once the next load has finished or cut off what the kill left: a start that keeps its room
// never moves it.
TEST_F(SaveFaults, KilledSaveInPlaceKeepsTheRest)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    const std::string rest = Numbered(4 << 20);
    WriteBytes(file, "[OrreryMain]\r\nValue=" + std::string(60, 'x') + "\r\n[Notes]\r\n" + rest);
    ::chmod(file.c_str(), 0666);
    ::chmod(work.c_str(), 0555);
    const std::size_t unread = 2 << 20; // well beyond what a load reads
    std::mt19937 random(25);
    std::uniform_int_distribution<int> delay(0, 30'000);
    for (int round = 0; round < 15; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(NoUserToDropTo);
            for (int i = 0;; ++i) {
                ProfileDocument document;
                document.load(file);
                document.putAll("OrreryMain", {{"Value", std::string(1 + (i * 13) % 60, 'a' + i % 26)}});
                document.save(file);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ProfileDocument next;
        ASSERT_TRUE(next.load(file)) << "round " << round;
        const std::string now = ReadBytes(file);
        ASSERT_GE(now.size(), unread);
        ASSERT_TRUE(now.substr(now.size() - unread) == rest.substr(rest.size() - unread))
            << "round " << round << ": the rest is out of place";
        ASSERT_EQ(now.size(), 14 + 6 + 60 + 2 + 9 + rest.size()) << "round " << round;
    }
    ::chmod(work.c_str(), 0777);
}

// A large file's start that keeps its room is written where it differs: a change within one page
// in one write over those bytes alone, the file never longer than before; a shorter value, whose
// lines shift over many pages up to the padding, through a record beyond the file's end. Either way
// the file keeps its length and its rest.
TEST_F(SaveFaults, StartKeepingItsRoomIsPatchedInOnePageOrThroughARecord)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    const std::string old = "[OrreryMain]\r\nLeft=12345\r\n[Notes]\r\n" + Numbered(2 << 20);
    enum Written { InOnePage, ThroughARecord, Otherwise, NotSaved };
    struct Case
    {
        const char* left;
        Written written;
    };
    for (const Case& c : {Case{"54321", InOnePage}, Case{"2", ThroughARecord}}) {
        WriteBytes(file, old);
        ::chmod(file.c_str(), 0666);
        ::chmod(work.c_str(), 0555);
        const int exit = RunAsNobody([&] {
            int writes = 0;
            off_t lowest = std::numeric_limits<off_t>::max();
            off_t highest = 0;
            FileOps().pwrite = [&](int fd, const void* bytes, size_t length, off_t at) {
                ++writes;
                lowest = std::min(lowest, at);
                highest = std::max(highest, at + static_cast<off_t>(length));
                return ::pwrite(fd, bytes, length, at);
            };
            ProfileDocument document;
            if (!document.load(file) || !document.isPartial()) return int{NotSaved};
            document.putAll("OrreryMain", {{"Left", c.left}});
            const bool saved = document.save(file);
            FileOps() = platform::SystemFileOps();
            const off_t page = 4096;
            if (!saved) return int{NotSaved};
            if (highest > static_cast<off_t>(old.size())) return int{ThroughARecord};
            return writes == 1 && lowest / page == (highest - 1) / page ? int{InOnePage} : int{Otherwise};
        });
        ::chmod(work.c_str(), 0777);
        ASSERT_NE(exit, NoUserToDropTo);
        EXPECT_EQ(exit, c.written) << c.left;
        const std::string now = ReadBytes(file);
        EXPECT_EQ(now.size(), old.size()) << c.left;
        EXPECT_TRUE(now.substr(1 << 20) == old.substr(1 << 20)) << c.left << ": the rest changed";
        ProfileDocument saved;
        saved.load(file);
        EXPECT_EQ(saved.get("OrreryMain", "Left", "d"), c.left) << "the value is not where a load finds it";
    }
}

// A save in place that cannot read the old start of a large file knows neither what differs nor
// how to put it back: it stops before its first write and says why.
TEST_F(SaveFaults, SaveInPlaceThatCannotReadTheOldStartWritesNothing)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    const std::string old = "[OrreryMain]\r\nLeft=12345\r\n[Notes]\r\n" + Numbered(2 << 20);
    WriteBytes(file, old);
    ::chmod(file.c_str(), 0666);
    ::chmod(work.c_str(), 0555);
    const int exit = RunAsNobody([&] {
        ProfileDocument document;
        if (!document.load(file) || !document.isPartial()) return 2;
        document.putAll("OrreryMain", {{"Left", "2"}});
        FileOps().pread = [](int, void*, size_t, off_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
        const platform::ReplaceResult result = document.saveFile(file);
        FileOps() = platform::SystemFileOps();
        return !result.replaced() && result.inPlace && result.error == EIO ? 0 : 1;
    });
    ::chmod(work.c_str(), 0777);
    ASSERT_NE(exit, NoUserToDropTo);
    EXPECT_EQ(exit, 0);
    EXPECT_TRUE(ReadBytes(file) == old) << "the file differs from the old one";
}

// What happens at one step of a save in place: its writes, flushes and cuts are counted from 1.
enum class AtStep { Count, Fail, Kill, KillHalfWritten };

// Loads the file as nobody, puts the values and saves it in place, with `what` at step `step`.
// Gives the number of steps when counting; otherwise 0 when the save succeeded, 1 when it failed,
// -1 when it was killed.
int SaveInPlace(const fs::path& file, const std::vector<platform::profile_text::KeyValue>& values,
                AtStep what, int step = 0)
{
    const fs::path work = file.parent_path();
    ::chmod(work.c_str(), 0555);
    const int exit = RunAsNobody([&] {
        int steps = 0;
        const auto hit = [&steps, step] { return ++steps == step; };
        const auto cut = [what] {
            if (what == AtStep::Fail) {
                errno = EIO;
                return true;
            }
            ::raise(SIGKILL);
            return false;
        };
        FileOps().pwrite = [&](int fd, const void* bytes, size_t length, off_t at) -> ssize_t {
            if (hit()) {
                // A kill cuts a write short only between two pages, as the kernel copies a page at a
                // time: here at the page boundary nearest the write's middle.
                const off_t page = 4096;
                const off_t middle = (at + static_cast<off_t>(length) / 2 + page / 2) / page * page;
                const off_t boundary =
                    std::clamp(middle, (at / page + 1) * page, at + static_cast<off_t>(length));
                if (what == AtStep::KillHalfWritten && boundary < at + static_cast<off_t>(length))
                    (void)!::pwrite(fd, bytes, static_cast<size_t>(boundary - at), at);
                if (cut()) return -1;
            }
            return ::pwrite(fd, bytes, length, at);
        };
        FileOps().fsync = [&](int fd) { return hit() && cut() ? -1 : ::fsync(fd); };
        FileOps().ftruncate = [&](int fd, off_t length) {
            return hit() && cut() ? -1 : ::ftruncate(fd, length);
        };
        ProfileDocument document;
        document.load(file);
        document.putAll("OrreryMain", values);
        const platform::ReplaceResult result = document.saveFile(file);
        FileOps() = platform::SystemFileOps();
        if (what == AtStep::Count) return steps;
        return result.replaced() ? 0 : result.inPlace ? 1 : 2;
    });
    ::chmod(work.c_str(), 0777);
    return exit;
}

// The file after a load as nobody, which may finish a save left unfinished.
std::string LoadedInPlace(const fs::path& file)
{
    ::chmod(file.parent_path().c_str(), 0555);
    (void)RunAsNobody([&] {
        ProfileDocument document;
        return document.load(file) ? 0 : 1;
    });
    ::chmod(file.parent_path().c_str(), 0777);
    return ReadBytes(file);
}

// Saves in place that take more than one step: the rest of a large file moved, a file that gets
// shorter, a write of many pages, a large file's start rewritten over many pages.
struct SteppedSave
{
    const char* name;
    std::string old;
    std::vector<platform::profile_text::KeyValue> values;
};

const std::vector<SteppedSave>& SteppedSaves()
{
    static const std::vector<SteppedSave> saves = {
        {"the section outgrows its room and the rest moves",
         "[OrreryMain]\r\nLeft=1\r\n[Notes]\r\nMine=1\r\n" + Numbered(2 << 20),
         {{"Left", "2"}, {"Top", "169"}, {"Width", "300"}}},
        {"a small file gets shorter",
         "[OrreryMain]\r\nLeft=12345\r\n[Notes]\r\nMine=1\r\n" + Numbered(300),
         {{"Left", "2"}}},
        {"a file of many pages grows",
         "[OrreryMain]\r\nLeft=1\r\n[Notes]\r\nMine=1\r\n" + Numbered(200 << 10),
         {{"Left", "2"}, {"Top", "169"}}},
        // Its start is never padded, so that the rest moves towards the start.
        {"the section of a large UTF-16 file gets shorter",
         Utf16Le("[OrreryMain]\r\nLeft=12345\r\n[Notes]\r\nMine=1\r\n" + Numbered(1 << 20)),
         {{"Left", "2"}}},
        // The start keeps its room: every line up to the padding near its end shifts, the rest stays.
        {"the section of a large file gets shorter and the lines after it shift",
         "[OrreryMain]\r\nLeft=12345\r\n[Notes]\r\nMine=1\r\n" + Numbered(2 << 20),
         {{"Left", "2"}}},
    };
    return saves;
}

// The file that a save in place makes of c.old, which it leaves in place; empty when it failed.
std::string NewFileOf(const fs::path& file, const SteppedSave& c)
{
    WriteBytes(file, c.old);
    ::chmod(file.c_str(), 0666);
    return SaveInPlace(file, c.values, AtStep::Kill, 0) == 0 ? ReadBytes(file) : std::string();
}

// The number of writes, flushes and cuts that the save in place of c.old takes.
int StepsOf(const fs::path& file, const SteppedSave& c)
{
    WriteBytes(file, c.old);
    ::chmod(file.c_str(), 0666);
    return SaveInPlace(file, c.values, AtStep::Count);
}

// A growing save in place killed at each of its writes, flushes and cuts in turn: a small file is the old
// one or the new one, whole; a large one killed before its first write is the old one. Space is
// claimed first, but never as zeros at the file's end.
TEST_F(SaveFaults, GrowingSaveInPlaceKilledAtEachStep)
{
    TempFolder folder;
    const fs::path file = WorkFolderFor(folder) / "orrery.ini";
    const std::string small = "[OrreryMain]\r\nLeft=1\r\n[Notes]\r\nMine=1\r\n" + Numbered(300);
    const std::string large = "[OrreryMain]\r\nLeft=1\r\n[Notes]\r\nMine=1\r\n" + Numbered(3 << 20);
    // Saves old grown by two keys, killed at the given step (counted from 1; 0 for none).
    const std::vector<platform::profile_text::KeyValue> grownBy = {
        {"Left", "2"}, {"Top", "169"}, {"Width", "300"}};
    const auto save = [&](const std::string& old, int killAt) {
        WriteBytes(file, old);
        ::chmod(file.c_str(), 0666);
        const int exit = SaveInPlace(file, grownBy, AtStep::Kill, killAt);
        return std::pair(exit, ReadBytes(file));
    };
    const auto [savedSmall, grown] = save(small, 0);
    ASSERT_EQ(savedSmall, 0);
    ASSERT_GT(grown.size(), small.size());
    bool killedAny = false;
    for (int killAt = 1; killAt <= 4; ++killAt) {
        const auto [exit, now] = save(small, killAt);
        ASSERT_NE(exit, NoUserToDropTo);
        killedAny = killedAny || exit == -1;
        if (killAt == 1)
            EXPECT_TRUE(now == small) << "killed before its first write: the file differs from the old one";
        else
            EXPECT_TRUE(now == small || now == grown)
                << "killed at step " << killAt << ": neither the old file nor the new one";
    }
    EXPECT_TRUE(killedAny);
    const auto [exit, now] = save(large, 1);
    EXPECT_EQ(exit, -1);
    EXPECT_EQ(now.size(), large.size());
    EXPECT_TRUE(now == large) << "killed before its first write: the large file differs from the old one";
}

// A save in place killed at each of its steps, before the step or half-way through a write, leaves
// a file that the next load makes the old one or the new one, byte for byte; the next save then
// writes its keys into it as into either, every other byte kept.
TEST_F(SaveFaults, SaveInPlaceKilledAtEachStepIsWholeAfterTheNextLoad)
{
    TempFolder folder;
    const fs::path file = WorkFolderFor(folder) / "orrery.ini";
    const std::vector<platform::profile_text::KeyValue> next = {{"Left", "7"}, {"Top", "1"}};
    for (const SteppedSave& c : SteppedSaves()) {
        // The new file, the number of steps the save takes, and what the next save makes of each.
        const int steps = StepsOf(file, c);
        ASSERT_GT(steps, 2) << c.name;
        const std::string saved = NewFileOf(file, c);
        ASSERT_FALSE(saved.empty() || saved == c.old) << c.name;
        ASSERT_EQ(SaveInPlace(file, next, AtStep::Kill, 0), 0) << c.name;
        const std::string nextOfNew = ReadBytes(file);
        WriteBytes(file, c.old);
        ASSERT_EQ(SaveInPlace(file, next, AtStep::Kill, 0), 0) << c.name;
        const std::string nextOfOld = ReadBytes(file);

        bool finishedAny = false;
        for (int step = 1; step <= steps; ++step) {
            for (const AtStep kill : {AtStep::Kill, AtStep::KillHalfWritten}) {
                const std::string at = std::string(c.name) + ", killed at step " + std::to_string(step) +
                                       (kill == AtStep::Kill ? "" : " half-way");
                WriteBytes(file, c.old);
                ASSERT_EQ(SaveInPlace(file, c.values, kill, step), -1) << at;
                const std::string killed = ReadBytes(file);
                const std::string loaded = LoadedInPlace(file);
                finishedAny = finishedAny || (killed != c.old && killed != saved);
                const bool isOld = loaded == c.old;
                ASSERT_TRUE(isOld || loaded == saved) << at << ": neither the old file nor the new one";
                ASSERT_EQ(SaveInPlace(file, next, AtStep::Kill, 0), 0) << at;
                EXPECT_TRUE(ReadBytes(file) == (isOld ? nextOfOld : nextOfNew))
                    << at << ": the next save differs";
            }
        }
        EXPECT_TRUE(finishedAny) << c.name << ": no kill left a save for the load to finish";
    }
}

// A save in place that fails at any one of its steps puts back the old file, byte for byte.
TEST_F(SaveFaults, SaveInPlaceFailingAtEachStepRestoresTheFile)
{
    TempFolder folder;
    const fs::path file = WorkFolderFor(folder) / "orrery.ini";
    for (const SteppedSave& c : SteppedSaves()) {
        const int steps = StepsOf(file, c);
        ASSERT_GT(steps, 2) << c.name;
        for (int step = 1; step <= steps; ++step) {
            WriteBytes(file, c.old);
            EXPECT_EQ(SaveInPlace(file, c.values, AtStep::Fail, step), 1) << c.name << ", step " << step;
            const std::string now = ReadBytes(file);
            EXPECT_EQ(now.size(), c.old.size()) << c.name << ", step " << step;
            EXPECT_TRUE(now == c.old) << c.name << ", step " << step << ": the file differs from the old one";
        }
    }
}

// A record that does not fit the file it ends (a field changed by hand, a line added after it, its
// last byte gone) is no record: the next load reads the file as it is and leaves it byte for byte.
TEST_F(SaveFaults, RecordThatDoesNotFitTheFileIsLeftAlone)
{
    TempFolder folder;
    const fs::path file = WorkFolderFor(folder) / "orrery.ini";
    const SteppedSave& moving = SteppedSaves().front();
    const std::string saved = NewFileOf(file, moving);
    ASSERT_FALSE(saved.empty());
    // A save killed once its record is complete, before the bytes go where they belong.
    const auto recordIsComplete = [](const std::string& bytes) {
        return bytes.size() > 256 && bytes.find(" complete ", bytes.size() - 256) != std::string::npos;
    };
    std::string killed;
    for (int step = 1; step < 100 && !recordIsComplete(killed); ++step) {
        WriteBytes(file, moving.old);
        ASSERT_EQ(SaveInPlace(file, moving.values, AtStep::Kill, step), -1) << step;
        killed = ReadBytes(file);
    }
    ASSERT_TRUE(recordIsComplete(killed)) << "no save left a complete record";
    const std::size_t field = killed.rfind(" new=");
    ASSERT_NE(field, std::string::npos);
    std::string changedField = killed;
    changedField[field + 5] = changedField[field + 5] == '0' ? '1' : '0';
    std::string cut = killed;
    cut.pop_back();
    for (const std::string& bytes : {changedField, killed + "[Later]\r\nKey=1\r\n", cut}) {
        WriteBytes(file, bytes);
        EXPECT_TRUE(LoadedInPlace(file) == bytes) << "the load changed a file whose record does not fit it";
    }
    WriteBytes(file, killed);
    EXPECT_TRUE(LoadedInPlace(file) == saved) << "the load did not complete the record that fits";
}

// A save that another copy left killed half-way is finished by the next save as well, even one of a
// document read before the kill: that save then finds the file changed and leaves it whole, for a
// merge. A file whose permission bits allow no writing keeps its record, even for root.
TEST_F(SaveFaults, KilledSaveIsFinishedByTheNextSave)
{
    TempFolder folder;
    const fs::path file = WorkFolderFor(folder) / "orrery.ini";
    const SteppedSave& moving = SteppedSaves().front();
    const std::string saved = NewFileOf(file, moving);
    ASSERT_FALSE(saved.empty());
    const int steps = StepsOf(file, moving);
    WriteBytes(file, moving.old);

    ProfileDocument before;
    ASSERT_TRUE(before.load(file));
    before.putAll("OrreryMain", {{"Left", "9"}});
    ASSERT_EQ(SaveInPlace(file, moving.values, AtStep::Kill, steps / 2), -1);
    const std::string killed = ReadBytes(file);
    ASSERT_TRUE(killed != moving.old && killed != saved) << "the kill left no unfinished save";

    ::chmod(file.c_str(), 0444);
    ProfileDocument readOnly;
    readOnly.load(file);
    EXPECT_TRUE(ReadBytes(file) == killed) << "a load changed a file whose permission bits allow no writing";
    ::chmod(file.c_str(), 0666);

    ::chmod(file.parent_path().c_str(), 0555);
    const int exit =
        RunAsNobody([&] { return before.saveFile(file).status == ReplaceStatus::ChangedSinceRead ? 0 : 1; });
    ::chmod(file.parent_path().c_str(), 0777);
    ASSERT_NE(exit, NoUserToDropTo);
    EXPECT_EQ(exit, 0);
    const std::string now = ReadBytes(file);
    EXPECT_TRUE(now == moving.old || now == saved) << "the save did not finish the killed one";
}

// Two copies saving the same file in place at once take turns: each save is whole, and the rest
// of a large file stays byte for byte.
TEST_F(SaveFaults, TwoCopiesSavingInPlaceKeepTheRest)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "orrery.ini";
    const std::string rest = Numbered(2 << 20);
    WriteBytes(file, "[OrreryMain]\r\nLeft=1\r\n" + rest);
    ::chmod(file.c_str(), 0666);
    ::chmod(work.c_str(), 0555);
    std::vector<pid_t> savers;
    for (int copy = 0; copy < 2; ++copy) {
        savers.push_back(::fork());
        ASSERT_GE(savers.back(), 0);
        if (savers.back() == 0) {
            const int code = RunAsNobody([&] {
                for (int i = 0; i < 30; ++i) {
                    // A save that finds the file changed by the other copy reads it again, as the
                    // settings' own save does.
                    ReplaceStatus status = ReplaceStatus::ChangedSinceRead;
                    for (int attempt = 0; attempt < 100 && status == ReplaceStatus::ChangedSinceRead;
                         ++attempt) {
                        ProfileDocument document;
                        document.load(file);
                        // Values of changing length, so that the start shrinks and grows.
                        document.putAll("OrreryMain", {{"Copy" + std::to_string(copy),
                                                        std::string(1 + (i * 7) % 40, 'x')}});
                        status = document.saveFile(file).status;
                    }
                    if (status != ReplaceStatus::Replaced) return 1;
                }
                return 0;
            });
            ::_exit(code);
        }
    }
    for (const pid_t saver : savers) {
        int status = 0;
        ::waitpid(saver, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::chmod(work.c_str(), 0777);
    // The last mebibyte lies beyond what a load reads: it is never rewritten, only moved.
    const std::string now = ReadBytes(file);
    const std::size_t unread = 1 << 20;
    ASSERT_GE(now.size(), unread);
    EXPECT_TRUE(now.substr(now.size() - unread) == rest.substr(rest.size() - unread))
        << "the rest moved out of place";
    EXPECT_EQ(now.find('\0'), std::string::npos);
    ProfileDocument document;
    document.load(file);
    for (const char* copy : {"Copy0", "Copy1"})
        EXPECT_EQ(document.get("OrreryMain", copy, "d"), std::string(1 + (29 * 7) % 40, 'x')) << copy;
}

// A symbolic link is followed as the kernel's protected_symlinks rule allows: not when another
// user put it into a folder that everyone may write and that has its sticky bit.
TEST_F(SaveFaults, LinkOfAnotherUserInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user's";
    struct Case
    {
        const char* name;
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    };
    for (const Case& c : {Case{"another user's in a sticky folder", 01777, Nobody, false},
                          Case{"another user's in a folder without the sticky bit", 0777, Nobody, true},
                          Case{"one's own in a sticky folder", 01777, 0, true}}) {
        TempFolder folder;
        const fs::path mine = folder / "own.txt";
        WriteBytes(mine, OldFile);
        const fs::path shared = folder / "shared";
        fs::create_directory(shared);
        ::chmod(shared.c_str(), c.folderMode);
        const fs::path link = shared / "orrery.ini";
        fs::create_symlink(mine, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        ProfileDocument document;
        EXPECT_EQ(document.load(link), c.followed) << c.name;
        EXPECT_EQ(document.get("OrreryMain", "Left", "d"), c.followed ? "1" : "d") << c.name;
        document.put("OrreryMain", "Left", "2");
        EXPECT_EQ(document.save(link), c.followed) << c.name;
        platform::ReplaceResult direct = platform::ReplaceFileAtomically(link, "[OrreryMain]\r\nLeft=3\r\n");
        EXPECT_EQ(direct.status, c.followed ? ReplaceStatus::Replaced : ReplaceStatus::UntrustedLink)
            << c.name;
        if (!c.followed) {
            EXPECT_EQ(ReadBytes(mine), OldFile) << c.name;
        }
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    }
}

} // namespace
