// Where the borderless window may be put so that the user can reach all of it.
#pragma once

#include "settings/design_position.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace settings {

// Where the window opens when the settings give no position, and where an unreachable one returns.
inline constexpr QPoint DesignPosition{DesignLeft, DesignTop};

// One screen as the window system describes it: all of it, and the part that panels and docks
// leave to windows.
struct ScreenArea
{
    QRect geometry;
    QRect available;
};

// The top-left corner for a window of `size` whose corner is stored at `stored`, any int values
// at all. The window belongs to the screen whose geometry holds most of it (the first of equals),
// or to the primary screen, at the design position, when no screen holds any of it. It is kept
// where it is when it lies wholly inside that screen's available area, and otherwise moved as
// little as brings it wholly inside; along a side where it is larger than the area, its edge goes
// to the area's top or left edge. A screen without an available area lends its geometry; with
// no screen and no primary area the window goes to the design position.
QPoint ReachablePosition(QPoint stored, QSize size, const QList<ScreenArea>& screens, QRect primaryAvailable);

// The area left to windows on the screen that holds most of a window of `size` at `at`, any int
// values at all (a screen without one lends its geometry), or the primary screen's when none holds
// any of it; empty without either.
QRect AvailableArea(QPoint at, QSize size, const QList<ScreenArea>& screens, QRect primaryAvailable);
QRect AvailableAreaNow(QPoint at, QSize size);

// The screens the application sees now, and the available area of its primary screen (empty
// without one).
QList<ScreenArea> CurrentScreens();
QRect PrimaryAvailableArea();

// Whether the application places its own window. A Wayland compositor neither tells a client where
// its window is nor lets it choose.
bool PlacesOwnWindow();

// ReachablePosition of a window of `size` at `at` among the screens of now; `at` as it is while
// there is no screen to judge it by.
QPoint ReachableNow(QPoint at, QSize size);

} // namespace settings
