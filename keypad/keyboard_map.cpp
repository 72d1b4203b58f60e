#include "keypad/keyboard_map.h"

#include "keypad/key_bindings.h"
#include "keypad/key_codes.h"

#include <algorithm>
#include <array>

namespace keypad {

namespace {

// Named once because several values share a key: 43 and 107 both give Add, and 44, 46 and 110 all
// give Pt.
constexpr KeyImage Back{"imBack", KeyBack};
constexpr KeyImage Enter{"imEnter", KeyEnter};
constexpr KeyImage Mul{"imMul", KeyMul};
constexpr KeyImage Add{"imAdd", KeyAdd};
constexpr KeyImage Sub{"imSub", KeySub};
constexpr KeyImage Div{"imDiv", KeyDiv};
constexpr KeyImage Pt{"imPt", KeyPt};
// clang-format off
constexpr std::array<KeyImage, 10> Digits{{{"im0", 0}, {"im1", 1}, {"im2", 2}, {"im3", 3}, {"im4", 4},
                                           {"im5", 5}, {"im6", 6}, {"im7", 7}, {"im8", 8}, {"im9", 9}}};
// clang-format on

// Values 96 to 111 are the numeric keypad's virtual-key codes and, as characters, "`" and "a" to "o".
// clang-format off
constexpr std::array<KeyImageRow, 33> Table{{
    {8, Back},       {13, Enter},      {42, Mul},        {43, Add},        {44, Pt},
    {45, Sub},       {46, Pt},         {47, Div},        {48, Digits[0]},  {49, Digits[1]},
    {50, Digits[2]}, {51, Digits[3]},  {52, Digits[4]},  {53, Digits[5]},  {54, Digits[6]},
    {55, Digits[7]}, {56, Digits[8]},  {57, Digits[9]},  {96, Digits[0]},  {97, Digits[1]},
    {98, Digits[2]}, {99, Digits[3]},  {100, Digits[4]}, {101, Digits[5]}, {102, Digits[6]},
    {103, Digits[7]}, {104, Digits[8]}, {105, Digits[9]}, {106, Mul},      {107, Add},
    {109, Sub},      {110, Pt},        {111, Div},
}};
// clang-format on

} // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const KeyImageRow> KeyImageTable()
{
    return Table;
}

std::optional<KeyImage> KeyImageForChar(std::uint16_t value)
{
    const auto* row =
        std::find_if(Table.begin(), Table.end(), [value](const KeyImageRow& r) { return r.value == value; });
    if (row == Table.end()) return std::nullopt;
    return row->image;
}

std::optional<int> FormKeyPressCode(char32_t character)
{
    // The bindings table holds the calculator's own characters, "e" and "E" as the exponent first.
    const PcKeyBinding* binding = FindPcKeyBinding(NamedKey::None, character);
    if (binding && binding->classic) return binding->code;
    return std::nullopt;
}

} // namespace keypad
