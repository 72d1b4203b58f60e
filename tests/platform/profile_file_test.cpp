// Reading and writing single keys beyond the recorded cases: line ends, names, edits that keep
// every other byte, the wide reader's encodings and files that are no profile files at all.
#include "platform/profile_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ProfileDocument;
using namespace std::literals;

// One file text and one lookup in it. The views carry their own length, so rows with NUL bytes
// need the sv suffix: built from a plain literal, a view would stop at the first NUL.
struct ReadCase
{
    const char* name;
    std::string_view file;
    const char* section;
    const char* key;
    std::string_view expected; // with the default "d"
};

// GoogleTest picks this up by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProfileRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileRead, GivesTheStoredValueOrTheDefault)
{
    ProfileDocument document;
    document.setFileBytes(GetParam().file);
    // The default "d" differs from the empty string, so a key stored without a value (expects "")
    // can be told from a key that was not found (expects "d").
    EXPECT_EQ(document.get(GetParam().section, GetParam().key, "d"), GetParam().expected);
}

// CR LF, a lone LF and a lone CR each end a line, even mixed in one file. In the non-ASCII row, E9
// and C9 are the small and capital form of one letter in Windows-1252 and still count as different
// keys. The lambda makes the row name part of the test name, so names must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileRead,
    ::testing::Values(
        ReadCase{"CrOnlyLineEnds", "[OrreryMain]\rLeft=1\rTop=2", "OrreryMain", "Top", "2"},
        ReadCase{"MixedLineEnds", "[OrreryMain]\r\nLeft=1\nTop=2\rSound=0", "OrreryMain", "Sound", "0"},
        ReadCase{"RemarkAfterSectionLine", "[OrreryMain] ; remark\r\nLeft=1\r\n", "OrreryMain", "Left", "1"},
        ReadCase{"TextGluedToSectionLine", "[OrreryMain]x=1\r\nLeft=1\r\n", "OrreryMain", "Left", "1"},
        ReadCase{"SimilarSectionNameIsAnother", "[OrreryMain2]\r\nLeft=1\r\n", "OrreryMain", "Left", "d"},
        ReadCase{"LeadingZeroRegisterIsAnotherKey", "[OrreryMain]\r\nOrrery.Reg[01]=4\r\n", "OrreryMain",
                 "Orrery.Reg[1]", "d"},
        ReadCase{"BlanksOnlyValueIsEmpty", "[OrreryMain]\r\nTop=  \t \r\n", "OrreryMain", "Top", ""},
        ReadCase{"KeyBeforeAnySectionIsNotSeen", "Left=1\r\n[OrreryMain]\r\n", "OrreryMain", "Left", "d"},
        ReadCase{"CommentIsNeverAKey", "[OrreryMain]\r\n;Left=1\r\n", "OrreryMain", ";Left", "d"},
        ReadCase{"NonAsciiCaseIsNotFolded", "[OrreryMain]\r\nK\xE9Y=1\r\n", "OrreryMain", "K\xC9Y", "d"},
        ReadCase{"NulBytesAreOrdinaryText", "[OrreryMain]\r\nLeft=1\0x\r\n"sv, "OrreryMain", "Left",
                 "1\0x"sv},
        ReadCase{"BinaryGarbageGivesTheDefault", "\x01\xFF\xFE\x00[\x80\r\n=\x9D\x00\n[[]]\n"sv, "OrreryMain",
                 "Left", "d"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last argument is a buffer size that counts a terminating NUL: 4 leaves room for "def", 1 for
// nothing, and 0 gives an empty result too. The cut applies to the default as well as to a stored
// value.
TEST(ProfileRead, BufferSizesCutTheValue)
{
    ProfileDocument document;
    document.setFileBytes("[S]\r\nname1=val1\r\n");
    EXPECT_EQ(document.get("S", "name1", "default", 1), "");
    EXPECT_EQ(document.get("S", "name1", "default", 0), "");
    EXPECT_EQ(document.get("S", "missing", "default", 4), "def");
}

TEST(ProfileRead, HugeLinesAreReadAndCut)
{
    std::string file = "[OrreryMain]\r\nJunk=" + std::string(5'000'000, 'x') + "\r\nLeft=12\r\n";
    ProfileDocument document;
    document.setFileBytes(file);
    // The key after the five-million-byte line is still found, so a huge line neither ends the
    // reading nor spills into the next one.
    EXPECT_EQ(document.get("OrreryMain", "Left", "d"), "12");
    // Without a size argument the value is cut to 2047 bytes, which fits a buffer of 2048 with its
    // terminator.
    EXPECT_EQ(document.get("OrreryMain", "Junk", "d").size(), 2047u);
}

// A put and the whole file before and after it. A value of nullopt deletes the key, which differs
// from storing an empty value.
struct WriteCase
{
    const char* name;
    std::string_view before;
    const char* section;
    const char* key;
    std::optional<std::string_view> value;
    std::string_view after;
};

void PrintTo(const WriteCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileWrite, EditsOneLineAndKeepsTheRest)
{
    ProfileDocument document;
    document.setFileBytes(GetParam().before);
    document.put(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_EQ(document.fileBytes(), GetParam().after);
    // Reading back uses the same spelling as the put, so blanks around names and a different case
    // must lead to the line just written. A deletion has no value to compare.
    if (GetParam().value) {
        EXPECT_EQ(document.get(GetParam().section, GetParam().key, "d"), *GetParam().value);
    }
}

// An edited line is rebuilt as key=value: "  LEFT = 1 ; x" becomes "LEFT=9", keeping its place and
// the stored spelling but losing indentation and trailing text. A new key goes after the section's
// last line that is not blank. Added lines end in CR LF even in a file using LF, and a last line
// without an end gets one first.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileWrite,
    ::testing::Values(
        WriteCase{"EmptyFileGetsSectionAndKey", "", "OrreryMain", "Left", "517",
                  "[OrreryMain]\r\nLeft=517\r\n"},
        WriteCase{"IndentedKeyKeepsItsPlaceAndSpelling", "[OrreryMain]\r\n  LEFT = 1 ; x\r\nTop=2\r\n",
                  "orrerymain", "Left", "9", "[OrreryMain]\r\nLEFT=9\r\nTop=2\r\n"},
        WriteCase{"NewKeyAfterCommentsBeforeBlankLines",
                  "[OrreryMain]\r\nLeft=1\r\n; note\r\nloose line\r\n\r\n\r\n[Other]\r\n", "OrreryMain",
                  "Top", "2",
                  "[OrreryMain]\r\nLeft=1\r\n; note\r\nloose line\r\nTop=2\r\n\r\n\r\n[Other]\r\n"},
        WriteCase{"NewKeyGoesToFirstCopyOfSection", "[OrreryMain]\r\nA=1\r\n[OrreryMain]\r\nB=2\r\n",
                  "OrreryMain", "C", "3", "[OrreryMain]\r\nA=1\r\nC=3\r\n[OrreryMain]\r\nB=2\r\n"},
        WriteCase{"BytesBeforeFirstSectionSurvive", "\0\x01junk\r\n[S]\r\nA=1\r\n"sv, "S", "A", "2",
                  "\0\x01junk\r\n[S]\r\nA=2\r\n"sv},
        WriteCase{"SectionHeaderAtEndWithoutLineEnd", "[A]\r\nX=1\r\n[OrreryMain]", "OrreryMain", "Left", "1",
                  "[A]\r\nX=1\r\n[OrreryMain]\r\nLeft=1\r\n"},
        WriteCase{"MissingSectionAfterLastLineWithoutEnd", "[A]\nX=1", "OrreryMain", "Left", "1",
                  "[A]\nX=1\r\n[OrreryMain]\r\nLeft=1\r\n"},
        WriteCase{"DeletingMissingKeyChangesNothing", "[S]\r\nA=1\r\n", "S", "B", std::nullopt,
                  "[S]\r\nA=1\r\n"},
        WriteCase{"DeletingInMissingSectionAddsNothing", "[S]\r\nA=1\r\n", "T", "A", std::nullopt,
                  "[S]\r\nA=1\r\n"},
        WriteCase{"BlanksAroundNamesAreTrimmed", "[S]\r\n", " S\t", " New ", "1", "[S]\r\nNew=1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWrite, SameValueLeavesTheDocumentUnmodified)
{
    ProfileDocument document;
    document.setFileBytes("[ OrreryMain ]\r\n  Left = 517 \r\n");
    // The stored " 517 " equals "517" once trimmed, so the line is not rewritten and its blanks
    // stay.
    document.put("OrreryMain", "Left", "517");
    EXPECT_FALSE(document.isModified());
    document.put("OrreryMain", "Left", "518");
    EXPECT_TRUE(document.isModified());
}

// UTF-16LE text with a lone surrogate (D800) and an odd last byte: held as UTF-8, saved unchanged.
TEST(ProfileWrite, Utf16FileKeepsEveryOtherByte)
{
    const std::string_view head = "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x00\xD8\r\0\n\0"sv;
    ProfileDocument document;
    document.setFileBytes(std::string(head) + "\x41");
    document.put("S", "N", "\xC3\xA7");
    // Values go in as UTF-8 and out in the file's encoding: C3 A7 is U+00E7, stored as the unit E7
    // 00. The new line lands before the odd last byte, since after it each unit would be shifted
    // by one byte.
    const std::string_view added = "N\0=\0\xE7\0\r\0\n\0"sv;
    EXPECT_EQ(document.fileBytes(), std::string(head) + std::string(added) + "\x41");
    EXPECT_EQ(document.get("S", "N", "d"), "\xC3\xA7");
}

struct WideCase
{
    const char* name;
    std::string_view file;
    const char* expected; // Language of section Orrery, default "none"
};

void PrintTo(const WideCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProfileWideRead : public ::testing::TestWithParam<WideCase>
{
};

TEST_P(ProfileWideRead, DecodesTheHeaderEntry)
{
    TempFolder folder;
    WriteBytes(folder / "x.lan", GetParam().file);
    EXPECT_EQ(platform::GetProfileStringW(folder / "x.lan", "Orrery", "Language", "none"),
              GetParam().expected);
}

// Without a byte order mark, byte 80 is read as Windows-1252 and gives U+20AC; byte 81 has no
// character there and becomes U+0081. The pair D83D DE00 combines to U+1F600. One pair of quotes,
// single or double, is dropped. The literal is split before "ais" because the letter a would
// otherwise continue the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileWideRead,
    ::testing::Values(
        WideCase{"Cp1252EuroSign", "[Orrery]\r\nLanguage='\x80 and \xE7'\r\n", "\xE2\x82\xAC and \xC3\xA7"},
        WideCase{"Cp1252ByteWithoutCharacter", "[Orrery]\r\nLanguage=\x81\r\n", "\xC2\x81"},
        WideCase{"Utf16SurrogatePair",
                 "\xFF\xFE[\0O\0r\0r\0e\0r\0y\0]\0\n\0L\0a\0n\0g\0u\0a\0g\0e\0=\0\x3D\xD8\x00\xDE"sv,
                 "\xF0\x9F\x98\x80"},
        WideCase{"Utf8BomBeforeComment",
                 "\xEF\xBB\xBF;x\r\n[Orrery]\r\nLanguage=\"Fran\xC3\xA7"
                 "ais\"\r\n",
                 "Fran\xC3\xA7"
                 "ais"},
        WideCase{"MissingFile", "", "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWideRead, ListsTheKeysOfTheFirstSectionOnly)
{
    TempFolder folder;
    WriteBytes(folder / "x.lan",
               "[Orrery]\r\n;c\r\nLanguage=a\r\nloose\r\nCreated=b\r\n[orrery]\r\nVersion=1\r\n"
               "[Empty]\r\n");
    // The comment and the line without "=" give no key, and the second section matches by name but
    // adds nothing. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(platform::GetProfileSectionKeysW(folder / "x.lan", "ORRERY"),
              (std::vector<std::string>{"Language", "Created"}));
    EXPECT_TRUE(platform::GetProfileSectionKeysW(folder / "x.lan", "Empty").empty());
    EXPECT_TRUE(platform::GetProfileSectionKeysW(folder / "none.lan", "Orrery").empty());
}

} // namespace

namespace {

// A document remembers where its lines are; a copy or a moved document must not look into the old text.
TEST(ProfileDocument, CopiesAndMovesReadTheirOwnText)
{
    // Held by pointer so that the original can be destroyed while its copy lives on.
    auto original = std::make_unique<ProfileDocument>();
    original->setFileBytes("[S]\r\nA=1\r\n");
    // This read comes before the copy so that any remembered line positions already exist when the
    // copy is made.
    ASSERT_EQ(original->get("S", "A", "d"), "1");
    ProfileDocument copy = *original;
    original.reset();
    EXPECT_EQ(copy.get("S", "A", "d"), "1");
    ProfileDocument moved = std::move(copy);
    EXPECT_EQ(moved.get("S", "A", "d"), "1");
    // A put after the move must find the section's end in the moved text; a stale position would
    // misplace B or lose A.
    moved.put("S", "B", "2");
    EXPECT_EQ(moved.keys("S"), (std::vector<std::string>{"A", "B"}));
}

} // namespace
