// imRoot, the picture control that shows the skin over the whole client area and reports the
// presses that start a drag, and the display's two shift annunciators, painted in code at the
// screen's ratio.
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

    // The control at the window's size (percent): the whole client area.
    void SetZoom(int zoom);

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

// A shift annunciator: the g shift's bent arrow (imShift) or the f shift's letter (imFShift).
class TAnnunciator : public QWidget
{
    Q_OBJECT
  public:
    enum class Mark { GShiftArrow, FShiftLetter };
    // `design` is its place at the design size.
    TAnnunciator(const char* name, Mark mark, const QRect& design, QWidget* parent);

    void SetZoom(int zoom);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintArrow(QPainter& p);
    void PaintLetter(QPainter& p);

    Mark m_mark;
    QRect m_design;
};

} // namespace window
