// How a key or a soft-menu label that has the keyboard focus shows it, and how the f shift key looks.
#pragma once

class QPainter;
class QRect;

namespace window {

// A ring just inside `area`, wide enough to see at every size (percent) and in a colour that stands
// out from the dark case, the light caps and the green display alike.
void PaintFocusRing(QPainter& painter, const QRect& area, int zoom);

// The f shift key on the display: a small blue cap with a white "f", a pixel lower while pressed.
void PaintFShiftKey(QPainter& painter, const QRect& area, bool pressed);

} // namespace window
