// Test sandbox for the desktop shortcut: the private home of the suites with a desktop folder, and
// a session bus address that leads nowhere.
#include "shell_sandbox.h"

#include <QDir>
#include <QDirIterator>

ShellSandbox::ShellSandbox()
{
    QDir().mkpath(desktop());
    QDir().mkpath(home() + "/.config");
    // gio must not reach a real session's metadata store.
    m_home.setVariable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_home.root() / "no-bus").string());
}

void ShellSandbox::setDesktopDir(const QString& value) const
{
    QFile f(home() + "/.config/user-dirs.dirs");
    f.open(QIODevice::WriteOnly);
    f.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DESKTOP_DIR=\"" + value.toUtf8() + "\"\n");
}

QStringList ShellSandbox::entriesAnywhere() const
{
    QStringList found;
    QDirIterator it(root(), {"Orrery.desktop"}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}
