#include "window/skin_image.h"

#include "window/orrery_main.h"
#include "window/skin_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace window {

TSkinImage::TSkinImage(TOrreryMain* owner) : QWidget(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("imRoot"));
    setGeometry(QRect(QPoint(0, 0), SkinSize));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSkinImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_owner->Skin().Image(devicePixelRatioF()));
    m_owner->SkinPainted();
}

void TSkinImage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_owner->FormMouseDown(event->position().toPoint(), event->globalPosition().toPoint());
}

void TSkinImage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_owner->FormMouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void TSkinImage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_owner->FormMouseUp();
}

TAnnunciator::TAnnunciator(const char* name, const QString& resource, const QRect& geometry, QWidget* parent)
    : QWidget(parent), m_resource(resource)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TAnnunciator::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    if (m_image.isNull() || m_image.devicePixelRatio() != dpr) {
        const QSize device(static_cast<int>(std::ceil(width() * dpr)),
                           static_cast<int>(std::ceil(height() * dpr)));
        m_image = QImage(device, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter ip(&m_image);
        QSvgRenderer(m_resource).render(&ip, QRectF(QPointF(0, 0), QSizeF(device)));
        ip.end();
        m_image.setDevicePixelRatio(dpr);
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_image);
}

} // namespace window
