// Key sequences through the whole keypad, each with what it must leave on the display, in the
// engine and in the keypad's own state.
#include "keypad/key_codes.h"
#include "tests/keypad/keypad_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>

namespace keypad_test {
namespace {

using Levels = std::array<double, 4>;
using engine::AngleMode;
using engine::DisplayMode;

// Shift state a row expects to find pending once its keys are done. None is a real expectation,
// that neither shift is left on, and differs from leaving the field of Expect empty, which checks
// nothing.
enum class Shift { None, G, F };
// Digit prompt expected to be open at the end. SCI and ENG have no value of their own here: after
// "g E ENG" the X line reads "ENG _" while the keypad's flag is the one for Fix.
enum class Prompt { None, Sto, Rcl, Fix };

// What a row demands of the final state. An empty field is not compared, except fault, whose
// emptiness is itself checked. Rows fill the struct with designated initializers, which C++
// accepts only in declaration order, so moving a field here breaks the rows that name it together
// with its neighbours, and a new field has to be named in its place in the order.
struct Expect
{
    // Exact text of the X line, whatever kind of text it is: a formatted value, an entry, a prompt
    // or a message. A trailing "_" is the entry cursor: "1 2 5" leaves "125_", but after CHS or BS
    // the same kind of entry stands without it, as in "-12", and an entry at its full twelve
    // characters has none either.
    std::optional<std::string> x = std::nullopt;
    // Exact text of the Y line. It normally shows level 1, yet messages such as "Divide by 0" and
    // "Invalid Data" are expected here as well as on the X line.
    std::optional<std::string> y = std::nullopt;
    // Level 0 is X and level 1 is Y. Once set, all four levels are compared, and levels left out
    // of the braces count as zero, so a row cannot ask about X alone through this field.
    std::optional<Levels> stack = std::nullopt;
    // The X an operation used up: "3 ENTER 4 +" leaves 4. RDN records the old X too, while
    // recalling a register or pushing pi with "g RDN" must leave the earlier value alone.
    std::optional<double> lastX = std::nullopt;
    // Register number and its expected content, one register per row. It also proves that nothing
    // was written: after "STO BS" register 5 must still hold the 1 that the setup put there.
    std::optional<std::pair<int, double>> reg = std::nullopt;
    // Number form held by the engine. Choosing ALL does not touch it: an engine set to Engineering
    // still has that mode after "g E ALL", though the text is no longer in engineering form.
    std::optional<engine::DisplayMode> mode = std::nullopt;
    // Digit count, whose meaning depends on the mode. Fixed and Engineering count decimals, so 4
    // gives "1.0000" and "1.2345E3"; Scientific counts significant digits, so 3 turns 1234.5 into
    // "1.23E+003", with two decimals.
    std::optional<int> fixLen = std::nullopt;
    std::optional<engine::AngleMode> trigMode = std::nullopt;
    // Annunciator text for the angle mode. Its spelling depends on the route: "g 8" writes "RAD",
    // the RAD item of the angle menu writes "rad", and both select the same mode. Degrees are
    // expected as an empty text, which is still compared because the optional holds a value.
    std::optional<std::string> trig = std::nullopt;
    // Pressing g or f during a prompt leaves the shift pending after the register digit has been
    // taken: "STO g 5" stores into register 5 and ends with Shift::G, so the shift is still there
    // for the key that follows.
    std::optional<Shift> shift = std::nullopt;
    std::optional<Prompt> prompt = std::nullopt;
    // True for the layout with a soft menu, in which the Y line is hidden and the X line moves up;
    // false for the ordinary two-line layout.
    std::optional<bool> menuLayout = std::nullopt;
    // A hidden label keeps its place between the bars: the angle menu reads
    // "DEG|RAD|GRAD||RECT|POLAR", with nothing for its fourth slot.
    std::optional<std::string> labels = std::nullopt; // shown label texts joined by "|", "" for a hidden one
    // Codes the six top-row keys carry at the end, left to right. They change with the menu, so a
    // key such as "top2" means one thing with a menu shown and another without.
    std::optional<std::array<int, 6>> topRow = std::nullopt;
    // Left empty, it demands that no fault was recorded at all. A message on the display does not
    // imply one: 1/x of zero shows "Divide by 0" with no fault, whereas "f SQRT" of -1 shows
    // "Invalid Data" and also records "Invalid floating point operation".
    std::optional<std::string> fault = std::nullopt; // the message of the last fault that left KeyClick
    // False while a number is being keyed, true once X holds a finished value or a message is
    // shown. Deleting the single digit of "5 BS" therefore brings it back to true, with the old X
    // shown again.
    std::optional<bool> resultShown = std::nullopt;
    // The key code the keypad remembers, which need not be that of the last key pressed. "#42"
    // leaves 42 and XEQ leaves 201, but CHS on a finished value leaves 0, and "3 ENTER 1 E 4 0 0
    // +" leaves 116 where a completed "+" leaves 103.
    std::optional<int> lastKey = std::nullopt;
    // Kept apart from mode and fixLen, which survive the choice of ALL unchanged. Choosing FIX,
    // SCI or ENG clears it.
    std::optional<bool> displayAll = std::nullopt;
    // Locale is the expected value when the chosen mark is the locale's own, so under PointComma
    // "RDX," gives Comma, but a following "RDX." gives Locale and not Point.
    std::optional<engine::RadixMark> radix = std::nullopt;
};

// One row of the tables. Rows are written as positional aggregates down to expect, so the order of
// these members is part of each row. They are built when the suites are registered and used much
// later, when the tests run, which is why a row holds nothing that refers to a temporary.
struct KeyCase
{
    // Returned by each suite's name generator as the last part of the test's name. GoogleTest
    // accepts letters, digits and underscores there and wants the name unique within its suite;
    // two suites may use the same one.
    const char* name;
    // Marks of the locale the row runs under. The test dereferences this without a check, so it
    // must not be null and its target has to live until the tests run.
    const engine::NumberSeparators* separators;
    // Prepares the engine before the keypad starts. Rows that need nothing write {}, which leaves
    // the function empty and makes the test skip the call.
    std::function<void(engine::TOrreryCalc&)> setup;
    // Key names separated by spaces. Besides the plain keys there are top1 to top6 for the top
    // row, lbl1 to lbl6 for the menu labels, "#42" for a bare code and "paste:" followed by the
    // text to paste. "." is the separator key whatever the locale: under CommaPoint "1 . 5" shows
    // "1,5_".
    const char* keys;
    Expect expect;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints the parameter of a
// test, so it has to stay in the namespace of KeyCase. Without it the output would be a dump of
// the struct's bytes instead of the keys pressed.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.keys;
}

// Builds the setup for rows that need nothing but starting stack levels; LastX, the registers and
// the display settings keep the engine's defaults.
std::function<void(engine::TOrreryCalc&)> StackOf(Levels levels)
{
    // The levels are captured by value because the function runs when the test executes, long
    // after the argument of StackOf has gone.
    return [levels](engine::TOrreryCalc& c) { c.Stack = levels; };
}

// Holds no state. Each test builds its own Harness in its body, so neither engine settings nor a
// pending shift can pass from one row to the next.
class KeySequenceTest : public ::testing::TestWithParam<KeyCase>
{
};

// Runs once per row: prepare the engine, start the keypad, press the keys, then compare. Take "3
// ENTER 4 +" on a stack of 9, 0, 0, 0. The 3 is pushed and ENTER copies it, giving 3, 3, 9, 0; the
// 4 replaces that copy, giving 4, 3, 9, 0; adding leaves 7, 9, 0, 0 with LastX 4. Nearly all
// checks are EXPECT, so one run reports several mismatches of a row.
TEST_P(KeySequenceTest, LeavesDisplayEngineAndKeypadAsExpected)
{
    const KeyCase& c = GetParam();
    Harness h(*c.separators);
    // Done before Start so that the keypad comes up on the prepared engine and draws it. The test
    // for emptiness matters, since calling an empty std::function throws std::bad_function_call.
    if (c.setup) c.setup(h.calc);
    h.Start();
    // A fault raised by a key does not end the sequence: it is collected in h.faults and the
    // remaining keys are still pressed. "1 E 4 0 0 ENTER 2" relies on this, as its 2 must start a
    // new entry after the overflow.
    h.Press(c.keys);
    const Expect& e = c.expect;
    const auto& d = h.pad.Display;

    // Compared character for character, which is how the entry limit is tested. "1 CHS E 5 6 7 8 9
    // 0 1 2 3 4" must leave "-1E567890123": sign, mantissa digit, E and nine exponent digits make
    // twelve characters, so the final 4 is dropped.
    if (e.x) {
        EXPECT_EQ(d.lbDisplay, *e.x);
    }
    if (e.y) {
        EXPECT_EQ(d.lbYDisplay, *e.y);
    }
    // Levels are compared even where the display is checked too, because the text is rounded: with
    // FixLen 2, "0 . 1 2 3 4 5 ENTER" shows "0.12" while both X and Y must hold 0.12345.
    if (e.stack) {
        for (std::size_t i = 0; i < 4; ++i) {
            // Near and not equality, since the expected number may come from different arithmetic:
            // radius 2 at 30 degrees is compared with std::sqrt(3.0) and 1. EXPECT_PRED2 prints
            // both values on failure, and the streamed index tells which level was wrong.
            EXPECT_PRED2(Near, h.calc.Stack[i], (*e.stack)[i]) << "stack level " << i;
        }
    }
    // For an entry that overflows, the operation never gets to run, whereas an operation refused
    // by the engine can still record its operand: tangent of 90 degrees is invalid and yet LastX
    // must be 90.
    if (e.lastX) {
        EXPECT_PRED2(Near, h.calc.LastX, *e.lastX);
    }
    // The row's number is a signed int and becomes an index without a range check, so it has to
    // name an existing register; a negative one would turn into a huge index.
    if (e.reg) {
        EXPECT_PRED2(Near, h.calc.Reg[static_cast<std::size_t>(e.reg->first)], e.reg->second);
    }
    // The mode may change before a digit is given: "g E ENG" is expected to have switched to
    // Engineering while its prompt is still open and FixLen is still 9.
    if (e.mode) {
        EXPECT_EQ(h.calc.Mode, *e.mode);
    }
    // Leaving a prompt without a digit keeps the old count. In "g E FIX EXIT 4" the EXIT cancels
    // the prompt, so the 4 begins an entry, "4_", and FixLen stays 9.
    if (e.fixLen) {
        EXPECT_EQ(h.calc.FixLen, *e.fixLen);
    }
    if (e.trigMode) {
        EXPECT_EQ(h.calc.TrigMode, *e.trigMode);
    }
    // Checked apart from TrigMode, because the engine's mode and the text beside the display are
    // separate state and the menu and the shifted digits write that text differently.
    if (e.trig) {
        EXPECT_EQ(d.lbTrig, *e.trig);
    }
    // Compares the keypad's two flags and the two annunciators with the same expectation, so a
    // lamp that disagrees with the keypad fails. The shifts exclude each other: "g f" must end
    // with F on and G off, in the flags as on the display. Shift::None requires all four to be
    // false.
    if (e.shift) {
        EXPECT_EQ(h.pad.IsShifted(), *e.shift == Shift::G);
        EXPECT_EQ(h.pad.IsFShifted(), *e.shift == Shift::F);
        EXPECT_EQ(d.imShift, *e.shift == Shift::G);
        EXPECT_EQ(d.imFShift, *e.shift == Shift::F);
    }
    // All three flags are compared, so a row that expects one prompt also proves that the other
    // two are closed, and Prompt::None proves that none is open.
    if (e.prompt) {
        EXPECT_EQ(h.pad.StoPrompt, *e.prompt == Prompt::Sto);
        EXPECT_EQ(h.pad.RclPrompt, *e.prompt == Prompt::Rcl);
        EXPECT_EQ(h.pad.FixPrompt, *e.prompt == Prompt::Fix);
    }
    // The Y line shows exactly when no menu does. The X line's top is 54 with a menu and 72
    // without, and the X tag has to follow it two units lower, at 56 or 74; a tag left behind when
    // the layout changes would fail the last comparison.
    if (e.menuLayout) {
        EXPECT_EQ(d.yShown, !*e.menuLayout);
        EXPECT_EQ(d.xLineTop, *e.menuLayout ? 54 : 72);
        EXPECT_EQ(d.xTagTop(), d.xLineTop + 2);
    }
    // Labels joins the six texts in order, so this catches a wrong label, one in the wrong slot
    // and one that should have been hidden. Rows for a closed menu compare with NoLabels.
    if (e.labels) {
        EXPECT_EQ(Labels(d), *e.labels);
    }
    // Leaving a menu has to give the keys their Standard codes back, whether by EXIT or by
    // choosing an item. An inert item leaves the menu, and with it the menu's codes, in place.
    if (e.topRow) {
        EXPECT_EQ(d.topRowCodes, *e.topRow);
    }
    // Unlike the other fields, this one is checked in both states: a row that names no fault fails
    // if any was recorded, so an unexpected exception cannot hide behind a display that happens to
    // be right.
    if (e.fault) {
        // ASSERT and not EXPECT, because back() on an empty container is undefined. If it fails,
        // the test function returns here and the checks below are not made for this row.
        ASSERT_FALSE(h.faults.empty());
        // Looks at the last fault recorded and not at how many there were, so a row whose keys
        // fault more than once is judged by the final one.
        EXPECT_EQ(h.faults.back(), *e.fault);
    } else {
        // Reading front() is sound here although the container is normally empty: GoogleTest
        // evaluates the streamed part only when the expectation fails, and then there is at least
        // one fault to print.
        EXPECT_TRUE(h.faults.empty()) << h.faults.front();
    }
    // Tells an entry from a finished value where the text alone might not. After "1 2 paste:12_ 3"
    // it must still be false, since the refused paste left the entry open and the 3 extended it to
    // "123_".
    if (e.resultShown) {
        EXPECT_EQ(h.calc.ResultShown, *e.resultShown);
    }
    // Matters for the stack lift. Opening a menu right after ENTER must leave the remembered state
    // such that "3 ENTER g E 4 +" gives 7 with zeros below it: the 4 still replaces the copy ENTER
    // made.
    if (e.lastKey) {
        EXPECT_EQ(h.pad.LastKey, *e.lastKey);
    }
    // ENG has to clear this as soon as it is chosen, before its prompt receives a digit, whereas
    // going through the angle menu must leave it set.
    if (e.displayAll) {
        EXPECT_EQ(h.calc.DisplayAll, *e.displayAll);
    }
    // The X text cannot stand in for this check, because the engineering form keeps its full stop
    // after "RDX,": 1234.5 with four decimals reads "1.2345E3".
    if (e.radix) {
        EXPECT_EQ(h.calc.Radix, *e.radix);
    }
}

// Decimal point, comma for grouping: 1234.5 with two decimals reads "1,234.50".
const auto* const PC = &PointComma;
// The reverse pair, so the same value reads "1.234,50". An entry shows the comma as well, which
// means reading it back must follow the locale or 1,5 would not become 1.5.
const auto* const CP = &CommaPoint;
// Its decimal mark, U+066B, takes more than one byte in UTF-8, so it exposes code that counts or
// deletes bytes. Five digits, the mark and six digits are twelve characters and fill the entry,
// and BS right after the mark must remove it whole, so that "1 . BS 5" gives "15_".
const auto* const AR = &ArabicMarks;
const auto* const NS = &CommaNarrowSpace;
// Double nearest to pi. It is the value "g RDN" must push, and it converts degrees for expected
// sines: in "1 . 2 g SIN 8 3 0 SIN" the 830 degrees are two full turns plus 110, so X must equal
// the sine of 110 * Pi / 180.
constexpr double Pi = std::numbers::pi;
// Codes of the top row while no menu is shown. The last of them, 201, is also what XEQ leaves in
// LastKey.
constexpr std::array<int, 6> Standard{105, 104, 112, 107, 111, 201};
// Codes under the angle menu: DEG, RAD and GRAD, then -1 for a key that does nothing. The fourth
// slot is hidden, but RECT and POLAR have -1 although their labels show, and pressing them must
// change nothing and keep the menu open.
constexpr std::array<int, 6> AngleCodes{123, 124, 125, -1, -1, -1};
// Codes under the display menu, in label order FIX, SCI, ENG, ALL, "RDX." and "RDX,". They are not
// consecutive, as 122 is followed by 126, so an item's code cannot be computed from its position.
constexpr std::array<int, 6> DisplayCodes{120, 121, 122, 126, 127, 128};

// Entry line, ENTER and the stack lift.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Entry, KeySequenceTest, ::testing::Values(
    KeyCase{"DigitsShowCursorStackUntouched", PC, StackOf({9, 0, 0, 0}), "1 2 5",
            {.x = "125_", .y = "0.000000000", .stack = Levels{9, 0, 0, 0}, .resultShown = false}},
    KeyCase{"LeadingZerosStayAsTyped", PC, {}, "0 0 5", {.x = "005_"}},
    KeyCase{"ThirteenthDigitIsDropped", PC, {}, "1 2 3 4 5 6 7 8 9 0 1 2 3",
            {.x = "123456789012", .stack = Levels{0, 0, 0, 0}, .resultShown = false}},
    KeyCase{"LimitCountsCharactersOfAMultiByteSeparator", AR, {}, "1 2 3 4 5 . 6 7 8 9 0 1 2",
            {.x = "12345\u066B678901"}},
    KeyCase{"LimitCountsSignAndExponent", PC, {}, "1 CHS E 5 6 7 8 9 0 1 2 3 4",
            {.x = "-1E567890123"}},
    KeyCase{"ThreeEnterFourAdd", PC, StackOf({9, 0, 0, 0}), "3 ENTER 4 +",
            {.x = "7.000000000", .y = "9.000000000", .stack = Levels{7, 9, 0, 0}, .lastX = 4, .lastKey = 103}},
    KeyCase{"EnterTwiceFillsThreeLevels", PC, {}, "3 ENTER ENTER", {.stack = Levels{3, 3, 3, 0}}},
    KeyCase{"NumberAfterEnterReplacesTheCopy", PC, {}, "3 ENTER 4 ENTER", {.stack = Levels{4, 4, 3, 0}}},
    KeyCase{"ShiftedKeyAfterEnterReplacesTheCopy", PC, {}, "3 ENTER 4 g SQRT",
            {.stack = Levels{16, 3, 0, 0}, .lastX = 4, .shift = Shift::None}},
    KeyCase{"ShiftedKeyAfterSecondEnterReplacesItsCopy", PC, {}, "5 ENTER 3 ENTER 4 g SQRT + *",
            {.x = "95.000000000", .stack = Levels{95, 0, 0, 0}}},
    KeyCase{"FShiftedKeyAfterEnterReplacesTheCopy", PC, {}, "3 ENTER 4 f STO", {.stack = Levels{0, 3, 0, 0}}},
    KeyCase{"ShiftedDigitAfterEnterReplacesTheCopy", PC, {}, "2 ENTER 1 g 4 +", {.stack = Levels{3, 0, 0, 0}}},
    KeyCase{"NumberAfterRecalledLastXLiftsTheStack", PC, {}, "3 ENTER 4 * g ENTER 5 +",
            {.stack = Levels{9, 12, 0, 0}, .lastX = 5}},
    KeyCase{"LastXThenNumberAddsToTheRecalledValue", PC, {}, "2 ENTER 3 * g ENTER 5 +",
            {.x = "8.000000000", .y = "6.000000000", .stack = Levels{8, 6, 0, 0}}},
    KeyCase{"PlainEnterAfterLastXLeavesACopyAgain", PC, {}, "2 ENTER 3 * g ENTER ENTER 5 +",
            {.stack = Levels{8, 6, 0, 0}}},

    KeyCase{"SeparatorAloneEntersZero", PC, StackOf({7, 0, 0, 0}), ". ENTER",
            {.x = "0.000000000", .stack = Levels{0, 0, 7, 0}}},
    KeyCase{"ExponentOnFinishedValueStartsAtOne", PC, {}, "E 3", {.x = "1E3_", .resultShown = false}},
    KeyCase{"ExponentEntryPushesItsValue", PC, {}, "E 3 ENTER", {.stack = Levels{1000, 1000, 0, 0}}},
    KeyCase{"ExponentWithoutDigitsCountsZero", PC, {}, "2 E CHS ENTER", {.stack = Levels{2, 2, 0, 0}}},
    KeyCase{"SecondExponentKeyIsIgnored", PC, {}, "2 E 3 E 4", {.x = "2E34_"}},
    KeyCase{"SecondSeparatorIsIgnored", PC, {}, "1 . 5 . 2", {.x = "1.52_"}},
    KeyCase{"SeparatorAfterExponentMakesZero", PC, StackOf({7, 0, 0, 0}), "1 E 5 . ENTER",
            {.stack = Levels{0, 0, 7, 0}}},
    KeyCase{"ChangeSignOfMantissa", PC, {}, "1 2 CHS", {.x = "-12", .resultShown = false}},
    KeyCase{"ChangeSignTwiceRestores", PC, {}, "1 2 CHS CHS", {.x = "12"}},
    KeyCase{"ChangeSignOfExponent", PC, {}, "1 E 5 CHS", {.x = "1E-5"}},
    KeyCase{"ChangeSignOfExponentTwice", PC, {}, "1 E 5 CHS CHS", {.x = "1E5"}},
    KeyCase{"ChangeSignBehindNegativeMantissa", PC, {}, "1 CHS E 5 CHS", {.x = "-1E-5"}},
    KeyCase{"NegativeEntryPushed", PC, {}, "2 . 5 CHS E 2 CHS ENTER", {.stack = Levels{-0.025, -0.025, 0, 0}}},
    KeyCase{"ChangeSignOfFinishedValueNegates", PC, StackOf({5, 0, 0, 0}), "CHS",
            {.x = "-5.000000000", .stack = Levels{-5, 0, 0, 0}, .lastX = 5, .lastKey = 0}},
    KeyCase{"BackspaceDropsOneCharacterEntry", PC, StackOf({7, 8, 0, 0}), "5 BS",
            {.x = "7.000000000", .stack = Levels{7, 8, 0, 0}, .resultShown = true}},
    KeyCase{"BackspaceRemovesLastCharacter", PC, {}, "1 2 BS", {.x = "1", .resultShown = false}},
    KeyCase{"BackspaceThenDigitExtends", PC, {}, "1 2 BS 3", {.x = "13_"}},
    KeyCase{"BackspaceRemovesMultiByteSeparatorWhole", AR, {}, "1 . BS 5", {.x = "15_"}},
    KeyCase{"BackspaceOnFinishedValueZeroesX",
            PC, [](engine::TOrreryCalc& c) { c.Stack = {7, 8, 9, 1}; c.LastX = 3; }, "BS",
            {.x = "0.000000000", .y = "8.000000000", .stack = Levels{0, 8, 9, 1}, .lastX = 3}},
    KeyCase{"EnterCopiesXAtFullPrecision",
            PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 2.0 / 3; c.FixLen = 4; }, "ENTER",
            {.x = "0.6667", .stack = Levels{2.0 / 3, 2.0 / 3, 0, 0}}},
    KeyCase{"RootTwoTimesItselfIsTwo", PC, {}, "2 SQRT ENTER *", {.x = "2.000000000", .stack = Levels{2, 0, 0, 0}}},
    KeyCase{"RootTwoTimesItselfIsTwoInFixTwo",
            PC, [](engine::TOrreryCalc& c) { c.FixLen = 2; }, "2 SQRT ENTER *", {.x = "2.00", .stack = Levels{2, 0, 0, 0}}},
    KeyCase{"KeyedNumberIsPushedAsTypedNotAsShown",
            PC, [](engine::TOrreryCalc& c) { c.FixLen = 2; }, "0 . 1 2 3 4 5 ENTER",
            {.x = "0.12", .y = "0.12", .stack = Levels{0.12345, 0.12345, 0, 0}}},
    KeyCase{"KeyedNumberAfterEnterIsPushedAsTyped",
            PC, [](engine::TOrreryCalc& c) { c.FixLen = 2; }, "1 ENTER 0 . 1 2 3 4 5 ENTER",
            {.stack = Levels{0.12345, 0.12345, 1, 0}}},
    KeyCase{"EnterAfterMessagePushesZero", PC, StackOf({0, 5, 6, 7}), "1/x ENTER",
            {.x = "0.000000000", .stack = Levels{0, 5, 6, 7}}},
    KeyCase{"OverflowingEntryFaultsAndIsDropped", PC, StackOf({7, 0, 0, 0}), "1 E 4 0 0 ENTER",
            {.x = "Floating point overflow", .y = "Floating point overflow", .stack = Levels{7, 0, 0, 0},
             .fault = "Floating point overflow", .resultShown = true}},
    KeyCase{"DigitAfterOverflowStartsANewEntry", PC, StackOf({7, 0, 0, 0}), "1 E 4 0 0 ENTER 2",
            {.x = "2_", .stack = Levels{7, 0, 0, 0}, .fault = "Floating point overflow"}},
    KeyCase{"OverflowAfterEnterLeavesTheCopy", PC, {}, "3 ENTER 1 E 4 0 0 +",
            {.stack = Levels{3, 3, 0, 0}, .fault = "Floating point overflow", .lastKey = 116}},
    KeyCase{"EnterOfLargestDoubleShownRoundedBeyondRangeCopiesIt",
            PC, [](engine::TOrreryCalc& c) { c.Stack = {1.7976931348623157e308, 1, 0, 0}; c.Mode = DisplayMode::Scientific; c.FixLen = 2; },
            "ENTER", {.x = "1.8E+308", .stack = Levels{1.7976931348623157e308, 1.7976931348623157e308, 1, 0}}},
    KeyCase{"UnderflowingEntryIsZero", PC, {}, "1 E CHS 4 0 0 ENTER", {.stack = Levels{0, 0, 0, 0}}},
    KeyCase{"UnlistedCodeEndsEntryOnly", PC, {}, "7 #42", {.x = "7.000000000", .stack = Levels{7, 0, 0, 0}, .lastKey = 42}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The two other separator conventions: comma and point, and a narrow no-break space for grouping.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Locales, KeySequenceTest, ::testing::Values(
    KeyCase{"CommaLocaleKeysComma", CP, {}, "1 . 5", {.x = "1,5_", .resultShown = false}},
    KeyCase{"CommaLocaleEntryPushed", CP, {}, "1 . 5 ENTER",
            {.x = "1,500000000", .y = "1,500000000", .stack = Levels{1.5, 1.5, 0, 0}}},
    KeyCase{"CommaLocaleGroupedValueReadBack",
            CP, [](engine::TOrreryCalc& c) { c.Stack[0] = 1234.5; c.FixLen = 2; }, "ENTER",
            {.x = "1.234,50", .stack = Levels{1234.5, 1234.5, 0, 0}}},
    KeyCase{"PointLocaleGroupedValueReadBack",
            PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 1234.5; c.FixLen = 2; }, "ENTER",
            {.x = "1,234.50", .stack = Levels{1234.5, 1234.5, 0, 0}}},
    KeyCase{"NarrowSpaceGroupedValueReadBack",
            NS, [](engine::TOrreryCalc& c) { c.Stack[0] = 1234567.5; c.FixLen = 1; }, "ENTER",
            {.x = "1\u202F234\u202F567,5", .stack = Levels{1234567.5, 1234567.5, 0, 0}}},
    KeyCase{"CommaLocaleScientificEnterKeepsTheValue",
            CP, [](engine::TOrreryCalc& c) { c.Stack[0] = 1234.5; c.Mode = DisplayMode::Scientific; c.FixLen = 4; }, "ENTER",
            {.x = "1,235E+003", .stack = Levels{1234.5, 1234.5, 0, 0}}},
    KeyCase{"CommaLocaleEngineeringReadBackKeepsValue",
            CP, [](engine::TOrreryCalc& c) { c.Mode = DisplayMode::Engineering; }, "5 ENTER",
            {.x = "5.000000000E0", .stack = Levels{5, 5, 0, 0}}},
    KeyCase{"PointLocaleEngineeringReadBack",
            PC, [](engine::TOrreryCalc& c) { c.Mode = DisplayMode::Engineering; c.FixLen = 4; c.Stack[0] = 0.000123; }, "ENTER",
            {.x = "123.0000E-6", .stack = Levels{0.000123, 0.000123, 0, 0}}},
    KeyCase{"CommaLocaleEngineeringEntryUsesComma",
            CP, [](engine::TOrreryCalc& c) { c.Mode = DisplayMode::Engineering; }, "2 . 5 ENTER", {.stack = Levels{2.5, 2.5, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Shifts, shifted digits, the stack keys and faults of the engine.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Shifts, KeySequenceTest, ::testing::Values(
    KeyCase{"ShiftKeyTwiceClearsIt", PC, {}, "g g", {.shift = Shift::None}},
    KeyCase{"ShiftKeySetsG", PC, {}, "g", {.shift = Shift::G}},
    KeyCase{"AnnunciatorAfterShiftKeyGivesF", PC, {}, "g f", {.shift = Shift::F}},
    KeyCase{"ShiftKeyAfterAnnunciatorGivesG", PC, {}, "f g", {.shift = Shift::G}},
    KeyCase{"AnnunciatorThenOneIsToRect", PC, StackOf({2, 30, 0, 0}), "f 1",
            {.stack = Levels{std::sqrt(3.0), 1, 0, 0}, .shift = Shift::None}},
    KeyCase{"AnnunciatorTwiceThenOneIsADigit", PC, {}, "f f 1", {.x = "1_", .shift = Shift::None}},
    KeyCase{"AnnunciatorDuringStorePromptStaysUntilAKeyPerforms", PC, StackOf({4, 0, 0, 0}), "STO f 3",
            {.reg = std::pair{3, 4.0}, .shift = Shift::F, .prompt = Prompt::None}},
    KeyCase{"ShiftOneIsToPolar", PC, StackOf({1, 1, 0, 0}), "g 1", {.stack = Levels{std::sqrt(2.0), 45, 0, 0}}},
    KeyCase{"ShiftedFourEndsEntryOnly", PC, {}, "7 g 4", {.x = "7.000000000", .stack = Levels{7, 0, 0, 0},
            .shift = Shift::None, .lastKey = 4}},
    KeyCase{"FShiftedNineEndsEntryOnly", PC, {}, "7 f 9", {.stack = Levels{7, 0, 0, 0}, .shift = Shift::None}},
    KeyCase{"XeqEndsEntryOnly", PC, {}, "7 XEQ", {.stack = Levels{7, 0, 0, 0}, .lastKey = 201}},
    KeyCase{"ExitWithoutMenuEndsEntryOnly", PC, {}, "7 EXIT",
            {.stack = Levels{7, 0, 0, 0}, .menuLayout = false, .lastKey = 300}},
    KeyCase{"FShiftedZeroIsFactorial", PC, {}, "5 f 0", {.stack = Levels{120, 0, 0, 0}}},
    KeyCase{"ShiftedSevenSelectsDegrees", PC, [](engine::TOrreryCalc& c) { c.TrigMode = AngleMode::Radians; }, "g 7",
            {.trigMode = AngleMode::Degrees, .trig = ""}},
    KeyCase{"ShiftedEightSelectsRadiansUpperCase", PC, {}, "g 8", {.trigMode = AngleMode::Radians, .trig = "RAD"}},
    KeyCase{"ShiftedNineSelectsGradsUpperCase", PC, {}, "g 9", {.trigMode = AngleMode::Grads, .trig = "GRAD"}},
    KeyCase{"ShiftedEightKeepsAMenuShown", PC, {}, "g E g 8", {.trigMode = AngleMode::Radians, .menuLayout = true}},
    KeyCase{"ShiftedRollDownPushesPiKeepsLastX",
            PC, [](engine::TOrreryCalc& c) { c.Stack = {1, 2, 3, 4}; c.LastX = 9; }, "g RDN",
            {.x = "3.141592654", .stack = Levels{Pi, 1, 2, 3}, .lastX = 9}},
    KeyCase{"RollDown", PC, StackOf({1, 2, 3, 4}), "RDN", {.stack = Levels{2, 3, 4, 1}, .lastX = 1}},
    KeyCase{"Swap", PC, StackOf({1, 2, 3, 4}), "XY", {.x = "2.000000000", .y = "1.000000000"}},
    KeyCase{"ShiftedStoIsIntegerPart", PC, StackOf({-2.7, 0, 0, 0}), "g STO",
            {.stack = Levels{-2, 0, 0, 0}, .prompt = Prompt::None}},
    KeyCase{"FShiftedStoIsFractionalPart", PC, StackOf({-2.5, 0, 0, 0}), "f STO", {.stack = Levels{-0.5, 0, 0, 0}}},
    KeyCase{"ShiftedSumIsPercent", PC, StackOf({15, 200, 0, 0}), "g S+", {.stack = Levels{30, 200, 0, 0}}},
    KeyCase{"SumKeyIsPower", PC, StackOf({10, 2, 0, 0}), "S+", {.stack = Levels{1024, 0, 0, 0}}},
    KeyCase{"ShiftedReciprocalIsPercentChange", PC, StackOf({75, 50, 0, 0}), "g 1/x", {.stack = Levels{50, 0, 0, 0}}},
    KeyCase{"ShiftedLogIsTenPower", PC, {}, "3 g LOG", {.stack = Levels{1000, 0, 0, 0}}},
    KeyCase{"ReciprocalOfZeroShowsMessageOnBothLines", PC, StackOf({0, 5, 6, 7}), "1/x",
            {.x = "Divide by 0", .y = "Divide by 0", .stack = Levels{5, 6, 7, 7}, .lastX = 0}},
    KeyCase{"NextKeyAfterMessageShowsNumbers", PC, StackOf({0, 5, 6, 7}), "1/x XEQ",
            {.x = "5.000000000", .y = "6.000000000"}},
    KeyCase{"InvalidOperationSpendsTheFShift", PC, StackOf({-1, 2, 3, 4}), "f SQRT",
            {.x = "Invalid Data", .y = "Invalid Data", .stack = Levels{2, 3, 4, 4}, .lastX = -1,
             .shift = Shift::None, .fault = "Invalid floating point operation"}},
    KeyCase{"InvalidOperationSpendsTheGShift", PC, StackOf({2, 0, 0, 0}), "g SIN",
            {.x = "Invalid Data", .shift = Shift::None, .fault = "Invalid floating point operation"}},
    KeyCase{"DigitsAfterAFaultAreDigits", PC, {}, "1 . 2 g SIN 8 3 0 SIN",
            {.stack = Levels{std::sin(110 * Pi / 180), 0, 0, 0}, .trigMode = AngleMode::Degrees, .shift = Shift::None,
             .fault = "Invalid floating point operation"}},
    KeyCase{"OverflowingEntrySpendsTheShift", PC, {}, "1 E 4 0 0 g SQRT",
            {.stack = Levels{0, 0, 0, 0}, .shift = Shift::None, .fault = "Floating point overflow"}},
    KeyCase{"FaultOfTheLastOperationDoesNotReachTheNext", PC, StackOf({-1, 0, 0, 0}), "f SQRT 8",
            {.x = "8_", .trigMode = AngleMode::Degrees, .shift = Shift::None, .fault = "Invalid floating point operation"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Sine, cosine, tangent and polar-to-rectangular at the angles people type.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Angles, KeySequenceTest, ::testing::Values(
    KeyCase{"SineOf180DegreesIsZero", PC, {}, "1 8 0 SIN",
            {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}, .lastX = 180}},
    KeyCase{"CosineOf90DegreesIsZero", PC, {}, "9 0 COS", {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}}},
    KeyCase{"TangentOf90DegreesIsInvalid", PC, StackOf({1, 2, 3, 4}), "9 0 TAN",
            {.x = "Invalid Data", .y = "Invalid Data", .stack = Levels{1, 2, 3, 3}, .lastX = 90,
             .fault = "Invalid floating point operation"}},
    KeyCase{"NumbersAfterTangentPoleShowAgain", PC, StackOf({1, 2, 3, 4}), "9 0 TAN XEQ",
            {.x = "1.000000000", .y = "2.000000000", .fault = "Invalid floating point operation"}},
    KeyCase{"TangentOf45DegreesIsOne", PC, {}, "4 5 TAN 1 -", {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}}},
    KeyCase{"SineOf150DegreesIsOneHalf", PC, {}, "1 5 0 SIN . 5 -", {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}}},
    KeyCase{"SineOf750DegreesIsOneHalf", PC, {}, "7 5 0 SIN . 5 -", {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}}},
    KeyCase{"SineOfMinus210DegreesIsOneHalf", PC, {}, "2 1 0 CHS SIN . 5 -", {.stack = Levels{0, 0, 0, 0}}},
    KeyCase{"SineOf200GradsIsZero", PC, {}, "g 9 2 0 0 SIN",
            {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}, .trig = "GRAD"}},
    KeyCase{"TangentOf100GradsIsInvalid", PC, {}, "g CHS lbl3 1 0 0 TAN",
            {.x = "Invalid Data", .trig = "grad", .fault = "Invalid floating point operation"}},
    KeyCase{"ToRectOfRadiusOneAt90Degrees", PC, {}, "9 0 ENTER 1 f 1",
            {.x = "0.000000000", .y = "1.000000000", .stack = Levels{0, 1, 0, 0}}},
    KeyCase{"ToRectOfRadiusTwoAt30Degrees", PC, {}, "3 0 ENTER 2 f 1 XY",
            {.x = "1.000000000", .stack = Levels{1, std::sqrt(3.0), 0, 0}}},
    KeyCase{"EngineeringShowsCosineOf270DegreesUnsigned", PC, [](engine::TOrreryCalc& c) { c.Mode = engine::DisplayMode::Engineering; }, "2 7 0 COS",
            {.x = "0.000000000E0"}},
    KeyCase{"EngineeringShowsSineOf180DegreesUnsigned", PC, [](engine::TOrreryCalc& c) { c.Mode = engine::DisplayMode::Engineering; }, "1 8 0 SIN",
            {.x = "0.000000000E0"}},
    KeyCase{"HugeDegreesReduceExactly", PC, {}, "1 E 2 0 SIN",
            {.x = "-0.984807753", .stack = Levels{-0.984807753012208, 0, 0, 0}}},
    KeyCase{"RadiansTakeTheDoubleNearestPiAsItIs", PC, {}, "g 8 g RDN SIN", {.x = "1.22464680E-016", .trig = "RAD"}},
    KeyCase{"ArcSineOfOneHalfIs30Degrees", PC, {}, ". 5 g SIN 3 0 -", {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Both sides of the edges of the engine's rules, keyed as a user would.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, KeySequenceTest, ::testing::Values(
    KeyCase{"MinusOneToTheLargestSquaredPower", PC, {}, "1 CHS ENTER 2 1 4 7 4 8 3 6 4 7 S+",
            {.x = "-1.000000000", .stack = Levels{-1, 0, 0, 0}}},
    KeyCase{"MinusOneToTheLargestNegativeSquaredPower", PC, {}, "1 CHS ENTER 2 1 4 7 4 8 3 6 4 7 CHS S+",
            {.x = "-1.000000000"}},
    KeyCase{"MinusOneBeyondTheSquaredPowersIsInvalid", PC, {}, "1 CHS ENTER 2 1 4 7 4 8 3 6 4 8 S+",
            {.x = "Invalid Data", .lastX = 2147483648.0, .fault = "Invalid floating point operation"}},
    KeyCase{"TypedZeroLimitDividesByZero", PC, {}, "3 ENTER 1 E CHS 1 9 9 /", {.x = "Divide by 0", .lastX = 1e-199}},
    KeyCase{"TypedZeroLimitHasNoReciprocal", PC, {}, "1 E CHS 1 9 9 1/x", {.x = "Divide by 0"}},
    KeyCase{"TypedZeroLimitHasNoNaturalLogarithm", PC, {}, "1 E CHS 1 9 9 LN", {.x = "ln(0)"}},
    KeyCase{"TypedZeroLimitHasNoLogarithm", PC, {}, "1 E CHS 1 9 9 LOG", {.x = "log(0)"}},
    KeyCase{"TypedTenTimesZeroLimitHasALogarithm", PC, {}, "1 E CHS 1 9 8 LOG", {.x = "-198.000000000"}},
    KeyCase{"FactorialOf170Point6", PC, {}, "1 7 0 . 6 f 0", {.x = "1.58589691E+308"}},
    KeyCase{"FactorialOf170Point62", PC, {}, "1 7 0 . 6 2 f 0", {.x = "1.75768268E+308", .lastX = 170.62}},
    KeyCase{"FactorialOf170Point6244Overflows", PC, {}, "1 7 0 . 6 2 4 4 f 0", {.x = "Overflow", .lastX = 170.6244}},
    KeyCase{"TenPowMinus4932UnderflowsToZero", PC, {}, "4 9 3 2 CHS g LOG",
            {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}}},
    KeyCase{"TenPowMinus5000Overflows", PC, {}, "5 0 0 0 CHS g LOG", {.x = "Overflow", .lastX = -5000}},
    KeyCase{"EngineeringTextOf1E30", PC, [](engine::TOrreryCalc& c) { c.Mode = engine::DisplayMode::Engineering; }, "1 E 3 0 ENTER",
            {.x = "1.000000000E30", .stack = Levels{1e30, 1e30, 0, 0}}},
    KeyCase{"EngineeringTextOf1EMinus30InSeventeenDecimals",
            PC, [](engine::TOrreryCalc& c) { c.Mode = engine::DisplayMode::Engineering; c.FixLen = 17; }, "1 E CHS 3 0 XEQ",
            {.x = "1.00000000000000008E-30"}},
    KeyCase{"EngineeringTextOfTheLargestDouble",
            PC, [](engine::TOrreryCalc& c) { c.Mode = engine::DisplayMode::Engineering; c.FixLen = 15; c.Stack[0] = 1.7976931348623157e308; }, "",
            {.x = "179.769313486231571E306"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The store, recall and display-digits prompts.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Prompts, KeySequenceTest, ::testing::Values(
    KeyCase{"StoOpensPrompt", PC, {}, "STO", {.x = "STO _", .prompt = Prompt::Sto, .lastKey = 118}},
    KeyCase{"StoStoresX", PC, StackOf({4, 3, 0, 0}), "STO 5",
            {.x = "4.000000000", .y = "3.000000000", .stack = Levels{4, 3, 0, 0}, .reg = {{5, 4}},
             .prompt = Prompt::None}},
    KeyCase{"KeyedNumberGoesToStackBeforeStore", PC, {}, "7 STO 5",
            {.stack = Levels{7, 0, 0, 0}, .reg = {{5, 7}}}},
    KeyCase{"StoLastOperatorWins", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 2; c.Reg[3] = 10; }, "STO + - 3",
            {.reg = {{3, 8}}}},
    KeyCase{"StoFormShowsOnXLine", PC, {}, "STO *", {.x = "STO* _", .prompt = Prompt::Sto}},
    KeyCase{"StoDivides", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 4; c.Reg[1] = 10; }, "STO / 1",
            {.reg = {{1, 2.5}}}},
    KeyCase{"StoIgnoresOtherKeys", PC, {}, "STO ENTER SIN FIX XEQ", {.x = "STO _", .prompt = Prompt::Sto}},
    KeyCase{"StoBackspaceCancels", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 4; c.Reg[5] = 1; }, "STO BS",
            {.x = "4.000000000", .reg = {{5, 1}}, .prompt = Prompt::None}},
    KeyCase{"StoKeepsShiftPressedDuringPrompt", PC, StackOf({4, 0, 0, 0}), "STO g 5",
            {.reg = {{5, 4}}, .shift = Shift::G, .prompt = Prompt::None}},
    KeyCase{"ExitLeavesMenuAndCancelsPrompt", PC, {}, "g E STO EXIT",
            {.x = "0.000000000", .prompt = Prompt::None, .menuLayout = false}},
    KeyCase{"ExitCancelsRecallPrompt", PC, StackOf({4, 0, 0, 0}), "RCL EXIT 2",
            {.x = "2_", .stack = Levels{4, 0, 0, 0}, .prompt = Prompt::None}},
    KeyCase{"RclPushesRegister", PC, [](engine::TOrreryCalc& c) { c.Stack = {1, 2, 3, 4}; c.Reg[2] = 6; }, "RCL 2",
            {.x = "6.000000000", .y = "1.000000000", .stack = Levels{6, 1, 2, 3}, .lastX = 0,
             .prompt = Prompt::None}},
    KeyCase{"RclMinusIsRegisterMinusX", PC, [](engine::TOrreryCalc& c) { c.Stack = {1, 2, 3, 4}; c.Reg[2] = 6; },
            "RCL - 2", {.stack = Levels{5, 1, 2, 3}}},
    KeyCase{"RclDivideIsRegisterOverX", PC, [](engine::TOrreryCalc& c) { c.Stack = {4, 0, 0, 0}; c.Reg[2] = 6; },
            "RCL / 2", {.stack = Levels{1.5, 4, 0, 0}}},
    KeyCase{"RclTimesAndPlus", PC, [](engine::TOrreryCalc& c) { c.Stack = {4, 0, 0, 0}; c.Reg[2] = 6; c.Reg[3] = 1; },
            "RCL * 2 RCL + 3", {.stack = Levels{25, 24, 4, 0}}},
    KeyCase{"ShiftedRclOpensPromptAndClearsShift", PC, {}, "g RCL",
            {.x = "RCL _", .shift = Shift::None, .prompt = Prompt::Rcl}},
    KeyCase{"RclBackspaceCancels", PC, StackOf({4, 0, 0, 0}), "RCL BS",
            {.x = "4.000000000", .stack = Levels{4, 0, 0, 0}, .prompt = Prompt::None}},
    KeyCase{"RclDivisionByZeroFaults", PC, [](engine::TOrreryCalc& c) { c.Stack = {0, 1, 0, 0}; c.Reg[2] = 5; },
            "RCL / 2",
            {.x = "Floating point division by zero", .stack = Levels{0, 1, 0, 0}, .prompt = Prompt::None,
             .fault = "Floating point division by zero"}},
    KeyCase{"DigitAfterRegisterFaultIsEntry", PC, [](engine::TOrreryCalc& c) { c.Reg[2] = 5; }, "RCL / 2 3",
            {.x = "3_", .stack = Levels{0, 0, 0, 0}, .fault = "Floating point division by zero"}},
    KeyCase{"StoZeroByZeroIsInvalid", PC, {}, "STO / 1",
            {.x = "Invalid Data", .reg = {{1, 0}}, .prompt = Prompt::None, .fault = "Invalid floating point operation"}},
    KeyCase{"StoOverflowKeepsRegister", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 1e300; c.Reg[1] = 1e300; },
            "STO * 1", {.x = "Floating point overflow", .reg = {{1, 1e300}}, .fault = "Floating point overflow"}},
    KeyCase{"RegisterFaultKeepsShift", PC, [](engine::TOrreryCalc& c) { c.Reg[1] = 5; }, "STO / g 1",
            {.reg = {{1, 5}}, .shift = Shift::G, .fault = "Floating point division by zero"}},
    KeyCase{"FixPromptIgnoresBackspace", PC, {}, "g E FIX BS", {.x = "FIX _", .mode = DisplayMode::Fixed, .prompt = Prompt::Fix}},
    KeyCase{"ExitCancelsFixPromptKeepingTheDigits", PC, {}, "g E FIX EXIT 4",
            {.x = "4_", .fixLen = 9, .prompt = Prompt::None, .menuLayout = false}},
    KeyCase{"FixPromptTakesDigit", PC, StackOf({1, 2, 0, 0}), "g E FIX BS 4",
            {.x = "1.0000", .y = "2.0000", .mode = DisplayMode::Fixed, .fixLen = 4, .prompt = Prompt::None}},
    KeyCase{"SciPromptTakesShiftedDigitKeepingShift", PC, {}, "g E SCI g 3",
            {.x = "0.00E+000", .mode = DisplayMode::Scientific, .fixLen = 3, .shift = Shift::G, .prompt = Prompt::None}},
    KeyCase{"EngItemSetsModeAtOnce", PC, {}, "g E ENG", {.x = "ENG _", .mode = DisplayMode::Engineering, .fixLen = 9, .prompt = Prompt::Fix,
            .menuLayout = false}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The soft menus and the top-row keys that carry their items.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Menus, KeySequenceTest, ::testing::Values(
    KeyCase{"StartsInTwoLineLayout", PC, {}, "", {.x = "0.000000000", .menuLayout = false, .labels = NoLabels,
            .topRow = Standard}},
    KeyCase{"DisplayMenuOpens", PC, {}, "g E",
            {.x = "0.000000000", .menuLayout = true, .labels = "FIX|SCI|ENG|ALL|RDX.|RDX,", .topRow = DisplayCodes,
             .lastKey = 0}},
    KeyCase{"AngleMenuHidesItsFourthSlot", PC, {}, "g CHS",
            {.menuLayout = true, .labels = "DEG|RAD|GRAD||RECT|POLAR", .topRow = AngleCodes}},
    KeyCase{"FixTwoThroughMenu", PC, {}, "g E top1 2",
            {.x = "0.00", .y = "0.00", .fixLen = 2, .prompt = Prompt::None, .menuLayout = false, .labels = NoLabels,
             .topRow = Standard}},
    KeyCase{"RadItemWritesLowerCase", PC, {}, "g CHS top2",
            {.x = "0.000000000", .trigMode = AngleMode::Radians, .trig = "rad", .menuLayout = false, .topRow = Standard}},
    KeyCase{"GradItemByLabelClick", PC, {}, "g CHS lbl3", {.trigMode = AngleMode::Grads, .trig = "grad", .menuLayout = false}},
    KeyCase{"DegItemEmptiesAnnunciator", PC, [](engine::TOrreryCalc& c) { c.TrigMode = AngleMode::Grads; }, "g CHS top1",
            {.trigMode = AngleMode::Degrees, .trig = "", .menuLayout = false}},
    KeyCase{"InertItemDoesNothing", PC, StackOf({3, 0, 0, 0}), "g CHS top5 lbl6 top4",
            {.stack = Levels{3, 0, 0, 0}, .trigMode = AngleMode::Degrees, .menuLayout = true, .topRow = AngleCodes}},
    KeyCase{"ExitLeavesMenuChangingNothingElse", PC, StackOf({3, 4, 0, 0}), "g CHS EXIT",
            {.x = "3.000000000", .y = "4.000000000", .stack = Levels{3, 4, 0, 0}, .trigMode = AngleMode::Degrees, .menuLayout = false,
             .labels = NoLabels, .topRow = Standard}},
    KeyCase{"OtherMenuReplacesShownOne", PC, {}, "g E g CHS",
            {.menuLayout = true, .labels = "DEG|RAD|GRAD||RECT|POLAR", .topRow = AngleCodes}},
    KeyCase{"ArithmeticWorksWithMenuShown", PC, {}, "g E 2 ENTER 3 +",
            {.x = "5.000000000", .stack = Levels{5, 0, 0, 0}, .menuLayout = true}},
    KeyCase{"ShiftedTopRowKeyPerformsItsItem", PC, [](engine::TOrreryCalc& c) { c.TrigMode = AngleMode::Radians; }, "g CHS g top1",
            {.trigMode = AngleMode::Degrees, .trig = "", .shift = Shift::None, .menuLayout = false}},
    KeyCase{"ExponentKeyStillEntersExponentInMenu", PC, {}, "g E E", {.x = "1E", .menuLayout = true}},
    KeyCase{"OpeningMenuEndsTheEntry", PC, {}, "7 g E",
            {.x = "7.000000000", .stack = Levels{7, 0, 0, 0}, .resultShown = true, .lastKey = 114}},
    KeyCase{"OpeningMenuKeepsNumberKeyedAfterEnter", PC, {}, "3 ENTER 5 g E 2 +",
            {.stack = Levels{7, 3, 0, 0}}},
    KeyCase{"OpeningMenuWithNothingKeyedKeepsEnterRule", PC, {}, "3 ENTER g E 4 +",
            {.stack = Levels{7, 0, 0, 0}, .lastKey = 103}},
    KeyCase{"StoWorksWithMenuShown", PC, StackOf({6, 0, 0, 0}), "g CHS STO 2",
            {.x = "6.000000000", .reg = {{2, 6}}, .menuLayout = true}},
    KeyCase{"ItemIgnoredByPendingStore", PC, {}, "g E STO top1", {.x = "STO _", .prompt = Prompt::Sto, .menuLayout = true}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

std::function<void(engine::TOrreryCalc&)> FixTwoWith(double x)
{
    // x is captured by value for use when the test runs. Two decimals make the decimal mark and
    // the grouping visible together: 1234567.5 becomes "1,234,567.50" or "1.234.567,50" depending
    // on the marks in force.
    return [x](engine::TOrreryCalc& c) {
        // Sets X and leaves the other levels at zero, so the Y line shows the chosen mark too, as
        // "0,00" after "RDX,".
        c.Stack[0] = x;
        c.FixLen = 2;
    };
}

// Decimal point and no grouping. Choosing "RDX." here leaves "1234567.50" ungrouped because the
// locale is followed, while "RDX," brings in grouping by full stops that the locale itself does
// not have.
const auto* const PU = &PointUngrouped;
// Held where a comma was chosen against the locale, under PointComma or PointUngrouped. The full
// stop then groups.
constexpr auto Comma = engine::RadixMark::Comma;
// Held where a point was chosen against the locale, as under CommaPoint, CommaNarrowSpace or
// ArabicMarks. The comma then groups, whatever mark the locale groups with.
constexpr auto Point = engine::RadixMark::Point;
// Expected when the user picks the mark the locale already has. The difference from Comma shows
// under CommaNarrowSpace: choosing "RDX," brings back the narrow spaces between groups, where an
// explicit Comma would group with full stops.
constexpr auto FollowLocale = engine::RadixMark::Locale;

// ALL: every significant digit, until FIX, SCI or ENG is chosen again.
// clang-format off
INSTANTIATE_TEST_SUITE_P(All, KeySequenceTest, ::testing::Values(
    KeyCase{"ItemClosesTheMenuWithoutAPrompt", PC, StackOf({42, 0.25, 0, 0}), "g E ALL",
            {.x = "42", .y = "0.25", .mode = DisplayMode::Fixed, .fixLen = 9, .prompt = Prompt::None, .menuLayout = false,
             .topRow = Standard, .displayAll = true}},
    KeyCase{"ChosenByItsTopRowKey", PC, StackOf({42, 0, 0, 0}), "g E top4", {.x = "42", .menuLayout = false, .displayAll = true}},
    KeyCase{"ChosenByItsLabel", PC, StackOf({42, 0, 0, 0}), "g E lbl4", {.x = "42", .menuLayout = false, .displayAll = true}},
    KeyCase{"Zero", PC, {}, "g E ALL", {.x = "0", .y = "0"}},
    KeyCase{"Quarter", PC, {}, "g E ALL 1 ENTER 4 /", {.x = "0.25"}},
    KeyCase{"Third", PC, {}, "g E ALL 1 ENTER 3 /", {.x = "0.333333333333333", .y = "0"}},
    KeyCase{"IntegerGroupedLikeFix", PC, {}, "g E ALL 1 2 3 4 5 6 7 ENTER", {.x = "1,234,567", .y = "1,234,567"}},
    KeyCase{"TenMillionth", PC, {}, "g E ALL 1 E CHS 7 ENTER", {.x = "0.0000001"}},
    KeyCase{"OneE20InExponentForm", PC, {}, "g E ALL 1 E 2 0 ENTER", {.x = "1E+020"}},
    KeyCase{"NegativeGrouped", PC, {}, "g E ALL 1 2 3 4 . 5 CHS ENTER", {.x = "-1,234.5"}},
    KeyCase{"NegativeSmallInExponentForm", PC, {}, "g E ALL 2 . 5 CHS E 1 2 CHS ENTER", {.x = "-2.5E-012"}},
    KeyCase{"NegativeSeventh", PC, {}, "g E ALL 1 CHS ENTER 7 /", {.x = "-0.142857142857143"}},
    KeyCase{"RootOf113RoundedOnce", PC, {}, "g E ALL 1 1 3 SQRT", {.x = "10.6301458127346"}},
    KeyCase{"TieAbove1E15AwayFromZero", PC, StackOf({-1000000000000005, 0, 0, 0}), "g E ALL",
            {.x = "-1.00000000000001E+015"}},
    KeyCase{"FifteenDigitsAtTheWidthLimit", PC, StackOf({-999999999999999, 0, 0, 0}), "g E ALL",
            {.x = "-999,999,999,999,999"}},
    KeyCase{"RoundingUpTo1E15TakesTheExponentForm", PC, StackOf({999999999999999.9, 0, 0, 0}), "g E ALL", {.x = "1E+015"}},
    KeyCase{"LongestText", PC, StackOf({-1.23456789012345e-9, 0, 0, 0}), "g E ALL",
            {.x = "-0.00000000123456789012345"}},
    KeyCase{"JustBelow1EMinus9", PC, StackOf({9.99999999999999e-10, 0, 0, 0}), "g E ALL", {.x = "9.99999999999999E-010"}},
    KeyCase{"CommaLocale", CP, StackOf({1234.5, -0.125, 0, 0}), "g E ALL", {.x = "1.234,5", .y = "-0,125"}},
    KeyCase{"NarrowSpaceLocale", NS, StackOf({1234567.5, 0, 0, 0}), "g E ALL", {.x = "1\u202F234\u202F567,5"}},
    KeyCase{"OpeningTheMenuPushesAKeyedNumber", PC, {}, "7 g E ALL", {.x = "7", .stack = Levels{7, 0, 0, 0}}},
    KeyCase{"EnterCopiesEveryDigit", PC, {}, "g E ALL 2 SQRT ENTER", {.x = "1.4142135623731", .y = "1.4142135623731",
            .stack = Levels{std::sqrt(2.0), std::sqrt(2.0), 0, 0}}},
    KeyCase{"StaysUntilFixIsChosen", PC, {}, "g E ALL 1 ENTER 3 / g E FIX 4",
            {.x = "0.3333", .mode = DisplayMode::Fixed, .fixLen = 4, .displayAll = false}},
    KeyCase{"SciPromptLeavesIt", PC, StackOf({1234.5, 0, 0, 0}), "g E ALL g E SCI 3",
            {.x = "1.23E+003", .mode = DisplayMode::Scientific, .fixLen = 3, .displayAll = false}},
    KeyCase{"EngItemLeavesItAtOnce", PC, {}, "g E ALL g E ENG", {.x = "ENG _", .prompt = Prompt::Fix, .displayAll = false}},
    KeyCase{"KeepsTheModeForLater", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 0.5; c.Mode = DisplayMode::Engineering; c.FixLen = 3; },
            "g E ALL", {.x = "0.5", .mode = DisplayMode::Engineering, .fixLen = 3, .displayAll = true}},
    KeyCase{"AngleMenuLeavesIt", PC, StackOf({0.5, 0, 0, 0}), "g E ALL g CHS RAD", {.x = "0.5", .displayAll = true}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// RDX. and RDX,: the decimal mark of display and entry, the other mark grouping, whatever the
// locale; the locale's own mark follows the locale again.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Radix, KeySequenceTest, ::testing::Values(
    KeyCase{"PointLocaleCommaGroupsWithPoint", PC, FixTwoWith(1234567.5), "g E RDX,",
            {.x = "1.234.567,50", .y = "0,00", .prompt = Prompt::None, .menuLayout = false, .radix = Comma}},
    KeyCase{"PointLocaleChoosingPointFollowsTheLocale", PC, FixTwoWith(1234567.5), "g E RDX, g E RDX.",
            {.x = "1,234,567.50", .radix = FollowLocale}},
    KeyCase{"CommaLocalePointGroupsWithComma", CP, FixTwoWith(1234567.5), "g E RDX.",
            {.x = "1,234,567.50", .radix = Point}},
    KeyCase{"CommaLocaleChoosingCommaFollowsTheLocale", CP, FixTwoWith(1234567.5), "g E RDX. g E RDX,",
            {.x = "1.234.567,50", .radix = FollowLocale}},
    KeyCase{"UngroupedLocalePointStaysUngrouped", PU, FixTwoWith(1234567.5), "g E RDX.",
            {.x = "1234567.50", .radix = FollowLocale}},
    KeyCase{"UngroupedLocaleCommaGroupsWithPoint", PU, FixTwoWith(1234567.5), "g E RDX,",
            {.x = "1.234.567,50", .radix = Comma}},
    KeyCase{"NarrowSpaceLocalePoint", NS, FixTwoWith(1234567.5), "g E RDX.", {.x = "1,234,567.50", .radix = Point}},
    KeyCase{"NarrowSpaceLocaleCommaFollowsTheLocale", NS, FixTwoWith(1234567.5), "g E RDX. g E RDX,",
            {.x = "1\u202F234\u202F567,50", .radix = FollowLocale}},
    KeyCase{"ArabicLocalePoint", AR, FixTwoWith(1234.5), "g E RDX.", {.x = "1,234.50", .radix = Point}},
    KeyCase{"ChosenByTopRowKeys", PC, FixTwoWith(1234.5), "g E top6", {.x = "1.234,50", .radix = Comma}},
    KeyCase{"ChosenByLabels", CP, FixTwoWith(1234.5), "g E lbl5", {.x = "1,234.50", .radix = Point}},
    KeyCase{"PointLocaleCommaEntry", PC, {}, "g E RDX, 1 . 5", {.x = "1,5_", .resultShown = false}},
    KeyCase{"PointLocaleCommaEntryPushed", PC, {}, "g E RDX, 1 . 5 ENTER",
            {.x = "1,500000000", .y = "1,500000000", .stack = Levels{1.5, 1.5, 0, 0}}},
    KeyCase{"CommaLocalePointEntryPushed", CP, {}, "g E RDX. 1 2 3 4 . 2 5 ENTER",
            {.x = "1,234.250000000", .stack = Levels{1234.25, 1234.25, 0, 0}}},
    KeyCase{"KeyedNumberGoesInBeforeTheMarkChanges", PC, {}, "1 . 5 g E RDX,",
            {.x = "1,500000000", .stack = Levels{1.5, 0, 0, 0}}},
    KeyCase{"Scientific", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 1234.5; c.Mode = DisplayMode::Scientific; c.FixLen = 4; },
            "g E RDX,", {.x = "1,235E+003", .mode = DisplayMode::Scientific}},
    KeyCase{"EngineeringKeepsItsFullStop", PC, [](engine::TOrreryCalc& c) { c.Stack[0] = 1234.5; c.Mode = DisplayMode::Engineering; c.FixLen = 4; },
            "g E RDX,", {.x = "1.2345E3", .mode = DisplayMode::Engineering}},
    KeyCase{"EngineeringEntryTypesTheChosenMark", PC, [](engine::TOrreryCalc& c) { c.Mode = DisplayMode::Engineering; c.FixLen = 4; },
            "g E RDX, 2 . 5 ENTER", {.x = "2.5000E0", .stack = Levels{2.5, 2.5, 0, 0}}},
    KeyCase{"WithAll", PC, StackOf({1234.5, 0, 0, 0}), "g E ALL g E RDX,", {.x = "1.234,5", .displayAll = true, .radix = Comma}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Paste goes through the keypad: a number ends a keyed number first, anything else changes nothing.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Paste, KeySequenceTest, ::testing::Values(
    KeyCase{"KeyedNumberGoesInFirst", PC, {}, "1 2 paste:3",
            {.x = "3.000000000", .y = "12.000000000", .stack = Levels{3, 12, 0, 0}, .resultShown = true}},
    KeyCase{"KeyedNumberAfterEnterTakesTheCopysPlace", PC, {}, "4 ENTER 5 paste:7", {.stack = Levels{7, 5, 4, 0}}},
    KeyCase{"NumberKeyedAfterAPasteLiftsIt", PC, {}, "4 ENTER paste:7 5 +", {.stack = Levels{12, 4, 4, 4}}},
    KeyCase{"RefusedTextLeavesTheEntryAsKeyed", PC, StackOf({9, 0, 0, 0}), "1 2 paste:12_ 3",
            {.x = "123_", .stack = Levels{9, 0, 0, 0}, .resultShown = false}},
    KeyCase{"PromptStaysPending", PC, {}, "STO paste:5 3", {.reg = std::pair{3, 5.0}, .prompt = Prompt::None}},
    KeyCase{"ShiftStays", PC, {}, "g paste:5", {.stack = Levels{5, 0, 0, 0}, .shift = Shift::G}},
    KeyCase{"BeyondTheRangeKeepsTheKeyedNumber", PC, {}, "1 2 paste:1E400",
            {.x = "Floating point overflow", .stack = Levels{12, 0, 0, 0}, .fault = "Floating point overflow",
             .resultShown = true}},
    KeyCase{"DigitAfterItsMessageStartsAnEntry", PC, {}, "1 2 paste:1E400 7",
            {.x = "7_", .fault = "Floating point overflow"}},
    KeyCase{"ItsMessageIsNoNumber", PC, {}, "1 2 paste:1E400 7 +",
            {.stack = Levels{19, 0, 0, 0}, .fault = "Floating point overflow"}},
    KeyCase{"BackspaceAfterItsMessageClearsX", PC, {}, "1 2 paste:1E400 BS",
            {.x = "0.000000000", .stack = Levels{0, 0, 0, 0}, .fault = "Floating point overflow"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// What Copy takes from the X line, Paste gives back as the number shown, in every form under every
// pair of marks. The number is the one the form writes where no mark can be
// mistaken for another: a full stop and no grouping, read by the C library.
TEST(KeypadPaste, TakesBackItsOwnCopyInEveryFormAndMark)
{
    // One way of writing numbers, copied into the engine's display settings for each round trip.
    struct Form
    {
        // Used in the failure text alone; the settings come from the members below.
        const char* name;
        DisplayMode mode;
        // Becomes FixLen, so it counts decimals in FIX and ENG but significant digits in SCI.
        int digits;
        // Becomes DisplayAll. The mode and digits beside it in the ALL row are then kept by the
        // engine but do not shape the text.
        bool all;
    };
    // Forms with zero digits are the hard ones for reading back, since a grouping mark can then
    // stand without a decimal mark near it: -45678 in FIX 0 under PointComma has a comma before
    // 678, and pasting it must not give -45.678.
    const Form forms[] = {
        {"FIX 4", DisplayMode::Fixed, 4, false},       {"FIX 0", DisplayMode::Fixed, 0, false},
        {"SCI 3", DisplayMode::Scientific, 3, false},  {"ENG 3", DisplayMode::Engineering, 3, false},
        {"ENG 0", DisplayMode::Engineering, 0, false}, {"ALL", DisplayMode::Fixed, 9, true}};
    // Four locales by three marks, for six forms and ten values, make 720 round trips, each with
    // its own keypad.
    const engine::NumberSeparators* const locales[] = {PC, CP, NS, &PointUngrouped};
    // These go straight into Radix, past the menu. That gives pairs the menu would not leave
    // behind, such as Point under PointComma, where choosing "RDX." stores Locale.
    const engine::RadixMark marks[] = {engine::RadixMark::Locale, engine::RadixMark::Point,
                                       engine::RadixMark::Comma};
    // Chosen to reach both text styles and both signs. 2/3 cannot be shown in full, 999999.9999
    // carries into a further digit when rounded, as SCI 3 makes it 1.00E+006, and the very large
    // and very small ones bring in exponents.
    const double values[] = {-45678,        5,      1234567.5,   0.000123, 2.0 / 3, -1e20,
                             6.02214076e23, 1.5e-7, 999999.9999, 1e-5};
    for (const Form& form : forms)
        for (const double x : values) {
            // A second engine that supplies the reference text, with the same form but with marks
            // that cannot be misread. Its Radix is left at the default.
            engine::TOrreryCalc plain;
            // strtod stops at the first character it cannot use, so a grouped "1,234,567.5" would
            // be read as 1. It also takes its decimal mark from the C locale, which is the full
            // stop unless the program has changed it.
            plain.Separators = PointUngrouped;
            plain.Mode = form.mode;
            plain.FixLen = form.digits;
            plain.DisplayAll = form.all;
            // The value as displayed, not x itself: 2/3 in FIX 4 is shown as 0.6667, so 0.6667 is
            // what pasting has to return.
            const double shown = std::strtod(plain.FormatValue(x).c_str(), nullptr);
            for (const auto* locale : locales)
                for (const engine::RadixMark mark : marks) {
                    Harness h(*locale);
                    // Copies the whole engine, including the PointUngrouped marks of the
                    // reference. The locale's marks and the radix therefore have to be set after
                    // this line, or each round trip would run without the marks it is meant to
                    // test.
                    h.calc = plain;
                    h.calc.Separators = *locale;
                    h.calc.Radix = mark;
                    // A nonzero X above zeros makes the lift visible: after the paste, x must be
                    // found one level up.
                    h.calc.Stack = {x, 0, 0, 0};
                    // Comes after the engine is fully set, as the text copied below is the one
                    // drawn from these settings.
                    h.Start();
                    // A copy and not a reference, because pasting replaces the text of the display
                    // while the original is still needed for the failure message.
                    const std::string copied = h.pad.Display.lbDisplay;
                    h.pad.Paste(copied);
                    // Names the form and the copied text. Locale and mark are not spelled out, but
                    // they can mostly be seen in the text itself.
                    const std::string where = std::string(form.name) + " " + copied;
                    // Exact equality is intended: both numbers are read from the same decimal
                    // digits, so a difference in the last bit already means that the keypad reads
                    // them differently from strtod.
                    EXPECT_EQ(h.calc.Stack[0], shown) << where;
                    // The old X must move up unrounded. For 2/3 in FIX 4 the levels are then
                    // 0.6667 and the full 2/3, which shows that the paste did not replace X and
                    // that copying did not round it.
                    EXPECT_EQ(h.calc.Stack[1], x) << where;
                }
        }
}

// Storing the state on close ends a keyed number first, as an operation key would.
TEST(KeypadPendingEntry, EndsAsAnOperationKeyWould)
{
    // Keys to press and the stack required once the pending entry has been ended.
    struct Row
    {
        const char* keys;
        Levels stack;
    };
    // "3 ENTER 5 5 5" must give 555, 3 and not 555, 3, 3, as the number takes the place of ENTER's
    // copy. In "2 . 5 E CHS 1" the sign belongs to the exponent, so the value is 2.5E-1, or 0.25.
    // "7 ENTER" has nothing pending, and its stack of 7, 7 must come through unchanged.
    for (const Row& row : {Row{"5 5 5", {555, 0, 0, 0}}, Row{"3 ENTER 5 5 5", {555, 3, 0, 0}},
                           Row{"2 . 5 E CHS 1", {0.25, 0, 0, 0}}, Row{"7 ENTER", {7, 7, 0, 0}}}) {
        // A new harness for each row, since the stack and the rule about ENTER's copy would
        // otherwise carry over from the row before.
        Harness h(PointComma);
        h.Start();
        h.Press(row.keys);
        // Called directly and not through a key, so it must do the ending of the entry that a key
        // handler would otherwise do first.
        h.pad.EndPendingEntry();
        EXPECT_TRUE(h.calc.ResultShown) << row.keys;
        // The display has to show the finished value in the current format: the entry "555_"
        // becomes "555.000000000" and loses its cursor.
        EXPECT_EQ(h.pad.Display.lbDisplay, h.calc.FormatValue(row.stack[0])) << row.keys;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_PRED2(Near, h.calc.Stack[i], row.stack[i]) << row.keys << " level " << i;
    }
}

// Called directly, ending an entry throws to the caller, while the same overflow met during Press
// is collected and shown. Code that ends an entry itself must be ready for the exception.
TEST(KeypadPendingEntry, BeyondTheDoubleRangeFaultsAndIsGone)
{
    Harness h(PointComma);
    // A known X below the entry, so that a wrongly pushed number or a lost level would show.
    h.calc.Stack = {4, 0, 0, 0};
    h.Start();
    // 1E400 is beyond the largest double, about 1.8E308. Typing it raises nothing; the text is
    // turned into a number only when the entry ends.
    h.Press("1 E 4 0 0");
    EXPECT_THROW(h.pad.EndPendingEntry(), engine::OverflowFault);
    // Holds although the call threw: the refused text is dropped before the exception leaves, so
    // it is not waiting to be read, and to fail, a second time.
    EXPECT_TRUE(h.calc.ResultShown);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping;
    // without them the commas inside Levels would split the macro's arguments.
    EXPECT_EQ(h.calc.Stack, (Levels{4, 0, 0, 0}));
}

// A fault from outside the keys (a menu command) while a number is keyed: the number goes in, the
// message shows, and the next digit starts afresh.
TEST(KeypadErrorHook, KeyedNumberGoesInAndTheMessageIsNoEntry)
{
    Harness h(PointComma);
    h.Start();
    // Leaves the entry "12_" open, so the stack does not hold 12 yet when the fault arrives.
    h.Press("1 2");
    // Has two duties in order: finish the entry, then put the message on the display. The other
    // way round, the message would stand where the entry's text was read from.
    h.pad.AppException("Access denied");
    EXPECT_EQ(h.pad.Display.lbDisplay, "Access denied");
    // The 12 was pushed once and nothing of the message text became a number.
    EXPECT_EQ(h.calc.Stack, (Levels{12, 0, 0, 0}));
    // With a message on display, BS must act as on a finished value and set X to zero. Were the
    // message taken for an entry, this would merely delete its last letter.
    h.Press("BS");
    EXPECT_EQ(h.calc.Stack, (Levels{0, 0, 0, 0}));
    // Adding the 7 to the zero left by BS gives 7. The digit must begin its own entry, and the
    // message must not be pushed or extended by it.
    h.Press("7 +");
    EXPECT_EQ(h.calc.Stack, (Levels{7, 0, 0, 0}));
}

// The random number is unknown, but where it went is not: a number keyed after it lifts it.
TEST(KeypadEnter, NumberAfterRandomLiftsTheStack)
{
    Harness h(PointComma);
    // A marker below the random number: where the 7 ends up tells whether the 5 lifted the stack.
    h.calc.Stack = {7, 0, 0, 0};
    h.Start();
    // Call the random number r. "f ENTER" gives r, 7; keying 5 lifts it to 5, r, 7; adding leaves
    // 5 + r over 7. Had the 5 replaced r, as it does after a plain ENTER, the sum would be 12 with
    // zero below it.
    h.Press("f ENTER 5 +");
    // Exact, because the 7 has only been moved and never calculated with.
    EXPECT_EQ(h.calc.Stack[1], 7);
    // With r at least 0 and below 1, the sum lies from 5 up to but not including 6. The 12 of a
    // missing lift falls outside, so these bounds test the lift without knowing r.
    EXPECT_GE(h.calc.Stack[0], 5);
    EXPECT_LT(h.calc.Stack[0], 6);
}

} // namespace
} // namespace keypad_test
