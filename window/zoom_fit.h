// Which of the offered sizes the window takes on a screen: one that lets all of it lie in the
// screen's available area, and at a first start one that leaves most of the screen to other windows.
#pragma once

#include <QRect>

#include <optional>

namespace window {

// The share of the available height that a first start lets the window take, in percent.
inline constexpr int FirstStartShare = 45;

// The largest offered size up to `wanted` at which the whole window fits the area; the smallest
// size when none does. An empty area (no screen to judge by) limits nothing.
int LargestZoomThatFits(int wanted, const QRect& available);

// The largest offered size at which the window is at most FirstStartShare percent of the area's
// height; the smallest size when none is.
int FirstStartZoom(const QRect& available);

// The size a start takes: the stored one as far as it fits, or the first start's without one.
int StartZoom(std::optional<int> stored, const QRect& available);

} // namespace window
