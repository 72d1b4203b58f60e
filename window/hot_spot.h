// One key hot spot of the skin: an invisible control over a key that reports its presses, releases
// and clicks as signals; what they do is wired by its owner, and the skin shows the key pressed.
#pragma once

#include "settings/zoom_sizes.h"
#include "window/focus_ring.h"
#include "window/hot_spot_table.h"

#include <QWidget>

#include <memory>

namespace window {

class THotSpot : public QWidget
{
    Q_OBJECT
  public:
    THotSpot(const HotSpotEntry& entry, QWidget* parent);

    int Tag; // key code dispatched on release; the soft menus change it on the top-row keys

    const HotSpotEntry& Entry() const { return m_entry; }
    // Between a press and its release.
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed);

    // The control at the window's size (percent): its key's area (KeyArea) at that size.
    void SetZoom(int zoom);
    // Whether a point relative to the control lies in its key's area.
    bool Answers(QPoint at) const;

    // A press and a release by other means than the mouse (the keyboard): a left-button press at
    // the control's corner, and a release that restores the picture and dispatches nothing
    // (releasedWithoutDispatch, never released).
    void Press();
    void Release();
    // A click as the mouse gives it, for assistive technologies: the press, the click and the
    // release in the key's middle, the release a moment later so that the press shows.
    void Click();

  signals:
    // Positions are relative to the control's top-left corner. A left-button release inside the
    // control is a click, reported before the release.
    void pressed(Qt::MouseButton button, QPoint at);
    void released(Qt::MouseButton button, QPoint at);
    // The key let go without performing it: the keyboard's key-up, whose key performed at the press.
    void releasedWithoutDispatch();
    void clicked();

  protected:
    // Nothing but the focus ring, and the f shift key's own cap, which the skin does not paint.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Where the focus ring goes, relative to the control.
    QRect FocusArea() const;

    const HotSpotEntry& m_entry;
    bool m_pressed = false;
    int m_zoom = settings::DesignZoom;
    std::unique_ptr<TFShiftKeyPicture> m_fShiftKey; // the f shift key's own picture
};

// The hot spot of that object name among the window's own controls, or nullptr.
THotSpot* FindHotSpotControl(const QWidget& window, const char* name);

} // namespace window
