#include "window/skin_image.h"

#include "window/skin_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace window {

TSkinImage::TSkinImage(TSkin& skin, QWidget* parent) : QWidget(parent), m_skin(skin)
{
    setObjectName(QStringLiteral("imRoot"));
    setGeometry(QRect(QPoint(0, 0), SkinSize));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSkinImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_skin.Image(devicePixelRatioF()));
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

TAnnunciator::TAnnunciator(const char* name, const QRect& geometry, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnnunciator::paintEvent(QPaintEvent*)
{
    // A bent arrow in the display's dark ink, drawn on an 18 x 10 grid scaled to the control.
    const QColor ink(20, 26, 20);
    QPainter p(this);
    p.fillRect(rect(), DisplayColor);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width() / 18.0, height() / 10.0);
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

} // namespace window
