// Where a key answers the mouse: everywhere its cap is painted, shadow included, and all of its hot
// spot's rectangle from the table, at the window's size.
#pragma once

#include "window/hot_spot_table.h"

#include <QRect>
#include <QRegion>

namespace window {

// The face and the shadow of the key's cap as the skin paints them at the size (percent), in
// window pixels; empty for an entry without a cap.
QRect PaintedCapRect(const HotSpotEntry& entry, int zoom);

// The painted cap and the table's rectangle at the size, in window pixels.
QRegion KeyArea(const HotSpotEntry& entry, int zoom);

} // namespace window
