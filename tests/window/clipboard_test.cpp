// Copy and paste of the X line, and the error hook that shows faults on the display.
#include "tests/window/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <clocale>

namespace {

// Runs Copy and Paste against the real application clipboard and reads the result from the
// display's X and Y lines. A typical test clicks keys to build a stack, puts known text on the
// clipboard, triggers the menu action or sends its shortcut, and compares at once, since the
// actions finish before they return. Tables of cases cover the texts, the decimal marks of several
// locales and the shortcuts. The clipboard is shared by the whole process, so tests set it
// themselves and do not rely on what it held.
QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

void SetClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

struct CopyCase
{
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<const char*> keys;
    const char* copied;
};

// GoogleTest finds this by the argument's type and prints the case by name instead of dumping its
// bytes.
void PrintTo(const CopyCase& row, std::ostream* out)
{
    *out << row.name;
}

class CopyTest : public WindowTest, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyTest, CopiesTheXLineAsShown)
{
    for (const char* key : GetParam().keys)
        click(key);
    // A marker, so that a Copy that does nothing cannot pass on text left by an earlier case.
    SetClipboard("before");
    m_window->Menu().Copy1->trigger();
    EXPECT_EQ(Clipboard().toStdString(), GetParam().copied);
}

// The line is copied exactly as displayed, cursor, prompt or message included, so a copy need not
// be a number that Paste would accept.
INSTANTIATE_TEST_SUITE_P(Clipboard, CopyTest,
                         ::testing::Values(CopyCase{"FinishedValue", {"im2", "imEnter"}, "2.000000000"},
                                           CopyCase{"EntryWithItsCursor", {"im1", "im2"}, "12_"},
                                           CopyCase{"Prompt", {"imSTO"}, "STO _"},
                                           CopyCase{"Message", {"imInv"}, "Divide by 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PasteCase
{
    const char* name;
    const char* text;
    const char* xLine; // after pasting onto a stack with X = 3
    const char* yLine;
};

void PrintTo(const PasteCase& row, std::ostream* out)
{
    *out << row.name;
}

class PasteTest : public WindowTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PasteTest, PushesNumbersAndIgnoresEverythingElse)
{
    clicks({"im3", "imEnter", "imXEQ"}); // X = Y = 3, a finished value
    SetClipboard(QString::fromUtf8(GetParam().text));
    m_window->Menu().Paste1->trigger();
    // An accepted number pushes the 3 up to Y, while a refused text leaves 3 on both lines.
    EXPECT_EQ(xLine(), GetParam().xLine);
    EXPECT_EQ(yLine(), GetParam().yLine);
}

// "1,000.5" is refused here, although MarkTest pastes grouped numbers back under marks that group.
// 1E400 is well formed but lies beyond the largest double, about 1.8E308, so it is reported as an
// overflow instead of being ignored.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteTest,
    ::testing::Values(PasteCase{"CopiedValue", "2.000000000", "2.000000000", "3.000000000"},
                      PasteCase{"BlanksSignAndExponent", " -2.5E3 ", "-2500.000000000", "3.000000000"},
                      PasteCase{"EntryWithCursor", "12_", "3.000000000", "3.000000000"},
                      PasteCase{"DigitGrouping", "1,000.5", "3.000000000", "3.000000000"},
                      PasteCase{"Words", "Linux Mint 17.2", "3.000000000", "3.000000000"},
                      PasteCase{"Empty", "", "3.000000000", "3.000000000"},
                      PasteCase{"BeyondTheDoubleRange", "1E400", "Floating point overflow",
                                "Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// A window started under a locale of the C library's, as the program reads it at start-up.
struct MarkCase
{
    const char* name;
    const char* locale;
    const char* menuKey; // the top-row key of the display menu's item, or nullptr for none
    const char* copied;  // 1234.5 in FIX 9
    // Zero in the same format: expected in X after the refused paste, and in Y once the accepted
    // one has pushed it up.
    const char* zero;
};

// Changes the C locale of the whole process around the fixture, so it has to be put back for the
// tests that follow.
class MarkTest : public WindowTest, public ::testing::WithParamInterface<MarkCase>
{
  protected:
    void SetUp() override
    {
        // setlocale() returns a pointer to storage that later calls may overwrite, so the name is
        // copied. It is saved before the possible skip because TearDown() runs after a skip too.
        m_before = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam().locale) == nullptr)
            GTEST_SKIP() << GetParam().locale << " is not generated";
        // Comes after the locale change, as the window reads the locale when it starts.
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        std::setlocale(LC_ALL, m_before.c_str());
    }
    std::string m_before;
};

// What Copy puts on the clipboard, Paste takes back, with the white space a terminal or a
// spreadsheet adds; text in no form of the mark is refused and the stack stays as it was.
TEST_P(MarkTest, CopyWritesTheMarkAndPasteTakesItsOwnCopyBack)
{
    clicks({"im1", "im2", "im3", "im4", "imPt", "im5", "imEnter"}); // X = Y = 1234.5
    // g and imEex open the display menu, in which menuKey picks an item; without one the window
    // keeps what its locale gave it.
    if (GetParam().menuKey) clicks({"imG", "imEex", GetParam().menuKey});
    ASSERT_EQ(xLine(), GetParam().copied);
    SetClipboard("before");
    m_window->Menu().Copy1->trigger();
    ASSERT_EQ(Clipboard().toStdString(), GetParam().copied);

    click("imBack"); // X = 0, Y = 1234.5
    // Wrong under every mark in the table: with a grouping comma, "34" is too short a group; with
    // a decimal comma, a point may not follow it; and elsewhere the comma has no meaning.
    SetClipboard(QString::fromUtf8("12,34.5"));
    m_window->Menu().Paste1->trigger();
    EXPECT_EQ(xLine(), GetParam().zero) << "refused";
    EXPECT_EQ(yLine(), GetParam().copied);

    // The tab in front and the blank and line end behind must be stripped before the number is
    // read.
    SetClipboard(QStringLiteral("\t") + QString::fromUtf8(GetParam().copied) + QStringLiteral(" \r\n"));
    m_window->Menu().Paste1->trigger();
    EXPECT_EQ(xLine(), GetParam().copied);
    // The zero that was in X has moved up, which shows that the paste pushed and did not
    // overwrite.
    EXPECT_EQ(yLine(), GetParam().zero);
}

// imXEQ picks the comma and imExp the point. Picking the mark the locale already has keeps the
// locale's own grouping, so the point under C.UTF-8 gives 1234.5 ungrouped, while under de_DE it
// gives 1,234.5. imPwr10 changes the number format instead, dropping the trailing zeros.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, MarkTest,
    ::testing::Values(
        MarkCase{"CLocale", "C.UTF-8", nullptr, "1234.500000000", "0.000000000"},
        MarkCase{"CLocaleComma", "C.UTF-8", "imXEQ", "1.234,500000000", "0,000000000"},
        MarkCase{"CLocalePointFollowsTheLocale", "C.UTF-8", "imExp", "1234.500000000", "0.000000000"},
        MarkCase{"German", "de_DE.UTF-8", nullptr, "1.234,500000000", "0,000000000"},
        MarkCase{"GermanPoint", "de_DE.UTF-8", "imExp", "1,234.500000000", "0.000000000"},
        MarkCase{"GermanCommaFollowsTheLocale", "de_DE.UTF-8", "imXEQ", "1.234,500000000", "0,000000000"},
        MarkCase{"American", "en_US.UTF-8", nullptr, "1,234.500000000", "0.000000000"},
        MarkCase{"AmericanComma", "en_US.UTF-8", "imXEQ", "1.234,500000000", "0,000000000"},
        MarkCase{"AmericanAll", "en_US.UTF-8", "imPwr10", "1,234.5", "0"},
        MarkCase{"SwissApostrophe", "fr_CH.UTF-8", nullptr, "1\u2019234.500000000", "0.000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, PasteEndsANumberBeingKeyedFirst)
{
    clicks({"im4", "imEnter", "im5"});
    SetClipboard("7");
    m_window->Menu().Paste1->trigger();
    EXPECT_EQ(xLine(), "7.000000000");
    EXPECT_EQ(yLine(), "5.000000000");
    // The 5 being keyed was finished and pushed before the 7 went in; X comes first in the array.
    EXPECT_EQ(m_window->Calc().Stack, (std::array<double, 4>{7, 5, 4, 0}));
    SetClipboard("words");
    clicks({"im1", "im2"});
    m_window->Menu().Paste1->trigger();
    // A refused paste must not end the entry either: 12 is still being keyed, with the earlier 7
    // in Y, so adding gives 19.
    EXPECT_EQ(xLine(), "12_");
    click("imAdd");
    EXPECT_EQ(xLine(), "19.000000000");
}

struct ShortcutCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // True expects the X line on the clipboard, false expects the clipboard's number on the stack.
    bool copies;
};

void PrintTo(const ShortcutCase& row, std::ostream* out)
{
    *out << row.name;
}

class ShortcutTest : public WindowTest, public ::testing::WithParamInterface<ShortcutCase>
{
};

TEST_P(ShortcutTest, WorksWhileTheWindowHasTheFocus)
{
    clicks({"im8", "imEnter"});
    // Serves both directions: a copy has to replace this 9 by 8.000000000, and a paste has to push
    // it above the 8.
    SetClipboard("9");
    QTest::keyClick(m_window.get(), GetParam().key, GetParam().modifiers);
    if (GetParam().copies) {
        EXPECT_EQ(Clipboard().toStdString(), "8.000000000");
    } else {
        EXPECT_EQ(xLine(), "9.000000000");
        EXPECT_EQ(yLine(), "8.000000000");
    }
    EXPECT_FALSE(spot("imSub")->IsPressed()); // the shortcut never reaches the keyboard mapping
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, ShortcutTest,
    ::testing::Values(ShortcutCase{"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier, true},
                      ShortcutCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, true},
                      ShortcutCase{"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, false},
                      ShortcutCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ErrorHookShowsInvalidDataOnBothLinesThenNumbersAgain)
{
    clicks({"im1", "imChs", "imSqrt"}); // the square root of -1
    EXPECT_EQ(xLine(), "Invalid Data");
    EXPECT_EQ(yLine(), "Invalid Data");
    // The message lasts until the next key, after which the line shows something else again.
    click("imXEQ");
    EXPECT_NE(xLine(), "Invalid Data");
}

} // namespace

namespace {

TEST_F(WindowTest, ClipboardKeysWorkWhenTheWindowHasTheKeyboardWithoutBeingActive)
{
    clicks({"im8", "imEnter"});
    QApplication::setActiveWindow(nullptr); // as under an X server without a window manager
    SetClipboard("before");
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
    // sendEvent() hands the key press straight to the window, past the shortcut lookup that
    // QTest::keyClick() goes through, so the window has to recognise the key itself.
    QApplication::sendEvent(m_window.get(), &copy);
    EXPECT_EQ(Clipboard().toStdString(), "8.000000000");
    SetClipboard("9");
    // A keyboard delivers Ctrl+V with a control character as its text: V is 0x56, and its low five
    // bits give 0x16.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(m_window.get(), &paste);
    EXPECT_EQ(xLine(), "9.000000000");
    EXPECT_FALSE(spot("imSub")->IsPressed());
}

} // namespace
