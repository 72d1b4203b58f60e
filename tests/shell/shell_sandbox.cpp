// Test sandbox for the desktop shortcut: HOME, XDG folders and the session bus point into a temporary folder.
#include "shell_sandbox.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

ShellSandbox::ShellSandbox() : m_root(QFileInfo(m_dir.path()).canonicalFilePath())
{
    QDir().mkpath(desktop());
    QDir().mkpath(home() + "/.config");
    QDir().mkpath(m_root + "/run");
    QFile::setPermissions(m_root + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("HOME", home().toUtf8());
    setEnv("XDG_CONFIG_HOME", (home() + "/.config").toUtf8());
    setEnv("XDG_DATA_HOME", (home() + "/.local/share").toUtf8());
    setEnv("XDG_RUNTIME_DIR", (m_root + "/run").toUtf8());
    // gio must not reach a real session's metadata store.
    setEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_root + "/no-bus").toUtf8());
}

ShellSandbox::~ShellSandbox()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void ShellSandbox::setEnv(const char* name, const QByteArray& value)
{
    if (!m_saved.count(name))
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    qputenv(name, value);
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
    QDirIterator it(m_root, {"Orrery.desktop"}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}
