#include "window/focus_ring.h"

#include "window/zoom.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace window {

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
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cap = QRectF(area).adjusted(0.5, pressed ? 1.5 : 0.5, -0.5, -0.5);
    const qreal radius = cap.height() / 4;
    // The blue of the f legends on the keys, darker while pressed.
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(20, 90, 170) : QColor(30, 120, 215));
    painter.drawRoundedRect(cap, radius, radius);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(cap.height() * 0.9)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(cap, Qt::AlignCenter, QStringLiteral("f"));
    painter.restore();
}

} // namespace window
