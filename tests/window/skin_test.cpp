// The skin: painted at the screen's ratio, with the display area in its colour and a key face under
// every hot spot.
#include "keypad/key_table.h"
#include "window/hot_spot_table.h"
#include "window/skin_painter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SkinRatioTest : public ::testing::TestWithParam<double>
{
};

TEST_P(SkinRatioTest, PaintsEveryDevicePixelWithTheDisplayAreaInItsColour)
{
    const double dpr = GetParam();
    const QImage skin = window::PaintSkin(dpr);
    EXPECT_EQ(skin.width(), static_cast<int>(std::ceil(244 * dpr)));
    EXPECT_EQ(skin.height(), static_cast<int>(std::ceil(415 * dpr)));
    EXPECT_EQ(skin.devicePixelRatio(), dpr);
    // Corners and middle of the display area, inset by one pixel from each edge.
    for (const QPointF logical : {QPointF(23.5, 44.5), QPointF(222.5, 44.5), QPointF(23.5, 94.5),
                                  QPointF(222.5, 94.5), QPointF(123, 70)}) {
        const QPoint device(static_cast<int>(logical.x() * dpr), static_cast<int>(logical.y() * dpr));
        EXPECT_EQ(skin.pixelColor(device), QColor(107, 131, 107)) << logical.x() << "," << logical.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Skin, SkinRatioTest, ::testing::Values(1.0, 1.5, 2.0, 3.0), [](const auto& info) {
    return "Ratio" + std::to_string(static_cast<int>(info.param * 10));
});

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(Skin, LaysAKeyUnderEveryHotSpotInsideThePicture)
{
    const QImage skin = window::PaintSkin(1.0);
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (!QRect(0, 0, 244, 415).contains(entry.rect)) continue;
        // Just inside the key's upper left corner: the key face, not the case beside it.
        const QPoint inside = entry.rect.topLeft() + QPoint(3, 4);
        const QColor body = skin.pixelColor(5, inside.y());
        EXPECT_GT(Distance(skin.pixelColor(inside), body), 30) << entry.name;
    }
}

TEST(Skin, StaysCrispAtTwiceTheRatio)
{
    // A vector skin has edges as sharp at 2x as at 1x: the key face's edge goes from case to face
    // within two device pixels, where a scaled-up 1x picture would need four.
    const QImage skin = window::PaintSkin(2.0);
    const QRect key = window::FindHotSpot("im5")->rect;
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

bool SameBinding(const keypad::KeyBinding& a, const keypad::KeyBinding& b)
{
    return a.action == b.action && a.op == b.op;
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

// Pixels of the band just above a key that are close to a legend colour.
int LegendPixelsAbove(const QImage& skin, const char* spot, const QColor& colour)
{
    const QRect key = window::FindHotSpot(spot)->rect;
    int n = 0;
    for (int y = key.top() - 11; y < key.top() - 1; ++y)
        for (int x = key.left() - 5; x < key.right() + 5; ++x)
            n += Distance(skin.pixelColor(x, y), colour) < 60 ? 1 : 0;
    return n;
}

TEST(Skin, PrintsTheAngleModesAboveSevenEightAndNineInOrange)
{
    const QImage skin = window::PaintSkin(1.0);
    for (const char* spot : {"im7", "im8", "im9"})
        EXPECT_GT(LegendPixelsAbove(skin, spot, window::ShiftOrange), 10) << spot;
    EXPECT_EQ(LegendPixelsAbove(skin, "im5", window::ShiftOrange), 0); // 5 has no shifted function
}

} // namespace
