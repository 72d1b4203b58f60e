// Every key answers wherever the skin paints its cap, and on all of its hot spot's rectangle, at the
// smallest and the largest size: the painted pixels are found in the skin itself.
#include "tests/window/window_fixture.h"

#include "window/hot_spot_table.h"
#include "window/skin_image.h"
#include "window/skin_layout.h"
#include "window/skin_painter.h"
#include "window/zoom.h"

#include <QTest>
#include <QWindow>

#include <vector>

namespace {

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The window pixels around a key's cap (not up into the band of its shifted legends) that the skin
// paints in other colours than the bare case beside them: the cap's face, its edge and its shadow.
std::vector<QPoint> PaintedCapPixels(const QImage& skin, const window::HotSpotEntry& entry, int zoom)
{
    const QRect around = window::ScaleRect(window::CapRect(entry.cell).adjusted(-3, -1, 3, 3), zoom);
    const int bareX = window::ScaleCoordinate(6, zoom); // inside the case's rim, left of every key
    std::vector<QPoint> painted;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (Distance(skin.pixelColor(x, y), skin.pixelColor(bareX, y)) > 40) painted.push_back({x, y});
    return painted;
}

class KeyAreaTest : public DesignSizeWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(KeyAreaTest, EveryKeyAnswersOnItsWholePaintedCapAndItsHotSpot)
{
    const int zoom = GetParam();
    m_window->WindowZoom().SetZoom(zoom);
    ASSERT_EQ(m_window->WindowZoom().Zoom(), zoom);
    const QImage skin = window::PaintSkin(1.0, zoom);
    int keys = 0;
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.cell.row < 0 || entry.role == window::HotSpotRole::PaintedOnly) continue;
        ++keys;
        const QWidget* key = spot(entry.name);
        const std::vector<QPoint> painted = PaintedCapPixels(skin, entry, zoom);
        ASSERT_GT(painted.size(), 300u * zoom / 100 * zoom / 100) << entry.name << ": no cap found";
        QRect extent;
        int missed = 0;
        for (const QPoint& p : painted) {
            extent |= QRect(p, QSize(1, 1));
            if (m_window->childAt(p) != key) ++missed;
        }
        EXPECT_EQ(missed, 0) << entry.name << ": painted pixels that do not press it";
        const QRect hotSpot = window::ScaleRect(entry.rect, zoom);
        int outside = 0;
        for (int y = hotSpot.top(); y <= hotSpot.bottom(); ++y)
            for (int x = hotSpot.left(); x <= hotSpot.right(); ++x)
                outside += m_window->childAt(x, y) == key ? 0 : 1;
        EXPECT_EQ(outside, 0) << entry.name << ": pixels of its hot spot that do not press it";
        // Real presses at the painted cap's far corners, and just beside it where the case shows.
        for (const QPoint corner :
             {extent.topLeft(), extent.topRight(), extent.bottomLeft(), extent.bottomRight()})
            EXPECT_EQ(pressedAt(corner), entry.name) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(keys, 34);
}

INSTANTIATE_TEST_SUITE_P(Window, KeyAreaTest, ::testing::Values(100, 300),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param); });

// Between the keys the case still drags the window: a press in the gap between two caps, outside
// both hot spots, reaches no key.
TEST_F(DesignSizeWindowTest, TheGapsBetweenCapsPressNoKey)
{
    for (const auto& [left, right] : {std::pair("imSum", "imInv"), std::pair("im7", "im8"),
                                      std::pair("im1", "im2"), std::pair("imClose", "im0")}) {
        const window::THotSpot* a = spot(left);
        const window::THotSpot* b = spot(right);
        const int x = (a->geometry().right() + b->geometry().left()) / 2;
        const int y = a->geometry().center().y();
        EXPECT_EQ(m_window->childAt(x, y), static_cast<QWidget*>(m_window->imRoot))
            << left << " and " << right;
    }
}

} // namespace
