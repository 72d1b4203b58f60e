// imRoot, the picture control that shows the skin over the whole client area, with the keys that
// are held down pressed, and reports the presses that start a drag; and the display's two shift
// annunciators, painted in code at the screen's ratio.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

namespace window {

class TSkin;
struct HotSpotEntry;

class TSkinImage : public QWidget
{
    Q_OBJECT
  public:
    // `skin` must outlive the control.
    TSkinImage(TSkin& skin, QWidget* parent);

    // The control and the skin it shows at the window's size (percent): the whole client area.
    void SetZoom(int zoom);
    // Shows the key's cap pressed (its face one design pixel higher and one wider and taller, over
    // two more design rows of the skin, the shadow), or as the skin has it.
    void ShowKey(const HotSpotEntry& key, bool pressed);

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
    QRect PressedArea(const QRect& cap) const;

    TSkin& m_skin;
    std::vector<QRect> m_pressedCaps; // design pixels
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
