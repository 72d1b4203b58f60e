// The window's sizes that the user can choose, in percent of the design size. Without Qt, so that
// the settings file's code builds without it.
#pragma once

#include <algorithm>
#include <array>

namespace settings {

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

} // namespace settings
