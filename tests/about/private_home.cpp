// Points HOME and the XDG folders of the About tests into a private temporary folder before
// anything reads them, so no test can reach the real home, desktop or settings.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct PrivateHome
{
    PrivateHome()
    {
        if (!folder.isValid()) std::abort();
        const QByteArray home = QFile::encodeName(folder.path());
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_RUNTIME_DIR", home + "/run");
        QDir(folder.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir folder;
};

// Built before main(), so before the QApplication and every test.
const PrivateHome privateHome;

} // namespace
