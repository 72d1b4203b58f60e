// The window's size in percent of the design size: choosing it (the Size items, Ctrl+plus,
// Ctrl+minus, Ctrl+0 and Ctrl with the wheel) and applying it to every control of the window.
// The size the user chose is the one the settings keep; the size shown is the largest of it that
// the window's screen holds, so a start on a smaller screen does not lose the choice.
#pragma once

#include "settings/zoom_sizes.h"
#include "window/window_shape.h"

#include <QPoint>
#include <QRect>

class QWidget;

namespace window {

class TDisplayPanel;
class TPopupMenu;
class TSettings;
class TSkinImage;

// The size of a start, chosen before any control exists: the one read from the settings as far as
// the screen at the stored position holds it, or, without one, a first start's (StartZoom), which
// then becomes the chosen one. A stored size stays the chosen one however small the screen.
int StartZoomOf(const QWidget& window, TSettings& settings);

// The window's own size and shape at `zoom`; its controls follow with the zoom's other steps.
void SizeWindow(QWidget& window, CornerStyle corners, int zoom);

class TWindowZoom
{
  public:
    // The parts must outlive the zoom; the chosen size is kept in the settings.
    TWindowZoom(QWidget& window, TSettings& settings, TSkinImage& skin, TDisplayPanel& display,
                TPopupMenu& menu, CornerStyle corners);

    // The user picks a size: one of ZoomSizes; any other gives 100. A size too large for the
    // available area of the window's screen gives the largest that fits, and the window then moves
    // as little as brings all of it onto that area. The skin, the hot spots and the display all
    // scale; the size the window takes is the chosen one from now on, and the settings keep it at
    // the next store.
    void SetZoom(int zoom);
    // The size shown, which may be smaller than the chosen one that the settings hold.
    int Zoom() const;
    // One size up or down from the size shown: Ctrl+plus and Ctrl+minus, and a notch of the wheel
    // with Ctrl. A step that leaves the window as it is (at the largest size the screen holds, or
    // at the smallest) keeps the chosen size too.
    void StepZoom(bool larger);
    // Adds a turn of the wheel (eighths of a degree) and gives the whole notches it completes:
    // positive to grow, negative to shrink. A touchpad sends a notch in smaller pieces.
    int WheelNotches(int angleDelta);
    // Puts every control at the size that a start chose for the window (StartZoomOf); the
    // design size needs nothing.
    void ShowStartZoom(int zoom);

  private:
    void ApplyZoom();
    void ApplyZoomToControls();
    // After a change of size: back onto the screen if it now reaches past its edge.
    void KeepOnScreen();
    // Greys out the Size items that the window's screen cannot hold, as the submenu opens.
    void OfferSizes();

    QWidget& m_window;
    TSettings& m_settings;
    TSkinImage& m_skin;
    TDisplayPanel& m_display;
    TPopupMenu& m_menu;
    const CornerStyle m_corners;
    int m_shown = settings::DesignZoom; // the size applied to the controls
    int m_wheelSteps = 0;               // eighths of a degree not yet turned into a size step
};

} // namespace window
