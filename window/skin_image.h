// imRoot, the picture control that shows the skin over the whole client area and takes the presses
// that start a drag, and imShift, the shift annunciator drawn from its vector picture.
#pragma once

#include <QImage>
#include <QWidget>

namespace window {

class TOrreryMain;

class TSkinImage : public QWidget
{
    Q_OBJECT
  public:
    explicit TSkinImage(TOrreryMain* owner);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TOrreryMain* m_owner;
};

class TAnnunciator : public QWidget
{
    Q_OBJECT
  public:
    TAnnunciator(const char* name, const QString& resource, const QRect& geometry, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_resource;
    QImage m_image; // rendered at the ratio it was last painted for
};

} // namespace window
