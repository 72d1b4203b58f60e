// Legible at every size: the capital letters of every legend on the skin and of every soft-menu
// label are tall enough to read at 100 % on a screen of ratio 1 and grow with the size, they stand
// out from what lies behind them, and the two decimal-mark labels look different. Heights and
// backgrounds are measured from painted pixels; contrast is the usual luminance ratio.
#include "tests/window/window_fixture.h"

#include "window/skin_layout.h"
#include "window/skin_painter.h"
#include "window/zoom.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

constexpr int SmallestCapHeight = 7; // device pixels at 100 % on a screen of ratio 1
constexpr double SmallestContrast = 4.5;

// The smallest cap height at a scale: the one at 100 % scaled, less a pixel that hinting may round
// away, and never below the one at 100 %.
double WantedCapHeight(qreal scale)
{
    return std::max<double>(SmallestCapHeight, SmallestCapHeight * scale - 1);
}

double Linear(int channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The height of a capital H's ink in device pixels, each row counted by how much of a whole row of
// its two stems it covers, so that antialiased top and bottom rows count for what they show and a
// narrowed stem thinner than a pixel still counts whole. A whole row is the median of the inked
// rows: the stems' rows outnumber the crossbar's and the two partial ones.
double CapitalHeight(const QImage& image)
{
    std::vector<double> rows;
    for (int y = 0; y < image.height(); ++y) {
        double sum = 0;
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y)) / 255.0;
        if (sum > 0) rows.push_back(sum);
    }
    if (rows.empty()) return 0;
    std::vector<double> sorted = rows;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const double whole = sorted[sorted.size() / 2];
    double height = 0;
    for (const double row : rows)
        height += std::min(row, whole) / whole;
    return height;
}

// One text of the skin painted alone at its place, as the skin paints it, into an image of the
// skin's device size.
QImage PaintedAlone(const window::SkinText& text, qreal scale)
{
    const QSize device(static_cast<int>(std::ceil(window::SkinSize.width() * scale)),
                       static_cast<int>(std::ceil(window::SkinSize.height() * scale)));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    window::PaintSkinText(p, text);
    return image;
}

// The height of a capital H in the legend's face, size and place: its baseline is the legend's,
// so it falls on the same fraction of a device pixel.
double CapHeightOf(const window::SkinText& text, qreal scale)
{
    window::SkinText capital = text;
    capital.text = QStringLiteral("H");
    return CapitalHeight(PaintedAlone(capital, scale));
}

// The lowest contrast between the legend's colour and the skin's pixels around its glyphs: those
// within its inked rectangle and a pixel beyond it that the legend itself leaves bare, so that a
// legend that inks all of its rectangle (a minus sign) is judged by its surroundings.
double ContrastBehind(const window::SkinText& text, const QImage& skin, qreal scale)
{
    const QImage alone = PaintedAlone(text, scale);
    QRect ink;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qAlpha(alone.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    const QRect around = ink.adjusted(-1, -1, 1, 1);
    double lowest = std::numeric_limits<double>::infinity();
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (qAlpha(alone.pixel(x, y)) == 0)
                lowest = std::min(lowest, Contrast(text.colour, skin.pixelColor(x, y)));
    return lowest;
}

// A device pixel ratio and a size in percent.
class LegendLegibilityTest : public ::testing::TestWithParam<std::tuple<qreal, int>>
{
};

TEST_P(LegendLegibilityTest, KeepsCapitalsTallAndLegendsApartFromTheirBackground)
{
    const auto [dpr, zoom] = GetParam();
    const qreal scale = dpr * window::ZoomFactor(zoom);
    const QImage skin = window::PaintSkin(dpr, zoom);
    SCOPED_TRACE("ratio " + std::to_string(dpr) + " at " + std::to_string(zoom) + " %");
    for (const window::SkinText& text : window::KeyLegends()) {
        const std::string name = std::string(text.key->name) + " \"" + text.text.toStdString() + '"';
        EXPECT_GE(CapHeightOf(text, scale), WantedCapHeight(scale)) << name;
        EXPECT_GE(ContrastBehind(text, skin, scale), SmallestContrast) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Skin, LegendLegibilityTest,
                         ::testing::Combine(::testing::Values(1.0, 1.5, 2.0),
                                            ::testing::ValuesIn(settings::ZoomSizes)),
                         [](const auto& info) {
                             return "Ratio" + std::to_string(static_cast<int>(std::get<0>(info.param) * 10)) +
                                    "Zoom" + std::to_string(std::get<1>(info.param));
                         });

// Device pixels of a label's picture whose colour lies nearer the text's than the background's.
std::vector<QPoint> InkOfLabel(const QImage& shot, const QColor& text, const QColor& background)
{
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    std::vector<QPoint> ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (distance(shot.pixelColor(x, y), text) < distance(shot.pixelColor(x, y), background))
                ink.push_back({x, y});
    return ink;
}

int LowestRow(const std::vector<QPoint>& ink)
{
    int lowest = -1;
    for (const QPoint& p : ink)
        lowest = std::max(lowest, p.y());
    return lowest;
}

// The soft-menu labels of the display menu at every size: capitals as tall as the keys' smallest,
// the colours the label paints far enough apart, and the comma of "RDX," reaching two device pixels
// or more below the line on which the full stop of "RDX." sits.
TEST_F(DesignSizeWindowTest, ShowsSoftMenuLabelsReadablyAtEverySize)
{
    clicks({"imG", "imEex"});
    for (const int zoom : settings::ZoomSizes) {
        m_window->WindowZoom().SetZoom(zoom);
        const qreal dpr = m_window->devicePixelRatioF();
        const qreal scale = dpr * window::ZoomFactor(zoom);
        for (window::TDisplayLabel* menu : m_window->Display().MenuLabels) {
            const std::string name = menu->text().toStdString() + " at " + std::to_string(zoom) + " %";
            ASSERT_TRUE(menu->isVisible()) << name;
            QImage capital(menu->size() * dpr, QImage::Format_ARGB32_Premultiplied);
            capital.fill(Qt::transparent);
            capital.setDevicePixelRatio(dpr);
            QPainter p(&capital);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setFont(menu->TextFont());
            p.drawText(QRectF(QPointF(0, 0), QSizeF(menu->size())), Qt::AlignCenter, QStringLiteral("H"));
            p.end();
            EXPECT_GE(CapitalHeight(capital), WantedCapHeight(scale)) << name;
            const QColor text = menu->palette().color(QPalette::WindowText);
            const QColor behind = menu->palette().color(QPalette::Window);
            EXPECT_EQ(shotOf(menu).pixelColor(1, 1), behind) << name;
            EXPECT_GE(Contrast(text, behind), SmallestContrast) << name;
        }
        window::TDisplayLabel* point = m_window->Display().MenuLabels[4];
        window::TDisplayLabel* comma = m_window->Display().MenuLabels[5];
        ASSERT_EQ(point->text(), "RDX.");
        ASSERT_EQ(comma->text(), "RDX,");
        const auto lowest = [&](window::TDisplayLabel* menu) {
            return LowestRow(InkOfLabel(shotOf(menu), menu->palette().color(QPalette::WindowText),
                                        menu->palette().color(QPalette::Window)));
        };
        EXPECT_GE(lowest(comma) - lowest(point), 2) << zoom << " %";
    }
}

} // namespace
