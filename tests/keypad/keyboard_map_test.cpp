// The keyboard's hot-spot table and the characters that perform keys.
#include "keypad/keyboard_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace keypad_test {
namespace {

using keypad::KeyImage;

// One keyboard value and the hot spot it should give. An empty image is an expectation of its own:
// the value belongs to no key.
struct ImageCase
{
    const char* name;
    std::uint16_t value;
    std::optional<KeyImage> image;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ImageCase. With it a failing case prints its name instead of a dump of bytes.
void PrintTo(const ImageCase& row, std::ostream* out)
{
    *out << row.name;
}

class KeyImageForCharTest : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P(KeyImageForCharTest, MapsValueToHotSpot)
{
    // Both sides are optionals. A case without an image passes only if the function gives nothing,
    // and a case with one needs the same hot spot and the same code.
    EXPECT_EQ(keypad::KeyImageForChar(GetParam().value), GetParam().image);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, KeyImageForCharTest, ::testing::Values(
    ImageCase{"Backspace", 8, KeyImage{"imBack", 99}},
    ImageCase{"Return", 13, KeyImage{"imEnter", 116}},
    ImageCase{"Asterisk", 42, KeyImage{"imMul", 100}},
    ImageCase{"Plus", 43, KeyImage{"imAdd", 103}},
    ImageCase{"Comma", 44, KeyImage{"imPt", 115}},
    ImageCase{"Minus", 45, KeyImage{"imSub", 102}},
    ImageCase{"FullStop", 46, KeyImage{"imPt", 115}},
    ImageCase{"Slash", 47, KeyImage{"imDiv", 101}},
    ImageCase{"DigitZero", 48, KeyImage{"im0", 0}},
    ImageCase{"DigitNine", 57, KeyImage{"im9", 9}},
    ImageCase{"GraveIsKeypadZero", 96, KeyImage{"im0", 0}},
    ImageCase{"LetterAIsKeypadOne", 97, KeyImage{"im1", 1}},
    ImageCase{"LetterIIsKeypadNine", 105, KeyImage{"im9", 9}},
    ImageCase{"LetterJIsMultiply", 106, KeyImage{"imMul", 100}},
    ImageCase{"LetterKIsAdd", 107, KeyImage{"imAdd", 103}},
    ImageCase{"LetterLIsNothing", 108, std::nullopt},
    ImageCase{"LetterMIsSubtract", 109, KeyImage{"imSub", 102}},
    ImageCase{"LetterNIsPoint", 110, KeyImage{"imPt", 115}},
    ImageCase{"LetterOIsDivide", 111, KeyImage{"imDiv", 101}},
    ImageCase{"LetterPIsNothing", 112, std::nullopt},
    ImageCase{"TabIsNothing", 9, std::nullopt},
    ImageCase{"CapitalAIsNothing", 65, std::nullopt},
    ImageCase{"ZeroValueIsNothing", 0, std::nullopt},
    ImageCase{"HighValueIsNothing", 0xFFFF, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(KeyImageTable, NoTableValueAnimatesATopRowKey)
{
    // Held as string_view, so the lookup compares characters and not the addresses of the
    // literals.
    const std::set<std::string_view> topRow{"imSum", "imInv", "imSqrt", "imPwr10", "imExp", "imXEQ"};
    // Walks the table itself and not a sample of values, so a row added later is checked too. A
    // failure prints the value of the offending row.
    for (const auto& row : keypad::KeyImageTable())
        EXPECT_FALSE(topRow.contains(row.image.hotSpot)) << row.value;
}

// The character is 32 bits wide so that a case can go beyond 0xFFFF. U+10035 cut to 16 bits would
// be 0x35, the digit 5, and would wrongly press a key.
struct PressCase
{
    const char* name;
    char32_t character;
    // Empty when the character presses nothing. Zero can't stand for that, because it is the code
    // of the digit 0, which the grave accent gives too.
    std::optional<int> code;
};

void PrintTo(const PressCase& row, std::ostream* out)
{
    *out << row.name;
}

class FormKeyPressCodeTest : public ::testing::TestWithParam<PressCase>
{
};

TEST_P(FormKeyPressCodeTest, GivesKeyCodeToDispatch)
{
    // Letters are where a wrong order of rules would show. Small a is 1 and small f is 6, so small
    // e would be 5 by position, yet 114 is expected. The blank gives 106, a number that as a
    // character is small j, which gives 100.
    EXPECT_EQ(keypad::FormKeyPressCode(GetParam().character), GetParam().code);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keypad, FormKeyPressCodeTest, ::testing::Values(
    PressCase{"CapitalEIsExponent", U'E', 114},
    PressCase{"SmallEIsExponentNotFive", U'e', 114},
    PressCase{"BlankIsChangeSign", U' ', 106},
    PressCase{"Digit", U'7', 7},
    PressCase{"SmallAIsOne", U'a', 1},
    PressCase{"SmallFIsSix", U'f', 6},
    PressCase{"GraveIsZero", U'`', 0},
    PressCase{"SmallJMultiplies", U'j', 100},
    PressCase{"SmallKAdds", U'k', 103},
    PressCase{"SmallMSubtracts", U'm', 102},
    PressCase{"SmallNIsPoint", U'n', 115},
    PressCase{"SmallODivides", U'o', 101},
    PressCase{"Comma", U',', 115},
    PressCase{"FullStop", U'.', 115},
    PressCase{"CarriageReturn", U'\r', 116},
    PressCase{"Backspace", U'\b', 99},
    PressCase{"CapitalAIsNothing", U'A', std::nullopt},
    PressCase{"CapitalJIsNothing", U'J', std::nullopt},
    PressCase{"SmallZIsNothing", U'z', std::nullopt},
    PressCase{"NoBreakSpaceIsNothing", U'\u00A0', std::nullopt},
    PressCase{"EuroSignIsNothing", U'\u20AC', std::nullopt},
    PressCase{"BeyondSixteenBitsIsNotTruncated", U'\U00010035', std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace keypad_test
