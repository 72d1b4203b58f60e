// The keyboard's binding table: each PC key bound once, the fixed keys where they belong, the
// calculator's own characters as its value table has them, and the docs that list the table.
#include "keypad/key_bindings.h"
#include "keypad/key_codes.h"
#include "keypad/keyboard_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace keypad_test {
namespace {

using keypad::BindingShift;
using keypad::NamedKey;

// Holds the table from PcKeyBindings against four things: its own lookup, a list of fixed keys,
// the calculator's character functions and the two documents that print it. A binding is found by
// its named key or, when that is None, by its character. The tests only read the table, so they
// need no order among themselves. A changed binding can therefore fail here until the fixed rows
// and both documents agree with it again.
TEST(PcKeyBindings, EveryPcKeyIsBoundOnce)
{
    std::set<std::pair<NamedKey, char32_t>> seen;
    for (const keypad::PcKeyBinding& b : keypad::PcKeyBindings()) {
        const auto key = std::pair(b.key, b.key == NamedKey::None ? b.character : U'\0');
        EXPECT_TRUE(seen.insert(key).second) << keypad::PcKeyName(b) << " is bound twice";
        // Compares addresses, not contents: the lookup must return the table's own entry, which is
        // why the loop takes its elements by reference.
        EXPECT_EQ(keypad::FindPcKeyBinding(b.key, b.character), &b) << keypad::PcKeyName(b);
    }
}

struct FixedCase
{
    const char* name;
    NamedKey key;
    // Zero for a named key; it identifies the binding only when key is None.
    char32_t character;
    int code;
    BindingShift shift;
};

// GoogleTest finds this by the argument's namespace and then shows the row's name instead of its
// raw bytes.
void PrintTo(const FixedCase& row, std::ostream* out)
{
    *out << row.name;
}

class FixedBindingTest : public ::testing::TestWithParam<FixedCase>
{
};

TEST_P(FixedBindingTest, PressesItsCalculatorKey)
{
    const FixedCase& c = GetParam();
    const keypad::PcKeyBinding* binding = keypad::FindPcKeyBinding(c.key, c.character);
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->code, c.code);
    EXPECT_EQ(binding->shift, c.shift);
    // Fixed keys stand outside the classic set, which the test below ties to the characters that
    // FormKeyPressCode knows.
    EXPECT_FALSE(binding->classic);
}

using S = BindingShift;
using K = NamedKey;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, FixedBindingTest, ::testing::Values(
    FixedCase{"EscapeIsExit", K::Escape, 0, keypad::KeyClose, S::Keep},
    FixedCase{"F1IsTopRowKey1", K::F1, 0, keypad::StandardTopRowCodes[0], S::Keep},
    FixedCase{"F2IsTopRowKey2", K::F2, 0, keypad::StandardTopRowCodes[1], S::Keep},
    FixedCase{"F3IsTopRowKey3", K::F3, 0, keypad::StandardTopRowCodes[2], S::Keep},
    FixedCase{"F4IsTopRowKey4", K::F4, 0, keypad::StandardTopRowCodes[3], S::Keep},
    FixedCase{"F5IsTopRowKey5", K::F5, 0, keypad::StandardTopRowCodes[4], S::Keep},
    FixedCase{"F6IsTopRowKey6", K::F6, 0, keypad::StandardTopRowCodes[5], S::Keep},
    FixedCase{"ExclamationIsFactorial", K::None, U'!', 0, S::F},
    FixedCase{"CaretIsPower", K::None, U'^', keypad::KeySum, S::Keep},
    FixedCase{"PercentIsGPower", K::None, U'%', keypad::KeySum, S::G}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The calculator's own characters perform what its value table gives them, and nothing else is
// classic; "e", "E" and the blank, which that table does not hold, are the exponent and the sign.
TEST(PcKeyBindings, ClassicCharactersAreTheCalculatorsOwnTable)
{
    for (const keypad::PcKeyBinding& b : keypad::PcKeyBindings()) {
        if (b.key != NamedKey::None) continue;
        const std::optional<int> performed = keypad::FormKeyPressCode(b.character);
        // Checks both directions: a classic character must have a code, and a character with a
        // code must be marked classic.
        EXPECT_EQ(performed.has_value(), b.classic) << keypad::PcKeyName(b);
        if (!b.classic) continue;
        EXPECT_EQ(*performed, b.code) << keypad::PcKeyName(b);
        // These three have had their code checked above; only the comparison with the key image is
        // left out.
        if (b.character == U'e' || b.character == U'E' || b.character == U' ') continue;
        const auto image = keypad::KeyImageForChar(static_cast<std::uint16_t>(b.character));
        ASSERT_TRUE(image.has_value()) << keypad::PcKeyName(b);
        EXPECT_EQ(image->code, b.code) << keypad::PcKeyName(b);
        EXPECT_EQ(image->hotSpot, b.hotSpot) << keypad::PcKeyName(b);
    }
}

std::string FileText(const char* name)
{
    // Binary mode keeps the line ends as they are in the file, because the comparison is exact. A
    // file that cannot be opened gives an empty text, which then fails as missing markers.
    std::ifstream in(std::string(ORRERY_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between the two marker lines, or nullopt when either is missing.
std::optional<std::string> Between(const std::string& text, const std::string& begin, const std::string& end)
{
    const auto from = text.find(begin);
    const auto to = text.find(end);
    // The last condition keeps the unsigned subtraction below from wrapping when the end marker
    // comes first or overlaps. With a begin marker of 3 characters at 10, an end marker at 13 is
    // accepted and gives an empty text.
    if (from == std::string::npos || to == std::string::npos || to < from + begin.size()) return std::nullopt;
    return text.substr(from + begin.size(), to - from - begin.size());
}

TEST(PcKeyBindings, ManualPageAndReadmeListTheTable)
{
    // The markers are roff comments, so they do not show in the page. Each includes its line end,
    // so the text between starts on a fresh line and must match to the last newline.
    const auto man = Between(FileText("packaging/orrery.1"),
                             ".\\\" The list of the keyboard's bindings, as the program lists it.\n",
                             ".\\\" End of the list of the keyboard's bindings.\n");
    ASSERT_TRUE(man.has_value()) << "packaging/orrery.1 has lost its markers";
    EXPECT_EQ(*man, keypad::PcKeyBindingsRoff()) << "packaging/orrery.1's list, as the table gives it:\n"
                                                 << keypad::PcKeyBindingsRoff();
    const auto readme = Between(FileText("README.md"),
                                "<!-- The table of the keyboard's bindings, as the program lists it. -->\n",
                                "<!-- End of the table of the keyboard's bindings. -->\n");
    ASSERT_TRUE(readme.has_value()) << "README.md has lost its markers";
    // On a mismatch the message carries the whole generated table, ready to be put between the
    // markers.
    EXPECT_EQ(*readme, keypad::PcKeyBindingsMarkdown()) << "README.md's table, as the table gives it:\n"
                                                        << keypad::PcKeyBindingsMarkdown();
}

} // namespace
} // namespace keypad_test
