#include "window/window_placement.h"

#include <algorithm>

namespace window {
namespace {

constexpr int MinimumVisible = 32; // enough to grab and drag the window back

// The start of a span of length size moved into [low, high], keeping low when it does not fit.
int MoveInto(int start, int size, int low, int high)
{
    return std::max(low, std::min(start, high - size + 1));
}

} // namespace

QPoint ReachablePosition(QPoint stored, QSize size, const QList<QRect>& screens, QRect primaryAvailable)
{
    const QRect frame(stored, size);
    const int needWidth = std::clamp(size.width(), 1, MinimumVisible);
    const int needHeight = std::clamp(size.height(), 1, MinimumVisible);
    for (const QRect& screen : screens) {
        const QRect visible = frame.intersected(screen);
        if (visible.width() >= needWidth && visible.height() >= needHeight) return stored;
    }
    if (!primaryAvailable.isValid()) return DesignPosition;
    return QPoint(
        MoveInto(DesignPosition.x(), size.width(), primaryAvailable.left(), primaryAvailable.right()),
        MoveInto(DesignPosition.y(), size.height(), primaryAvailable.top(), primaryAvailable.bottom()));
}

} // namespace window
