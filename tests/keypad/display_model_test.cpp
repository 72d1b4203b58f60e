// The display model's menu slots and the angle annunciator as start-up writes it.
#include "tests/keypad/keypad_harness.h"

#include <gtest/gtest.h>

namespace keypad_test {
namespace {

// Drives the keypad through a harness and checks what reaches its display model: six menu slots
// filled from shorter lists, the same slots hidden again, and the angle annunciator. Labels and
// topRowCodes are checked together because the top-row keys carry the items the labels name. Slot
// 1 gets an empty text and no code, so it must look like the slots past both lists.
TEST(ShowMenu, ShortListsLeaveTheRemainingSlotsEmptyAndWithoutFunction)
{
    Harness h(PointComma);
    h.Start();
    h.pad.ShowMenu({"A", ""}, {5});
    const auto& menu = h.pad.Display.lbMenu;
    EXPECT_EQ(menu[0].text, "A");
    EXPECT_EQ(menu[0].code, 5);
    EXPECT_TRUE(menu[0].shown);
    for (std::size_t slot = 1; slot < 6; ++slot) {
        EXPECT_EQ(menu[slot].text, "") << slot;
        EXPECT_EQ(menu[slot].code, -1) << slot;
        EXPECT_FALSE(menu[slot].shown) << slot;
    }
    EXPECT_EQ(h.pad.Display.topRowCodes, (std::array<int, 6>{5, -1, -1, -1, -1, -1}));
}

TEST(ExitMenu, HidesLabelsButKeepsTheirTextsAndCodes)
{
    Harness h(PointComma);
    h.Start();
    h.Press("g CHS");
    h.pad.ExitMenu();
    EXPECT_EQ(h.pad.Display.lbMenu[1].text, "RAD");
    EXPECT_EQ(h.pad.Display.lbMenu[1].code, 124);
    EXPECT_FALSE(h.pad.Display.lbMenu[1].shown);
    // Leaving the menu gives the top row its standard codes back, so the 124 still stored in the
    // hidden label can no longer be reached from a top-row key.
    EXPECT_EQ(h.pad.Display.topRowCodes, (std::array<int, 6>{105, 104, 112, 107, 111, 201}));
}

struct TrigCase
{
    const char* name;
    engine::AngleMode trigMode;
    const char* annunciator;
};

void PrintTo(const TrigCase& row, std::ostream* out)
{
    *out << row.name;
}

class StoredTrigModeTest : public ::testing::TestWithParam<TrigCase>
{
};

TEST_P(StoredTrigModeTest, WritesUpperCaseAnnunciator)
{
    Harness h(PointComma);
    h.calc.TrigMode = GetParam().trigMode;
    // Called without Start, so for the unknown mode 7 the label keeps the text it was built with.
    h.pad.ShowStoredTrigMode();
    EXPECT_EQ(h.pad.Display.lbTrig, GetParam().annunciator);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, StoredTrigModeTest, ::testing::Values(
    TrigCase{"DegreesEmpty", engine::AngleMode::Degrees, ""},
    TrigCase{"Radians", engine::AngleMode::Radians, "RAD"},
    TrigCase{"Grads", engine::AngleMode::Grads, "GRAD"},
    TrigCase{"UnknownKeepsDesignText", engine::AngleMode{7}, "rad"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace keypad_test
