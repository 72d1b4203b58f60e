// The program's window icon, from the raw pictures that the build renders from the icon's vector
// source.
#pragma once

#include <QIcon>
#include <QString>

namespace app {

// Every "<n>.argb" in folder (a resource folder such as ":/orrery/icon"), n x n pixels each. A size
// is read when it is asked for and not kept: the window system takes each size once, so holding
// them all would only cost memory. A file of the wrong length gives no picture for its size; an
// empty or missing folder gives a null icon.
QIcon ResourceIcon(const QString& folder);

} // namespace app
