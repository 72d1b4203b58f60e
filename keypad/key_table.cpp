/*
 * Binds key codes to one action per shift state in a compile-time table and finds the row for a
 * code. Small helpers build the bindings, and Row sets three of them side by side.
 * Keypad::PerformKey asks for the row, picks the column by its shift flags, g before f, and passes
 * the binding to Keypad::Perform, which turns the value byte back into an operation, mode or mark.
 */
#include "keypad/key_table.h"

#include "engine/orrery_calc.h"
#include "keypad/key_codes.h"

#include <algorithm>
#include <array>

namespace keypad {

namespace {

using engine::TOrreryOp;
using A = KeyAction;

constexpr KeyBinding None{};
// For actions whose value Perform ignores. One that takes a mode or mark needs With, or the 0 here
// would be read as that mode.
constexpr KeyBinding Do(A action)
{
    return {action, 0};
}
constexpr KeyBinding Op(TOrreryOp op)
{
    // No cast: the braces refuse to compile if the operation's type could hold more than a byte.
    return {A::Execute, op};
}
template <class Value> constexpr KeyBinding With(A action, Value value)
{
    // Perform casts the byte back to the same enum, so action and enum must match; a value above
    // 255 would be cut short.
    return {action, static_cast<std::uint8_t>(value)};
}

// Marks a binding that ignores the shifts: KeyMul gives opMul plain, under g and under f.
struct Same
{
    KeyBinding binding;
};
constexpr KeyRow Row(int code, Same all)
{
    return {code, all.binding, all.binding, all.binding};
}
constexpr KeyRow Row(int code, KeyBinding plain, KeyBinding g, KeyBinding f)
{
    // Filled by position in KeyRow's member order; all three share a type, so swapped shifts would
    // still compile.
    return {code, plain, g, f};
}

// One flat table, read straight down: code, unshifted, g shift, f shift.
// clang-format off
constexpr std::array Table{
    Row(0, Do(A::Digit), None, Op(engine::opFactorial)),
    Row(1, Do(A::Digit), Op(engine::opToPolar), Op(engine::opToRect)),
    Row(2, Do(A::Digit), Op(engine::opToHours), Op(engine::opToHms)),
    Row(3, Do(A::Digit), Op(engine::opToDeg), Op(engine::opToRad)),
    Row(4, Do(A::Digit), None, None),
    Row(5, Do(A::Digit), None, None),
    Row(6, Do(A::Digit), None, None),
    Row(7, Do(A::Digit), With(A::Angle, engine::AngleMode::Degrees), None),
    Row(8, Do(A::Digit), With(A::Angle, engine::AngleMode::Radians), None),
    Row(9, Do(A::Digit), With(A::Angle, engine::AngleMode::Grads), None),
    Row(KeyBack, Same{Do(A::Backspace)}),
    Row(KeyMul, Same{Op(engine::opMul)}),
    Row(KeyDiv, Same{Op(engine::opDiv)}),
    Row(KeySub, Same{Op(engine::opSub)}),
    Row(KeyAdd, Same{Op(engine::opAdd)}),
    Row(KeyInv, Op(engine::opInv), Op(engine::opPercentChange), Op(engine::opInv)),
    Row(KeySum, Op(engine::opPow), Op(engine::opPercent), Op(engine::opPow)),
    Row(KeyChs, Do(A::ChangeSign), Do(A::OpenAngleMenu), Do(A::ChangeSign)),
    Row(KeyPwr10, Op(engine::opLog), Op(engine::opTenPow), Op(engine::opLog)),
    Row(KeySin, Op(engine::opSin), Op(engine::opAsin), Op(engine::opSin)),
    Row(KeyCos, Op(engine::opCos), Op(engine::opAcos), Op(engine::opCos)),
    Row(KeyTan, Op(engine::opTan), Op(engine::opAtan), Op(engine::opTan)),
    Row(KeyExp, Op(engine::opLn), Op(engine::opExp), Op(engine::opLn)),
    Row(KeySqrt, Op(engine::opSqrt), Op(engine::opSquare), Op(engine::opSqrt)),
    Row(KeyExg, Same{Op(engine::opSwap)}),
    Row(KeyEex, Do(A::Exponent), Do(A::OpenDisplayMenu), Do(A::Exponent)),
    Row(KeyPt, Same{Do(A::Point)}),
    Row(KeyEnter, Do(A::Enter), Op(engine::opLastX), Op(engine::opRandom)),
    Row(KeyStackUp, Op(engine::opRollDown), Do(A::PushPi), Op(engine::opRollDown)),
    Row(KeySto, Do(A::StorePrompt), Op(engine::opIntPart), Op(engine::opFracPart)),
    Row(KeyRcl, Same{Do(A::RecallPrompt)}),
    Row(KeyFix, Same{With(A::DigitsItem, engine::DisplayMode::Fixed)}),
    Row(KeySci, Same{With(A::DigitsItem, engine::DisplayMode::Scientific)}),
    Row(KeyEng, Same{With(A::DigitsItem, engine::DisplayMode::Engineering)}),
    Row(KeyDeg, Same{With(A::AngleItem, engine::AngleMode::Degrees)}),
    Row(KeyRad, Same{With(A::AngleItem, engine::AngleMode::Radians)}),
    Row(KeyGrad, Same{With(A::AngleItem, engine::AngleMode::Grads)}),
    Row(KeyAll, Same{Do(A::AllItem)}),
    Row(KeyRadixPoint, Same{With(A::RadixItem, engine::RadixMark::Point)}),
    Row(KeyRadixComma, Same{With(A::RadixItem, engine::RadixMark::Comma)}),
    Row(KeyXeq, Same{None}),
    Row(KeyClose, Same{None}),
};
// clang-format on

} // namespace

const KeyRow* FindKeyRow(int code)
{
    // A linear scan, so rows may stand in any order; of two rows with one code, the upper wins.
    const auto* row =
        std::find_if(Table.begin(), Table.end(), [code](const KeyRow& r) { return r.code == code; });
    // The pointer leads into the static table and stays valid; the caller must test for null
    // before choosing a column.
    return row == Table.end() ? nullptr : row;
}

} // namespace keypad
