// Reading and writing the whole settings file: the default-state file, a restart after a save, the
// first start, a number beyond the double range, the locale's separator and the atomic save.
#include "platform/locale_separators.h"
#include "platform/profile_file.h"
#include "tests/settings/settings_fixture.h"

#include <clocale>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// Gives the keys of the default file values other than their defaults, so that a key the save
// skips or the reading misses shows up as a default. Language, DisplayAll, Radix and Separators
// get no sample value here; a test that needs them sets them itself.
void LoadSampleState(settings::WindowSettings& w, engine::TOrreryCalc& c)
{
    w = {-1200, 40, false, false, 250};
    c.Mode = engine::DisplayMode::Engineering;
    c.TrigMode = engine::AngleMode::Radians;
    c.FixLen = 4;
    c.LastX = -1.5;
    // The values cover the written forms: a third needs more than 15 digits and is stored as
    // 0.333333333333333, 1e-5 and 1e15 take an exponent (1E-5, 1E15), and -0.000123 stays plain.
    c.Stack = {1.0 / 3.0, 1e-5, 1e15, -0.000123};
    // Steps of 1000.25 from -2 give -2, 998.25, 1998.5 up to 9000.25. Quarters are exact in a
    // double and fit in 15 digits, so the registers can be compared for equality after a trip
    // through the text.
    for (std::size_t i = 0; i < c.Reg.size(); ++i)
        c.Reg[i] = static_cast<double>(i) * 1000.25 - 2;
}

TEST_F(SettingsTest, DefaultStateGivesTheDefaultFile)
{
    // No file exists yet, so this save has to create it as well as fill it.
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    EXPECT_EQ(ReadBytes(m_file), DefaultStateFile);
}

TEST_F(SettingsTest, SecondSaveReplacesValuesInPlaceAndKeepsOtherLines)
{
    // Top stands before Left here, the reverse of the order in a new file, so the result shows
    // whether a save keeps the lines where they are. The blank line and [Tail] mark where the
    // section ends.
    Store("; kept remark\r\n[Other]\r\nX=1\r\n[OrreryMain]\r\nTop=5\r\nLeft=6\r\n\r\n[Tail]\r\nY=2\r\n");
    LoadSampleState(m_window, m_calc);
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    // Top and Left change only their values. The missing keys follow Left in the order of a new
    // file and come before the blank line, not after it. The modes are stored as numbers:
    // Engineering is 2, Radians is 1.
    EXPECT_EQ(
        ReadBytes(m_file),
        "; kept remark\r\n[Other]\r\nX=1\r\n[OrreryMain]\r\nTop=40\r\nLeft=-1200\r\n"
        "Orrery.Mode=2\r\nOrrery.TrigMode=1\r\nOrrery.FixLen=4\r\nSound=0\r\nOrrery.LastX=-1.5\r\n"
        "Orrery.Stack[0]=0.333333333333333\r\nOrrery.Stack[1]=1E-5\r\nOrrery.Stack[2]=1E15\r\n"
        "Orrery.Stack[3]=-0.000123\r\nOrrery.Reg[0]=-2\r\nOrrery.Reg[1]=998.25\r\n"
        "Orrery.Reg[2]=1998.5\r\nOrrery.Reg[3]=2998.75\r\nOrrery.Reg[4]=3999\r\n"
        "Orrery.Reg[5]=4999.25\r\nOrrery.Reg[6]=5999.5\r\nOrrery.Reg[7]=6999.75\r\n"
        "Orrery.Reg[8]=8000\r\nOrrery.Reg[9]=9000.25\r\nStayOnTop=0\r\nZoom=250\r\n\r\n[Tail]\r\nY=2\r\n");
}

TEST_F(SettingsTest, RestartAfterSaveRestoresTheState)
{
    // The saved state lives in objects of its own. The fixture's window and engine still hold the
    // defaults when Read() fills them, so a sample value found there can only come from the file.
    settings::WindowSettings saved;
    engine::TOrreryCalc savedCalc;
    LoadSampleState(saved, savedCalc);
    ASSERT_TRUE(settings::WriteSettings(m_file, saved, savedCalc));

    const settings::SettingsReadResult result = Read();
    EXPECT_TRUE(result.hadSection);
    EXPECT_TRUE(result.complete);
    // stayOnTop is an optional, and comparing it with false also fails when it holds no value.
    EXPECT_EQ(result.stayOnTop, false);
    EXPECT_TRUE(m_window.stayOnTop) << "applying the option is the window's step";
    EXPECT_EQ(m_window.left, -1200);
    EXPECT_EQ(m_window.top, 40);
    EXPECT_FALSE(m_window.sound);
    EXPECT_EQ(m_window.zoom, 250);
    EXPECT_EQ(m_calc.Mode, engine::DisplayMode::Engineering);
    EXPECT_EQ(m_calc.TrigMode, engine::AngleMode::Radians);
    EXPECT_EQ(m_calc.FixLen, 4);
    EXPECT_EQ(m_calc.LastX, -1.5);
    // The expected literal is the double nearest to the stored text, not 1.0 / 3.0; comparing with
    // savedCalc.Stack[0] would fail.
    EXPECT_EQ(m_calc.Stack[0], 0.333333333333333) << "X comes back rounded to 15 digits";
    EXPECT_EQ(m_calc.Stack[1], 1e-5);
    EXPECT_EQ(m_calc.Stack[2], 1e15);
    EXPECT_EQ(m_calc.Stack[3], -0.000123);
    EXPECT_EQ(m_calc.Reg, savedCalc.Reg);
}

// A file of a version that had no size: it loads at the design size, and a save adds the size as
// one line at the end of the section while every line already there keeps its bytes.
TEST_F(SettingsTest, ZoomIsStoredAndRestoredWithTheRestOfTheFileUntouched)
{
    // The section holds each key of a new file except Zoom. The Zoom=300 under [Other] is a trap:
    // it must neither be read nor be changed. The values are spelled as a save spells them, so
    // writing them back gives the same bytes.
    const std::string older = "; my calculator\r\n[OrreryMain]\r\nLeft=80\r\nTop=90\r\nOrrery.Mode=1\r\n"
                              "Orrery.TrigMode=2\r\nOrrery.FixLen=3\r\nSound=0\r\nOrrery.LastX=2.5\r\n"
                              "Orrery.Stack[0]=1E-5\r\nOrrery.Stack[1]=-7\r\nOrrery.Stack[2]=0\r\n"
                              "Orrery.Stack[3]=0\r\nOrrery.Reg[0]=0\r\nOrrery.Reg[1]=0\r\nOrrery.Reg[2]=0\r\n"
                              "Orrery.Reg[3]=0\r\nOrrery.Reg[4]=0\r\nOrrery.Reg[5]=0\r\nOrrery.Reg[6]=0\r\n"
                              "Orrery.Reg[7]=0\r\nOrrery.Reg[8]=0\r\nOrrery.Reg[9]=1998.5\r\nStayOnTop=0\r\n"
                              "[Other]\r\nZoom=300\r\n";
    Store(older);
    // Reading first is what makes the later byte comparison fair: the window and engine take the
    // file's values, and the save then writes those back instead of the defaults.
    ASSERT_TRUE(Read().complete);
    EXPECT_EQ(m_window.zoom, 100);
    EXPECT_EQ(m_calc.Stack[1], -7);

    // Reading reports the option only in its result and leaves the window at true. Without this
    // line the save would turn StayOnTop=0 into StayOnTop=1 and the comparison below would fail.
    m_window.stayOnTop = false; // as the window applies it
    m_window.zoom = 150;
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    // No blank line stands before [Other], so the end of the section is the header itself, and the
    // new line belongs directly in front of it.
    const std::size_t sectionEnd = older.find("[Other]");
    EXPECT_EQ(ReadBytes(m_file), older.substr(0, sectionEnd) + "Zoom=150\r\n" + older.substr(sectionEnd));

    // Fresh objects, because m_window already holds 150 and would hide a size that was not read.
    settings::WindowSettings restarted;
    engine::TOrreryCalc restartedCalc;
    settings::ReadSettings(m_file, restarted, restartedCalc);
    EXPECT_EQ(restarted.zoom, 150);
    EXPECT_EQ(restarted.left, 80);
    EXPECT_EQ(restartedCalc.Reg[9], 1998.5);
}

// One line to put into the section and the size that must result from it.
struct ZoomCase
{
    const char* name;
    const char* line;
    int zoom; // read into a window that was at 250 %
};

class SettingsZoom : public SettingsTest, public ::testing::WithParamInterface<ZoomCase>
{
};

// Three outcomes are told apart: an offered size is taken, a missing key leaves the window's size
// alone, and a value that is present but not offered gives 100.
TEST_P(SettingsZoom, TakesOnlyAnOfferedSize)
{
    // 250 is neither the default nor the result of a case with a Zoom line, so keeping the size
    // and falling back to 100 cannot be confused.
    m_window.zoom = 250;
    StoreLine(GetParam().line);
    // An unusable size does not end the reading, unlike a number beyond the double range.
    EXPECT_TRUE(Read().complete);
    EXPECT_EQ(m_window.zoom, GetParam().zoom);
}

// 0x7D is 7 * 16 + 13 = 125, an offered size, so integers may be written in hex. 175 is not
// rounded to a neighbouring size but gives 100, as do a value with a percent sign, a fraction and
// an empty one.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsZoom,
    ::testing::Values(ZoomCase{"Missing", "Left=5", 250}, ZoomCase{"DesignSize", "Zoom=100", 100},
                      ZoomCase{"Largest", "Zoom=300", 300}, ZoomCase{"OfferedInHex", "Zoom=0x7D", 125},
                      ZoomCase{"BetweenSizes", "Zoom=175", 100}, ZoomCase{"BeyondLargest", "Zoom=400", 100},
                      ZoomCase{"Negative", "Zoom=-150", 100}, ZoomCase{"WithPercentSign", "Zoom=150%", 100},
                      ZoomCase{"AFactor", "Zoom=1.5", 100}, ZoomCase{"Empty", "Zoom=", 100}),
    [](const auto& info) { return std::string(info.param.name); });

// One line to put into the section and the language that must result from it.
struct LanguageCase
{
    const char* name;
    const char* line;
    const char* language; // read into a window whose language was "it"
};

class SettingsLanguage : public SettingsTest, public ::testing::WithParamInterface<LanguageCase>
{
};

// A language is a file's base name, never a path or anything else a hand-edited file may hold.
TEST_P(SettingsLanguage, TakesOnlyAFileName)
{
    // Unlike the zoom, a refused or empty language does not fall back to a default: the window
    // keeps the one it had, so the refused cases expect "it".
    m_window.language = "it";
    StoreLine(GetParam().line);
    EXPECT_TRUE(Read().complete);
    EXPECT_EQ(m_window.language, GetParam().language);
}

// Letters and an underscore pass. A slash or a dot makes the name unfit, which covers both paths
// and the extension, and the TooLong name has 26 + 7 = 33 letters.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsLanguage,
    ::testing::Values(LanguageCase{"Missing", "Left=5", "it"}, LanguageCase{"Plain", "Language=de", "de"},
                      LanguageCase{"WithRegion", "Language=pt_BR", "pt_BR"},
                      LanguageCase{"BuiltIn", "Language=en", "en"}, LanguageCase{"Empty", "Language=", "it"},
                      LanguageCase{"UpwardPath", "Language=../de", "it"},
                      LanguageCase{"AbsolutePath", "Language=/etc/passwd", "it"},
                      LanguageCase{"WithExtension", "Language=de.lan", "it"},
                      LanguageCase{"TooLong", "Language=abcdefghijklmnopqrstuvwxyzabcdefg", "it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Written only once chosen: the default state's file has no such key, a chosen one is one line.
TEST_F(SettingsTest, LanguageIsWrittenOnlyOnceChosen)
{
    settings::WriteSettings(m_file, m_window, m_calc);
    const std::string unchosen = ReadBytes(m_file);
    EXPECT_EQ(unchosen.find("Language"), std::string::npos) << unchosen;
    m_window.language = "ru";
    settings::WriteSettings(m_file, m_window, m_calc);
    std::string chosen = ReadBytes(m_file);
    // The search includes the line end, so a longer value that merely starts with ru would not
    // match.
    const std::size_t at = chosen.find("Language=ru\r\n");
    ASSERT_NE(at, std::string::npos) << chosen;
    // erase returns the string itself, so this compares what is left after taking out the one line
    // with the first save, byte for byte.
    EXPECT_EQ(chosen.erase(at, std::string("Language=ru\r\n").size()), unchosen);
}

// The fixture only names a path and stores nothing there. Reading then counts as complete and
// still gives a value for stayOnTop; hadSection alone tells a first start from a later one.
TEST_F(SettingsTest, FirstStartKeepsTheDefaultsAndCreatesNoFile)
{
    const settings::SettingsReadResult result = Read();
    EXPECT_FALSE(result.hadSection);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.stayOnTop, true);
    EXPECT_EQ(m_window.left, 517);
    EXPECT_EQ(m_window.top, 169);
    EXPECT_TRUE(m_window.sound);
    EXPECT_EQ(m_window.zoom, 100);
    EXPECT_EQ(m_calc.Stack, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m_calc.FixLen, 9);
    EXPECT_EQ(m_calc.Mode, engine::DisplayMode::Fixed);
    EXPECT_EQ(m_calc.TrigMode, engine::AngleMode::Degrees);
    // Reading must not create the file as a side effect, or the next start would no longer look
    // like the first.
    EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(SettingsTest, SectionWithoutKeysIsNoFirstStart)
{
    // The header differs from the written one in case and still counts as the section. Left=1
    // belongs to [Other] and must not reach the window.
    Store("[Other]\r\nLeft=1\r\n[orreryMAIN]\r\n");
    const settings::SettingsReadResult result = Read();
    EXPECT_TRUE(result.hadSection);
    EXPECT_EQ(m_window.left, 517);

    Store("[Other]\r\nLeft=1\r\n");
    EXPECT_FALSE(Read().hadSection);
    EXPECT_EQ(m_window.left, 517) << "keys of another section are not read";
}

// The largest double is about 1.8E308, so 1E400 cannot be held. Keys read before it keep their
// values; the failing key and those after it stay at their defaults, and stayOnTop, which would
// come last, has no value at all.
TEST_F(SettingsTest, NumberBeyondDoubleRangeEndsTheReading)
{
    Store("[OrreryMain]\r\nLeft=10\r\nTop=20\r\nOrrery.TrigMode=1\r\nOrrery.LastX=1E400\r\n"
          "Orrery.Stack[0]=5\r\nOrrery.Reg[0]=6\r\nStayOnTop=0\r\n");
    // A caller has to check stayOnTop for a value before using it, since hadSection is true here
    // although the reading stopped early.
    const settings::SettingsReadResult result = Read();
    EXPECT_TRUE(result.hadSection);
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.stayOnTop.has_value());
    EXPECT_EQ(m_window.left, 10);
    EXPECT_EQ(m_window.top, 20);
    EXPECT_EQ(m_calc.TrigMode, engine::AngleMode::Radians);
    EXPECT_EQ(m_calc.LastX, 0);
    EXPECT_EQ(m_calc.Stack[0], 0);
    EXPECT_EQ(m_calc.Reg[0], 0);
}

TEST_F(SettingsTest, OverflowInALaterRegisterKeepsTheEarlierOnes)
{
    // Reg[2] stands first in the file, yet Reg[1] is still read and Reg[3] is not. The reading
    // goes through the keys in its own order, not in the order of the lines.
    Store("[OrreryMain]\r\nOrrery.Reg[2]=-1e400\r\nOrrery.Reg[1]=7\r\nOrrery.Reg[3]=8\r\n");
    EXPECT_FALSE(Read().complete);
    EXPECT_EQ(m_calc.Reg[1], 7);
    EXPECT_EQ(m_calc.Reg[3], 0);
}

// A file written where the comma is the separator, read where it is the point, and the reverse:
// numbers are written with the locale's mark and read with either.
TEST_F(SettingsTest, NumbersAreWrittenWithTheLocaleSeparatorAndReadWithEither)
{
    engine::TOrreryCalc commaCalc;
    commaCalc.Separators.decimal = ",";
    commaCalc.LastX = 1.5;
    commaCalc.FixLen = 3;
    settings::WindowSettings commaWindow;
    commaWindow.left = -7;
    ASSERT_TRUE(settings::WriteSettings(m_file, commaWindow, commaCalc));
    // Fetching the raw text checks the form in the file; reading it back through ReadSettings
    // would accept either mark and hide which one was written.
    EXPECT_EQ(platform::GetProfileString(m_file, "OrreryMain", "Orrery.LastX", ""), "1,5");

    m_calc.Separators.decimal = ".";
    Read();
    EXPECT_EQ(m_calc.LastX, 1.5) << "1,5 stands for one and a half where the point is the separator";
    EXPECT_EQ(m_calc.FixLen, 3);
    EXPECT_EQ(m_window.left, -7);

    // The same file read where the comma is the separator, so the pair of reads covers both marks
    // for one stored text.
    engine::TOrreryCalc readBack;
    readBack.Separators.decimal = ",";
    settings::WindowSettings readWindow;
    settings::ReadSettings(m_file, readWindow, readBack);
    EXPECT_EQ(readBack.LastX, 1.5);

    // Now the point side writes. readBack still holds 1.5 from before, so -0.25 can only come from
    // this save.
    m_calc.LastX = -0.25;
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    EXPECT_EQ(platform::GetProfileString(m_file, "OrreryMain", "Orrery.LastX", ""), "-0.25");
    settings::ReadSettings(m_file, readWindow, readBack);
    EXPECT_EQ(readBack.LastX, -0.25) << "and the reverse";
}

// The two display options: written only while they are chosen, every other line kept byte for
// byte, read back as chosen; Orrery.Mode keeps the mode for a version that knows no ALL.
TEST_F(SettingsTest, DisplayOptionsRoundTripKeepingEveryOtherLine)
{
    // Things that must survive the saves: options of the same names under [Other], a key in lower
    // case with spaces around the equals sign, a key the program does not know, and a blank line
    // before [Tail].
    Store("; kept remark\r\n[Other]\r\nDisplayAll=1\r\nRadix=,\r\n[OrreryMain]\r\ntop = "
          "5\r\nOrrery.Note=x\r\n\r\n"
          "[Tail]\r\nY=2\r\n");
    LoadSampleState(m_window, m_calc);
    // A mode other than the default, to show that DisplayAll is stored beside the mode and does
    // not replace it.
    m_calc.Mode = engine::DisplayMode::Scientific;
    // This save adds the ordinary missing keys, so the text kept in "without" differs from the
    // next save only by the two options.
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    const std::string without = ReadBytes(m_file);
    // The search starts at the section's header, because [Other] has a DisplayAll line of its own.
    ASSERT_EQ(without.find("DisplayAll", without.find("[OrreryMain]")), std::string::npos) << without;

    m_calc.DisplayAll = true;
    m_calc.Radix = engine::RadixMark::Comma;
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    std::string expected = without;
    // New keys go after the last line of the section, before the blank line that ends it.
    expected.insert(expected.find("\r\n[Tail]"), "DisplayAll=1\r\nRadix=,\r\n");
    EXPECT_EQ(ReadBytes(m_file), expected);

    engine::TOrreryCalc read;
    settings::WindowSettings readWindow;
    ASSERT_TRUE(settings::ReadSettings(m_file, readWindow, read).complete);
    EXPECT_TRUE(read.DisplayAll);
    EXPECT_EQ(read.Radix, engine::RadixMark::Comma);
    EXPECT_EQ(read.Mode, engine::DisplayMode::Scientific);
    EXPECT_EQ(platform::GetProfileString(m_file, "OrreryMain", "Orrery.Mode", ""), "1");

    // Point is a choice of its own and not the same as Locale, even where the locale's mark is a
    // point, so it must be written and read back.
    read.Radix = engine::RadixMark::Point;
    ASSERT_TRUE(settings::WriteSettings(m_file, readWindow, read));
    engine::TOrreryCalc point;
    settings::ReadSettings(m_file, readWindow, point);
    EXPECT_EQ(point.Radix, engine::RadixMark::Point);

    // m_calc and m_window still hold the sample state, so this save has to remove both option
    // lines and also undo what the save from readWindow changed: that window kept stayOnTop at
    // true, which wrote StayOnTop=1.
    m_calc.DisplayAll = false;
    m_calc.Radix = engine::RadixMark::Locale;
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    EXPECT_EQ(ReadBytes(m_file), without) << "turned off, the options leave no line behind";
}

// A file from a version without the display options: the mode it names, the locale's marks.
TEST_F(SettingsTest, FileWithoutDisplayOptionsKeepsTheOldDisplay)
{
    std::string old = DefaultStateFile;
    // "Orrery.Mode=0" has 13 characters, so exactly that text is replaced and its line end stays.
    old.replace(old.find("Orrery.Mode=0"), 13, "Orrery.Mode=2");
    Store(old);
    ASSERT_TRUE(Read().complete);
    EXPECT_EQ(m_calc.Mode, engine::DisplayMode::Engineering);
    EXPECT_FALSE(m_calc.DisplayAll);
    EXPECT_EQ(m_calc.Radix, engine::RadixMark::Locale);
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    EXPECT_EQ(ReadBytes(m_file), old) << "saving the same state adds no line";
}

// Every copy of an option goes when it is turned off; a copy left behind would be read next time.
TEST_F(SettingsTest, TurningAnOptionOffRemovesEveryCopy)
{
    // StoreLine adds the header and the last line end, so this one argument makes four lines. The
    // copies are interleaved, so removing only the first or only adjacent ones would leave
    // something behind.
    StoreLine("Radix=,\r\nDisplayAll=1\r\nRadix=.\r\nDisplayAll=1");
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    engine::TOrreryCalc read;
    settings::WindowSettings readWindow;
    settings::ReadSettings(m_file, readWindow, read);
    EXPECT_EQ(read.Radix, engine::RadixMark::Locale);
    EXPECT_FALSE(read.DisplayAll);
    // With the four lines gone only the header was left, so the added keys give the same bytes as
    // a new file.
    EXPECT_EQ(ReadBytes(m_file), DefaultStateFile);
}

// Real locales, as a launcher and a terminal with different LANG give them: the separators the
// program reads from the locale at start-up write the file, and another locale reads it.
struct LocalePair
{
    const char* name;
    const char* writer;
    const char* reader;
    // The text that -1.5 must have in the file, with the writer's decimal mark.
    const char* storedLastX;
};

class SettingsAcrossLocales : public SettingsTest, public ::testing::WithParamInterface<LocalePair>
{
  protected:
    // The locale belongs to the whole process and would leak into later tests. TearDown also runs
    // after a skipped case, so the "C" locale comes back then too.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    // Reads the marks of the locale in force at the call, so it has to be called after setlocale.
    static engine::NumberSeparators LocaleMarks()
    {
        const platform::LocaleSeparators marks = platform::ReadLocaleSeparators();
        return {marks.decimal, marks.thousands};
    }
};

TEST_P(SettingsAcrossLocales, ReadEveryNumberBack)
{
    // setlocale returns null for a locale the system does not have and changes nothing. The case
    // is then skipped, since it would otherwise test the wrong marks.
    if (std::setlocale(LC_ALL, GetParam().writer) == nullptr)
        GTEST_SKIP() << GetParam().writer << " is not generated";
    LoadSampleState(m_window, m_calc);
    m_calc.Separators = LocaleMarks();
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    EXPECT_EQ(platform::GetProfileString(m_file, "OrreryMain", "Orrery.LastX", ""), GetParam().storedLastX);

    if (std::setlocale(LC_ALL, GetParam().reader) == nullptr)
        GTEST_SKIP() << GetParam().reader << " is not generated";
    // A new engine with the reader's marks, as after a restart; m_calc keeps the writer's state
    // for the comparison below.
    engine::TOrreryCalc read;
    read.Separators = LocaleMarks();
    settings::WindowSettings readWindow;
    ASSERT_TRUE(settings::ReadSettings(m_file, readWindow, read).complete);
    EXPECT_EQ(read.LastX, -1.5);
    EXPECT_EQ(read.Stack, (std::array<double, 4>{0.333333333333333, 1e-5, 1e15, -0.000123}));
    EXPECT_EQ(read.Reg, m_calc.Reg);
    EXPECT_EQ(read.FixLen, 4);
    EXPECT_EQ(readWindow.left, -1200);
}

// In the German locale the comma is the decimal mark and the point groups thousands; in the
// American one it is the reverse. So -1,5 read under en_US must give -1.5 and not -15, although
// the comma is that reader's thousands mark.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsAcrossLocales,
    ::testing::Values(LocalePair{"GermanReadUnderC", "de_DE.UTF-8", "C", "-1,5"},
                      LocalePair{"GermanReadUnderAmerican", "de_DE.UTF-8", "en_US.UTF-8", "-1,5"},
                      LocalePair{"GermanReadUnderSwiss", "de_DE.UTF-8", "fr_CH.UTF-8", "-1,5"},
                      LocalePair{"CReadUnderGerman", "C", "de_DE.UTF-8", "-1.5"},
                      LocalePair{"AmericanReadUnderGerman", "en_US.UTF-8", "de_DE.UTF-8", "-1.5"},
                      LocalePair{"GermanReadUnderGerman", "de_DE.UTF-8", "de_DE.UTF-8", "-1,5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnwritableCase
{
    const char* name;
    // A function rather than a path, because the obstacle can only be built once the test has its
    // own temporary folder.
    std::function<fs::path(const TempFolder&)> prepare; // gives the settings path
};

// GoogleTest finds this by argument type and prints the row's name; without it the messages would
// show the raw bytes of the object.
void PrintTo(const UnwritableCase& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsUnwritable : public ::testing::TestWithParam<UnwritableCase>
{
};

TEST_P(SettingsUnwritable, SaveFailsAndKeepsWhatWasThere)
{
    TempFolder folder;
    const fs::path file = GetParam().prepare(folder);
    // Only a regular file is read for comparison. The other rows give a missing path, a folder or
    // a FIFO, and opening a FIFO for reading would wait for a writer.
    const bool existed = fs::is_regular_file(file);
    const std::string before = existed ? ReadBytes(file) : std::string();
    settings::WindowSettings w;
    // The read-only row holds the default state. Without a changed value there would be nothing to
    // write, and the save would have no reason to fail.
    w.left = 1;
    engine::TOrreryCalc calc;
    EXPECT_FALSE(settings::WriteSettings(file, w, calc));
    if (existed) {
        EXPECT_EQ(ReadBytes(file), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsUnwritable,
                         ::testing::Values(UnwritableCase{"ReadOnlyFileEvenForRoot",
                                                          [](const TempFolder& f) {
                                                              // Mode 0444 stops neither root from writing nor
                                                              // anyone from renaming another file over this one,
                                                              // so this row passes only if the save itself
                                                              // respects the mode.
                                                              WriteBytes(f / "orrery.ini", DefaultStateFile);
                                                              ::chmod((f / "orrery.ini").c_str(), 0444);
                                                              return f / "orrery.ini";
                                                          }},
                                           UnwritableCase{
                                               "MissingFolder",
                                               [](const TempFolder& f) { return f / "gone" / "orrery.ini"; }},
                                           UnwritableCase{"FolderInPlaceOfFile",
                                                          [](const TempFolder& f) {
                                                              fs::create_directory(f / "orrery.ini");
                                                              return f / "orrery.ini";
                                                          }},
                                           UnwritableCase{"FifoInPlaceOfFile",
                                                          [](const TempFolder& f) {
                                                              ::mkfifo((f / "orrery.ini").c_str(), 0644);
                                                              return f / "orrery.ini";
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFileCase
{
    const char* name;
    // A std::string, not a C string, since one row holds zero bytes.
    std::string bytes;
};

void PrintTo(const BadFileCase& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsBadFile : public SettingsTest, public ::testing::WithParamInterface<BadFileCase>
{
};

// Nothing in these files is a readable value of the section: every key keeps its default.
TEST_P(SettingsBadFile, GivesEveryDefault)
{
    Store(GetParam().bytes);
    // Unreadable values are passed over one by one, so the reading is still complete and stayOnTop
    // has its default instead of no value.
    const settings::SettingsReadResult result = Read();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.stayOnTop, true);
    EXPECT_EQ(m_window.left, 517);
    EXPECT_EQ(m_window.top, 169);
    EXPECT_TRUE(m_window.sound);
    EXPECT_EQ(m_calc.Mode, engine::DisplayMode::Fixed);
    EXPECT_EQ(m_calc.FixLen, 9);
    EXPECT_EQ(m_calc.LastX, 0);
    EXPECT_EQ(m_calc.Stack, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m_calc.Reg, (std::array<double, 10>{}));
    EXPECT_FALSE(m_calc.DisplayAll);
    EXPECT_EQ(m_calc.Radix, engine::RadixMark::Locale);
}

// The literal is split after \x7F because the E of ELF would count as a further hex digit, and the
// sv suffix keeps the zero bytes. Hex is refused for Stack although integers accept it. 2147483648
// and -2147483649 lie one step outside 32 bits, and 0x100000000 would become 0 if it were cut to
// 32 bits, where 9 is expected.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsBadFile,
    ::testing::Values(
        BadFileCase{"EmptyFile", ""},
        BadFileCase{"BinaryBytes", std::string("\x7F"
                                               "ELF\x02\x01\x01\0\0\0[OrreryMain\xFF\xFE\r\n\0=\0\n"sv)},
        BadFileCase{"KeysOutsideTheSection", "Left=1\r\nTop=2\r\n[Other]\r\nSound=0\r\nOrrery.LastX=4\r\n"},
        BadFileCase{"WrongForms", "[OrreryMain]\r\nLeft=12px\r\nTop=0x\r\nSound=yes\r\nOrrery.Mode=$\r\n"
                                  "Orrery.FixLen=9.0\r\nOrrery.LastX=1.2.3\r\nOrrery.Stack[0]=0x10\r\n"
                                  "Orrery.Stack[1]=--1\r\nOrrery.Stack[2]=1,5.5\r\nOrrery.Reg[0]=1 2\r\n"
                                  "Orrery.Reg[1]=NAN\r\nOrrery.Reg[2]=INF\r\nStayOnTop=true\r\n"
                                  "DisplayAll=on\r\nRadix=point\r\n"},
        BadFileCase{"EmptyValues", "[OrreryMain]\r\nLeft=\r\nSound=\r\nOrrery.LastX=\r\nStayOnTop=''\r\n"},
        BadFileCase{"IntegersBeyond32Bits", "[OrreryMain]\r\nLeft=2147483648\r\nTop=-2147483649\r\n"
                                            "Orrery.FixLen=0x100000000\r\nSound=99999999999999999999999\r\n"},
        BadFileCase{"HugeLines", "[OrreryMain]\r\nOrrery.LastX=" + std::string(3'000'000, 'x') + "\r\n" +
                                     std::string(1'000'000, '=') + "\r\nLeft=" + std::string(100'000, '7') +
                                     "\r\n"},
        BadFileCase{"CommentedKeys", "[OrreryMain]\r\n;Left=1\r\n# Top=2\r\n Sound 0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading and writing must agree on which copy counts: the first Left of the first section. The
// Top in the second section is not read, so the window keeps 169, and the save adds a Top to the
// first section.
TEST_F(SettingsTest, DuplicatesGiveTheFirstKeyOfTheFirstSection)
{
    Store("[OrreryMain]\r\nLeft=1\r\nLeft=2\r\n[OrreryMain]\r\nTop=3\r\n");
    Read();
    EXPECT_EQ(m_window.left, 1);
    EXPECT_EQ(m_window.top, 169);
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    EXPECT_EQ(platform::GetProfileString(m_file, "OrreryMain", "Top", "d"), "169");
    const std::string bytes = ReadBytes(m_file);
    // Left=2 stays, in contrast to the display options, whose copies are all removed when they are
    // turned off.
    EXPECT_TRUE(bytes.starts_with("[OrreryMain]\r\nLeft=1\r\nLeft=2\r\nTop=169\r\n")) << bytes;
    EXPECT_TRUE(bytes.ends_with("StayOnTop=1\r\nZoom=100\r\n[OrreryMain]\r\nTop=3\r\n"))
        << "the second copy stays as it was";
}

// Random bytes around valid lines never crash the reader and never stop it early.
TEST_F(SettingsTest, RandomBytesNeverCrash)
{
    // The fixed seed makes the rounds repeat from run to run, so the round number in a failure
    // message can be found again.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string_view pieces[] = {"[OrreryMain]",    "\r\n", "=",  "Left",
                                       "Orrery.Stack[0]", "1.5",  "\"", "\n"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // About a quarter of the steps (64 of 256 values) add a whole piece and the rest a single
        // byte. The 8 must match the number of pieces.
        for (int i = 0; i < 200; ++i)
            bytes += (byte(random) < 64) ? std::string(pieces[byte(random) % 8])
                                         : std::string(1, char(byte(random)));
        Store(bytes);
        settings::WindowSettings w;
        engine::TOrreryCalc calc;
        EXPECT_TRUE(settings::ReadSettings(m_file, w, calc).complete) << "round " << round;
    }
}

// Nothing writes into a FIFO, so a reader that waited for one would hang the start-up.
TEST_F(SettingsTest, FifoInPlaceOfTheFileGivesTheDefaultsAtOnce)
{
    // The path is still free in the new folder, and the assertion matters: without the FIFO the
    // test would only repeat the first start.
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0644), 0);
    const settings::SettingsReadResult result = Read();
    EXPECT_FALSE(result.hadSection);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(m_window.left, 517);
}

TEST_F(SettingsTest, UnchangedStateDoesNotRewriteTheFile)
{
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    // The word struct is needed because a function of the same name hides the type.
    struct stat before = {};
    ::stat(m_file.c_str(), &before);
    ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc));
    struct stat after = {};
    ::stat(m_file.c_str(), &after);
    // A save that put a new file in place of the old one would give another inode number.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

} // namespace

namespace {

struct LargeFileCase
{
    const char* name;
    std::string bytes;
};

void PrintTo(const LargeFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsLargeFile : public SettingsTest, public ::testing::WithParamInterface<LargeFileCase>
{
};

// Lines of the user's own, numbered so that a lost or moved line shows.
std::string UserLines(std::size_t size)
{
    // Adds whole lines until the size is reached, so the text may run slightly past it but does
    // not end within a line.
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "; the user's line " + std::to_string(i) + "\r\n";
    return text;
}

// A file larger than a mebibyte: the save keeps every byte the user had, in order, and the next
// start reads back what was saved.
TEST_P(SettingsLargeFile, SaveKeepsTheUsersBytesAndTheStateComesBack)
{
    const std::string& before = GetParam().bytes;
    Store(before);
    // Loads the old values first, as a start does, so the checks at the end must find them
    // replaced by the saved ones.
    Read();
    settings::WindowSettings saved;
    engine::TOrreryCalc savedCalc;
    LoadSampleState(saved, savedCalc);
    // A third would come back rounded to 15 digits and fail the exact comparison of the stacks
    // below.
    savedCalc.Stack = {1.5, -2, 1e15, 0.25}; // values the file holds exactly
    ASSERT_TRUE(settings::WriteSettings(m_file, saved, savedCalc));

    const std::string after = ReadBytes(m_file);
    // A whole default section takes less than 400 bytes, so 2048 leaves room for one new section
    // but not for a second copy of the user's text.
    EXPECT_LT(after.size(), before.size() + 2048) << "more than the keys were added";
    // The tail is compared from the end because added keys shift it. Each row is longer than the
    // limit; otherwise substr would throw.
    EXPECT_TRUE(after.ends_with(std::string_view(before).substr(platform::ProfileReadLimit)))
        << "the bytes beyond the first mebibyte changed";
    // Counts the user's lines; the step past each hit keeps the search from finding the same one
    // again.
    auto userLines = [](std::string_view text) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find("; the user's line ", at)) != std::string_view::npos; ++at)
            ++count;
        return count;
    };
    EXPECT_EQ(userLines(after), userLines(before));

    const settings::SettingsReadResult result = Read();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(m_window.left, saved.left);
    EXPECT_EQ(m_calc.Stack, savedCalc.Stack);
    EXPECT_EQ(m_calc.Reg, savedCalc.Reg);
    EXPECT_EQ(m_calc.FixLen, 4);
    EXPECT_EQ(result.stayOnTop, false);
}

// 3 << 20 is three mebibytes. In the third row StayOnTop=1 lies beyond the first mebibyte, where
// the bytes must not change, yet the next reading must give false. The new value therefore has to
// stand earlier in the section, where it is read first. The rows with the section at the end ask
// the same for all its keys.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsLargeFile,
    ::testing::Values(
        LargeFileCase{"TwentyMegabytesOfEmptyLinesFirst", std::string(20'000'000, '\n') + DefaultStateFile},
        LargeFileCase{"SectionFirstThenTheUsersLines", DefaultStateFile + UserLines(3 << 20)},
        LargeFileCase{"SectionRunningPastTheFirstMebibyte",
                      "[OrreryMain]\r\nOrrery.Stack[0]=8\r\n" + UserLines(3 << 20) + "StayOnTop=1\r\n"},
        LargeFileCase{"OtherSectionsFirst", "[Other]\r\n" + UserLines(3 << 20) + DefaultStateFile}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
