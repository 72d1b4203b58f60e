// The text controls of the display: the X and Y lines and tags, the soft-menu labels, the angle
// annunciator and the two hidden shift labels. A press on any of them never drags the window; what
// a press, release or click does is wired by the owner.
#pragma once

#include <QLabel>

namespace window {

enum class LabelRole {
    Plain,    // display text only
    MenuSlot, // a soft-menu label: dispatches its tag on release
    FShift    // the angle annunciator and the hidden f and g labels: a click toggles the f shift
};

class TDisplayLabel : public QLabel
{
    Q_OBJECT
  public:
    TDisplayLabel(const char* name, LabelRole role, const QRect& geometry, QWidget* parent);

    int Tag = -1; // the soft-menu slot's code; -1 for a slot without a function
    LabelRole Role() const { return m_role; }

  signals:
    // As a hot spot's: positions relative to the label, a left-button release inside it is a
    // click, reported before the release.
    void pressed(Qt::MouseButton button, QPoint at);
    void released(Qt::MouseButton button, QPoint at);
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    LabelRole m_role;
};

} // namespace window
