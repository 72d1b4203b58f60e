// The in-memory language file: line syntax, encodings, writing back, and any bytes as input.
#include "lang/lang_file.h"
#include "tests/support/qt_temp_folder.h"

#include "lang_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Joins pieces into one text. Written out rather than as "literal" + std::string&&, which GCC 12
// at -O3 mistakes for an overlapping copy (-Wrestrict).
std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

using lang::LangFile;

// One question to a parsed file with its expected answer. The value is expected as stored, so
// quotes in the file are part of it. An empty string and nothing differ: "A=" gives an entry with
// an empty value, while a missing entry gives nothing.
struct Lookup
{
    std::string section;
    std::string name;
    std::optional<std::string> raw; // nothing: the entry is missing
};

struct SyntaxCase
{
    const char* name;
    std::string text; // lines joined by CR LF
    std::vector<Lookup> lookups;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of a dump of the struct's bytes.
void PrintTo(const SyntaxCase& c, std::ostream* os)
{
    *os << c.name;
}

class LangFileSyntaxTest : public ::testing::TestWithParam<SyntaxCase>
{
};

// Asks for each entry in two ways that must agree. No case stores the text "<default>", so getting
// it back from readEntry() can only mean that the entry was not found, which an empty default
// could not tell from an empty value.
TEST_P(LangFileSyntaxTest, FindsEntriesAsStored)
{
    const LangFile file = LangFile::FromBytes(GetParam().text);
    for (const Lookup& lookup : GetParam().lookups) {
        SCOPED_TRACE(lookup.section + " / " + lookup.name);
        EXPECT_EQ(file.hasEntry(lookup.section, lookup.name), lookup.raw.has_value());
        EXPECT_EQ(file.readEntry(lookup.section, lookup.name, "<default>"), lookup.raw.value_or("<default>"));
    }
}

// Two cases need a closer look. In RepeatedSectionContinuesTheFirst, [s] adds to [S], so C=3 is
// found there, but A=4 comes after A=1 and loses. In SectionThatNeverClosesIsAPlainLine, "[Open"
// opens nothing, so A=1 still belongs to S. The case names become part of the test names, which is
// why they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    LangFile, LangFileSyntaxTest,
    ::testing::Values(
        SyntaxCase{"BlanksInsideBracketsAndAroundEquals",
                   "[ Common ]\r\n  Language  =  \"ORIGINAL\"  \r\n",
                   {{"Common", "Language", "\"ORIGINAL\""}}},
        SyntaxCase{"NamesMatchWithoutCase",
                   "[FrmAbout]\r\nFrmAbout.bnClose.Caption=\"OK\"\r\n",
                   {{"FRMABOUT", "frmabout.BNCLOSE.caption", "\"OK\""}}},
        SyntaxCase{"EntriesBeforeFirstSectionAndCommentsAreIgnored",
                   "Lost=1\r\n[S]\r\n;Remark=2\r\n  ; Also=3\r\nKept=4\r\n",
                   {{"S", "Lost", std::nullopt}, {"S", ";Remark", std::nullopt}, {"S", "Kept", "4"}}},
        SyntaxCase{"FirstEqualsSplitsNameFromValue", "[S]\r\nA = b = c\r\n", {{"S", "A", "b = c"}}},
        SyntaxCase{"FirstOfTwoEqualNamesCounts", "[S]\r\nA=first\r\na=second\r\n", {{"S", "A", "first"}}},
        SyntaxCase{"RepeatedSectionContinuesTheFirst",
                   "[S]\r\nA=1\r\n[T]\r\nB=2\r\n[s]\r\nC=3\r\nA=4\r\n",
                   {{"S", "A", "1"}, {"S", "C", "3"}, {"T", "B", "2"}}},
        SyntaxCase{
            "LineWithoutEqualsNeverMatches", "[S]\r\nJust words\r\n", {{"S", "Just words", std::nullopt}}},
        SyntaxCase{"SectionThatNeverClosesIsAPlainLine",
                   "[S]\r\n[Open\r\nA=1\r\n",
                   {{"S", "A", "1"}, {"Open", "A", std::nullopt}}},
        SyntaxCase{"LoneCrAndLoneLfEndLines",
                   "[S]\rA=1\nB=2\r\n\nC=3",
                   {{"S", "A", "1"}, {"S", "B", "2"}, {"S", "C", "3"}}},
        SyntaxCase{"EmptyValue", "[S]\r\nA=\r\n", {{"S", "A", ""}}},
        SyntaxCase{"NonAsciiNamesMatchWithoutCase", "[Über]\r\nGRÖßE=x\r\n", {{"über", "größe", "x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A header alone does not make a section: [Empty] is followed directly by the next header and
// counts as missing. Any kept line is enough, even one without an equals sign, as in [Words].
TEST(LangFile, SectionExistsWhenItHoldsALine)
{
    const LangFile file = LangFile::FromBytes("[Empty]\r\n[Words]\r\nno equals here\r\n[E]\r\nA=1\r\n");
    EXPECT_FALSE(file.hasSection("Empty"));
    EXPECT_TRUE(file.hasSection("words"));
    EXPECT_TRUE(file.hasSection("E"));
    EXPECT_FALSE(file.hasSection("Missing"));
}

// The same small file in one encoding, with the encoding that the reader should report for it.
struct EncodingCase
{
    const char* name;
    std::string bytes;
    lang::TextEncoding encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class LangFileEncodingTest : public ::testing::TestWithParam<EncodingCase>
{
};

// The section is looked up and the value compared as UTF-8, whatever the input was, so each case
// proves both the detection and the conversion.
TEST_P(LangFileEncodingTest, ReadsTheSameTexts)
{
    const LangFile file = LangFile::FromBytes(GetParam().bytes);
    EXPECT_EQ(file.encoding(), GetParam().encoding);
    EXPECT_EQ(file.readEntry("Größe", "Name", ""), "\"Français €\"");
}

// Swaps the two bytes of each unit, the byte order mark included: FF FE becomes FE FF, which is
// what marks the result as big endian.
std::string Utf16Be(const std::string& utf16le)
{
    std::string out = utf16le;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

// Without a byte order mark the reported encoding is Ansi in both last cases, but the bytes are
// read differently: valid UTF-8 is taken as such, and anything else as Windows-1252, where 80 is
// the euro sign. The literals of the last case are split because a hex escape takes every hex
// digit that follows, so the "e" after DF and the "a" after E7 would be swallowed.
INSTANTIATE_TEST_SUITE_P(
    LangFile, LangFileEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf16LittleEndian", langtest::Utf16LeFile({"[Größe]", "Name=\"Français €\""}),
                     lang::TextEncoding::Utf16Le},
        EncodingCase{"Utf16BigEndian", Utf16Be(langtest::Utf16LeFile({"[Größe]", "Name=\"Français €\""})),
                     lang::TextEncoding::Utf16Be},
        EncodingCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF[Größe]\r\nName=\"Français €\"\r\n",
                     lang::TextEncoding::Utf8},
        EncodingCase{"AnsiValidUtf8", "[Größe]\r\nName=\"Français €\"\r\n", lang::TextEncoding::Ansi},
        EncodingCase{"AnsiWindows1252",
                     "[Gr\xF6\xDF"
                     "e]\r\nName=\"Fran\xE7"
                     "ais \x80\"\r\n",
                     lang::TextEncoding::Ansi}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows a file through reading, changing and writing. The comment, the blank line and the blanks
// around the equals sign are gone afterwards, while "note" stays in its place although it is no
// entry. Version is new and goes to the end of its section, FrmAbout is new and goes after Common,
// and a blank line closes each section.
TEST(LangFile, WriterGivesUtf16LeWithCrLfAfterEveryLine)
{
    LangFile file = LangFile::FromBytes("; a comment\r\n[Common]\r\n\r\nLanguage = \"ORIGINAL\"\r\nnote\r\n");
    file.writeEntry("FrmAbout", "FrmAbout.bnClose.Caption", "\"OK\"");
    file.writeEntry("FrmAbout", "SVersion", "\"Orrery Version %s\"");
    file.writeEntry("common", "LANGUAGE", "\"Deutsch\""); // replaced in place, with the new spelling
    file.writeEntry("Common", "Version", "0.0.0");
    const std::string bytes = file.toBytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(langtest::Utf16LeText(bytes).toStdString(),
              "[Common]\r\nLANGUAGE=\"Deutsch\"\r\nnote\r\nVersion=0.0.0\r\n\r\n"
              "[FrmAbout]\r\nFrmAbout.bnClose.Caption=\"OK\"\r\nSVersion=\"Orrery Version %s\"\r\n\r\n");
}

// A raw line break inside a value would end the entry and turn its rest into lines of their own.
// The writer therefore stores CR LF and a lone LF alike as the four characters /r/n, so "one",
// "two" and "three" stay on one line. Reading returns the stored form and does not turn it back
// into breaks.
TEST(LangFile, WrittenLineBreaksKeepAnEntryOnOneLine)
{
    LangFile file;
    file.writeEntry("S", "A", "\"one\r\ntwo\nthree\"");
    // Found again only if the entry before it really took up a single line.
    file.writeEntry("S", "B", "x");
    const LangFile reread = LangFile::FromBytes(file.toBytes());
    EXPECT_EQ(reread.readEntry("S", "A", ""), "\"one/r/ntwo/r/nthree\"");
    EXPECT_EQ(reread.readEntry("S", "B", ""), "x");
}

TEST(LangFile, NonAsciiTextSurvivesWritingAndReading)
{
    LangFile file;
    // The emoji lies outside the 16-bit range and takes two UTF-16 units, so it checks surrogate
    // pairs both ways. The lookup below uses lower case to show that Cyrillic names match without
    // case too.
    file.writeEntry("Größe", "Ключ", "\"日本語 😀 Français\"");
    const LangFile reread = LangFile::FromBytes(file.toBytes());
    EXPECT_EQ(reread.encoding(), lang::TextEncoding::Utf16Le);
    EXPECT_EQ(reread.readEntry("größe", "ключ", ""), "\"日本語 😀 Français\"");
}

TEST(LangFile, OpenAndSaveOnDisk)
{
    QtTempFolder dir;
    const std::filesystem::path path = dir.filePath(QStringLiteral("app.ori")).toStdString();
    // A missing file is no error: the result is empty, remembers its path and can be filled and
    // saved, which creates the file.
    LangFile missing = LangFile::Open(path);
    EXPECT_FALSE(missing.existedOnDisk());
    EXPECT_EQ(missing.fileName(), path);
    EXPECT_FALSE(missing.hasSection("S"));
    missing.writeEntry("S", "A", "\"1\"");
    ASSERT_TRUE(missing.save());
    const LangFile reread = LangFile::Open(path);
    EXPECT_TRUE(reread.existedOnDisk());
    EXPECT_EQ(reread.readEntry("S", "A", ""), "\"1\"");
    // What lies on disk is exactly what toBytes() gives, with nothing added on the way.
    EXPECT_EQ(langtest::ReadBytes(QString::fromStdString(path.string())), missing.toBytes());
    // Hidden files are listed too, so a temporary file left behind by the save would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("app.ori")});
}

// A translator's file shared through a link, with permissions of its own, stays so after a save.
TEST(LangFile, SaveKeepsTheFilesPermissionsAndTheLinkToIt)
{
    QtTempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shared")));
    const QString real = dir.filePath(QStringLiteral("shared/app.ori"));
    const QString link = dir.filePath(QStringLiteral("app.ori"));
    langtest::WriteBytes(real, langtest::Utf16LeFile({QStringLiteral("[S]"), QStringLiteral("A=\"0\"")}));
    // Owner may read and write, the group may read, others get nothing. A newly created file would
    // usually get other permissions, so a save that loses these is noticed.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, permissions));
    // The relative target is resolved from the folder of the link, not from the working directory
    // of the test.
    ASSERT_TRUE(QFile::link(QStringLiteral("shared/app.ori"), link));

    LangFile file = LangFile::Open(link.toStdString());
    file.writeEntry("S", "A", "\"1\"");
    ASSERT_TRUE(file.save());
    // Replacing the file at the link's own path would leave a plain file here and the old value in
    // the shared one; this check and the next catch both halves of that.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(LangFile::Open(real.toStdString()).readEntry("S", "A", ""), "\"1\"");
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(real.toStdString()).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
    // Looks in the folder of the real file, where a leftover from the save could lie beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("app.ori")});
}

// A directory in the file's place cannot be replaced, whoever runs the test.
TEST(LangFile, SaveThatCannotWriteReportsItAndKeepsWhatWasThere)
{
    QtTempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x.ori")));
    // Shows afterwards that the folder and its content were left alone by the failed save.
    langtest::WriteBytes(dir.filePath(QStringLiteral("x.ori/inside")), "kept");
    LangFile file(dir.filePath(QStringLiteral("x.ori")).toStdString());
    file.writeEntry("S", "A", "1");
    EXPECT_FALSE(file.save());
    EXPECT_EQ(langtest::ReadBytes(dir.filePath(QStringLiteral("x.ori/inside"))), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList()); // no temporary file left
    // The folder "missing" does not exist; save() must report that and not create it.
    EXPECT_FALSE(LangFile(dir.filePath(QStringLiteral("missing/y.ori")).toStdString()).save());
}

struct BytesCase
{
    const char* name;
    std::string bytes;
    std::vector<Lookup> lookups;
};

void PrintTo(const BytesCase& c, std::ostream* os)
{
    *os << c.name;
}

class LangFileAnyBytesTest : public ::testing::TestWithParam<BytesCase>
{
};

// Checks the lookups only. Damaged input is no error for the reader, so what counts is which
// entries can still be found and with what text.
TEST_P(LangFileAnyBytesTest, GivesADefinedResult)
{
    const LangFile file = LangFile::FromBytes(GetParam().bytes);
    for (const Lookup& lookup : GetParam().lookups)
        EXPECT_EQ(file.readEntry(lookup.section, lookup.name, "<none>"), lookup.raw.value_or("<none>"))
            << lookup.section << " / " << lookup.name;
}

std::string WithNul(std::string text)
{
    for (char& c : text)
        if (c == '@') c = '\0';
    return text;
}

// The lone surrogate D800 and the cut-off sequence C3 each become U+FFFD, which is EF BF BD in
// UTF-8, and the character after them survives. That surrogate literal contains NULs, so its
// length of 18 bytes is given. A NUL inside a value is kept, but at the ends of a name or value it
// is trimmed like a blank: "@B=2@" reads as B with 2. In BracketAlone only "[]" is a header, and
// it opens a section whose name is empty.
INSTANTIATE_TEST_SUITE_P(
    LangFile, LangFileAnyBytesTest,
    ::testing::Values(BytesCase{"EmptyFile", "", {{"S", "A", std::nullopt}}},
                      BytesCase{"LoneUtf16Bom", "\xFF\xFE", {{"S", "A", std::nullopt}}},
                      BytesCase{"LoneUtf8Bom", "\xEF\xBB\xBF", {{"S", "A", std::nullopt}}},
                      BytesCase{"OddUtf16ByteCountDropsTheLastByte",
                                langtest::Utf16LeFile({"[S]", "A=1"}) + "B",
                                {{"S", "A", "1"}}},
                      BytesCase{"UnpairedSurrogateBecomesReplacement",
                                std::string("\xFF\xFE[\0S\0]\0\n\0A\0=\0\x00\xD8x\0", 18),
                                {{"S", "A", "\xEF\xBF\xBDx"}}},
                      BytesCase{"BrokenUtf8AfterBomBecomesReplacement",
                                "\xEF\xBB\xBF[S]\nA=\xC3(\n",
                                {{"S", "A", "\xEF\xBF\xBD("}}},
                      BytesCase{"NulBytesAreCharactersOfTheLine",
                                WithNul("[S]\r\nA=x@y\r\n@B=2@\r\n"),
                                {{"S", "A", std::string("x\0y", 3)}, {"S", "B", "2"}}},
                      BytesCase{
                          "MegabyteLine",
                          Joined({"[S]\r\nA=\"", std::string(1 << 20, 'x'), "\"\r\nB=2\r\n"}),
                          {{"S", "A", Joined({"\"", std::string(1 << 20, 'x'), "\""})}, {"S", "B", "2"}}},
                      BytesCase{"SectionHeaderOfAMegabyteNeverCloses",
                                Joined({"[", std::string(1 << 20, 'S'), "\r\nA=1\r\n"}),
                                {{"S", "A", std::nullopt}}},
                      BytesCase{"BracketAlone", "[\r\n]\r\n[]\r\nA=1\r\n", {{"", "A", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the bytes, the file that the writer produces from them reads back to the same sections and
// lines, and writing that again gives the same bytes.
TEST(LangFile, RandomBytesReadWriteAndReadBackTheSame)
{
    // The seed is fixed and the generator's sequence is set by the C++ standard, so the round
    // number in a failure message is enough to get the same bytes again.
    std::mt19937 random(20261220);
    // Mostly characters that mean something to the parser, plus bytes of UTF-8 sequences, byte
    // order marks and surrogates; purely random bytes would seldom form a header or an entry. The
    // NUL is added separately because the literal would end at it.
    const std::string alphabet =
        std::string("[]=;\"\r\n \t/rnAbc\xC3\xA4\xFF\xFE\xEF\xBB\xBF\xD8\xDC") + std::string(1, '\0');
    for (int round = 0; round < 3000; ++round) {
        // Between 0 and 199 bytes, so empty input occurs as well.
        std::string bytes(random() % 200, ' ');
        // About one byte in four can have any value, the others come from the alphabet.
        for (char& c : bytes)
            c = (random() % 4 == 0) ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        // Random bytes hardly ever start with a byte order mark, so every third round gets one;
        // 1000 of the 3000 rounds are therefore read as UTF-16.
        if (round % 3 == 0) bytes = "\xFF\xFE" + bytes;
        const LangFile file = LangFile::FromBytes(bytes);
        // Compared with the parsed file and not with the input, since comments, blanks and damaged
        // characters do not survive the first reading. From there on nothing may change any more.
        const LangFile again = LangFile::FromBytes(file.toBytes());
        ASSERT_EQ(again.sectionNames(), file.sectionNames()) << "round " << round;
        for (const std::string& section : file.sectionNames())
            ASSERT_EQ(again.sectionLines(section), file.sectionLines(section)) << "round " << round;
        ASSERT_EQ(again.toBytes(), file.toBytes()) << "round " << round;
    }
}

} // namespace
