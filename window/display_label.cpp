#include "window/display_label.h"

#include <QMouseEvent>

namespace window {

TDisplayLabel::TDisplayLabel(const char* name, LabelRole role, const QRect& geometry, QWidget* parent)
    : QLabel(parent), m_role(role)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setTextFormat(Qt::PlainText);
}

void TDisplayLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressed(event->button(), event->position().toPoint());
}

void TDisplayLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TDisplayLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at)) emit clicked();
    emit released(event->button(), at);
}

} // namespace window
