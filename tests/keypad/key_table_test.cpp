// Every key of the key table pressed unshifted, with the g shift and with the f shift, each checked
// by what the press leaves behind: the stack, LastX, the X line, the angle mode and its
// annunciator, the display mode, a prompt or a menu.
#include "keypad/key_codes.h"
#include "keypad/key_table.h"
#include "tests/keypad/keypad_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace keypad_test {
namespace {

using namespace keypad;
using Levels = std::array<double, 4>;

// The numeric value shows up in the failure message of the coverage test below (0 none, 1 g, 2 f),
// and the built-in ordering of the enum lets it be part of a std::set key.
enum class Shift { None, G, F };
// None is a real expectation, that no prompt is open. It differs from leaving Outcome::prompt
// unset, which skips the prompt check altogether.
enum class Prompt { None, Sto, Rcl, Digits };

// Every press starts from X = 0.25, Y = 3, Z = 4, T = 5, LastX = 7, degrees, FIX 9, unless the
// case starts in another angle or display mode to show the change.
constexpr Levels Start{0.25, 3, 4, 5};
// Differs from the starting X of 0.25 so that a key that saves X into LastX can be told from one
// that leaves LastX alone.
constexpr double StartLastX = 7;

// What a press must leave behind. A field left unset is not checked, so each row states only what
// matters for its key. The helpers below fill it with designated initializers, which must follow
// declaration order, so a new field has to go where those initializers still run in sequence.
struct Outcome
{
    // Levels run X, Y, Z, T from index 0, and are compared with Near, not exactly.
    std::optional<Levels> stack = std::nullopt;
    std::optional<double> lastX = std::nullopt;
    // The display text, not the number, so it includes the entry cursor, as in "0_", and the
    // decimal mark in use.
    std::optional<std::string> x = std::nullopt;
    std::optional<engine::AngleMode> trigMode = std::nullopt;
    // Checked apart from trigMode because one mode can appear under different texts: radians
    // expects "RAD" from the shifted digit keys and "rad" from KeyRad.
    std::optional<std::string> trig = std::nullopt;
    std::optional<engine::DisplayMode> mode = std::nullopt;
    std::optional<Prompt> prompt = std::nullopt;
    std::optional<std::string> labels = std::nullopt; // shown menu texts joined by "|"
    // Used with stack unset, since the new X can't be predicted.
    bool randomX = false;                             // X is a fresh value in [0, 1), the rest lifted
};

// One press and its expectation. The rows of Presses fill it by position, so the order of the
// fields matters; a row that needs startMode alone passes {} for startTrigMode.
struct KeyPress
{
    // Becomes part of a googletest parameter name, so it may hold only letters, digits and
    // underscores.
    const char* key;
    int code;
    Shift shift;
    Outcome outcome;
    // Set where the key selects the default mode, which would otherwise pass even if the key did
    // nothing. Digit7 with g must end in degrees, for example, so its row starts in radians.
    std::optional<engine::AngleMode> startTrigMode = std::nullopt;
    std::optional<engine::DisplayMode> startMode = std::nullopt;

    // Gives "Digit0Plain", "Digit0G" or "Digit0F". Two rows with the same key text and shift would
    // produce the same test name, which googletest rejects.
    std::string name() const
    {
        return std::string(key) + (shift == Shift::None ? "Plain" : shift == Shift::G ? "G" : "F");
    }
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeyPress. Without it a failure would print the raw bytes of the struct.
void PrintTo(const KeyPress& p, std::ostream* os)
{
    *os << p.name();
}

// What the common outcomes look like.
Outcome Result(Levels stack)
{
    // LastX must hold the X from before the press, 0.25, even for keys that only move the stack,
    // such as KeyExg.
    return {.stack = stack, .lastX = Start[0], .prompt = Prompt::None, .labels = NoLabels};
}
// The key only ended the (empty) entry: nothing changed, LastX included.
const Outcome Nothing{
    .stack = Start, .lastX = StartLastX, .x = "0.250000000", .prompt = Prompt::None, .labels = NoLabels};
// The typed text is on the X line while the stack still holds its starting values: the entry has
// not reached X yet. KeyEex and KeyPt use this too, as they also begin an entry.
Outcome Digit(const char* line)
{
    return {.stack = Start, .lastX = StartLastX, .x = line};
}
Outcome Angle(engine::AngleMode trigMode, const char* annunciator)
{
    return {.stack = Start, .lastX = StartLastX, .trigMode = trigMode, .trig = annunciator};
}
// The mode is expected to have changed as soon as the prompt opens, before any digit answers it.
Outcome DigitsPrompt(engine::DisplayMode mode, const char* line)
{
    return {.stack = Start, .lastX = StartLastX, .x = line, .mode = mode, .prompt = Prompt::Digits};
}
Outcome Opened(Prompt prompt, const char* line)
{
    return {.stack = Start, .lastX = StartLastX, .x = line, .prompt = prompt};
}
// A display item: the stack stays, the menu is gone and X shows in the item's form.
Outcome Shown(const char* line)
{
    return {.stack = Start, .lastX = StartLastX, .x = line, .prompt = Prompt::None, .labels = NoLabels};
}
// Leaves the X line and the prompt unchecked.
Outcome Menu(const char* labels)
{
    return {.stack = Start, .lastX = StartLastX, .labels = labels};
}

// X op Y results (Y = 3 then X = 0.25): the two-operand pattern leaves Z, T, T above the result.
Levels Two(double result)
{
    // For KeyMul, 3 times 0.25 gives {0.75, 4, 5, 5}: Y is used up, Z and T move down, and T is
    // repeated.
    return {result, 4, 5, 5};
}
Levels One(double result)
{
    // Only X is replaced. The percent key belongs here although it reads Y: 0.25 percent of 3 is
    // 0.0075, and the 3 stays in Y.
    return {result, 3, 4, 5};
}

constexpr double Pi = std::numbers::pi;

// Reference values of the functions at 0.25 (degrees where an angle is involved).
constexpr double Fact = 0.90640247705547708;      // 0.25! = gamma(1.25)
// X is the horizontal coordinate and Y the vertical one: sqrt(0.0625 + 9) = 3.0104.
constexpr double PolarR = 3.0103986446980739;     // |(0.25, 3)|
constexpr double PolarTheta = 85.236358309273822; // angle of (0.25, 3)
// The opposite conversion takes X as the radius and Y as the angle, so the starting Y of 3 means 3
// degrees here.
constexpr double RectX = 0.24965738368864347;     // 0.25 cos 3 degrees
constexpr double RectY = 0.013083989060735958;    // 0.25 sin 3 degrees
// 0.25 is read as hours and minutes, so 25 / 60 = 0.41667. The reverse key takes 0.25 as a quarter
// of an hour, 15 minutes, and its row expects 0.15.
constexpr double ToHours = 0.41666666666666667;   // 0 h 25 min
constexpr double ToDeg = 14.32394487827058;       // 0.25 rad
constexpr double ToRad = 0.0043633231299858239;   // 0.25 degrees
// (0.25 - 3) / 3 * 100, with Y as the base.
constexpr double PctChange = -91.666666666666667; // from 3 to 0.25
constexpr double Pow = 1.3160740129524925;        // 3 ^ 0.25
constexpr double Log = -0.60205999132796239;
constexpr double TenPow = 1.7782794100389228;
// This and the five values after it hold only in degrees, the mode a case starts in when its row
// names no other.
constexpr double Sin = 0.0043633092847465708;
constexpr double Asin = 14.477512185929924;
constexpr double Cos = 0.99999048072073448;
constexpr double Acos = 75.522487814070076;
constexpr double Tan = 0.0043633508207015665;
constexpr double Atan = 14.036243467926479;
constexpr double Ln = -1.3862943611198906;
constexpr double Exp = 1.2840254166877415;

constexpr auto N = Shift::None;
constexpr auto G = Shift::G;
constexpr auto F = Shift::F;
constexpr auto Deg = engine::AngleMode::Degrees;
constexpr auto Rad = engine::AngleMode::Radians;
constexpr auto Grad = engine::AngleMode::Grads;
constexpr auto Fix = engine::DisplayMode::Fixed;
constexpr auto Sci = engine::DisplayMode::Scientific;
constexpr auto Eng = engine::DisplayMode::Engineering;

// The doubled bar is a menu position with an empty text, between GRAD and RECT.
const char* const AngleMenu = "DEG|RAD|GRAD||RECT|POLAR";
const char* const DisplayMenu = "FIX|SCI|ENG|ALL|RDX.|RDX,";

// clang-format off
const KeyPress Presses[] = {
    {"Digit0", 0, N, Digit("0_")}, {"Digit0", 0, G, Nothing}, {"Digit0", 0, F, Result(One(Fact))},
    {"Digit1", 1, N, Digit("1_")}, {"Digit1", 1, G, Result({PolarR, PolarTheta, 4, 5})},
    {"Digit1", 1, F, Result({RectX, RectY, 4, 5})},
    {"Digit2", 2, N, Digit("2_")}, {"Digit2", 2, G, Result(One(ToHours))}, {"Digit2", 2, F, Result(One(0.15))},
    {"Digit3", 3, N, Digit("3_")}, {"Digit3", 3, G, Result(One(ToDeg))}, {"Digit3", 3, F, Result(One(ToRad))},
    {"Digit4", 4, N, Digit("4_")}, {"Digit4", 4, G, Nothing}, {"Digit4", 4, F, Nothing},
    {"Digit5", 5, N, Digit("5_")}, {"Digit5", 5, G, Nothing}, {"Digit5", 5, F, Nothing},
    {"Digit6", 6, N, Digit("6_")}, {"Digit6", 6, G, Nothing}, {"Digit6", 6, F, Nothing},
    {"Digit7", 7, N, Digit("7_")}, {"Digit7", 7, G, Angle(Deg, ""), Rad}, {"Digit7", 7, F, Angle(Rad, "RAD"), Rad},
    {"Digit8", 8, N, Digit("8_")}, {"Digit8", 8, G, Angle(Rad, "RAD")}, {"Digit8", 8, F, Angle(Deg, "")},
    {"Digit9", 9, N, Digit("9_")}, {"Digit9", 9, G, Angle(Grad, "GRAD")}, {"Digit9", 9, F, Angle(Deg, "")},
    {"Back", KeyBack, N, {.stack = One(0), .lastX = StartLastX}},
    {"Back", KeyBack, G, {.stack = One(0), .lastX = StartLastX}},
    {"Back", KeyBack, F, {.stack = One(0), .lastX = StartLastX}},
    {"Mul", KeyMul, N, Result(Two(0.75))}, {"Mul", KeyMul, G, Result(Two(0.75))}, {"Mul", KeyMul, F, Result(Two(0.75))},
    {"Div", KeyDiv, N, Result(Two(12))}, {"Div", KeyDiv, G, Result(Two(12))}, {"Div", KeyDiv, F, Result(Two(12))},
    {"Sub", KeySub, N, Result(Two(2.75))}, {"Sub", KeySub, G, Result(Two(2.75))}, {"Sub", KeySub, F, Result(Two(2.75))},
    {"Add", KeyAdd, N, Result(Two(3.25))}, {"Add", KeyAdd, G, Result(Two(3.25))}, {"Add", KeyAdd, F, Result(Two(3.25))},
    {"Inv", KeyInv, N, Result(One(4))}, {"Inv", KeyInv, G, Result(Two(PctChange))}, {"Inv", KeyInv, F, Result(One(4))},
    {"Sum", KeySum, N, Result(Two(Pow))}, {"Sum", KeySum, G, Result(One(0.0075))}, {"Sum", KeySum, F, Result(Two(Pow))},
    {"Chs", KeyChs, N, Result(One(-0.25))}, {"Chs", KeyChs, G, Menu(AngleMenu)}, {"Chs", KeyChs, F, Result(One(-0.25))},
    {"Pwr10", KeyPwr10, N, Result(One(Log))}, {"Pwr10", KeyPwr10, G, Result(One(TenPow))},
    {"Pwr10", KeyPwr10, F, Result(One(Log))},
    {"Sin", KeySin, N, Result(One(Sin))}, {"Sin", KeySin, G, Result(One(Asin))}, {"Sin", KeySin, F, Result(One(Sin))},
    {"Cos", KeyCos, N, Result(One(Cos))}, {"Cos", KeyCos, G, Result(One(Acos))}, {"Cos", KeyCos, F, Result(One(Cos))},
    {"Tan", KeyTan, N, Result(One(Tan))}, {"Tan", KeyTan, G, Result(One(Atan))}, {"Tan", KeyTan, F, Result(One(Tan))},
    {"Exp", KeyExp, N, Result(One(Ln))}, {"Exp", KeyExp, G, Result(One(Exp))}, {"Exp", KeyExp, F, Result(One(Ln))},
    {"Sqrt", KeySqrt, N, Result(One(0.5))}, {"Sqrt", KeySqrt, G, Result(One(0.0625))},
    {"Sqrt", KeySqrt, F, Result(One(0.5))},
    {"Exg", KeyExg, N, Result({3, 0.25, 4, 5})}, {"Exg", KeyExg, G, Result({3, 0.25, 4, 5})},
    {"Exg", KeyExg, F, Result({3, 0.25, 4, 5})},
    {"Eex", KeyEex, N, Digit("1E")}, {"Eex", KeyEex, G, Menu(DisplayMenu)}, {"Eex", KeyEex, F, Digit("1E")},
    {"Pt", KeyPt, N, Digit(".")}, {"Pt", KeyPt, G, Digit(".")}, {"Pt", KeyPt, F, Digit(".")},
    {"Enter", KeyEnter, N, {.stack = Levels{0.25, 0.25, 3, 4}, .lastX = StartLastX}},
    {"Enter", KeyEnter, G, {.stack = Levels{StartLastX, 0.25, 3, 4}, .lastX = StartLastX}},
    {"Enter", KeyEnter, F, {.lastX = 0.25, .randomX = true}},
    {"StackUp", KeyStackUp, N, Result({3, 4, 5, 0.25})},
    {"StackUp", KeyStackUp, G, {.stack = Levels{Pi, 0.25, 3, 4}, .lastX = StartLastX, .x = "3.141592654"}},
    {"StackUp", KeyStackUp, F, Result({3, 4, 5, 0.25})},
    {"Sto", KeySto, N, Opened(Prompt::Sto, "STO _")}, {"Sto", KeySto, G, Result(One(0))},
    {"Sto", KeySto, F, Result(One(0.25))},
    {"Rcl", KeyRcl, N, Opened(Prompt::Rcl, "RCL _")}, {"Rcl", KeyRcl, G, Opened(Prompt::Rcl, "RCL _")},
    {"Rcl", KeyRcl, F, Opened(Prompt::Rcl, "RCL _")},
    {"Fix", KeyFix, N, DigitsPrompt(Fix, "FIX _"), {}, Sci}, {"Fix", KeyFix, G, DigitsPrompt(Fix, "FIX _"), {}, Sci},
    {"Fix", KeyFix, F, DigitsPrompt(Fix, "FIX _"), {}, Sci},
    {"Sci", KeySci, N, DigitsPrompt(Sci, "SCI _")}, {"Sci", KeySci, G, DigitsPrompt(Sci, "SCI _")},
    {"Sci", KeySci, F, DigitsPrompt(Sci, "SCI _")},
    {"Eng", KeyEng, N, DigitsPrompt(Eng, "ENG _")}, {"Eng", KeyEng, G, DigitsPrompt(Eng, "ENG _")},
    {"Eng", KeyEng, F, DigitsPrompt(Eng, "ENG _")},
    {"Deg", KeyDeg, N, Angle(Deg, ""), Grad}, {"Deg", KeyDeg, G, Angle(Deg, ""), Grad},
    {"Deg", KeyDeg, F, Angle(Deg, ""), Grad},
    {"Rad", KeyRad, N, Angle(Rad, "rad")}, {"Rad", KeyRad, G, Angle(Rad, "rad")}, {"Rad", KeyRad, F, Angle(Rad, "rad")},
    {"Grad", KeyGrad, N, Angle(Grad, "grad")}, {"Grad", KeyGrad, G, Angle(Grad, "grad")},
    {"Grad", KeyGrad, F, Angle(Grad, "grad")},
    {"All", KeyAll, N, Shown("0.25")}, {"All", KeyAll, G, Shown("0.25")}, {"All", KeyAll, F, Shown("0.25")},
    {"RadixPoint", KeyRadixPoint, N, Shown("0.250000000")}, {"RadixPoint", KeyRadixPoint, G, Shown("0.250000000")},
    {"RadixPoint", KeyRadixPoint, F, Shown("0.250000000")},
    {"RadixComma", KeyRadixComma, N, Shown("0,250000000")}, {"RadixComma", KeyRadixComma, G, Shown("0,250000000")},
    {"RadixComma", KeyRadixComma, F, Shown("0,250000000")},
    {"Xeq", KeyXeq, N, Nothing}, {"Xeq", KeyXeq, G, Nothing}, {"Xeq", KeyXeq, F, Nothing},
    {"Close", KeyClose, N, Nothing}, {"Close", KeyClose, G, Nothing}, {"Close", KeyClose, F, Nothing},
};
// clang-format on

class KeyTableTest : public ::testing::TestWithParam<KeyPress>
{
};

// Seeds the calculator, presses the shift if there is one, clicks the key once, then checks the
// fields the row has set. Fault and shift checks apply to every row.
TEST_P(KeyTableTest, PerformsTheKeysOperation)
{
    const KeyPress& p = GetParam();
    Harness h(PointComma);
    // The stack, LastX and both modes are set before Start, so every case begins from the same
    // known state whatever ran earlier.
    h.calc.Stack = Start;
    h.calc.LastX = StartLastX;
    h.calc.TrigMode = p.startTrigMode.value_or(engine::AngleMode::Degrees);
    h.calc.Mode = p.startMode.value_or(engine::DisplayMode::Fixed);
    h.Start();
    h.pad.ShowStoredTrigMode();
    if (p.shift == Shift::G) h.Press("g");
    if (p.shift == Shift::F) h.Press("f");
    h.Click(p.code);

    const Outcome& e = p.outcome;
    const auto& d = h.pad.Display;
    // The streamed front() is evaluated only when the assertion fails, that is, when faults has an
    // element.
    EXPECT_TRUE(h.faults.empty()) << h.faults.front();
    // A shift lasts for one key, so neither may remain after the press, even when the key has no
    // shifted operation of its own.
    EXPECT_FALSE(h.pad.IsShifted());
    EXPECT_FALSE(h.pad.IsFShifted());
    if (e.stack) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_PRED2(Near, h.calc.Stack[i], (*e.stack)[i]) << "stack level " << i;
        }
    }
    if (e.randomX) {
        EXPECT_GE(h.calc.Stack[0], 0.0);
        EXPECT_LT(h.calc.Stack[0], 1.0);
        EXPECT_NE(h.calc.Stack[0], Start[0]);
        // The old X, Y and Z must have moved up one level, and the old T of 5 is gone. Each Levels
        // here gets three values, so its fourth is zero on both sides. The extra parentheses keep
        // the macro from splitting its arguments at the commas inside the braces.
        EXPECT_EQ((Levels{0.25, 3, 4}), (Levels{h.calc.Stack[1], h.calc.Stack[2], h.calc.Stack[3]}));
    }
    if (e.lastX) {
        // Exact comparison works because LastX is a copied value, 0.25 or 7, not a computed one.
        EXPECT_EQ(h.calc.LastX, *e.lastX);
    }
    if (e.x) {
        EXPECT_EQ(d.lbDisplay, *e.x);
    }
    if (e.trigMode) {
        EXPECT_EQ(h.calc.TrigMode, *e.trigMode);
    }
    if (e.trig) {
        EXPECT_EQ(d.lbTrig, *e.trig);
    }
    if (e.mode) {
        EXPECT_EQ(h.calc.Mode, *e.mode);
    }
    if (e.prompt) {
        // Each flag is compared with whether it is the expected one, so Prompt::Sto also requires
        // the other two to be closed, and Prompt::None requires all three to be.
        EXPECT_EQ(h.pad.StoPrompt, *e.prompt == Prompt::Sto);
        EXPECT_EQ(h.pad.RclPrompt, *e.prompt == Prompt::Rcl);
        EXPECT_EQ(h.pad.FixPrompt, *e.prompt == Prompt::Digits);
    }
    if (e.labels) {
        EXPECT_EQ(Labels(d), *e.labels);
    }
}

// Turns each row into its own test named after key and shift, so a failure points straight to its
// row.
INSTANTIATE_TEST_SUITE_P(Keypad, KeyTableTest, ::testing::ValuesIn(Presses),
                         [](const auto& info) { return info.param.name(); });

// A row added to the key table without a press above would go untested.
TEST(KeyTable, EveryRowIsPressedInEachShift)
{
    std::set<std::pair<int, Shift>> pressed;
    for (const KeyPress& p : Presses)
        pressed.insert({p.code, p.shift});
    // Codes are found by probing this range, so a key code outside it needs wider bounds to be
    // covered.
    for (int code = -1000; code <= 1000; ++code) {
        // Most codes in the range need no row; only those the table knows must have presses. A
        // press whose code has no row is not reported here.
        if (FindKeyRow(code) == nullptr) continue;
        // All three shifts are required even when a key ignores them, which is why Presses repeats
        // the same outcome for keys such as KeyBack.
        for (const Shift shift : {Shift::None, Shift::G, Shift::F})
            EXPECT_TRUE(pressed.count({code, shift}))
                << "code " << code << " shift " << static_cast<int>(shift);
    }
}

} // namespace
} // namespace keypad_test
