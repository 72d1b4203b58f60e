// Many keys written in one pass, and files larger than what a load reads: which lines are read,
// where a save puts what it writes, and that every byte beyond stays as it was.
#include "platform/profile_file.h"
#include "tests/support/as_nobody.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::ProfileDocument;
using platform::ProfileReadLimit;
using platform::profile_text::KeyValue;
using namespace std::literals;

// ---- One pass for many keys -----------------------------------------------------------------

struct PutAllCase
{
    const char* name;
    std::string_view before;
};

void PrintTo(const PutAllCase& c, std::ostream* os)
{
    *os << c.name;
}

class PutAll : public ::testing::TestWithParam<PutAllCase>
{
};

// The keys of a save: some stored, some not, one with the value it has, one named twice, one
// spelled in another case.
const std::vector<KeyValue> Values = {{"Left", "5"},        {"Top", "169"},     {"Sound", "0"},
                                      {"Orrery.Mode", "1"}, {"Left", "6"},      {" TOP ", "170"},
                                      {"New", ""},          {"StayOnTop", "1"}, {"Orrery.Reg[0]", "x"}};

// Putting every key in one pass gives what putting them one after the other gives.
TEST_P(PutAll, GivesWhatPutsInTurnGive)
{
    ProfileDocument inTurn;
    inTurn.setFileBytes(GetParam().before);
    for (const KeyValue& pair : Values)
        inTurn.put("OrreryMain", pair.key, pair.value);
    ProfileDocument onePass;
    onePass.setFileBytes(GetParam().before);
    onePass.putAll(" OrreryMain ", Values);
    EXPECT_EQ(onePass.fileBytes(), inTurn.fileBytes());
    // Modified exactly when the text changed (putting a value and then the old one again did not).
    EXPECT_EQ(onePass.isModified(), onePass.fileBytes() != GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(
    Profile, PutAll,
    ::testing::Values(
        PutAllCase{"EmptyFile", ""},
        PutAllCase{"AllStoredAlready",
                   "[OrreryMain]\r\nLeft=6\r\nTop=170\r\nSound=0\r\nOrrery.Mode=1\r\nNew=\r\n"
                   "StayOnTop=1\r\nOrrery.Reg[0]=x\r\n"},
        PutAllCase{"SomeStoredInOtherCaseAndOrder",
                   "[orrerymain]\r\n sound = 1 \r\nLEFT=1\r\n; note\r\n\r\n"},
        PutAllCase{"SectionAmongOthers", "[A]\r\nLeft=1\r\n[OrreryMain]\r\nTop=2\r\n\r\n[B]\r\nSound=1\r\n"},
        PutAllCase{"SectionLastWithoutLineEnd", "[A]\nX=1\n[OrreryMain]\nTop=2"},
        PutAllCase{"HeaderLastWithoutLineEnd", "[A]\rX=1\r[OrreryMain]"},
        PutAllCase{"NoSectionAndNoLineEnd", "junk before\r\n[A]\r\nX=1"},
        PutAllCase{"TwoCopiesOfTheSection", "[OrreryMain]\r\nLeft=1\r\n[OrreryMain]\r\nTop=3\r\n"},
        PutAllCase{"DuplicateKeys", "[OrreryMain]\r\nLeft=1\r\nLeft=2\r\n"},
        PutAllCase{"BinaryBytes", "\0\xFF[OrreryMain\r\n=\0\n[OrreryMain]\r\nLeft=\x80\r\n"sv}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Files larger than a load reads ---------------------------------------------------------

// Text padded with empty lines so that `at` begins at the given offset of the file.
std::string PaddedTo(std::string before, std::size_t offset, std::string_view at)
{
    before.resize(offset, '\n');
    before += at;
    return before;
}

// ASCII text as UTF-16LE code units.
std::string Utf16(std::string_view ascii)
{
    std::string units;
    for (const char c : ascii) {
        units += c;
        units += '\0';
    }
    return units;
}

struct PartCase
{
    const char* name;
    std::string bytes;
    bool partial;
    std::optional<std::string> a; // what the key A reads as
    std::optional<std::string> b; // and the key B
};

void PrintTo(const PartCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfilePart : public ::testing::TestWithParam<PartCase>
{
};

TEST_P(ProfilePart, ReadsOnlyWholeLinesWithinTheLimit)
{
    TempFolder folder;
    WriteBytes(folder / "big.ini", GetParam().bytes);
    ProfileDocument document;
    EXPECT_TRUE(document.load(folder / "big.ini"));
    EXPECT_EQ(document.isPartial(), GetParam().partial);
    EXPECT_TRUE(document.hasSection("S"));
    EXPECT_EQ(document.find("S", "A"), GetParam().a);
    EXPECT_EQ(document.find("S", "B"), GetParam().b);
}

const std::size_t L = ProfileReadLimit;
const std::string Beyond(2 << 20, '\n');

INSTANTIATE_TEST_SUITE_P(
    Profile, ProfilePart,
    ::testing::Values(
        PartCase{"LineEndingAtTheLimitIsRead", PaddedTo("[S]\r\n", L - 5, "A=1\r\nB=2\r\n") + Beyond, true,
                 "1", std::nullopt},
        PartCase{"LineCutByTheLimitIsNotRead", PaddedTo("[S]\r\nB=0\r\n", L - 3, "A=12\r\n") + Beyond, true,
                 std::nullopt, "0"},
        PartCase{"CrLfSplitByTheLimitEndsNoLine", PaddedTo("[S]\r\n", L - 4, "A=1\r\n") + Beyond, true,
                 std::nullopt, std::nullopt},
        PartCase{"LoneCrAtTheLimitEndsTheLine", PaddedTo("[S]\r\n", L - 4, "A=1\rB=2\r") + Beyond, true, "1",
                 std::nullopt},
        PartCase{"SectionBeyondTheLimitIsNotSeenButOneBeforeIs",
                 "[S]\r\nA=1\r\n" + PaddedTo("", L, "[S]\r\nB=2\r\n"), true, "1", std::nullopt},
        PartCase{"FileOfExactlyTheLimitIsReadWhole", PaddedTo("[S]\r\n", L - 3, "A=1"), false, "1",
                 std::nullopt},
        // In UTF-16 text the unit at index u begins at byte 2 + 2u, after the byte order mark.
        PartCase{"Utf16WithinAndBeyond",
                 "\xFF\xFE" + Utf16("[S]\r\nA=1\r\n" + PaddedTo("", L / 2, "B=2\r\n")), true, "1",
                 std::nullopt},
        PartCase{"Utf16LineCutByTheLimit",
                 "\xFF\xFE" + Utf16(PaddedTo("[S]\r\nB=0\r\n", L / 2 - 4, "A=12\r\n") + Beyond), true,
                 std::nullopt, "0"},
        PartCase{"Utf16LineEndingAtTheLimit",
                 "\xFF\xFE" + Utf16(PaddedTo("[S]\r\n", L / 2 - 7, "A=12\r\nB=2\r\n") + Beyond), true, "12",
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct PartSaveCase
{
    const char* name;
    std::string before;
    std::vector<KeyValue> values;
    std::string after;
};

void PrintTo(const PartSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfilePartSave : public ::testing::TestWithParam<PartSaveCase>
{
};

// A save of a file read in part writes exactly the expected bytes, and the next load reads back
// every value put.
TEST_P(ProfilePartSave, KeepsTheRestAndPutsTheKeysWhereTheNextLoadFindsThem)
{
    const PartSaveCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder / "big.ini";
    WriteBytes(file, c.before);
    ProfileDocument document;
    document.load(file);
    ASSERT_TRUE(document.isPartial());
    document.putAll("S", c.values);
    ASSERT_TRUE(document.save(file));
    const std::string now = ReadBytes(file);
    EXPECT_EQ(now.size(), c.after.size());
    EXPECT_TRUE(now == c.after) << "the file differs from the expected bytes";
    ProfileDocument reloaded;
    reloaded.load(file);
    for (const KeyValue& pair : c.values)
        EXPECT_EQ(reloaded.find("S", pair.key), std::string(pair.value)) << pair.key;
}

const std::string Far = PaddedTo("", 3 << 20, "[T]\r\nX=1\r\n");
const std::string LongValue(60, 'v');

INSTANTIATE_TEST_SUITE_P(
    Profile, ProfilePartSave,
    ::testing::Values(PartSaveCase{"KeysEditedInPlaceAndAddedToTheSection",
                                   "[S]\r\nA=1\r\n; note\r\n" + Far,
                                   {{"A", "5"}, {"C", "7"}},
                                   "[S]\r\nA=5\r\n; note\r\nC=7\r\n" + Far},
                      PartSaveCase{"MissingSectionGoesAtTheStart",
                                   "; top\r\n[T]\r\nX=1\r\n" + Far + "[S]\r\nA=1\r\n",
                                   {{"A", "5"}},
                                   "[S]\r\nA=5\r\n; top\r\n[T]\r\nX=1\r\n" + Far + "[S]\r\nA=1\r\n"},
                      PartSaveCase{"OnlyEmptyLinesRead",
                                   PaddedTo("", 20 << 20, "[S]\r\nA=1\r\n"),
                                   {{"A", "5"}},
                                   "[S]\r\nA=5\r\n" + PaddedTo("", 20 << 20, "[S]\r\nA=1\r\n")},
                      PartSaveCase{"SectionNearTheLimitGetsACopyAtTheStart",
                                   PaddedTo("", L - 20, "[S]\r\nA=1\r\n") + Far,
                                   {{"A", "5"}, {"Long", LongValue}},
                                   "[S]\r\nA=5\r\nLong=" + LongValue + "\r\n" +
                                       PaddedTo("", L - 20, "[S]\r\nA=1\r\n") + Far},
                      PartSaveCase{"Utf16KeepsItsEncodingAndRest",
                                   "\xFF\xFE" + Utf16("[S]\r\nA=1\r\n" + PaddedTo("", 3 << 20, "B=2\r\n")),
                                   {{"A", "5"}, {"C", "7"}},
                                   "\xFF\xFE" +
                                       Utf16("[S]\r\nA=5\r\nC=7\r\n" + PaddedTo("", 3 << 20, "B=2\r\n"))}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys written by hand into the section stay read when the program's keys no longer fit where the
// Windows writer would put them: a new key goes right after the header of a section that fills
// what a load reads, and a section near the limit is copied whole, with the edits, to the start.
TEST(ProfilePartSave, HandWrittenKeysStayReadWhenTheSectionOverflows)
{
    std::string filling = "[S]\r\nA=1\r\nHand=1\r\n";
    for (int i = 0; filling.size() < L + 100; ++i)
        filling += "Filler" + std::to_string(i) + "=" + std::string(40, 'f') + "\r\n";
    const std::string nearLimit = PaddedTo("", L - 30, "[S]\r\nHand=1\r\nA=1\r\n");
    struct Case
    {
        const char* name;
        std::string before;
        std::string after;
    };
    for (const Case& c : {Case{"SectionFillsWhatIsRead", filling + Far,
                               "[S]\r\nLong=" + LongValue + "\r\nA=5\r\n" + filling.substr(10) + Far},
                          Case{"SectionNearTheLimit", nearLimit + Far,
                               "[S]\r\nHand=1\r\nA=5\r\nLong=" + LongValue + "\r\n" + nearLimit + Far}}) {
        TempFolder folder;
        const fs::path file = folder / "big.ini";
        WriteBytes(file, c.before);
        ProfileDocument document;
        document.load(file);
        ASSERT_TRUE(document.isPartial()) << c.name;
        document.putAll("S", {{"A", "5"}, {"Long", LongValue}});
        ASSERT_TRUE(document.save(file)) << c.name;
        const std::string now = ReadBytes(file);
        EXPECT_EQ(now.size(), c.after.size()) << c.name;
        EXPECT_TRUE(now == c.after) << c.name << ": the file differs from the expected bytes";
        ProfileDocument reloaded;
        reloaded.load(file);
        EXPECT_EQ(reloaded.find("S", "A"), "5") << c.name;
        EXPECT_EQ(reloaded.find("S", "Long"), LongValue) << c.name;
        EXPECT_EQ(reloaded.find("S", "Hand"), "1") << c.name;
    }
}

// A file that changed between the load and the save is not patched together from both.
TEST(ProfilePartSave, FileChangedSinceTheLoadIsKept)
{
    TempFolder folder;
    const fs::path file = folder / "big.ini";
    WriteBytes(file, "[S]\r\nA=1\r\n" + Far);
    ProfileDocument document;
    document.load(file);
    const std::string meanwhile = "[S]\r\nA=2\r\n" + Far + "B=3\r\n";
    WriteBytes(file, meanwhile);
    document.putAll("S", {{"A", "5"}});
    EXPECT_FALSE(document.save(file));
    EXPECT_TRUE(ReadBytes(file) == meanwhile);
}

// Where the folder takes no new file, the large file is written in place with the same bytes an
// atomic save would give.
TEST(ProfilePartSave, ReadOnlyFolderWritesInPlace)
{
    TempFolder folder;
    const fs::path work = WorkFolderFor(folder);
    const fs::path file = work / "big.ini";
    WriteBytes(file, "[S]\r\nA=1\r\n; note\r\n" + Far);
    ::chmod(file.c_str(), 0666);
    ::chmod(work.c_str(), 0555);
    const int exit = RunAsNobody([&] {
        ProfileDocument document;
        document.load(file);
        document.putAll("S", {{"A", "5"}, {"C", "7"}});
        return document.save(file) ? 0 : 1;
    });
    ::chmod(work.c_str(), 0777);
    ASSERT_NE(exit, NoUserToDropTo);
    EXPECT_EQ(exit, 0);
    EXPECT_TRUE(ReadBytes(file) == "[S]\r\nA=5\r\n; note\r\nC=7\r\n" + Far);
    EXPECT_EQ(FolderEntries(work), std::vector<std::string>{"big.ini"});
}

} // namespace
