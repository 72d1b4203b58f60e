/*
 * Tries the offered sizes against the screen's area and keeps the last that passes, so ZoomSizes
 * must ascend.
 */
#include "window/zoom_fit.h"

#include "window/skin_layout.h"
#include "window/zoom.h"

namespace window {

int LargestZoomThatFits(int wanted, const QRect& available)
{
    if (available.isEmpty()) return wanted;
    int chosen = settings::ZoomSizes.front();
    for (const int size : settings::ZoomSizes) {
        const QSize window = ScaleSize(SkinSize, size);
        if (size <= wanted && window.width() <= available.width() && window.height() <= available.height())
            chosen = size;
    }
    return chosen;
}

int FirstStartZoom(const QRect& available)
{
    int chosen = settings::ZoomSizes.front();
    // Only height counts here: an area 900 pixels high admits a window up to 405.
    for (const int size : settings::ZoomSizes)
        if (100 * ScaleSize(SkinSize, size).height() <= FirstStartShare * available.height()) chosen = size;
    return chosen;
}

int StartZoom(std::optional<int> stored, const QRect& available)
{
    // A first start's size goes through the fit check too, since its width is still untested.
    return LargestZoomThatFits(stored ? *stored : FirstStartZoom(available), available);
}

} // namespace window
