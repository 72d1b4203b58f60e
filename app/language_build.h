// Build mode from the command line: the program's texts recorded into the two original files of a
// given folder, without a file dialog, for a translator to start from.
#pragma once

#include <QString>

namespace lang {
class TLangManager;
}

namespace window {
class TOrreryMain;
}

namespace app {

// Records every text of the window and the About box into `folder` (created when missing):
// orrery.ori and Common.ori, replacing earlier ones. The exit status: 0 when both were written.
int RecordOriginalFiles(window::TOrreryMain& window, lang::TLangManager& manager, const QString& folder);

} // namespace app
