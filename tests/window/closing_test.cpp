// Every way of closing the calculator stores what the close key stores: the close key itself, the
// menu's "Close", the window manager's close, and a signal that asks the program to end.
#include "tests/window/window_fixture.h"

#include "platform/end_signals.h"
#include "window/shut_down.h"

#include <QAction>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <functional>

namespace {

std::string StoredX(const std::filesystem::path& file)
{
    const std::string all = ReadBytes(file);
    const std::string key = "Orrery.Stack[0]=";
    const std::size_t at = all.find(key);
    if (at == std::string::npos) return "(not stored)";
    return all.substr(at + key.size(), all.find('\r', at) - at - key.size());
}

class ClosingTest;

struct CloseCase
{
    const char* name;
    std::function<void(ClosingTest&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClosingTest : public WindowTest, public ::testing::WithParamInterface<CloseCase>
{
  public:
    void Clicks(std::initializer_list<const char*> names) { clicks(names); }
    window::TOrreryMain& Window() { return *m_window; }
};

TEST_P(ClosingTest, StoresTheStateAndHidesTheWindow)
{
    clicks({"im4", "im2", "imEnter"});
    GetParam().close(*this);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(StoredX(settingsFile()), "42");
}

// The number being keyed goes in as an operation key would put it, and a restart shows it.
TEST_P(ClosingTest, StoresANumberBeingKeyed)
{
    clicks({"im9", "imEnter", "im5", "im5", "im5"});
    GetParam().close(*this);
    EXPECT_EQ(StoredX(settingsFile()), "555");
    m_window.reset();
    m_window = std::make_unique<window::TOrreryMain>(m_tone, settingsFile());
    EXPECT_EQ(xLine(), "555.000000000");
    EXPECT_EQ(yLine(), "9.000000000");
}

INSTANTIATE_TEST_SUITE_P(
    Window, ClosingTest,
    ::testing::Values(CloseCase{"ShiftedExitKey",
                                [](ClosingTest& t) {
                                    t.Clicks({"imG", "imClose"});
                                }},
                      CloseCase{"CloseItem", [](ClosingTest& t) { t.Window().Menu().Close1->trigger(); }},
                      // What the window manager's close (Alt+F4, a task bar) reaches.
                      CloseCase{"WindowManagersClose",
                                [](ClosingTest& t) { t.Window().windowHandle()->close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each close stores once; a window shown again and closed again stores its new state.
TEST_F(WindowTest, EachCloseStoresTheStateOfThatMoment)
{
    clicks({"im7", "imEnter"});
    m_window->windowHandle()->close();
    ASSERT_EQ(StoredX(settingsFile()), "7");
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    clicks({"im8", "imEnter"});
    m_window->windowHandle()->close();
    EXPECT_EQ(StoredX(settingsFile()), "8");
}

// The handler only writes a byte; the window closes, and stores, once the event loop reads it.
TEST_F(WindowTest, EndSignalClosesTheWindowAndStores)
{
    const int pipe = platform::CatchEndSignals();
    ASSERT_GE(pipe, 0);
    window::TShutDown shutDown(*m_window, pipe);
    clicks({"im5", "imEnter"});
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    EXPECT_TRUE(m_window->isVisible()) << "nothing happens inside the handler";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    EXPECT_EQ(StoredX(settingsFile()), "5");
}

} // namespace
