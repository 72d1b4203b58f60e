/*
 * Checks the state of a newly built engine and the behaviour of its two stack primitives, Push and
 * Pop. Each table row carries a function that acts on an engine loaded with 1, 2, 3, 4 from X to
 * T, and the levels left behind are then compared with the row. The functions may make checks of
 * their own while they run, such as on the values popped.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine::test {
namespace {

TEST(EngineConstruction, StartsWithTheDefaultState)
{
    const TOrreryCalc calc;
    EXPECT_EQ(stackOf(calc), (Levels{0, 0, 0, 0}));
    EXPECT_EQ(calc.LastX, 0);
    for (const double r : calc.Reg)
        EXPECT_EQ(r, 0);
    EXPECT_EQ(calc.Reg.size(), 10u);
    EXPECT_EQ(calc.Mode, DisplayMode::Fixed);
    EXPECT_EQ(calc.TrigMode, AngleMode::Degrees);
    EXPECT_EQ(calc.FixLen, 9);
    EXPECT_TRUE(calc.ResultShown);
    EXPECT_TRUE(calc.ErrorText.empty());
}

struct StackCase
{
    const char* name;
    // Runs inside the test body, so a failed expectation in it counts against its row.
    std::function<void(TOrreryCalc&)> act;
    Levels expected;
};

void PrintTo(const StackCase& row, std::ostream* out)
{
    *out << row.name;
}

class StackTest : public ::testing::TestWithParam<StackCase>
{
};

TEST_P(StackTest, LeavesLevelsAsExpected)
{
    TOrreryCalc calc;
    loadStack(calc, {1, 2, 3, 4});
    // These three values differ from the constructor's, so a primitive that sets or resets one
    // shows up.
    calc.ResultShown = false;
    calc.LastX = 42;
    calc.ErrorText = "kept";
    GetParam().act(calc);
    EXPECT_EQ(stackOf(calc), GetParam().expected);
    EXPECT_EQ(calc.LastX, 42) << "the primitives never touch LastX";
    EXPECT_EQ(calc.ErrorText, "kept") << "nor ErrorText";
}

// Returns a function that pops count times and compares the values in order. It captures by value
// because it runs long after this call has returned.
std::function<void(TOrreryCalc&)> pops(int count, std::vector<double> expected)
{
    return [count, expected](TOrreryCalc& c) {
        std::vector<double> got;
        for (int i = 0; i < count; ++i)
            got.push_back(c.Pop());
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(c.ResultShown) << "Pop leaves ResultShown alone";
    };
}

// Push drops T and Pop duplicates it, so the two don't cancel out: after pushing 5 and popping it,
// {1, 2, 3, 4} has become {1, 2, 3, 3}.
INSTANTIATE_TEST_SUITE_P(
    Engine, StackTest,
    ::testing::Values(StackCase{"PushLosesT",
                                [](TOrreryCalc& c) {
                                    c.Push(5);
                                    EXPECT_TRUE(c.ResultShown);
                                },
                                {5, 1, 2, 3}},
                      StackCase{"PopRepeatsT", pops(1, {1}), {2, 3, 4, 4}},
                      StackCase{"PushThenPopGivesBackPushed",
                                [](TOrreryCalc& c) {
                                    c.Push(5);
                                    EXPECT_EQ(c.Pop(), 5);
                                },
                                {1, 2, 3, 3}},
                      StackCase{"PushThenTwoPops",
                                [](TOrreryCalc& c) {
                                    c.Push(5);
                                    c.Pop();
                                    EXPECT_EQ(c.Pop(), 1);
                                },
                                {2, 3, 3, 3}},
                      StackCase{"FourPopsReturnEveryLevel", pops(4, {1, 2, 3, 4}), {4, 4, 4, 4}},
                      StackCase{"FurtherPopsKeepReturningT", pops(6, {1, 2, 3, 4, 4, 4}), {4, 4, 4, 4}},
                      StackCase{"PopThenPushKeepsYZT",
                                [](TOrreryCalc& c) {
                                    // Pop first leaves {2, 3, 4, 4}, so the push discards only the
                                    // duplicate and the old T survives.
                                    c.Pop();
                                    c.Push(9);
                                },
                                {9, 2, 3, 4}}),
    caseName<StackCase>);

} // namespace
} // namespace engine::test
