// What the calculator keeps when its settings file works against it: a file that cannot be read at
// start-up is never stored over, a reading cut short still puts the window on top, and a save runs
// beside the keys instead of in their way.
#include "tests/window/window_fixture.h"

#include "platform/file_operations.h"

#include <QAction>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

const std::string Stored = "[OrreryMain]\r\nOrrery.FixLen=4\r\nOrrery.Stack[0]=123.456\r\n"
                           "Orrery.Reg[3]=2.71828\r\nStayOnTop=1\r\n";

class KeepStateTest : public ::testing::Test
{
  protected:
    void TearDown() override { platform::FileOps() = platform::SystemFileOps(); }
    std::filesystem::path file() const
    {
        return std::filesystem::path(m_dir.path().toStdString()) / "orrery.ini";
    }

    QtTempFolder m_dir;
    RecordingTone m_tone;
};

// A read error at start-up that passes is read through; one that lasts leaves the file as it was,
// through every later save, and is told once.
TEST_F(KeepStateTest, FileThatCannotBeReadIsNeverStoredOver)
{
    for (const int failures : {1, 1000}) {
        WriteBytes(file(), Stored);
        std::atomic<int> left = failures;
        platform::FileOps().read = [&left](int fd, void* into, size_t length) -> ssize_t {
            if (left-- > 0) {
                errno = EIO;
                return -1;
            }
            return ::read(fd, into, length);
        };
        testing::internal::CaptureStderr();
        {
            window::TOrreryMain window(m_tone, file());
            platform::FileOps() = platform::SystemFileOps();
            const bool lasting = failures > 10;
            EXPECT_EQ(window.Display().lbDisplay->text().toStdString(), lasting ? "0.000000000" : "123.4560")
                << failures;
            window.Menu().mnStayOnTop->trigger();
            window.Settings().SaveSettings();
            window.Menu().Close1->trigger();
            window.Settings().WaitForSaves();
            const std::string told = testing::internal::GetCapturedStderr();
            if (lasting) {
                EXPECT_EQ(ReadBytes(file()), Stored);
                const std::string line = "orrery: the settings file " + file().native() + " cannot be read";
                EXPECT_NE(told.find(line), std::string::npos) << told;
                EXPECT_EQ(told.find(line), told.rfind(line)) << "told more than once:\n" << told;
            } else {
                EXPECT_NE(ReadBytes(file()).find("Orrery.Reg[3]=2.71828"), std::string::npos);
                EXPECT_NE(ReadBytes(file()).find("StayOnTop=0"), std::string::npos);
                EXPECT_EQ(told, "");
            }
        }
    }
}

// A number beyond the double range ends the reading; the stay-on-top option it never reached stays
// on, for the window as for its menu item.
TEST_F(KeepStateTest, ReadingCutShortStillKeepsTheWindowOnTop)
{
    WriteBytes(file(), "[OrreryMain]\r\nOrrery.LastX=1E400\r\nStayOnTop=0\r\n");
    window::TOrreryMain window(m_tone, file());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.Settings().Options().stayOnTop);
    EXPECT_TRUE(window.Menu().mnStayOnTop->isChecked());
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// A save that takes its time (a large file, a slow disk) runs beside the keys; the close still
// stores everything before it returns.
TEST_F(KeepStateTest, SaveRunsBesideTheKeysAndTheCloseStillStores)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    std::mutex mutex;
    std::condition_variable changed;
    bool saving = false;
    bool released = false;
    std::thread::id savedOn;
    const std::thread::id keysOn = std::this_thread::get_id();
    platform::FileOps().fsync = [&](int fd) {
        std::unique_lock lock(mutex);
        if (savedOn == std::thread::id()) {
            savedOn = std::this_thread::get_id();
            saving = true;
            changed.notify_all();
            // Held until the keys have been pressed; a save on the keys' own thread gives up.
            changed.wait_for(lock, std::chrono::seconds(3), [&] { return released; });
        }
        return ::fsync(fd);
    };
    window::TOrreryMain window(m_tone, file());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Menu().mnStayOnTop->trigger();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return saving; }));
    }
    for (const char* name : {"im4", "im2", "imEnter"}) {
        window::THotSpot* key = window.HotSpot(name);
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
    }
    EXPECT_EQ(window.Display().lbDisplay->text().toStdString(), "42.000000000");
    {
        const std::lock_guard lock(mutex);
        EXPECT_NE(savedOn, keysOn) << "the save ran on the keys' thread";
        released = true;
    }
    changed.notify_all();
    window.Menu().Close1->trigger();
    const std::string stored = ReadBytes(file());
    EXPECT_NE(stored.find("Orrery.Stack[0]=42"), std::string::npos) << stored;
    EXPECT_NE(stored.find("StayOnTop=0"), std::string::npos) << stored;
}

} // namespace
