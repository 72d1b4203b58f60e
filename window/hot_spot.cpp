#include "window/hot_spot.h"

#include "window/control_click.h"
#include "window/focus_ring.h"
#include "window/key_area.h"
#include "window/zoom.h"

#include <QMouseEvent>
#include <QPainter>

namespace window {

THotSpot::THotSpot(const HotSpotEntry& entry, QWidget* parent)
    : QWidget(parent), Tag(entry.tag), m_entry(entry)
{
    setObjectName(QString::fromLatin1(entry.name));
    SetZoom(settings::DesignZoom);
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
    if (entry.role == HotSpotRole::ShiftF) m_fShiftKey = std::make_unique<TFShiftKeyPicture>();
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
    if (m_fShiftKey) m_fShiftKey->Paint(painter, rect(), m_pressed);
    if (hasFocus()) PaintFocusRing(painter, FocusArea(), m_zoom);
}

void THotSpot::SetZoom(int zoom)
{
    m_zoom = zoom;
    // The control covers its key's area, and its mask passes the corners of that bounding box that
    // belong to neither the cap nor the rectangle on to the skin beneath.
    const QRegion area = KeyArea(m_entry, zoom);
    setGeometry(area.boundingRect());
    setMask(area.translated(-area.boundingRect().topLeft()));
}

bool THotSpot::Answers(QPoint at) const
{
    return mask().contains(at);
}

QRect THotSpot::FocusArea() const
{
    // Around the painted cap where there is one, which the mask leaves whole; else the control.
    const QRect cap = PaintedCapRect(m_entry, m_zoom);
    return cap.isEmpty() ? rect() : cap.translated(-pos());
}

void THotSpot::Press()
{
    emit pressed(Qt::LeftButton, QPoint(0, 0));
}

void THotSpot::Release()
{
    emit releasedWithoutDispatch();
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
    if (event->button() == Qt::LeftButton && Answers(at)) emit clicked();
    emit released(event->button(), at);
}

THotSpot* FindHotSpotControl(const QWidget& window, const char* name)
{
    return window.findChild<THotSpot*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

} // namespace window
