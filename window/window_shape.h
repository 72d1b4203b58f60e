// The window's rounded corners: where the desktop composites windows (every Wayland compositor, an
// X11 desktop with a compositing manager) they are transparent pixels of the window's own picture;
// elsewhere the window's shape cuts them away, in whole pixels.
#pragma once

#include <QRegion>

namespace window {

enum class CornerStyle {
    Translucent, // a window with an alpha channel; its corners are painted transparent
    Shaped       // an opaque window with a shape mask along the case's outline
};

// What the running platform supports. Needs the application object; asks the X server once.
CornerStyle ChooseCornerStyle();

// The case's outline at the window's size (percent), in the window's logical pixels.
QRegion CaseShape(int zoom);

} // namespace window
