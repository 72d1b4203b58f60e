// The program's window icon, from the PNGs that the build renders from the icon's vector source.
#pragma once

#include <QIcon>
#include <QString>

namespace app {

// Every PNG in folder (a resource folder such as ":/orrery/icon"), one size each. A size is read
// when it is asked for and not kept: the window system takes each size once, so holding them
// all would only cost memory. An empty or missing folder gives a null icon.
QIcon ResourceIcon(const QString& folder);

} // namespace app
