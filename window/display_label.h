// The text controls of the display: the X and Y lines and tags, the soft-menu labels, the angle
// annunciator and the two hidden shift labels. A press on any of them never drags the window; what
// a press, release or click does is wired by the owner.
#pragma once

#include "settings/zoom_sizes.h"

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
    // `design` is the label's place at the design size and `font` its face there; a label with a
    // narrower face of the same family gives it as `narrowFamily`.
    TDisplayLabel(const char* name, LabelRole role, const QRect& design, const QFont& font, QWidget* parent,
                  const QString& narrowFamily = {});

    int Tag = -1; // the soft-menu slot's code; -1 for a slot without a function
    LabelRole Role() const { return m_role; }

    // The label at the window's size (percent): its place and its face scaled from the design.
    void SetZoom(int zoom);
    // Moves the label to a new design top (the X line between the two layouts).
    void SetDesignTop(int top);

    // The text as the keypad wrote it; screen readers are told of the change.
    void ShowText(const QString& text);
    // The face the text is drawn in: the label's own, or, for a text wider than the label, its
    // narrower face and then smaller sizes until it fits. The text itself is never cut or changed.
    QFont TextFont() const;

    // A click as the mouse gives it, for assistive technologies: the press, the click and the
    // release in the label's middle, the release a moment later so that the press shows.
    void Click();

  signals:
    // As a hot spot's: positions relative to the label, a left-button release inside it is a
    // click, reported before the release.
    void pressed(Qt::MouseButton button, QPoint at);
    void released(Qt::MouseButton button, QPoint at);
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    LabelRole m_role;
    QRect m_design;
    QFont m_designFont;
    QString m_narrowFamily;
    int m_zoom = settings::DesignZoom;
};

} // namespace window
