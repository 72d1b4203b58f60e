// The temporary folder of temp_folder.h with its paths as QStrings, for the suites that hand paths
// to Qt.
#pragma once

#include "tests/support/temp_folder.h"

#include <QFile>
#include <QString>

class QtTempFolder
{
  public:
    QString path() const { return QFile::decodeName(m_folder.path().c_str()); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

  private:
    TempFolder m_folder;
};
