// A private home with a desktop folder and no session bus, put in place for one test and removed
// after it; nothing reaches the real home or desktop.
#pragma once

#include "tests/support/private_home.h"

#include <QFile>
#include <QString>
#include <QStringList>

class ShellSandbox
{
  public:
    ShellSandbox();

    QString root() const { return QFile::decodeName(m_home.root().c_str()); }
    QString home() const { return QFile::decodeName(m_home.home().c_str()); }
    QString desktop() const { return home() + "/Desktop"; }
    QString entryIn(const QString& folder) const { return folder + "/Orrery.desktop"; }
    // Writes user-dirs.dirs with this XDG_DESKTOP_DIR line value (as stored, "$HOME/..." allowed).
    void setDesktopDir(const QString& value) const;
    // Every file named Orrery.desktop anywhere in the sandbox.
    QStringList entriesAnywhere() const;

  private:
    PrivateHome m_home;
};
