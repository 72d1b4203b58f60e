// What a save writes always loads again in full: the largest numbers, and a folder that holds the
// temporary files of saves killed before.
#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SavedStateTest : public ::testing::Test
{
  protected:
    TempFolder m_folder;
};

// The largest doubles rounded at the 15th digit would read as beyond the double range and end the
// reading there; every key after them would be lost.
TEST_F(SavedStateTest, TheLargestNumbersLoadBackWithEveryLaterKey)
{
    constexpr double largest = std::numeric_limits<double>::max();
    for (const char* separator : {".", ","}) {
        SCOPED_TRACE(separator);
        const fs::path file = m_folder / (std::string("largest") + separator + ".ini");
        settings::WindowSettings settings;
        settings.stayOnTop = false;
        engine::TOrreryCalc calc;
        calc.Separators.decimal = separator;
        calc.LastX = -largest;
        calc.Stack = {largest, 1.7976931348623155e308, 2, 3};
        for (std::size_t reg = 0; reg < calc.Reg.size(); ++reg)
            calc.Reg[reg] = static_cast<double>(reg) + 0.5;
        calc.Reg[4] = largest;
        ASSERT_TRUE(settings::WriteSettings(file, settings, calc));

        settings::WindowSettings readSettings;
        engine::TOrreryCalc read;
        read.Separators.decimal = separator;
        const settings::SettingsReadResult result = settings::ReadSettings(file, readSettings, read);
        ASSERT_TRUE(result.complete) << std::ifstream(file).rdbuf();
        EXPECT_EQ(result.stayOnTop, false);
        EXPECT_EQ(read.LastX, -1.79769313486231e308);
        EXPECT_EQ(read.Stack[0], 1.79769313486231e308);
        EXPECT_EQ(read.Stack[1], 1.79769313486231e308);
        EXPECT_EQ(read.Stack[3], 3);
        EXPECT_EQ(read.Reg[4], 1.79769313486231e308);
        EXPECT_EQ(read.Reg[9], 9.5);
    }
}

// A killed save leaves its temporary file; a later process with the same process id must still save.
TEST_F(SavedStateTest, TemporaryFilesOfKilledSavesDoNotStopASave)
{
    const fs::path file = m_folder / "orrery.ini";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The names this process's first saves would take, left behind by an earlier one.
        for (int n = 1; n <= 50; ++n)
            std::ofstream(m_folder /
                          (".orrery.ini.save-" + std::to_string(::getpid()) + "-" + std::to_string(n)))
                << "[OrreryMain]\r\nLeft=1";
        const char* program = ORRERY_SETTINGS_SAVER;
        ::execl(program, program, file.c_str(), "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    settings::WindowSettings settings;
    engine::TOrreryCalc calc;
    EXPECT_TRUE(settings::ReadSettings(file, settings, calc).hadSection);
    EXPECT_EQ(calc.Stack[0], 1);
}

} // namespace
