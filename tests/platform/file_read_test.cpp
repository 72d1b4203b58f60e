// Reading whole files that other data names: what is read, what counts as missing, and what is
// refused (FIFOs, devices, folders, files over the bound, names and links that leave the folder).
#include "platform/file_read.h"
#include "tests/support/fifo_rescue.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::FileReadOutcome;

// The fixture lays one file of exactly 1000 bytes and one of 1001, so both sides of the limit are
// tested: a size equal to the bound is still read.
constexpr std::uintmax_t Bound = 1000;

// Outcomes are compared as text so that a failed check prints "Missing" or "Refused" rather than a
// number. The question mark is reached only by a value outside the three enumerators.
const char* NameOf(FileReadOutcome outcome)
{
    switch (outcome) {
    case FileReadOutcome::Read:
        return "Read";
    case FileReadOutcome::Missing:
        return "Missing";
    case FileReadOutcome::Refused:
        return "Refused";
    }
    return "?";
}

// A language folder "lang" with files, links and things that are no files, beside a folder
// "outside" that nothing inside may reach.
class FileReadFolder
{
  public:
    // The folders are made first, since a link or FIFO cannot be created in a folder that does not
    // exist yet.
    FileReadFolder()
    {
        fs::create_directories(m_root / "lang/sub");
        fs::create_directories(m_root / "lang/folder.lan");
        fs::create_directories(m_root / "outside");
        WriteBytes(m_root / "outside/secret.txt", "outside bytes");
        WriteBytes(lang() / "plain.lan", "plain bytes");
        WriteBytes(lang() / "sub/nested.lan", "nested bytes");
        WriteBytes(lang() / "exact.lan", std::string(Bound, 'e'));
        WriteBytes(lang() / "over.lan", std::string(Bound + 1, 'o'));
        // A relative link target is resolved from the folder that holds the link, not from the
        // current folder, so this one means lang/plain.lan.
        fs::create_symlink("plain.lan", lang() / "inner-link.lan");
        fs::create_directory_symlink("sub", lang() / "sub-link");
        fs::create_symlink("../outside/secret.txt", lang() / "outer-link.lan");
        fs::create_symlink(m_root / "outside/secret.txt", lang() / "absolute-link.lan");
        fs::create_directory_symlink("../outside", lang() / "outer-dir");
        fs::create_symlink("/dev/zero", lang() / "zero.lan");
        // Followed from lang, this goes into sub, back to lang, up to the root and then into
        // outside. It begins inside the folder, so looking only at the start of the target would
        // not catch it.
        fs::create_symlink("sub/../../outside/secret.txt", lang() / "winding-link.lan");
        // Built here rather than as a plain member because its path needs m_root and the lang
        // folder to exist.
        m_fifo.emplace(lang() / "fifo.lan");
    }

    fs::path lang() const { return m_root / "lang"; }
    fs::path root() const { return m_root.path(); }
    FifoRescue& fifo() { return *m_fifo; }

  private:
    // Declared before m_fifo, so the FIFO helper is destroyed first, while the TempFolder object
    // still exists.
    TempFolder m_root;
    std::optional<FifoRescue> m_fifo;
};

struct InsideCase
{
    const char* name;
    const char* file; // inside the folder; "<absolute>" stands for plain.lan's absolute path
    FileReadOutcome outcome;
    const char* bytes; // when read; nullptr: checked by size only (Bound bytes)
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const InsideCase& c, std::ostream* out)
{
    *out << c.name;
}

// GoogleTest builds a new fixture for each parameter, so every case gets its own folder tree.
class ReadRegularFileInTest : public ::testing::TestWithParam<InsideCase>
{
  protected:
    FileReadFolder m_folder;
};

TEST_P(ReadRegularFileInTest, ReadsOnlyPlainFilesInsideTheFolder)
{
    // Without the FIFO, the Fifo case would have nothing to refuse and the hang check at the end
    // would prove nothing.
    ASSERT_TRUE(m_folder.fifo().made());
    const InsideCase& c = GetParam();
    // The temporary folder's path is known only while the test runs, so the static table carries a
    // marker that is replaced here.
    const fs::path name =
        std::string_view(c.file) == "<absolute>" ? m_folder.lang() / "plain.lan" : fs::path(c.file);
    const platform::FileRead read = platform::ReadRegularFileIn(m_folder.lang(), name, Bound);
    EXPECT_STREQ(NameOf(read.outcome), NameOf(c.outcome));
    // A refused or missing file must hand back no bytes at all: for over.lan, returning its first
    // 1000 bytes along with the refusal would fail.
    if (c.outcome != FileReadOutcome::Read)
        EXPECT_EQ(read.bytes, "");
    else if (c.bytes)
        EXPECT_EQ(read.bytes, c.bytes);
    else
        EXPECT_EQ(read.bytes.size(), Bound);
    EXPECT_FALSE(m_folder.fifo().readerHung()) << "the read waited for a writer";
}

// Links are judged by where they lead, names by their parts: inner-link.lan is read because its
// target stays in lang, while sub/../plain.lan is refused although it would end at the same file.
// The case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    FileRead, ReadRegularFileInTest,
    ::testing::Values(
        InsideCase{"PlainFile", "plain.lan", FileReadOutcome::Read, "plain bytes"},
        InsideCase{"FileInASubfolder", "sub/nested.lan", FileReadOutcome::Read, "nested bytes"},
        InsideCase{"DotPartsAreFine", "./sub/./nested.lan", FileReadOutcome::Read, "nested bytes"},
        InsideCase{"LinkThatStaysInside", "inner-link.lan", FileReadOutcome::Read, "plain bytes"},
        InsideCase{"LinkedSubfolderInside", "sub-link/nested.lan", FileReadOutcome::Read, "nested bytes"},
        InsideCase{"ExactlyTheBound", "exact.lan", FileReadOutcome::Read, nullptr},
        InsideCase{"MissingFile", "gone.lan", FileReadOutcome::Missing, nullptr},
        InsideCase{"MissingSubfolder", "nosub/gone.lan", FileReadOutcome::Missing, nullptr},
        InsideCase{"OneByteOverTheBound", "over.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"Fifo", "fifo.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"Folder", "folder.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"LinkToADevice", "zero.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"LinkLeavingTheFolder", "outer-link.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"AbsoluteLink", "absolute-link.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"LinkWindingOutThroughASubfolder", "winding-link.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"LinkedFolderOutside", "outer-dir/secret.txt", FileReadOutcome::Refused, nullptr},
        InsideCase{"DotDotOut", "../outside/secret.txt", FileReadOutcome::Refused, nullptr},
        InsideCase{"DotDotEvenBackInside", "sub/../plain.lan", FileReadOutcome::Refused, nullptr},
        InsideCase{"DotDotToTheRoot", "../../../../../../../../../../../../dev/zero",
                   FileReadOutcome::Refused, nullptr},
        InsideCase{"AbsoluteName", "<absolute>", FileReadOutcome::Refused, nullptr},
        InsideCase{"EmptyName", "", FileReadOutcome::Refused, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent folder gives the same outcome as an absent file, not a refusal.
TEST(FileRead, MissingFolderReadsAsMissing)
{
    TempFolder root;
    const platform::FileRead read = platform::ReadRegularFileIn(root / "no-such-folder", "plain.lan", Bound);
    EXPECT_STREQ(NameOf(read.outcome), "Missing");
}

TEST(FileRead, EmptyFolderMeansTheCurrentFolder)
{
    FileReadFolder folder;
    const fs::path saved = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder goes out of scope.
    fs::current_path(folder.lang());
    const platform::FileRead inside = platform::ReadRegularFileIn({}, "plain.lan", Bound);
    // The rule about leaving the folder holds for the current folder too.
    const platform::FileRead outside = platform::ReadRegularFileIn({}, "outer-link.lan", Bound);
    fs::current_path(saved);
    EXPECT_EQ(inside.bytes, "plain bytes");
    EXPECT_STREQ(NameOf(outside.outcome), "Refused");
}

// A path the program chose itself may lead anywhere, links included, but still only to a plain
// file within the bound.
TEST(FileRead, AnyPathReadsOnlyPlainFilesWithinTheBound)
{
    FileReadFolder folder;
    struct Row
    {
        fs::path file;
        std::uintmax_t bound;
        FileReadOutcome outcome;
    };
    // Here outer-link.lan is read, though ReadRegularFileIn refuses it, because no folder confines
    // the path. The FIFO, the folder and the device are refused as before.
    const Row rows[] = {
        {folder.lang() / "outer-link.lan", Bound, FileReadOutcome::Read},
        {folder.lang() / "exact.lan", Bound, FileReadOutcome::Read},
        {folder.lang() / "over.lan", Bound, FileReadOutcome::Refused},
        {folder.lang() / "gone.lan", Bound, FileReadOutcome::Missing},
        {folder.lang() / "fifo.lan", Bound, FileReadOutcome::Refused},
        {folder.lang() / "folder.lan", Bound, FileReadOutcome::Refused},
        {"/dev/zero", Bound, FileReadOutcome::Refused},
        // Files of the process file system give their size as 0; the bound still holds while reading.
        {"/proc/self/maps", 100, FileReadOutcome::Refused},
        {"/proc/self/maps", 1 << 24, FileReadOutcome::Read},
    };
    for (const Row& row : rows) {
        const platform::FileRead read = platform::ReadRegularFile(row.file, row.bound);
        EXPECT_STREQ(NameOf(read.outcome), NameOf(row.outcome)) << row.file;
        // Every file expected to be read has content, so empty bytes must go exactly with the
        // other outcomes. This also catches a reader that trusts the size of 0 given for
        // /proc/self/maps and returns nothing.
        EXPECT_EQ(read.bytes.empty(), row.outcome != FileReadOutcome::Read) << row.file;
    }
    // The loop checks only whether bytes came; this shows they are those of the link's target.
    EXPECT_EQ(platform::ReadRegularFile(folder.lang() / "outer-link.lan", Bound).bytes, "outside bytes");
    EXPECT_FALSE(folder.fifo().readerHung()) << "the read waited for a writer";
}

// The parts of the name decide, not where they end: "sub/.." would lead back to the folder itself
// and is still turned down.
TEST(FileRead, NameInsideFolderIsRelativeWithoutDotDot)
{
    EXPECT_TRUE(platform::IsNameInsideFolder("Common.lan"));
    EXPECT_TRUE(platform::IsNameInsideFolder("sub/Common.lan"));
    EXPECT_TRUE(platform::IsNameInsideFolder("..Common.lan")); // a name that merely starts with dots
    EXPECT_FALSE(platform::IsNameInsideFolder(""));
    EXPECT_FALSE(platform::IsNameInsideFolder("/etc/passwd"));
    EXPECT_FALSE(platform::IsNameInsideFolder(".."));
    EXPECT_FALSE(platform::IsNameInsideFolder("sub/../../x"));
    EXPECT_FALSE(platform::IsNameInsideFolder("sub/.."));
}

} // namespace
