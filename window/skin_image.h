// imRoot, the picture control that shows the skin over the whole client area and reports the
// presses that start a drag, and imShift, the shift annunciator, painted in code at the screen's
// ratio.
#pragma once

#include <QWidget>

namespace window {

class TSkin;

class TSkinImage : public QWidget
{
    Q_OBJECT
  public:
    // `skin` must outlive the control.
    TSkinImage(TSkin& skin, QWidget* parent);

  signals:
    // Pointer positions in the control (which covers the client area) and on the screen.
    void pressed(QPoint local, QPoint global);
    void moved(QPoint local, QPoint global);
    void released();
    // After each paint of the skin.
    void painted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TSkin& m_skin;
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
