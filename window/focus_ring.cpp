#include "window/focus_ring.h"

#include "window/zoom.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <thread>

namespace window {
namespace {

QRectF CapOf(const QRect& area, bool pressed)
{
    return QRectF(area).adjusted(0.5, pressed ? 1.5 : 0.5, -0.5, -0.5);
}

void PaintCap(QPainter& painter, const QRectF& cap, bool pressed)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = cap.height() / 4;
    // The blue of the f legends on the keys, darker while pressed.
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(20, 90, 170) : QColor(30, 120, 215));
    painter.drawRoundedRect(cap, radius, radius);
}

void PaintLetter(QPainter& painter, const QRectF& cap)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Grey edges on every screen, as the skin's own legends have: the kept pixels are drawn into an
    // image, which never gets a screen's coloured (subpixel) edges, and so must the key drawn whole.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setPixelSize(std::max(1, static_cast<int>(cap.height() * 0.9)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(cap, Qt::AlignCenter, QStringLiteral("f"));
}

void PaintFShiftCap(QPainter& painter, const QRect& area, bool pressed)
{
    PaintCap(painter, CapOf(area, pressed), pressed);
}

bool IsWhole(qreal value)
{
    return value == std::round(value);
}

} // namespace

void PaintFocusRing(QPainter& painter, const QRect& area, int zoom)
{
    // Two colours: a yellow ring with a black line inside it reads on every background of the skin.
    const qreal width = std::max<qreal>(2.0, 2.0 * ZoomFactor(zoom));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outer = QRectF(area).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(QColor(255, 214, 0), width));
    painter.drawRoundedRect(outer, width * 1.5, width * 1.5);
    painter.setPen(QPen(Qt::black, width / 2));
    painter.drawRoundedRect(outer.adjusted(width * 0.75, width * 0.75, -width * 0.75, -width * 0.75), width,
                            width);
    painter.restore();
}

void PaintFShiftKey(QPainter& painter, const QRect& area, bool pressed)
{
    painter.save();
    PaintFShiftCap(painter, area, pressed);
    PaintLetter(painter, CapOf(area, pressed));
    painter.restore();
}

TFShiftKeyPicture::Letter TFShiftKeyPicture::Draw(QSize size, qreal ratio, bool pressed)
{
    Letter letter{size, ratio, {}, {}};
    // The cap alone and the cap with its letter, in the area's device pixels.
    const QRectF cap = CapOf(QRect(QPoint(0, 0), size), pressed);
    const QSize pixels = DevicePixels(size, ratio);
    QImage bare(pixels, QImage::Format_ARGB32_Premultiplied);
    bare.fill(Qt::transparent);
    bare.setDevicePixelRatio(ratio);
    {
        QPainter p(&bare);
        PaintCap(p, cap, pressed);
    }
    QImage lettered = bare.copy();
    {
        QPainter p(&lettered);
        p.setRenderHint(QPainter::Antialiasing);
        PaintLetter(p, cap);
    }
    QRect changed;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(lettered.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (a[x] != b[x]) changed |= QRect(x, y, 1, 1);
    }
    if (changed.isEmpty()) return letter;
    // Drawn over the cap as a block, the box must lie on the cap's solid face: there the letter
    // blended into the same opaque colour as it does on the screen.
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = changed.left(); x <= changed.right(); ++x)
            if (qAlpha(a[x]) != 255) return letter;
    }
    letter.pixels = lettered.copy(changed);
    letter.pixels.setDevicePixelRatio(ratio);
    letter.at = changed.topLeft();
    return letter;
}

bool TFShiftKeyPicture::Paint(QPainter& painter, const QRect& area, bool pressed)
{
    // The kept pixels fit where the area's device pixels are the picture's: scaled by a whole
    // ratio alone and moved by whole device pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(QPointF(area.topLeft()));
    if (!IsWhole(ratio) || device.type() > QTransform::TxScale || device.m11() != ratio ||
        device.m22() != ratio || !IsWhole(corner.x()) || !IsWhole(corner.y())) {
        PaintFShiftKey(painter, area, pressed);
        return false;
    }
    if (m_letters[0].size != area.size() || m_letters[0].ratio != ratio) {
        // Both states at once, so that the first press waits for no font.
        std::thread([this, size = area.size(), ratio] {
            m_letters = {Draw(size, ratio, false), Draw(size, ratio, true)};
        }).join();
    }
    const Letter& letter = m_letters[pressed ? 1 : 0];
    if (letter.pixels.isNull()) {
        PaintFShiftKey(painter, area, pressed);
        return false;
    }
    painter.save();
    PaintFShiftCap(painter, area, pressed);
    painter.drawImage(QPointF(area.topLeft()) + QPointF(letter.at) / ratio, letter.pixels);
    painter.restore();
    return true;
}

} // namespace window
