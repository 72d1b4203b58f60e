// A temporary HOME with its XDG folders and a desktop folder, put in place for one test and
// removed after it; nothing reaches the real home or desktop.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <optional>

class ShellSandbox
{
  public:
    ShellSandbox();
    ~ShellSandbox();

    QString root() const { return m_root; }
    QString home() const { return m_root + "/home"; }
    QString desktop() const { return home() + "/Desktop"; }
    QString entryIn(const QString& folder) const { return folder + "/Orrery.desktop"; }
    // Writes user-dirs.dirs with this XDG_DESKTOP_DIR line value (as stored, "$HOME/..." allowed).
    void setDesktopDir(const QString& value) const;
    // Every file named Orrery.desktop anywhere in the sandbox.
    QStringList entriesAnywhere() const;

  private:
    void setEnv(const char* name, const QByteArray& value);
    QTemporaryDir m_dir;
    QString m_root;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
