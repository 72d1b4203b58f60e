// Entry point of every Qt-side test executable: widgets need a QApplication, and tests never
// touch a real display, home, desktop or sound server. So, unless a run chose otherwise, the
// platform is offscreen, HOME and the XDG folders point into a private folder that is removed at
// the end, and the sound server is one that does not exist. Suites that need more set it up
// themselves on top of this.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void usePrivateHome(const QString& root)
{
    const QString home = root + "/home";
    const QString runtime = root + "/runtime";
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) qputenv("PULSE_SERVER", "unix:/nonexistent/orrery-test");
    QTemporaryDir sandbox(QDir::tempPath() + "/orrery-qt-test.XXXXXX");
    if (!sandbox.isValid()) return 2;
    usePrivateHome(sandbox.path());

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
