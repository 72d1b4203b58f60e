// shell/desktop_shortcut.h: the program's shortcut on the user's desktop, a desktop entry file
// "<name>.desktop" in the desktop folder. Whether it exists is always read from the file system.
#pragma once

#include <QString>

namespace shell {

// The one folder identifier known here: the user's desktop folder, as the XDG user directories
// name it (XDG_DESKTOP_DIR in user-dirs.dirs, else ~/Desktop). A folder that is missing, or the home
// folder itself (a desktop switched off), counts as no desktop: nothing is ever written elsewhere.
constexpr int CSIDL_DESKTOPDIRECTORY = 16;

// Deletes the shortcut when its file exists, else writes one that starts `target` in its own
// folder, with `description` as its tooltip. Without a desktop folder or a known target (empty)
// nothing happens. Throws std::runtime_error, nothing written or deleted, when `target` is a path
// no launcher can start. A write or deletion that fails is not reported: check the result with
// DesktopShortcutExists. UI thread.
void ToggleDesktopShortcut(const QString& target, const QString& name, const QString& description,
                           int folderId);

bool DesktopShortcutExists(const QString& name, int folderId);

// As ToggleDesktopShortcut, but only ever creates: a file already there, the user's own perhaps,
// is left alone.
void CreateDesktopShortcutIfAbsent(const QString& target, const QString& name, const QString& description,
                                   int folderId);

} // namespace shell
