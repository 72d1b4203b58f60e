// Where the borderless window may be put so that the user can still reach it.
#pragma once

#include "window/design_position.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace window {

// Where the window opens when the settings give no position, and where an unreachable one returns.
inline constexpr QPoint DesignPosition{DesignLeft, DesignTop};

// The stored top-left corner when at least 32 x 32 pixels of the window (all of a smaller window)
// lie on one of the screens; otherwise the design position, moved as little as needed to bring the
// whole window into primaryAvailable (its top-left corner first when the window does not fit).
QPoint ReachablePosition(QPoint stored, QSize size, const QList<QRect>& screens, QRect primaryAvailable);

} // namespace window
