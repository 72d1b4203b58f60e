/*
 * Builds a real calculator window for each test and drives it with simulated mouse events. SetUp
 * shows the window and waits for its exposure; the helpers then find child controls by object
 * name, click them, and read back label text or pixels.
 */
#include "tests/window/window_fixture.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <vector>

void WindowTest::SetUp()
{
    // Tests close and destroy windows; without this, closing the last one would ask the shared
    // application to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_window = std::make_unique<window::TOrreryMain>(m_tone, settingsFile());
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QApplication::setActiveWindow(m_window.get());
}

void DesignSizeWindowTest::SetUp()
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // base SetUp builds the window from it.
    std::ofstream(settingsFile(), std::ios::binary) << "[OrreryMain]\r\nZoom=100\r\n";
    WindowTest::SetUp();
}

void WindowTest::TearDown()
{
    m_window.reset();
}

std::filesystem::path WindowTest::settingsFile() const
{
    return std::filesystem::path(m_dir.path().toStdString()) / "orrery.ini";
}

window::THotSpot* WindowTest::spot(const char* name) const
{
    window::THotSpot* found = m_window->HotSpot(name);
    // A missing name fails the test without stopping it, so callers still receive null.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

window::TDisplayLabel* WindowTest::label(const char* name) const
{
    return m_window->findChild<window::TDisplayLabel*>(QString::fromLatin1(name));
}

void WindowTest::click(const char* name, Qt::MouseButton button)
{
    window::THotSpot* key = spot(name);
    QTest::mouseClick(key, button, {}, key->rect().center());
}

void WindowTest::clickLabel(window::TDisplayLabel* target)
{
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

void WindowTest::clicks(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        click(name);
}

std::string WindowTest::xLine() const
{
    return m_window->Display().lbDisplay->text().toStdString();
}

std::string WindowTest::yLine() const
{
    return m_window->Display().lbYDisplay->text().toStdString();
}

std::string WindowTest::pressedAt(QPoint at)
{
    std::string pressed;
    std::vector<QMetaObject::Connection> spies;
    for (window::THotSpot* s : m_window->findChildren<window::THotSpot*>())
        spies.push_back(QObject::connect(s, &window::THotSpot::pressed,
                                         [&pressed, s] { pressed = s->objectName().toStdString(); }));
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(1, at.y()));
    // The lambdas hold a reference to the local string, so they must be disconnected before it
    // goes out of scope.
    for (const auto& spy : spies)
        QObject::disconnect(spy);
    return pressed;
}

QImage WindowTest::shotOf(const QWidget* control) const
{
    // geometry() is relative to the control's parent, so the parent's origin must coincide with
    // the window's.
    return m_window->grab(control->geometry()).toImage();
}
