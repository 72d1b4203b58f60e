// Helpers shared by the engine tests: stack levels as one value, and loading them.
#pragma once

#include "engine/orrery_calc.h"

#include <gtest/gtest.h>

#include <array>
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

// Gives each table row a readable test name.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace engine::test
