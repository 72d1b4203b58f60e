#include "window/hot_spot.h"

#include "window/control_click.h"
#include "window/focus_ring.h"
#include "window/zoom.h"

#include <QMouseEvent>
#include <QPainter>

namespace window {

THotSpot::THotSpot(const HotSpotEntry& entry, QWidget* parent)
    : QWidget(parent), Tag(entry.tag), m_entry(entry)
{
    setObjectName(QString::fromLatin1(entry.name));
    setGeometry(entry.rect);
    // The key's looks are the skin's, underneath: the control itself paints nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QString::fromUtf8(entry.legend));
    QStringList shifted;
    if (*entry.gLegend) shifted << QStringLiteral("g: %1").arg(QString::fromUtf8(entry.gLegend));
    if (*entry.fLegend) shifted << QStringLiteral("f: %1").arg(QString::fromUtf8(entry.fLegend));
    if (entry.role == HotSpotRole::ShiftG) shifted << QStringLiteral("switches the g shift on or off");
    setAccessibleDescription(shifted.join(QStringLiteral("; ")));
    // Tab reaches every key that a click reaches; a click itself leaves the focus where it was, so
    // that the ring shows only for someone who moves it with the keyboard.
    if (entry.role != HotSpotRole::About) setFocusPolicy(Qt::TabFocus);
}

void THotSpot::SetPressed(bool pressed)
{
    m_pressed = pressed;
    if (m_entry.role == HotSpotRole::ShiftF) update();
}

void THotSpot::paintEvent(QPaintEvent*)
{
    if (m_entry.role != HotSpotRole::ShiftF && !hasFocus()) return;
    QPainter painter(this);
    if (m_entry.role == HotSpotRole::ShiftF) PaintFShiftKey(painter, rect(), m_pressed);
    if (hasFocus()) PaintFocusRing(painter, rect(), m_zoom);
}

void THotSpot::SetZoom(int zoom)
{
    m_zoom = zoom;
    setGeometry(ScaleRect(m_entry.rect, zoom));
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
    ClickInTheMiddle(*this);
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
