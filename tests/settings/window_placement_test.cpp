// A stored window position is kept while the window can be reached on some screen.
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char* name;
    QPoint stored;
    QSize size;
    QList<QRect> screens;
    QRect primaryAvailable;
    QPoint expected;
};

void PrintTo(const PlacementCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReachablePosition : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(ReachablePosition, KeepsOrMovesTheWindow)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(window::ReachablePosition(c.stored, c.size, c.screens, c.primaryAvailable), c.expected);
}

const QSize Skin(300, 600);
const QRect Primary(0, 0, 1920, 1080);
const QRect PrimaryAvailable(0, 28, 1920, 1052); // below a top panel
const QRect LeftMonitor(-1280, 0, 1280, 1024);

INSTANTIATE_TEST_SUITE_P(
    Settings, ReachablePosition,
    ::testing::Values(
        PlacementCase{"OnPrimaryKept", {100, 100}, Skin, {Primary}, PrimaryAvailable, {100, 100}},
        PlacementCase{"OnSecondMonitorKept",
                      {-1000, 200},
                      Skin,
                      {Primary, LeftMonitor},
                      PrimaryAvailable,
                      {-1000, 200}},
        PlacementCase{"CornerOf32PixelsKept", {1888, 1048}, Skin, {Primary}, PrimaryAvailable, {1888, 1048}},
        PlacementCase{"Only31PixelsWideMoved", {1889, 100}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"Only31PixelsHighMoved", {100, -569}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"SplitOverTwoScreensButTooLittleOnEach",
                      {-16, 100},
                      QSize(40, 40),
                      {QRect(-1280, 0, 1280, 1024), Primary},
                      PrimaryAvailable,
                      {517, 169}},
        PlacementCase{
            "FarAwayMovedToDesignPosition", {30000, 30000}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{
            "MonitorGoneMovedOntoPrimary", {-1000, 200}, Skin, {Primary}, PrimaryAvailable, {517, 169}},
        PlacementCase{"DesignPositionPulledIntoSmallScreen",
                      {5000, 0},
                      Skin,
                      {QRect(0, 0, 800, 600)},
                      QRect(0, 0, 800, 560),
                      {500, 0}},
        PlacementCase{"DesignPositionPulledOntoOffsetPrimary",
                      {-5000, 0},
                      Skin,
                      {QRect(1920, 0, 1920, 1080)},
                      QRect(1920, 0, 1920, 1080),
                      {1920, 169}},
        PlacementCase{"SmallWindowNeedsAllOfItself",
                      {1900, 10},
                      QSize(20, 20),
                      {Primary},
                      PrimaryAvailable,
                      {1900, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
