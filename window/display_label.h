// The text controls of the display: the X and Y lines and tags, the soft-menu labels, the angle
// annunciator and the two hidden shift labels. A press on any of them never drags the window.
#pragma once

#include <QLabel>

namespace window {

class TOrreryMain;

enum class LabelRole {
    Plain,    // display text only
    MenuSlot, // a soft-menu label: dispatches its tag on release
    FShift    // the angle annunciator and the hidden f and g labels: a click toggles the f shift
};

class TDisplayLabel : public QLabel
{
    Q_OBJECT
  public:
    TDisplayLabel(const char* name, LabelRole role, const QRect& geometry, TOrreryMain* owner);

    int Tag = -1; // the soft-menu slot's code; -1 for a slot without a function
    LabelRole Role() const { return m_role; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    LabelRole m_role;
    TOrreryMain* m_owner;
};

} // namespace window
