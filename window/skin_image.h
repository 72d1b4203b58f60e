// imRoot, the picture control that shows the skin over the whole client area and takes the presses
// that start a drag, and imShift, the shift annunciator, painted in code at the screen's ratio.
#pragma once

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
    TAnnunciator(const char* name, const QRect& geometry, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace window
