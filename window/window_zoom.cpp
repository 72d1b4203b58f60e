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

#include <QWidget>

namespace window {

TWindowZoom::TWindowZoom(QWidget& window, TSettings& settings, TSkinImage& skin, TDisplayPanel& display,
                         TPopupMenu& menu, CornerStyle corners)
    : m_window(window), m_settings(settings), m_skin(skin), m_display(display), m_menu(menu),
      m_corners(corners)
{
}

int TWindowZoom::Zoom() const
{
    return m_settings.Options().zoom;
}

void TWindowZoom::SetZoom(int zoom)
{
    const int wanted = settings::IsZoomSize(zoom) ? zoom : settings::DesignZoom;
    // Larger at the largest size, smaller at the smallest, or the size the window has: the window
    // stays as it is.
    if (wanted == m_settings.Options().zoom) return;
    const bool grows = wanted > m_settings.Options().zoom;
    m_settings.Options().zoom = wanted;
    ApplyZoom();
    if (grows) KeepOnScreen();
}

void TWindowZoom::StepZoom(bool larger)
{
    SetZoom(larger ? settings::LargerZoom(Zoom()) : settings::SmallerZoom(Zoom()));
}

int TWindowZoom::WheelNotches(int angleDelta)
{
    constexpr int Notch = 120;
    m_wheelSteps += angleDelta;
    const int notches = m_wheelSteps / Notch;
    m_wheelSteps -= notches * Notch;
    return notches;
}

void TWindowZoom::ApplyStoredZoom()
{
    if (m_settings.Options().zoom != settings::DesignZoom) ApplyZoom();
}

// Every control of the window takes its place at the size from the design; the skin is painted
// anew at it the next time it is shown.
void TWindowZoom::ApplyZoom()
{
    const int zoom = m_settings.Options().zoom;
    m_window.setFixedSize(ScaleSize(SkinSize, zoom));
    if (m_corners == CornerStyle::Shaped) m_window.setMask(CaseShape(zoom));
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

} // namespace window
