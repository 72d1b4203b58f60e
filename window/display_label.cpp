#include "window/display_label.h"

#include "window/orrery_main.h"

#include <QMouseEvent>

namespace window {

TDisplayLabel::TDisplayLabel(const char* name, LabelRole role, const QRect& geometry, TOrreryMain* owner)
    : QLabel(owner), m_role(role), m_owner(owner)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setTextFormat(Qt::PlainText);
}

void TDisplayLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_role == LabelRole::MenuSlot) {
        const QPoint at = event->position().toPoint();
        m_owner->Guarded([&] { m_owner->imMouseDown(this, event->button(), at.x(), at.y()); });
    }
}

void TDisplayLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TDisplayLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (m_role == LabelRole::FShift && event->button() == Qt::LeftButton && rect().contains(at))
        m_owner->Guarded([&] { m_owner->lbFClick(this); });
    if (m_role == LabelRole::MenuSlot)
        m_owner->Guarded([&] { m_owner->imMouseUp(this, event->button(), at.x(), at.y()); });
}

} // namespace window
