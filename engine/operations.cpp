// Execute: the numbered operations on the stack.
#include "engine/extended_math.h"
#include "engine/fp_faults.h"
#include "engine/gamma.h"
#include "engine/hours.h"
#include "engine/orrery_calc.h"
#include "engine/trig.h"

#include <cmath>
#include <utility>

namespace engine {

using ext::Ext;
using ext::Store;

// The operand leaves the stack before f runs, so when f or Store throws, nothing is pushed in its
// place. The intermediate stays in extended precision and is rounded to a double once, by Store.
template <typename F> void TOrreryCalc::unary(F f)
{
    const double x = Pop();
    Push(Store(f(static_cast<Ext>(x))));
}

// X comes off first but f receives Y first, so the lambdas read in keyed order: with 7 in Y and 2
// in X, opSub gives 7 - 2 = 5.
template <typename F> void TOrreryCalc::binary(F f)
{
    const double x = Pop();
    const double y = Pop();
    Push(Store(f(static_cast<Ext>(y), static_cast<Ext>(x))));
}

// Radians fall to the default branch, and each branch rounds to a double, so callers may push the
// result directly.
double TOrreryCalc::fromRadians(Ext angle) const
{
    switch (TrigMode) {
    case AngleMode::Degrees:
        return Store(angle * ext::RadToDeg);
    case AngleMode::Grads:
        return Store(angle * ext::RadToGrad);
    default:
        return Store(angle);
    }
}

// The divisor is 2^32, so a draw below it lands in [0, 1): 2147483648 gives 0.5.
double TOrreryCalc::nextRandom()
{
    return static_cast<double>(m_random()) / 4294967296.0;
}

void TOrreryCalc::Execute(std::uint8_t code)
{
    ErrorText.clear();
    // Saved before perform pops X. opLastX is exempt because the value it is about to push would
    // otherwise be overwritten by the current X.
    if (code != opLastX) LastX = Stack[0];
    try {
        perform(code);
    } catch (const DivisionByZeroFault&) {
        ErrorText = "Divide by 0";
    } catch (const OverflowFault&) {
        ErrorText = "Overflow";
    } catch (...) {
        // Other faults, such as an invalid operation, go on to the caller, but ResultShown must be
        // set on this path too.
        ResultShown = true;
        throw;
    }
    ResultShown = true;
}

// One flat case per operation code.
void TOrreryCalc::perform(std::uint8_t code)
{
    switch (code) {
    case opAdd:
        binary([](Ext y, Ext x) { return y + x; });
        break;
    case opSub:
        binary([](Ext y, Ext x) { return y - x; });
        break;
    case opMul:
        binary([](Ext y, Ext x) { return y * x; });
        break;
    case opDiv:
        binary([](Ext y, Ext x) {
            // Tested ahead of the division so that 0/0 also reads "Divide by 0"; a divisor as
            // small as 1E-200 counts as zero.
            if (ext::IsZero(x)) throw DivisionByZeroFault();
            return y / x;
        });
        break;
    case opEnter:
        Push(Stack[0]);
        break;
    case opPow:
        binary([](Ext y, Ext x) { return ext::Power(y, x); });
        break;
    case opTenPow:
        unary([](Ext x) { return ext::Power(10, x); });
        break;
    case opInv:
        unary([](Ext x) {
            if (ext::IsZero(x)) throw DivisionByZeroFault();
            return 1 / x;
        });
        break;
    case opSin:
        unary([this](Ext x) { return trig::Sine(static_cast<double>(x), TrigMode); });
        break;
    case opCos:
        unary([this](Ext x) { return trig::Cosine(static_cast<double>(x), TrigMode); });
        break;
    case opTan:
        unary([this](Ext x) { return trig::Tangent(static_cast<double>(x), TrigMode); });
        break;
    // The inverse functions are angles of points, so the quadrant follows from the signs.
    case opAsin:
        // At x = 1 this is atan2(1, 0), a quarter turn; beyond 1 in magnitude the root's operand
        // is negative and Sqrt raises the invalid operation.
        unary([this](Ext x) { return fromRadians(std::atan2(x, ext::Sqrt(1 - x * x))); });
        break;
    case opAcos:
        unary([this](Ext x) { return fromRadians(std::atan2(ext::Sqrt(1 - x * x), x)); });
        break;
    case opAtan:
        unary([this](Ext x) { return fromRadians(std::atan2(x, Ext{1})); });
        break;
    case opSwap:
        std::swap(Stack[0], Stack[1]);
        break;
    case opLn:
    case opLog: {
        const double x = Pop();
        // This leaves with x consumed and nothing pushed. It precedes the sign test, so -1E-200
        // gives the text and not a fault.
        if (ext::IsZero(x)) {
            ErrorText = code == opLn ? "ln(0)" : "log(0)";
            break;
        }
        if (x < 0) throw InvalidOperationFault();
        Push(Store(code == opLn ? std::log(static_cast<Ext>(x)) : std::log10(static_cast<Ext>(x))));
        break;
    }
    case opNeg:
        unary([](Ext x) { return -x; });
        break;
    case opExp:
        unary([](Ext x) { return ext::Checked(std::exp(x)); });
        break;
    case opSquare:
        unary([](Ext x) { return x * x; });
        break;
    case opAbs:
        unary([](Ext x) { return std::fabs(x); });
        break;
    case opIntPart:
        // Going through a 64-bit integer makes 1E19 an invalid operation; -2.7 gives -2, and
        // opFracPart gives -0.7.
        unary([](Ext x) { return static_cast<Ext>(ext::TruncToInt64(x)); });
        break;
    case opFracPart:
        unary([](Ext x) { return x - static_cast<Ext>(ext::TruncToInt64(x)); });
        break;
    case opSqrt:
        unary([](Ext x) { return ext::Sqrt(x); });
        break;
    case opRollDown:
        // Pop moves the other levels down before the old X is written on top: 1, 2, 3, 4 counted
        // from X becomes 2, 3, 4, 1.
        Stack[3] = Pop();
        break;
    case opRollUp:
        Push(Stack[3]);
        break;
    case opLastX:
        Push(LastX);
        break;
    case opRandom:
        Push(nextRandom());
        break;
    case opToRad:
        unary([](Ext x) { return x * ext::DegToRad; });
        break;
    case opToDeg:
        unary([](Ext x) { return x * ext::RadToDeg; });
        break;
    case opFactorial:
        // 171 ends as "Overflow", while -3 yields the pole value 1e308 as an ordinary result.
        unary([](Ext x) { return static_cast<Ext>(FactorialOf(static_cast<double>(x))); });
        break;
    case opPercent: {
        const double x = Pop();
        // After the Pop, Stack[0] is the former Y: 200 and 15 leave 30 above 200, ready for opAdd
        // to make 230.
        Push(Store(0.01L * x * Stack[0])); // Y stays in place
        break;
    }
    case opPercentChange:
        // Y is the base: from 50 to 60 gives 20. With Y zero, Divide faults.
        binary([](Ext y, Ext x) { return ext::Divide(x - y, y) * 100; });
        break;
    case opToPolar: {
        const double x = Pop();
        const double y = Pop();
        // The angle goes first so that r ends in X: x = 3 and y = 4 leave 5 in X and, in degrees,
        // about 53.13 in Y.
        Push(fromRadians(std::atan2(static_cast<Ext>(y), static_cast<Ext>(x))));
        // The squares may leave the double range; only r is stored.
        Push(Store(std::sqrt(static_cast<Ext>(x) * x + static_cast<Ext>(y) * y)));
        break;
    }
    case opToRect: {
        // Takes the layout opToPolar leaves, r in X and the angle in Y, and pushes y before x so
        // the two operations undo each other up to rounding.
        const double r = Pop();
        const double theta = Pop();
        Push(Store(r * trig::Sine(theta, TrigMode)));
        Push(Store(r * trig::Cosine(theta, TrigMode)));
        break;
    }
    case opToHms:
        unary([](Ext x) { return static_cast<Ext>(ToHms(static_cast<double>(x))); });
        break;
    case opToHours:
        unary([](Ext x) { return static_cast<Ext>(ToHours(static_cast<double>(x))); });
        break;
    default:
        break; // codes above the table only run the common steps
    }
}

} // namespace engine
