// Helpers shared by the engine tests: stack levels as one value, and loading them.
#pragma once

#include "engine/orrery_calc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace engine::test {

// X, Y, Z, T.
using Levels = std::array<double, 4>;

inline void loadStack(TOrreryCalc& calc, const Levels& levels)
{
    calc.Stack = levels;
}

inline Levels stackOf(const TOrreryCalc& calc)
{
    return calc.Stack;
}

// A calculator whose state shows what an operation must change: a LastX, a pending message and an
// entry flag that the operation has to replace, with the given angle mode and stack.
inline void loadBeforeOperation(TOrreryCalc& calc, AngleMode trigMode, const Levels& levels,
                                const char* pendingMessage)
{
    calc.TrigMode = trigMode;
    calc.LastX = 42;
    calc.ErrorText = pendingMessage;
    calc.ResultShown = false;
    loadStack(calc, levels);
}

// Gives each table row a readable test name.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace engine::test
