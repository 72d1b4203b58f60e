// Entry point of every Qt-side test executable: widgets need a QApplication, and tests never
// touch a real display, home, desktop or sound server. So, unless a run chose otherwise, the
// platform is offscreen and the sound server is one that does not exist; HOME and the XDG folders
// are the private home of every test executable. Suites that need more set it up themselves on top
// of this.
#include "tests/support/private_home.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) qputenv("PULSE_SERVER", "unix:/nonexistent/orrery-test");
    const std::optional<PrivateHome> home = MainPrivateHome(argc, argv);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
