#include "window/hot_spot.h"

#include "window/zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace window {
namespace {

// How long an assistive technology's press shows before the release, as a button's animated click.
constexpr int ClickHoldMs = 100;

} // namespace

THotSpot::THotSpot(const HotSpotEntry& entry, QWidget* parent)
    : QWidget(parent), Tag(entry.tag), m_entry(entry)
{
    setObjectName(QString::fromLatin1(entry.name));
    setGeometry(entry.rect);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(QString::fromUtf8(entry.legend));
    QStringList shifted;
    if (*entry.gLegend) shifted << QStringLiteral("g: %1").arg(QString::fromUtf8(entry.gLegend));
    if (*entry.fLegend) shifted << QStringLiteral("f: %1").arg(QString::fromUtf8(entry.fLegend));
    if (entry.role == HotSpotRole::ShiftG) shifted << QStringLiteral("switches the g shift on or off");
    setAccessibleDescription(shifted.join(QStringLiteral("; ")));
}

void THotSpot::EnsurePicture(qreal devicePixelRatio)
{
    if (!m_picture.isNull() && m_picture.devicePixelRatio() == devicePixelRatio) return;
    const QSize device(static_cast<int>(std::ceil(width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(height() * devicePixelRatio)));
    m_picture = QImage(device, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(devicePixelRatio);
}

void THotSpot::SetZoom(int zoom)
{
    m_zoom = zoom;
    setGeometry(ScaleRect(m_entry.rect, zoom));
    m_picture = QImage();
}

void THotSpot::ShowPressed(const QImage& skin)
{
    const qreal dpr = skin.devicePixelRatio();
    EnsurePicture(dpr);
    const QRect r = geometry();
    // One design pixel up and one wider and taller, from two design rows more of the skin.
    const qreal step = ZoomFactor(m_zoom);
    const QRectF source(r.left() * dpr, r.top() * dpr, r.width() * dpr, (r.height() + 2 * step) * dpr);
    QPainter p(&m_picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, -step, r.width() + step, r.height() + step), skin, source);
    m_pressed = true;
    update();
}

void THotSpot::ShowReleased(const QImage& skin)
{
    const qreal dpr = skin.devicePixelRatio();
    EnsurePicture(dpr);
    const QRect r = geometry();
    QPainter p(&m_picture);
    p.drawImage(QPointF(0, 0), skin,
                QRectF(r.left() * dpr, r.top() * dpr, r.width() * dpr, r.height() * dpr));
    m_pressed = false;
    update();
}

void THotSpot::paintEvent(QPaintEvent*)
{
    // The normal picture is the skin itself, which lies underneath; painting nothing keeps it
    // pixel-exact at every device pixel ratio.
    if (!m_pressed || m_picture.isNull()) return;
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_picture);
}

void THotSpot::Press()
{
    emit pressed(Qt::LeftButton, QPoint(0, 0));
}

void THotSpot::Release()
{
    emit released(Qt::LeftButton, QPoint(-1, -1));
}

void THotSpot::Click()
{
    const QPoint middle = rect().center();
    emit pressed(Qt::LeftButton, middle);
    QTimer::singleShot(ClickHoldMs, this, [this, middle] {
        emit clicked();
        emit released(Qt::LeftButton, middle);
    });
}

void THotSpot::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressed(event->button(), event->position().toPoint());
}

void THotSpot::mouseMoveEvent(QMouseEvent* event)
{
    event->accept(); // a press on a key never drags the window
}

void THotSpot::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    // The click comes before the release, so the close key still sees the shift it may clear.
    if (event->button() == Qt::LeftButton && rect().contains(at)) emit clicked();
    emit released(event->button(), at);
}

THotSpot* FindHotSpotControl(const QWidget& window, const char* name)
{
    return window.findChild<THotSpot*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

} // namespace window
