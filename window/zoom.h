// The scaling of design pixels (the layout at 100 %) to the window's size.
#pragma once

#include "settings/zoom_sizes.h"

#include <QRect>
#include <QSize>

#include <cmath>

namespace window {

constexpr qreal ZoomFactor(int percent)
{
    return percent / 100.0;
}

// A design coordinate at the size, rounded to the nearest whole pixel.
inline int ScaleCoordinate(int design, int percent)
{
    return static_cast<int>(std::lround(design * ZoomFactor(percent)));
}

// A design rectangle at the size. Its edges are scaled, not its width, so rectangles that touch in
// the design still touch, and the same design width may come out a pixel wider or narrower.
inline QRect ScaleRect(const QRect& design, int percent)
{
    const int left = ScaleCoordinate(design.left(), percent);
    const int top = ScaleCoordinate(design.top(), percent);
    return QRect(left, top, ScaleCoordinate(design.left() + design.width(), percent) - left,
                 ScaleCoordinate(design.top() + design.height(), percent) - top);
}

inline QSize ScaleSize(const QSize& design, int percent)
{
    return ScaleRect(QRect(QPoint(0, 0), design), percent).size();
}

// The whole device pixels a picture of that logical size covers at the screen's pixel ratio.
inline QSize DevicePixels(const QSize& logical, qreal ratio)
{
    return QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                 static_cast<int>(std::ceil(logical.height() * ratio)));
}

} // namespace window
