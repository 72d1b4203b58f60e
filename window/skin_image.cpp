#include "window/skin_image.h"

#include "window/hot_spot_table.h"
#include "window/skin_painter.h"
#include "window/zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace window {

TSkinImage::TSkinImage(TSkin& skin, QWidget* parent) : QWidget(parent), m_skin(skin)
{
    setObjectName(QStringLiteral("imRoot"));
    setGeometry(QRect(QPoint(0, 0), SkinSize));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSkinImage::SetZoom(int zoom)
{
    m_skin.SetZoom(zoom);
    setGeometry(QRect(QPoint(0, 0), ScaleSize(SkinSize, zoom)));
}

void TSkinImage::ShowKey(const HotSpotEntry& key, bool pressed)
{
    const QRect cap = CapRect(key.cell);
    if (cap.isEmpty()) return; // the controls outside the picture have no cap to show
    const auto at = std::find(m_pressedCaps.begin(), m_pressedCaps.end(), cap);
    if (pressed && at == m_pressedCaps.end()) m_pressedCaps.push_back(cap);
    if (!pressed && at != m_pressedCaps.end()) m_pressedCaps.erase(at);
    update(PressedArea(cap));
}

QRect TSkinImage::PressedArea(const QRect& cap) const
{
    // The cap with its shadow and the row above, and a design pixel to spare each way.
    return ScaleRect(cap.adjusted(-1, -2, 2, 3), m_skin.Zoom());
}

void TSkinImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    const int zoom = m_skin.Zoom();
    const qreal step = ZoomFactor(zoom); // one design pixel
    // A pressed cap shows its face one design pixel higher and one wider and taller, drawn from the
    // face and the two rows of its shadow below it.
    struct PressedCap
    {
        QRectF target, source;
    };
    std::vector<PressedCap> caps;
    // The part of the skin this paint needs: what it repaints and the sources of the pressed caps
    // in it, with two device pixels to spare for the smooth scaling of those.
    QRectF needed = event->rect();
    for (const QRect& cap : m_pressedCaps) {
        const QRectF face(ScaleRect(cap, zoom));
        const QRectF target(face.x(), face.y() - step, face.width() + step, face.height() + step);
        if (!target.intersects(event->rect())) continue;
        caps.push_back({target, QRectF(face.x(), face.y(), face.width(), face.height() + 2 * step)});
        needed |= caps.back().source;
    }
    const QSize logical = ScaleSize(SkinSize, zoom);
    const QRect whole(QPoint(0, 0), DevicePixels(logical, dpr));
    const QRect device =
        QRectF(needed.x() * dpr, needed.y() * dpr, needed.width() * dpr, needed.height() * dpr)
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2) &
        whole;
    if (device.isEmpty()) return;
    const QImage skin = m_skin.Part(dpr, device);
    if (window()->testAttribute(Qt::WA_TranslucentBackground)) {
        // The skin's own transparency goes to the screen as it is: the corners outside the case.
        p.setCompositionMode(QPainter::CompositionMode_Source);
    } else {
        // An opaque window's shape cuts its corners in whole pixels; the pixels it keeps along the
        // rounded edge blend into the case's own edge colour rather than into black.
        p.fillRect(rect(), CaseEdgeColor);
    }
    const QPointF origin(device.x() / dpr, device.y() / dpr);
    p.drawImage(origin, skin);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PressedCap& cap : caps) {
        const QRectF source((cap.source.x() - origin.x()) * dpr, (cap.source.y() - origin.y()) * dpr,
                            cap.source.width() * dpr, cap.source.height() * dpr);
        p.drawImage(cap.target, skin, source);
    }
    emit painted();
}

void TSkinImage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressed(event->position().toPoint(), event->globalPosition().toPoint());
}

void TSkinImage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit moved(event->position().toPoint(), event->globalPosition().toPoint());
}

void TSkinImage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit released();
}

TAnnunciator::TAnnunciator(const char* name, Mark mark, const QRect& design, QWidget* parent)
    : QWidget(parent), m_mark(mark), m_design(design)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(design);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnnunciator::SetZoom(int zoom)
{
    setGeometry(ScaleRect(m_design, zoom));
}

void TAnnunciator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), DisplayColor);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on the design grid of the control, scaled to its size.
    p.scale(width() / static_cast<qreal>(m_design.width()), height() / static_cast<qreal>(m_design.height()));
    if (m_mark == Mark::GShiftArrow)
        PaintArrow(p);
    else
        PaintLetter(p);
}

void TAnnunciator::PaintArrow(QPainter& p)
{
    // A bent arrow in the display's dark ink on an 18 x 10 grid.
    const QColor ink(20, 26, 20);
    QPainterPath stem;
    stem.moveTo(13.5, 8.5);
    stem.lineTo(13.5, 4);
    stem.lineTo(7, 4);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(stem);
    QPainterPath head;
    head.moveTo(3, 4);
    head.lineTo(7.5, 0.8);
    head.lineTo(7.5, 7.2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(head);
}

void TAnnunciator::PaintLetter(QPainter& p)
{
    // The letter f in the display's ink on a badge in the f colour, as the f legends are printed.
    const QRectF badge(0.5, 0.5, m_design.width() - 1, m_design.height() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(FShiftBlue);
    p.drawRoundedRect(badge, 2, 2);
    p.setPen(QColor(20, 26, 20));
    p.setFont(SkinFont(9, true));
    p.drawText(badge.translated(0, -0.5), Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("f"));
}

} // namespace window
