#include "window/key_area.h"

#include "window/skin_layout.h"
#include "window/zoom.h"

namespace window {

// The skin draws the face over its shadow two design rows lower (PaintKeyFace), and the press
// picture pulls those rows up: both belong to the key.
constexpr int CapShadow = 2;

QRect PaintedCapRect(const HotSpotEntry& entry, int zoom)
{
    const QRect cap = CapRect(entry.cell);
    if (cap.isEmpty() || entry.role == HotSpotRole::PaintedOnly) return {};
    return ScaleRect(cap.adjusted(0, 0, 0, CapShadow), zoom);
}

QRegion KeyArea(const HotSpotEntry& entry, int zoom)
{
    return QRegion(ScaleRect(entry.rect, zoom)).united(PaintedCapRect(entry, zoom));
}

} // namespace window
