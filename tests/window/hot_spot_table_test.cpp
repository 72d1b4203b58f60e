// The hot-spot table against the keypad: every key the window dispatches is one the key table
// knows, each once, and the soft-menu slots lie on the skin's top row in order.
#include "keypad/key_codes.h"
#include "keypad/key_table.h"
#include "window/hot_spot_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Compares the static hot-spot table with the key table, without opening a window. Dispatches
// picks the entries whose tag is performed as a key, those with role Key or Close. The first test
// requires their tags to be known and distinct, the second requires both shift controls to carry
// KeyNone, which has no row, and the third ties the soft-menu slot order to positions on the skin.
bool Dispatches(const window::HotSpotEntry& entry)
{
    return entry.role == window::HotSpotRole::Key || entry.role == window::HotSpotRole::Close;
}

TEST(HotSpotTable, EveryDispatchedTagHasItsRowInTheKeyTable)
{
    std::map<int, std::string> owner;
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (!Dispatches(entry)) continue;
        EXPECT_NE(keypad::FindKeyRow(entry.tag), nullptr) << entry.name << " carries " << entry.tag;
        // emplace keeps the first entry for a tag and returns an iterator to it, so on a duplicate
        // the message names the earlier key through at->second and the later one through
        // entry.name.
        const auto [at, first] = owner.emplace(entry.tag, entry.name);
        EXPECT_TRUE(first) << entry.name << " and " << at->second << " both carry " << entry.tag;
    }
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_TRUE(owner.contains(digit)) << "no key carries " << digit;
}

TEST(HotSpotTable, ShiftControlsDispatchNothing)
{
    for (const char* name : {"imG", "imF"}) {
        const window::HotSpotEntry* entry = window::FindHotSpot(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->tag, keypad::KeyNone) << name;
    }
    EXPECT_EQ(keypad::FindKeyRow(keypad::KeyNone), nullptr);
}

TEST(HotSpotTable, SoftMenuSlotsAreTheTopRowKeysFromLeftToRight)
{
    const char* const expected[6] = {"imSum", "imInv", "imSqrt", "imPwr10", "imExp", "imXEQ"};
    // Lets slot 0 pass with a left edge of 0 or more; each later slot must then lie strictly to
    // the right of the one before.
    int previousLeft = -1;
    for (std::size_t slot = 0; slot < 6; ++slot) {
        const window::HotSpotEntry& key = window::TopRowKey(slot);
        EXPECT_STREQ(key.name, expected[slot]) << "slot " << slot + 1;
        EXPECT_EQ(key.tag, keypad::StandardTopRowCodes[slot]) << key.name;
        EXPECT_GT(key.rect.left(), previousLeft) << key.name;
        EXPECT_LT(key.rect.top(), 150) << key.name << " lies below the top row";
        previousLeft = key.rect.left();
    }
}

} // namespace
