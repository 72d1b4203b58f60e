// The skin: painted at the window's size and the screen's ratio, with the display area in its
// colour, transparent corners, and a regular keyboard whose caps lie on their hot spots and whose
// legends name what the keys do and never touch.
#include "engine/orrery_calc.h"
#include "keypad/key_table.h"
#include "window/hot_spot_table.h"
#include "window/skin_image.h"
#include "window/skin_layout.h"
#include "window/skin_painter.h"
#include "window/zoom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace {

struct SkinCase
{
    qreal dpr;
    int zoom;
};

void PrintTo(const SkinCase& c, std::ostream* os)
{
    *os << "ratio " << c.dpr << " at " << c.zoom << " %";
}

std::string SkinCaseName(const ::testing::TestParamInfo<SkinCase>& info)
{
    return "Ratio" + std::to_string(static_cast<int>(info.param.dpr * 10)) + "Zoom" +
           std::to_string(info.param.zoom);
}

class SkinSizeTest : public ::testing::TestWithParam<SkinCase>
{
};

QPoint Device(QPointF logical, qreal scale)
{
    return QPoint(static_cast<int>(logical.x() * scale), static_cast<int>(logical.y() * scale));
}

TEST_P(SkinSizeTest, PaintsEveryDevicePixelWithTheDisplayAreaInItsColourAndClearCorners)
{
    const auto [dpr, zoom] = GetParam();
    const QImage skin = window::PaintSkin(dpr, zoom);
    const qreal z = zoom / 100.0;
    EXPECT_EQ(skin.width(), static_cast<int>(std::ceil(std::lround(244 * z) * dpr)));
    EXPECT_EQ(skin.height(), static_cast<int>(std::ceil(std::lround(415 * z) * dpr)));
    EXPECT_EQ(skin.devicePixelRatio(), dpr);
    // Corners and middle of the display area, inset by one design pixel from each edge.
    for (const QPointF design :
         {QPointF(24, 45), QPointF(222, 45), QPointF(24, 94), QPointF(222, 94), QPointF(123, 70)}) {
        EXPECT_EQ(skin.pixelColor(Device(design * z, dpr)), QColor(107, 131, 107))
            << design.x() << "," << design.y();
    }
    // Outside the rounded case nothing is painted; inside its edge, everything is.
    const int last = skin.width() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, skin.height() - 1)})
        EXPECT_EQ(qAlpha(skin.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(skin.pixel(Device(QPointF(2, 200) * z, dpr))), 255);
    EXPECT_EQ(qAlpha(skin.pixel(Device(QPointF(122, 2) * z, dpr))), 255);
}

INSTANTIATE_TEST_SUITE_P(Skin, SkinSizeTest,
                         ::testing::Values(SkinCase{1.0, 100}, SkinCase{1.5, 100}, SkinCase{2.0, 100},
                                           SkinCase{3.0, 100}, SkinCase{1.0, 125}, SkinCase{1.0, 150},
                                           SkinCase{2.0, 250}, SkinCase{1.0, 300}, SkinCase{2.0, 300}),
                         SkinCaseName);

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

bool HasHotSpot(const window::HotSpotEntry& entry)
{
    return entry.role != window::HotSpotRole::PaintedOnly && entry.cell.row >= 0;
}

// A click on the middle of a cap always reaches its key, and the cap covers most of its hot spot.
// The control's picture, whole and with two keys held down, at the design size and at 125 %: the
// same from the whole picture as from its packed bands, and from a size first shown packed.
TEST(Skin, ShowsTheSkinAndPressedCapsTheSameFromThePackedPicture)
{
    const window::HotSpotEntry* five = nullptr;
    const window::HotSpotEntry* enter = nullptr;
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (std::string_view(entry.name) == "im5") five = &entry;
        if (std::string_view(entry.name) == "imEnter") enter = &entry;
    }
    ASSERT_NE(five, nullptr);
    ASSERT_NE(enter, nullptr);
    window::TSkin packed;
    window::TSkinImage packedControl(packed, nullptr);
    packed.Pack();
    for (const int zoom : {100, 125}) {
        window::TSkin whole;
        window::TSkinImage control(whole, nullptr);
        control.SetZoom(zoom);
        packedControl.SetZoom(zoom);
        auto shots = [&](window::TSkinImage& shown) {
            std::vector<QImage> taken{shown.grab().toImage()};
            shown.ShowKey(*five, true);
            shown.ShowKey(*enter, true);
            taken.push_back(shown.grab().toImage());
            taken.push_back(shown.grab(window::ScaleRect(five->rect, zoom)).toImage());
            shown.ShowKey(*five, false);
            shown.ShowKey(*enter, false);
            taken.push_back(shown.grab().toImage());
            return taken;
        };
        const std::vector<QImage> kept = shots(control);
        EXPECT_NE(kept[0], kept[1]); // the held keys show
        EXPECT_EQ(kept[0], kept[3]);
        whole.Pack();
        for (const std::vector<QImage>& fromBands : {shots(control), shots(packedControl)}) {
            ASSERT_EQ(fromBands.size(), kept.size());
            for (std::size_t i = 0; i < kept.size(); ++i)
                EXPECT_EQ(fromBands[i], kept[i]) << "zoom " << zoom << ", shot " << i;
        }
    }
}

TEST(Skin, PaintsEveryCapOverItsHotSpot)
{
    const QImage skin = window::PaintSkin(1.0);
    int caps = 0;
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (!HasHotSpot(entry)) continue;
        const QRect cap = window::CapRect(entry.cell);
        const QRectF exact(cap);
        EXPECT_TRUE(QRectF(entry.rect).contains(exact.center())) << entry.name;
        const QRect shared = cap.intersected(entry.rect);
        EXPECT_GE(shared.width() * shared.height(), 0.75 * entry.rect.width() * entry.rect.height())
            << entry.name;
        // Just inside the cap's upper left corner: the key face, not the case beside it.
        const QPoint inside = cap.topLeft() + QPoint(3, 4);
        EXPECT_GT(Distance(skin.pixelColor(inside), skin.pixelColor(5, inside.y())), 30) << entry.name;
        ++caps;
    }
    EXPECT_EQ(caps, 34);
}

// Rows of one height at one pitch; within the six-key and the five-key rows, columns of one width at
// one pitch, lined up from row to row, and both kinds of row spanning the same width.
TEST(Skin, StandsTheCapsOnARegularGrid)
{
    std::map<int, std::set<int>> tops, heights; // by row
    std::map<std::pair<int, int>, std::set<int>> lefts;
    std::set<int> upperWidths, lowerWidths, edges[2];
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.cell.row < 0) continue;
        const QRect cap = window::CapRect(entry.cell);
        const bool upper = entry.cell.row < 3;
        tops[entry.cell.row].insert(cap.top());
        heights[0].insert(cap.height());
        lefts[{upper, entry.cell.column}].insert(cap.left());
        if (entry.cell.span == 1) (upper ? upperWidths : lowerWidths).insert(cap.width());
        if (entry.cell.column == 0) edges[0].insert(cap.left());
        if (cap.right() > 220) edges[1].insert(cap.right());
    }
    ASSERT_EQ(tops.size(), 7u);
    EXPECT_EQ(heights[0].size(), 1u);
    std::set<int> rowPitches;
    for (int row = 0; row < 7; ++row) {
        ASSERT_EQ(tops[row].size(), 1u) << "row " << row << " wanders";
        if (row > 0) rowPitches.insert(*tops[row].begin() - *tops[row - 1].begin());
    }
    EXPECT_EQ(rowPitches.size(), 1u);
    for (const bool upper : {true, false}) {
        std::set<int> pitches;
        for (int column = 0; column < (upper ? 6 : 5); ++column) {
            const std::set<int>& here = lefts[std::pair(upper, column)];
            ASSERT_EQ(here.size(), 1u) << (upper ? "upper" : "lower") << " column " << column;
            if (column > 0) pitches.insert(*here.begin() - *lefts[std::pair(upper, column - 1)].begin());
        }
        EXPECT_EQ(pitches.size(), 1u) << (upper ? "upper" : "lower");
    }
    EXPECT_EQ(upperWidths.size(), 1u);
    EXPECT_EQ(lowerWidths.size(), 1u);
    EXPECT_EQ(edges[0].size(), 1u) << "the rows start at different lefts";
    EXPECT_EQ(edges[1].size(), 1u) << "the rows end at different rights";
}

TEST(Skin, StaysCrispAtTwiceTheRatio)
{
    // A vector skin has edges as sharp at 2x as at 1x: the key face's edge goes from case to face
    // within two device pixels, where a scaled-up 1x picture would need four.
    const QImage skin = window::PaintSkin(2.0);
    const QRect key = window::CapRect(window::FindHotSpot("im5")->cell);
    const int y = (key.top() + 10) * 2;
    const QColor caseColour = skin.pixelColor(key.left() * 2 - 3, y);
    const QColor face = skin.pixelColor(key.left() * 2 + 4, y);
    int blended = 0;
    for (int x = key.left() * 2 - 3; x <= key.left() * 2 + 4; ++x) {
        const QColor c = skin.pixelColor(x, y);
        if (Distance(c, caseColour) > 20 && Distance(c, face) > 20) ++blended;
    }
    EXPECT_LE(blended, 2);
}

// The keys without any function are outlines in the case with a legend less bright than any other
// key's; every other cap stands out from the case with a legend that stands out from the cap.
TEST(Skin, ShowsTheKeysWithoutAFunctionAsInert)
{
    const QImage skin = window::PaintSkin(1.0);
    int inert = 0;
    int brightestInert = 0;
    int dimmestWorking = 1000;
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.cell.row < 0) continue;
        const QRect cap = window::CapRect(entry.cell).adjusted(2, 2, -2, -2);
        const QColor face = skin.pixelColor(cap.left() + 1, cap.top() + 1);
        const QColor lowerFace = skin.pixelColor(cap.left() + 1, cap.bottom() - 1);
        int contrast = 0;
        for (int y = cap.top(); y <= cap.bottom(); ++y)
            for (int x = cap.left(); x <= cap.right(); ++x)
                contrast = std::max(contrast, Distance(skin.pixelColor(x, y), face));
        const bool noFunction = entry.role == window::HotSpotRole::PaintedOnly;
        if (noFunction) {
            ++inert;
            EXPECT_LT(Distance(face, skin.pixelColor(5, cap.top() + 1)), 12) << entry.name;
            EXPECT_LT(Distance(lowerFace, skin.pixelColor(5, cap.bottom() - 1)), 12) << entry.name;
            brightestInert = std::max(brightestInert, contrast);
        } else {
            EXPECT_GT(contrast, 300) << entry.name;
            dimmestWorking = std::min(dimmestWorking, contrast);
        }
    }
    EXPECT_LT(brightestInert, dimmestWorking);
    EXPECT_EQ(inert, 3);
}

bool SameBinding(const keypad::KeyBinding& a, const keypad::KeyBinding& b)
{
    return a.action == b.action && a.value == b.value;
}

// A shifted legend is printed exactly over the keys whose shift does something of its own: not
// nothing, and not the key's unshifted function again.
TEST(Skin, PrintsAShiftedLegendExactlyWhereTheKeyPadHasAShiftedFunction)
{
    int checked = 0;
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.role != window::HotSpotRole::Key) continue;
        const keypad::KeyRow* row = keypad::FindKeyRow(entry.tag);
        ASSERT_NE(row, nullptr) << entry.name;
        const auto ownFunction = [&](const keypad::KeyBinding& shifted) {
            return shifted.action != keypad::KeyAction::None && !SameBinding(shifted, row->plain);
        };
        EXPECT_EQ(*entry.gLegend != 0, ownFunction(row->gShift))
            << entry.name << " g: \"" << entry.gLegend << '"';
        EXPECT_EQ(*entry.fLegend != 0, ownFunction(row->fShift))
            << entry.name << " f: \"" << entry.fLegend << '"';
        ++checked;
    }
    EXPECT_GT(checked, 30); // the keypad's keys were all reached, not skipped
}

// The name of every function the keypad performs, as the skin must print it.
std::string NameOf(const keypad::KeyBinding& binding)
{
    using A = keypad::KeyAction;
    static const std::map<int, std::string> ops = {{engine::opAdd, "+"},
                                                   {engine::opSub, "\u2212"},
                                                   {engine::opMul, "\u00D7"},
                                                   {engine::opDiv, "\u00F7"},
                                                   {engine::opPow, "y\u02E3"},
                                                   {engine::opTenPow, "10\u02E3"},
                                                   {engine::opInv, "1/x"},
                                                   {engine::opSin, "SIN"},
                                                   {engine::opAsin, "ASIN"},
                                                   {engine::opCos, "COS"},
                                                   {engine::opAcos, "ACOS"},
                                                   {engine::opTan, "TAN"},
                                                   {engine::opAtan, "ATAN"},
                                                   {engine::opSwap, "x\u2277y"},
                                                   {engine::opLn, "LN"},
                                                   {engine::opLog, "LOG"},
                                                   {engine::opExp, "e\u02E3"},
                                                   {engine::opSquare, "x\u00B2"},
                                                   {engine::opIntPart, "IP"},
                                                   {engine::opFracPart, "FP"},
                                                   {engine::opSqrt, "\u221Ax"},
                                                   {engine::opRollDown, "R\u2193"},
                                                   {engine::opLastX, "LASTx"},
                                                   {engine::opRandom, "RAND"},
                                                   {engine::opToRad, "D\u2192R"},
                                                   {engine::opToDeg, "R\u2192D"},
                                                   {engine::opFactorial, "x!"},
                                                   {engine::opPercent, "%"},
                                                   {engine::opPercentChange, "\u0394%"},
                                                   {engine::opToPolar, "\u2192P"},
                                                   {engine::opToRect, "\u2192R"},
                                                   {engine::opToHms, "\u2192HMS"},
                                                   {engine::opToHours, "\u2192H"}};
    static const std::map<A, std::string> actions = {
        {A::Backspace, "\u2190"},    {A::ChangeSign, "+/\u2212"}, {A::Exponent, "E"},
        {A::Point, "\u00B7"},        {A::Enter, "ENTER"},         {A::PushPi, "\u03C0"},
        {A::StorePrompt, "STO"},     {A::RecallPrompt, "RCL"},    {A::OpenAngleMenu, "ANGLE"},
        {A::OpenDisplayMenu, "DISP"}};
    static const std::map<engine::AngleMode, std::string> angles = {{engine::AngleMode::Degrees, "DEG"},
                                                                    {engine::AngleMode::Radians, "RAD"},
                                                                    {engine::AngleMode::Grads, "GRAD"}};
    if (binding.action == A::Execute) return ops.count(binding.value) ? ops.at(binding.value) : "?";
    if (binding.action == A::Angle) {
        const auto angle = static_cast<engine::AngleMode>(binding.value);
        return angles.count(angle) ? angles.at(angle) : "?";
    }
    return actions.count(binding.action) ? actions.at(binding.action) : "?";
}

// Every legend names what its key does: the key with the power function says yˣ, its g function %.
TEST(Skin, NamesEachKeysFunctionsInItsLegends)
{
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.role != window::HotSpotRole::Key) continue;
        const keypad::KeyRow* row = keypad::FindKeyRow(entry.tag);
        ASSERT_NE(row, nullptr) << entry.name;
        if (row->plain.action == keypad::KeyAction::Digit) {
            EXPECT_EQ(entry.legend, std::to_string(entry.tag)) << entry.name;
        } else if (row->plain.action != keypad::KeyAction::None) {
            EXPECT_EQ(entry.legend, NameOf(row->plain)) << entry.name;
        }
        if (*entry.gLegend) {
            EXPECT_EQ(entry.gLegend, NameOf(row->gShift)) << entry.name;
        }
        if (*entry.fLegend) {
            EXPECT_EQ(entry.fLegend, NameOf(row->fShift)) << entry.name;
        }
    }
    EXPECT_STREQ(window::FindHotSpot("imSum")->legend, "y\u02E3");
    EXPECT_STREQ(window::FindHotSpot("imSum")->gLegend, "%");
}

// Pixels of the band just above a key's cap that are close to a legend colour.
int LegendPixelsAbove(const QImage& skin, const char* spot, const QColor& colour)
{
    const QRect key = window::CapRect(window::FindHotSpot(spot)->cell);
    int n = 0;
    for (int y = key.top() - 12; y < key.top() - 1; ++y)
        for (int x = key.left() - 5; x < key.right() + 5; ++x)
            n += Distance(skin.pixelColor(x, y), colour) < 60 ? 1 : 0;
    return n;
}

TEST(Skin, PrintsTheAngleModesAboveSevenEightAndNineInOrange)
{
    const QImage skin = window::PaintSkin(1.0);
    for (const char* spot : {"im7", "im8", "im9"})
        EXPECT_GT(LegendPixelsAbove(skin, spot, window::ShiftOrange), 3) << spot;
    EXPECT_EQ(LegendPixelsAbove(skin, "im5", window::ShiftOrange), 0);   // 5 has no shifted function
    EXPECT_GT(LegendPixelsAbove(skin, "imSum", window::ShiftOrange), 3); // % above yˣ
    EXPECT_GT(LegendPixelsAbove(skin, "im0", window::FShiftBlue), 3);    // x! above 0
}

// The device pixels that a legend inks when painted alone as the skin paints it, in the skin's
// device coordinates; empty when it inks nothing.
QRect InkOf(const window::SkinText& text, qreal dpr, int zoom)
{
    const qreal scale = dpr * zoom / 100.0;
    const QRectF around = text.box.adjusted(-8, -8, 8, 8);
    const QPoint origin = Device(around.topLeft(), scale);
    const QPoint extent = Device(around.bottomRight(), scale) - origin + QPoint(2, 2);
    QImage image(QSize(extent.x(), extent.y()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-origin);
    p.scale(scale, scale);
    window::PaintSkinText(p, text);
    p.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 24) ink |= QRect(x, y, 1, 1);
    return ink.translated(origin);
}

class LegendTest : public ::testing::TestWithParam<SkinCase>
{
};

// At every size and ratio, no two legends' inked pixels come within a device pixel of each other,
// and none reaches past the band or the cap it belongs to.
TEST_P(LegendTest, NeverTouch)
{
    const auto [dpr, zoom] = GetParam();
    const std::vector<window::SkinText> texts = window::KeyLegends();
    std::vector<QRect> inks;
    for (const window::SkinText& text : texts) {
        inks.push_back(InkOf(text, dpr, zoom));
        ASSERT_FALSE(inks.back().isEmpty()) << text.text.toStdString();
    }
    for (std::size_t a = 0; a < texts.size(); ++a)
        for (std::size_t b = a + 1; b < texts.size(); ++b)
            EXPECT_FALSE(inks[a].adjusted(-1, -1, 1, 1).intersects(inks[b]))
                << texts[a].key->name << " \"" << texts[a].text.toStdString() << "\" and "
                << texts[b].key->name << " \"" << texts[b].text.toStdString() << '"';
}

INSTANTIATE_TEST_SUITE_P(Skin, LegendTest,
                         ::testing::Values(SkinCase{1.0, 100}, SkinCase{2.0, 100}, SkinCase{1.0, 125},
                                           SkinCase{2.0, 125}, SkinCase{1.0, 150}, SkinCase{2.0, 150},
                                           SkinCase{1.0, 200}, SkinCase{2.0, 200}, SkinCase{1.0, 250},
                                           SkinCase{2.0, 250}, SkinCase{1.0, 300}, SkinCase{2.0, 300}),
                         SkinCaseName);

// Each legend lies over its own key: its box within the key's column, above or on its cap.
TEST(Skin, KeepsEveryLegendOverItsOwnKey)
{
    for (const window::SkinText& text : window::KeyLegends()) {
        const QRect cap = window::CapRect(text.key->cell);
        const QRect ink = InkOf(text, 1.0, 100);
        EXPECT_GE(ink.left(), cap.left() - 6) << text.key->name << " " << text.text.toStdString();
        EXPECT_LE(ink.right(), cap.right() + 6) << text.key->name << " " << text.text.toStdString();
        EXPECT_GE(ink.top(), cap.top() - 13) << text.key->name << " " << text.text.toStdString();
        EXPECT_LE(ink.bottom(), cap.bottom()) << text.key->name << " " << text.text.toStdString();
    }
}

} // namespace
