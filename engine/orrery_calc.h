// The calculator engine: the whole calculator state, the stack primitives, the numbered operations
// and the rendering of numbers as display text. Plain C++; no user interface and no global locale.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace engine {

// Calculation runs in the x87 80-bit extended type; a port to a platform without it must notice.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine needs long double to be the 80-bit x87 extended type");

// The operation codes of Execute.
enum TOrreryOp : std::uint8_t {
    opAdd = 0,
    opSub = 1,
    opMul = 2,
    opDiv = 3,
    opEnter = 4,
    opPow = 5,
    opTenPow = 6,
    opInv = 7,
    opSin = 8,
    opAsin = 9,
    opCos = 10,
    opAcos = 11,
    opTan = 12,
    opAtan = 13,
    opSwap = 14,
    opLn = 15,
    opLog = 16,
    opNeg = 17,
    opExp = 18,
    opSquare = 19,
    opAbs = 20,
    opIntPart = 21,
    opFracPart = 22,
    opSqrt = 23,
    opRollDown = 24,
    opRollUp = 25,
    opLastX = 26,
    opRandom = 27,
    opToRad = 28,
    opToDeg = 29,
    opFactorial = 30,
    opPercent = 31,
    opPercentChange = 32,
    opToPolar = 33,
    opToRect = 34,
    opToHms = 35,
    opToHours = 36,
};

// The display mode and the angle mode as the settings file stores them. Both are 8-bit values
// that an edited file may set to anything: a display mode beyond Engineering renders as empty
// text, an angle mode beyond Grads computes in radians.
enum class DisplayMode : std::uint8_t { Fixed = 0, Scientific = 1, Engineering = 2 };
enum class AngleMode : std::uint8_t { Degrees = 0, Radians = 1, Grads = 2 };

// The user's decimal and thousands separators, handed in by whoever read the locale. Each is one
// Unicode character in UTF-8; an empty thousands separator means no digit grouping.
struct NumberSeparators
{
    std::string decimal = ".";
    std::string thousands;
};

// The decimal mark of the display, the entry and the clipboard: the locale's, or a full stop or a
// comma chosen by the user, the other of the two then grouping the digits.
enum class RadixMark : std::uint8_t { Locale, Point, Comma };

class TOrreryCalc
{
  public:
    TOrreryCalc();
    virtual ~TOrreryCalc() = default;

    std::string ErrorText;         // pending message; the next DisplayX shows it once
    std::array<double, 4> Stack{}; // 0 = X, 1 = Y, 2 = Z, 3 = T
    bool ResultShown = true;       // the display shows a finished value
    DisplayMode Mode = DisplayMode::Fixed;
    AngleMode TrigMode = AngleMode::Degrees;
    std::int32_t FixLen = 9;      // display digits
    std::array<double, 10> Reg{}; // storage registers 0 to 9
    double LastX = 0;

    // Shows X and Y with every significant digit (up to 15) whatever Mode says; Mode keeps the
    // form that FIX, SCI or ENG chose, for when ALL is left.
    bool DisplayAll = false;
    RadixMark Radix = RadixMark::Locale;

    // The locale's separators, handed in by start-up; never read from the process locale. The
    // settings file's numbers use them as they stand.
    NumberSeparators Separators;
    // The separators of the display forms, the entry line and the clipboard: Separators, or the
    // pair that Radix chose.
    const NumberSeparators& DisplaySeparators() const;

    void Push(double value);
    double Pop();
    // Performs one numbered operation. Reports calculation errors in ErrorText; an invalid
    // operation leaves as InvalidOperationFault with the state already settled.
    void Execute(std::uint8_t code);

    std::string FormatValue(double value) const;
    std::string DisplayX();
    static int EngExponent(double value);

  private:
    void perform(std::uint8_t code);
    // One-operand and two-operand patterns: operands taken with Pop, the stored result pushed.
    template <typename F> void unary(F f);
    template <typename F> void binary(F f);
    double fromRadians(long double angle) const;
    double nextRandom();

    std::mt19937 m_random;
};

} // namespace engine
