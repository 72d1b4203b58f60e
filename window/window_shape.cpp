#include "window/window_shape.h"

#include "window/skin_layout.h"
#include "window/zoom.h"

#include <QGuiApplication>
#include <QPainterPath>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace window {
namespace {

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs, as the Extended
// Window Manager Hints have it; an X server without one shows an alpha channel's transparent pixels
// black.
bool X11CompositorRuns()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const char* name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false; // nobody ever claimed it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

CornerStyle ChooseCornerStyle()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland")) return CornerStyle::Translucent;
    if (platform == QLatin1String("xcb") && X11CompositorRuns()) return CornerStyle::Translucent;
    return CornerStyle::Shaped;
}

QRegion CaseShape(int zoom)
{
    const QSize size = ScaleSize(SkinSize, zoom);
    const qreal radius = BodyRadius * ZoomFactor(zoom);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius);
    return QRegion(outline.toFillPolygon().toPolygon());
}

} // namespace window
