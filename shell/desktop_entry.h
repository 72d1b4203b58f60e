// shell/desktop_entry.h: the text of a desktop entry that starts one executable, with the quoting and
// escaping desktop launchers (GLib, KDE) undo when they read it.
#pragma once

#include <QString>

namespace shell {

struct DesktopEntry
{
    QString name;       // Name=, and the launcher's label
    QString executable; // absolute path; Exec= starts exactly it and Path= is its folder
    QString comment;    // Comment=, the tooltip; line breaks allowed
    QString icon;       // Icon=, an icon-theme name
};

// The general string escapes of an entry's value: backslash, CR, LF and tab, and blanks at either
// end (which readers would otherwise trim).
QString EscapeEntryString(const QString& value);

// The Exec= value that starts `executable` with no arguments. Throws std::runtime_error, with a
// message for the user, when no launcher can start that path from an entry: a relative path, a
// control character other than tab, LF or CR, or "%" together with "=".
QString ExecValue(const QString& executable);

// The whole file, UTF-8 ready. Throws as ExecValue does.
QString DesktopEntryText(const DesktopEntry& entry);

} // namespace shell
