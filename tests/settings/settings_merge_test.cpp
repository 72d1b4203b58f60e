// A settings file edited by hand while the program saves it: the edit is kept and the program's
// values are stored too, whether the file is small or large (read only in part).
#include "platform/file_operations.h"
#include "platform/profile_file.h"
#include "tests/settings/settings_fixture.h"

#include <unistd.h>

namespace {

class SettingsMergeTest : public SettingsTest
{
  protected:
    void TearDown() override { platform::FileOps() = platform::SystemFileOps(); }
};

TEST_F(SettingsMergeTest, EditMadeWhileSavingIsKept)
{
    // A large file's unread rest takes its time to copy: the edit comes in between.
    for (const std::size_t restSize : {std::size_t{0}, std::size_t{3} << 20}) {
        std::string rest = "[Notes]\r\n";
        while (rest.size() < restSize)
            rest += "; the user's notes " + std::to_string(rest.size()) + "\r\n";
        Store("[OrreryMain]\r\nOrrery.FixLen=9\r\nNote=before\r\n" + rest);
        int flushes = 0;
        platform::FileOps().fsync = [&](int fd) {
            // The first flush is the new file's, before it takes the old one's place.
            if (flushes++ == 0) {
                platform::ProfileDocument byHand;
                byHand.load(m_file);
                byHand.put("OrreryMain", "Note", "edited by hand");
                EXPECT_TRUE(byHand.save(m_file));
            }
            return ::fsync(fd);
        };
        m_calc.FixLen = 4;
        m_calc.Reg[3] = 2.71828;
        ASSERT_TRUE(settings::WriteSettings(m_file, m_window, m_calc)) << restSize;
        platform::FileOps() = platform::SystemFileOps();
        EXPECT_GT(flushes, 2) << "the edit did not come while the save ran";

        platform::ProfileDocument stored;
        stored.load(m_file);
        EXPECT_EQ(stored.get("OrreryMain", "Note", ""), "edited by hand") << restSize;
        EXPECT_EQ(stored.get("OrreryMain", "Orrery.FixLen", ""), "4") << restSize;
        EXPECT_EQ(stored.get("OrreryMain", "Orrery.Reg[3]", ""), "2.71828") << restSize;
        const std::string bytes = ReadBytes(m_file);
        EXPECT_TRUE(bytes.ends_with(rest)) << restSize << ": the rest of the file was not kept";
    }
}

} // namespace
