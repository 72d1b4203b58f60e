// The display: a text wider than its line is drawn narrower or smaller until it fits, unchanged,
// at every size; the f annunciator shows exactly while the f shift is set.
#include "tests/window/window_fixture.h"

#include "window/skin_image.h"
#include "window/skin_layout.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

namespace {

// Puts texts on the display's two lines and checks both what the labels report and what they
// paint. The parameterized cases set a zoom, bring a text onto both lines through the stack, the
// keys or an error, and then compare the measured text and the grabbed pixels with the line's
// width. The other tests follow the choice of face and size as X grows longer, and the f
// annunciator through clicks on the angle label and on keys. The pixel checks share one colour
// measure, the sum of the three channel differences: far from the background means ink, near the f
// blue means annunciator.
int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Columns of the label's picture, in device pixels, that hold dark ink: the text.
std::vector<bool> InkedColumns(const QImage& shot)
{
    // One flag per column, set by a single pixel that differs enough. A pixel 40 off in each
    // channel adds up to exactly 120 and still counts as background, so faint smoothed edges are
    // not taken for ink.
    std::vector<bool> inked(static_cast<std::size_t>(shot.width()), false);
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (Distance(shot.pixelColor(x, y), window::DisplayColor) > 120)
                inked[static_cast<std::size_t>(x)] = true;
    return inked;
}

struct FitCase
{
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    std::function<void(window::TOrreryMain&)> show; // puts the text on both lines
    const char* text;
    int zoom;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" at " << c.zoom << " %";
}

class DisplayFitTest : public WindowTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(DisplayFitTest, DrawsTheWholeTextInsideItsLine)
{
    // The zoom comes first, so the text is put on lines that already have the case's size.
    m_window->WindowZoom().SetZoom(GetParam().zoom);
    GetParam().show(*m_window);
    for (window::TDisplayLabel* line : {m_window->Display().lbDisplay, m_window->Display().lbYDisplay}) {
        const std::string name = line->objectName().toStdString();
        // Stops the test here if the text differs, since the measurements below would then be
        // about another string.
        ASSERT_EQ(line->text().toStdString(), GetParam().text) << name << ": the text itself stays";
        // TextFont() is the font the text is drawn with; font() is the label's own and serves
        // below as the full size.
        const QFont drawn = line->TextFont();
        EXPECT_LE(QFontMetricsF(drawn).horizontalAdvance(line->text()), line->contentsRect().width()) << name;
        // Integer division: a 19 pixel font may shrink to 9.
        EXPECT_GE(drawn.pixelSize(), line->font().pixelSize() / 2) << name << ": shrunk more than it needs";
        // Ink in the line, none in its last device column: nothing is cut at the right edge.
        const std::vector<bool> inked = InkedColumns(shotOf(line));
        // A blank picture would pass the edge check below, so some ink has to be found first.
        EXPECT_NE(std::count(inked.begin(), inked.end(), true), 0) << name;
        EXPECT_FALSE(inked.back()) << name << " is cut at its right edge";
    }
    m_window->Menu().Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), GetParam().text);
}

// Sets the stack directly, without keys. X and Y get the same value because the fit test expects
// one text on both lines.
void ShowX(window::TOrreryMain& w, double x)
{
    w.Calc().Stack = {x, x, 0, 0};
    w.UpdateDisplay();
}

INSTANTIATE_TEST_SUITE_P(
    Display, DisplayFitTest,
    ::testing::Values(
        FitCase{"LongFixedValue", [](auto& w) { ShowX(w, 2.5e10); }, "25000000000.000000000", 100},
        FitCase{"LongestFixedValue", [](auto& w) { ShowX(w, -999999999999.0); }, "-999999999999.000000000",
                100},
        FitCase{"LongFixedValueAt125", [](auto& w) { ShowX(w, 2.5e10); }, "25000000000.000000000", 125},
        FitCase{"LongFixedValueAt300", [](auto& w) { ShowX(w, 2.5e10); }, "25000000000.000000000", 300},
        FitCase{"MessageOfAnOverflowingEntry",
                [](auto& w) {
                    // Keys in 1E400, beyond the largest double of about 1.8E308, so ENTER brings
                    // the message instead of a number.
                    for (const char* key : {"im1", "imEex", "im4", "im0", "im0", "imEnter"}) {
                        window::THotSpot* spot = w.HotSpot(key);
                        QTest::mouseClick(spot, Qt::LeftButton, {}, spot->rect().center());
                    }
                },
                "Floating point overflow", 100},
        FitCase{"LongMessage", [](auto& w) { w.AppException("Not enough memory for the operation"); },
                "Not enough memory for the operation", 150}),
    [](const auto& info) { return std::string(info.param.name); });

// Three lengths walk through the steps: the start-up text fits as it is, 16 characters need the
// condensed face at 19 pixels, and 21 characters need that face and a smaller size.
TEST_F(WindowTest, KeepsTheDisplayFaceForATextThatFitsAndNarrowsItFirst)
{
    window::TDisplayLabel* x = m_window->Display().lbDisplay;
    EXPECT_EQ(x->TextFont().family(), "DejaVu Sans");
    EXPECT_EQ(x->TextFont().pixelSize(), 19);
    ShowX(*m_window, 123456);
    ASSERT_EQ(xLine(), "123456.000000000");
    EXPECT_EQ(x->TextFont().family(), "DejaVu Sans Condensed")
        << "the narrower face comes before a smaller size";
    EXPECT_EQ(x->TextFont().pixelSize(), 19);
    ShowX(*m_window, 2.5e10);
    EXPECT_EQ(x->TextFont().family(), "DejaVu Sans Condensed");
    EXPECT_LT(x->TextFont().pixelSize(), 19);
}

int FColourPixels(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += Distance(shot.pixelColor(x, y), window::FShiftBlue) < 40 ? 1 : 0;
    return n;
}

TEST_F(WindowTest, ShowsTheFAnnunciatorInTheFColourExactlyWhileTheFShiftIsSet)
{
    window::TAnnunciator* f = m_window->Display().imFShift;
    EXPECT_FALSE(f->isVisible());
    clickLabel(m_window->Display().lbTrig);
    ASSERT_TRUE(m_window->Keypad().IsFShifted());
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(m_window->Display().imShift->isVisible());
    // isVisible() says nothing about the paint, so pixels close to the f blue are counted as well.
    EXPECT_GT(FColourPixels(shotOf(f)), 20);
    // Beside the g annunciator, in the display, clear of the angle annunciator.
    EXPECT_TRUE(QRect(window::DisplayArea).contains(f->geometry()));
    EXPECT_FALSE(f->geometry().intersects(m_window->Display().imShift->geometry()));
    // right() is the last column inside the rectangle, so a strict comparison means the two share
    // no column.
    EXPECT_LT(f->geometry().right(), m_window->Display().lbTrig->x());

    click("imG"); // the shift key moves f to g
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(m_window->Display().imShift->isVisible());
    clickLabel(m_window->Display().lbTrig);
    EXPECT_TRUE(f->isVisible());
    click("im3"); // f 3: degrees to radians, and the shift is gone
    EXPECT_FALSE(m_window->Keypad().IsFShifted());
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(m_window->Display().lbTrig->toolTip().contains("f shift"));
}

} // namespace
