#include "window/window_zoom.h"

#include "settings/window_placement.h"
#include "settings/zoom_sizes.h"
#include "window/display_panel.h"
#include "window/hot_spot.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/skin_image.h"
#include "window/skin_layout.h"
#include "window/zoom.h"
#include "window/zoom_fit.h"

#include <QScreen>
#include <QWidget>

namespace window {
namespace {

// The available area of the screen of `window` at `at` with the window's size; empty without a
// screen.
QRect AreaFor(const QWidget& window, QPoint at)
{
    // Where the compositor places the window, its own position says nothing: its screen's area.
    if (!settings::PlacesOwnWindow()) return window.screen() ? window.screen()->availableGeometry() : QRect();
    return settings::AvailableAreaNow(at, window.size());
}

} // namespace

int StartZoomOf(const QWidget& window, TSettings& settings)
{
    const settings::WindowSettings& stored = settings.Options();
    const int zoom = StartZoom(settings.StoredZoom, AreaFor(window, QPoint(stored.left, stored.top)));
    if (!settings.StoredZoom) settings.Options().zoom = zoom;
    return zoom;
}

void SizeWindow(QWidget& window, CornerStyle corners, int zoom)
{
    window.setFixedSize(ScaleSize(SkinSize, zoom));
    if (corners == CornerStyle::Shaped) window.setMask(CaseShape(zoom));
}

TWindowZoom::TWindowZoom(QWidget& window, TSettings& settings, TSkinImage& skin, TDisplayPanel& display,
                         TPopupMenu& menu, CornerStyle corners)
    : m_window(window), m_settings(settings), m_skin(skin), m_display(display), m_menu(menu),
      m_corners(corners)
{
    m_menu.WhenSizesShow([this] { OfferSizes(); });
}

int TWindowZoom::Zoom() const
{
    return m_shown;
}

void TWindowZoom::SetZoom(int zoom)
{
    const int wanted = LargestZoomThatFits(settings::IsZoomSize(zoom) ? zoom : settings::DesignZoom,
                                           AreaFor(m_window, m_window.pos()));
    m_settings.Options().zoom = wanted;
    // The size the window has: it stays as it is.
    if (wanted == m_shown) return;
    m_shown = wanted;
    ApplyZoom();
    KeepOnScreen();
}

void TWindowZoom::StepZoom(bool larger)
{
    const int next = larger ? settings::LargerZoom(m_shown) : settings::SmallerZoom(m_shown);
    // Larger at the largest size the screen holds, or smaller at the smallest: nothing changes,
    // the chosen size neither.
    if (LargestZoomThatFits(next, AreaFor(m_window, m_window.pos())) == m_shown) return;
    SetZoom(next);
}

int TWindowZoom::WheelNotches(int angleDelta)
{
    constexpr int Notch = 120;
    m_wheelSteps += angleDelta;
    const int notches = m_wheelSteps / Notch;
    m_wheelSteps -= notches * Notch;
    return notches;
}

void TWindowZoom::ShowStartZoom(int zoom)
{
    m_shown = zoom;
    if (m_shown != settings::DesignZoom) ApplyZoomToControls();
}

void TWindowZoom::ApplyZoom()
{
    SizeWindow(m_window, m_corners, m_shown);
    ApplyZoomToControls();
}

// Every control of the window takes its place at the size from the design; the skin is painted
// anew at it the next time it is shown.
void TWindowZoom::ApplyZoomToControls()
{
    const int zoom = m_shown;
    m_skin.SetZoom(zoom);
    for (THotSpot* spot : m_window.findChildren<THotSpot*>(QString(), Qt::FindDirectChildrenOnly))
        spot->SetZoom(zoom);
    m_display.SetZoom(zoom);
    m_menu.ShowZoom(zoom);
    m_window.update();
}

void TWindowZoom::KeepOnScreen()
{
    if (settings::PlacesOwnWindow()) m_window.move(settings::ReachableNow(m_window.pos(), m_window.size()));
}

void TWindowZoom::OfferSizes()
{
    m_menu.OfferZoomsUpTo(LargestZoomThatFits(settings::ZoomSizes.back(), AreaFor(m_window, m_window.pos())));
}

} // namespace window
