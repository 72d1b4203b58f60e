// The window's sizes: the percentages of the design size that the user can choose, and the scaling
// of design pixels (the layout at 100 %) to the chosen size.
#pragma once

#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>

namespace window {

// Smallest first; 100 is the design size, at which every rectangle is the layout's own.
inline constexpr std::array<int, 6> ZoomSizes{100, 125, 150, 200, 250, 300};
inline constexpr int DesignZoom = 100;

constexpr bool IsZoomSize(int percent)
{
    return std::find(ZoomSizes.begin(), ZoomSizes.end(), percent) != ZoomSizes.end();
}

// The next size up or down from any percentage; the ends stay where they are.
constexpr int LargerZoom(int percent)
{
    for (int size : ZoomSizes)
        if (size > percent) return size;
    return ZoomSizes.back();
}

constexpr int SmallerZoom(int percent)
{
    for (auto size = ZoomSizes.rbegin(); size != ZoomSizes.rend(); ++size)
        if (*size < percent) return *size;
    return ZoomSizes.front();
}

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

} // namespace window
