// A stored window position is kept while the whole window lies on the usable part of its screen,
// and otherwise moved just far enough; no stored value, however extreme, overflows on the way.
#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using settings::ScreenArea;

// Table-driven checks of two functions that share one geometry: one turns a stored position into a
// reachable one, the other picks the usable area of the screen the window belongs to. Both go by
// the screen that holds most of the window and fall back on the primary's area when no screen
// holds any of it. The tests only pass a row's values in and compare the answer, so the rules live
// in the tables, whose expected numbers follow from the sizes of the sample window and screens.
struct PlacementCase
{
    const char* name;
    QPoint stored;
    QSize size;
    QList<ScreenArea> screens;
    // Where the fallback position is fitted in; it may be an empty rectangle, as in the rows
    // without a screen or with a screen that already holds the window.
    QRect primaryAvailable;
    QPoint expected;
};

// Must stay in the namespace of PlacementCase, where GoogleTest looks it up to describe a failing
// row.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReachablePosition : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(ReachablePosition, KeepsOrMovesTheWindow)
{
    const PlacementCase& c = GetParam();
    // The settings:: qualifier is needed, since the bare name means the test fixture here.
    const QPoint placed = settings::ReachablePosition(c.stored, c.size, c.screens, c.primaryAvailable);
    EXPECT_EQ(placed, c.expected);
}

// The last column covered is left + 243 and the last row top + 414, which is where the INT_MAX -
// 243 and INT_MAX - 414 in the table come from.
const QSize Skin(244, 415);
// A 1920 x 1080 primary screen with a top panel of 28 pixels, and a monitor to its left.
const ScreenArea Primary{QRect(0, 0, 1920, 1080), QRect(0, 28, 1920, 1052)};
// Covers y from 28 up to, but not including, 1080. A Skin window fits with left from 0 to 1920 -
// 244 = 1676 and top from 28 to 1080 - 415 = 665.
const QRect PrimaryAvailable = Primary.available;
// Meets the primary at x = 0 and loses 24 rows at its bottom, so a Skin window fits with left up
// to -244 and top up to 1000 - 415 = 585.
const ScreenArea LeftMonitor{QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1000)};
// A 1600 x 1000 screen seen at three times the scale.
const ScreenArea Scaled{QRect(0, 0, 533, 333), QRect(0, 0, 533, 333)};

// At x = -100 the window has 100 columns on the left monitor and 144 on the primary, so it moves
// to 0; at -200 the split is 200 to 44 and it moves to -244. A window on no screen goes to (517,
// 169), an absolute point then fitted into the primary: a usable height of 560 pulls the top to
// 560 - 415 = 145, and a primary starting at x = 1920 pushes the left to 1920. Where the window is
// larger than the area, the top left corner wins. With left at INT_MAX - 243 the last column is
// exactly INT_MAX, but left + width no longer fits an int.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReachablePosition,
    ::testing::Values(
        PlacementCase{"WhollyInsideIsKept", {100, 100}, Skin, {Primary}, PrimaryAvailable, {100, 100}},
        PlacementCase{
            "TouchingEveryEdgeIsKept", {0, 28}, QSize(1920, 1052), {Primary}, PrimaryAvailable, {0, 28}},
        PlacementCase{"OnSecondMonitorIsKept",
                      {-1000, 200},
                      Skin,
                      {Primary, LeftMonitor},
                      PrimaryAvailable,
                      {-1000, 200}},
        PlacementCase{
            "OnePixelOverTheRightEdgeMovesOne", {1677, 100}, Skin, {Primary}, PrimaryAvailable, {1676, 100}},
        PlacementCase{"UnderThePanelMovesBelowIt", {100, 10}, Skin, {Primary}, PrimaryAvailable, {100, 28}},
        PlacementCase{
            "MostlyOffTheBottomComesUp", {300, 1000}, Skin, {Primary}, PrimaryAvailable, {300, 665}},
        PlacementCase{
            "CornerOffBothEdgesComesIn", {1900, 1070}, Skin, {Primary}, PrimaryAvailable, {1676, 665}},
        PlacementCase{"AcrossTwoScreensGoesWhereMostOfItIs",
                      {-100, 200},
                      Skin,
                      {Primary, LeftMonitor},
                      PrimaryAvailable,
                      {0, 200}},
        PlacementCase{"MostOfItOnTheLeftMonitor",
                      {-200, 200},
                      Skin,
                      {Primary, LeftMonitor},
                      PrimaryAvailable,
                      {-244, 200}},
        PlacementCase{"LeftMonitorsOwnPanelCounts",
                      {-1000, 900},
                      Skin,
                      {Primary, LeftMonitor},
                      PrimaryAvailable,
                      {-1000, 585}},
        PlacementCase{"NothingOnAnyScreenGoesToTheDesignPosition",
                      {30000, 30000},
                      Skin,
                      {Primary},
                      PrimaryAvailable,
                      {517, 169}},
        PlacementCase{
            "MonitorGoneGoesOntoThePrimary", {-1000, 200}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"DesignPositionPulledIntoASmallPrimary",
                      {5000, 0},
                      Skin,
                      {ScreenArea{QRect(0, 0, 800, 600), QRect(0, 0, 800, 560)}},
                      QRect(0, 0, 800, 560),
                      {517, 145}},
        PlacementCase{"DesignPositionOnAnOffsetPrimary",
                      {-5000, 0},
                      Skin,
                      {ScreenArea{QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}},
                      QRect(1920, 0, 1920, 1080),
                      {1920, 169}},
        PlacementCase{
            "TallerThanTheScreenGoesToItsTop", {517, 169}, Skin, {Scaled}, Scaled.available, {289, 0}},
        PlacementCase{"LargerThanTheScreenGoesToItsCorner",
                      {100, 100},
                      QSize(3000, 2000),
                      {Primary},
                      PrimaryAvailable,
                      {0, 28}},
        PlacementCase{"ScreenWithoutAvailableAreaLendsItsGeometry",
                      {1900, 100},
                      Skin,
                      {ScreenArea{QRect(0, 0, 1920, 1080), QRect()}},
                      PrimaryAvailable,
                      {1676, 100}},
        PlacementCase{"NoScreenAtAll", {1900, 100}, Skin, {}, QRect(), {517, 169}},
        // The extremes a settings file can hold: the far edge lies beyond int.
        PlacementCase{"TopAtIntMax", {100, INT_MAX}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{
            "LeftJustBelowIntMax", {INT_MAX - 243, 100}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"BothAtIntMax", {INT_MAX, INT_MAX}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"BothAtIntMin", {INT_MIN, INT_MIN}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"HugeWindowAtIntMax",
                      {INT_MAX, INT_MAX},
                      QSize(INT_MAX, INT_MAX),
                      {Primary},
                      PrimaryAvailable,
                      {0, 28}},
        PlacementCase{"HugeWindowAtIntMinCoversTheScreen",
                      {INT_MIN, INT_MIN},
                      QSize(INT_MAX, INT_MAX),
                      {ScreenArea{QRect(-10, -10, 20, 20), QRect(-10, -10, 20, 20)}},
                      QRect(-10, -10, 20, 20),
                      {-10, -10}},
        PlacementCase{"ScreenAtTheFarEndOfInt",
                      {INT_MAX - 100, INT_MAX - 100},
                      Skin,
                      {ScreenArea{QRect(QPoint(INT_MAX - 999, INT_MAX - 999), QPoint(INT_MAX, INT_MAX)),
                                  QRect(QPoint(INT_MAX - 999, INT_MAX - 999), QPoint(INT_MAX, INT_MAX))}},
                      QRect(),
                      {INT_MAX - 243, INT_MAX - 414}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AreaCase
{
    const char* name;
    QPoint at;
    QSize size;
    // Compared as a whole rectangle, so the panel strips tell an available area from the full
    // screen geometry.
    QRect expected;
};

class AvailableArea : public ::testing::TestWithParam<AreaCase>
{
};

// The area that decides which sizes the window may take: its screen's, by most of the window.
TEST_P(AvailableArea, IsTheAreaOfTheScreenThatHoldsMostOfTheWindow)
{
    const AreaCase& c = GetParam();
    // The left monitor comes first in the list here, so an answer that merely took the first
    // screen would fail the rows on the primary.
    EXPECT_EQ(settings::AvailableArea(c.at, c.size, {LeftMonitor, Primary}, PrimaryAvailable), c.expected);
}

// The two rows across the border use the same splits as above, 200 to 44 columns and 100 to 144,
// and so get different areas. In the last row left + 244 would be INT_MAX + 234, which must count
// as off every screen instead of wrapping round to a negative edge.
INSTANTIATE_TEST_SUITE_P(
    Settings, AvailableArea,
    ::testing::Values(
        AreaCase{"OnThePrimary", {100, 100}, Skin, PrimaryAvailable},
        AreaCase{"OnTheLeftMonitor", {-600, 100}, Skin, LeftMonitor.available},
        AreaCase{"MostlyOnTheLeftMonitor", {-200, 100}, Skin, LeftMonitor.available},
        AreaCase{"MostlyOnThePrimary", {-100, 100}, Skin, PrimaryAvailable},
        AreaCase{"OnNoScreenTakesThePrimary", {5000, 5000}, Skin, PrimaryAvailable},
        AreaCase{"AtTheFarEndOfIntTakesThePrimary", {INT_MAX - 10, INT_MAX}, Skin, PrimaryAvailable}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
