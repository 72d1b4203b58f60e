// shell/desktop_shortcut.cpp: finding the desktop folder, and writing, testing and deleting the entry.
#include "shell/desktop_shortcut.h"

#include "platform/atomic_file.h"
#include "shell/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace shell {
namespace {

const QString IconName = QStringLiteral("org.example.Orrery");

std::optional<QString> FolderPath(int folderId)
{
    if (folderId != CSIDL_DESKTOPDIRECTORY) return std::nullopt;
    // Qt reads user-dirs.dirs (under XDG_CONFIG_HOME) and falls back to ~/Desktop.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return std::nullopt;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (canonical.isEmpty() || canonical == home ||
        QDir::cleanPath(folder) == QDir::cleanPath(QDir::homePath()))
        return std::nullopt;
    return folder;
}

std::optional<QString> ShortcutPath(const QString& name, int folderId)
{
    // The name is a file name in the desktop folder, never a way out of it.
    if (name.isEmpty() || name.contains('/') || name.contains(QChar(0)) || name == "." || name == "..")
        return std::nullopt;
    const auto folder = FolderPath(folderId);
    if (!folder) return std::nullopt;
    return *folder + '/' + name + QStringLiteral(".desktop");
}

bool FileThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a dangling link is a file of that name too
}

// The metadata store lives behind the session bus; without one, gio would start a bus of its own
// that outlives the program.
bool HasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

// GNOME's desktop shows a launcher only when it is marked trusted; where gio or its metadata
// service is missing this fails, and the executable bit alone serves KDE.
void MarkTrusted(const QString& path)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty() || !HasSessionBus()) return;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(gio,
                  {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

// Bytes as a string made by the program's own string code: Qt's toStdString is compiled against the
// C++ library's out-of-line copy, which a first start would map for this alone.
std::string StdBytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The entry is executable (rwxr-xr-x) from the moment it appears, as desktops want a launcher.
void WriteEntry(const QString& path, const QString& text)
{
    using std::filesystem::perms;
    const platform::ReplaceOptions launcher{perms::owner_all | perms::group_read | perms::group_exec |
                                            perms::others_read | perms::others_exec};
    const std::string bytes = StdBytes(text.toUtf8());
    if (platform::ReplaceFileAtomically(StdBytes(QFile::encodeName(path)), bytes, launcher).replaced())
        MarkTrusted(path);
}

// Every step up to the file itself; throws for a target no launcher can start.
std::optional<std::pair<QString, QString>> PreparedEntry(const QString& target, const QString& name,
                                                         const QString& description, int folderId)
{
    if (target.isEmpty()) // the executable's own path is unknown (not valid UTF-8, for one)
        return std::nullopt;
    const QString text =
        DesktopEntryText({name, QFileInfo(target).absoluteFilePath(), description, IconName});
    const auto path = ShortcutPath(name, folderId);
    if (!path) return std::nullopt;
    return std::make_pair(*path, text);
}

} // namespace

void ToggleDesktopShortcut(const QString& target, const QString& name, const QString& description,
                           int folderId)
{
    const auto entry = PreparedEntry(target, name, description, folderId);
    if (!entry) return;
    if (FileThere(entry->first))
        QFile::remove(entry->first);
    else
        WriteEntry(entry->first, entry->second);
}

bool DesktopShortcutExists(const QString& name, int folderId)
{
    const auto path = ShortcutPath(name, folderId);
    return path && FileThere(*path);
}

void CreateDesktopShortcutIfAbsent(const QString& target, const QString& name, const QString& description,
                                   int folderId)
{
    const auto entry = PreparedEntry(target, name, description, folderId);
    if (entry && !FileThere(entry->first)) WriteEntry(entry->first, entry->second);
}

} // namespace shell
