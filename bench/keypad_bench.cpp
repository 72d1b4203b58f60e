// One key press (dispatch with the two renders of the display refresh) for a digit, an operator
// and a soft-menu key, beside a single FormatValue call. Each iteration starts from the same state.
#include "engine/orrery_calc.h"
#include "keypad/key_codes.h"
#include "keypad/keypad.h"

#include <benchmark/benchmark.h>

namespace {

struct Rig
{
    Rig()
    {
        calc.Separators = {".", ","};
        calc.Stack = {1234.5, 2.0 / 3, 3, 4};
        pad.UpdateDisplay();
        pad.ExitMenu();
        saved = calc.Stack;
    }
    void Reset()
    {
        calc.Stack = saved;
        calc.ResultShown = true;
        calc.TrigMode = 0;
        pad.ExitMenu();
    }
    engine::TOrreryCalc calc;
    keypad::Keypad pad{calc};
    std::array<double, 4> saved{};
};

// A digit starting an entry: no render, but the cursor handling and the X line text.
void BM_KeyDigit(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.calc.ResultShown = true;
        rig.pad.KeyClick(7);
        benchmark::DoNotOptimize(rig.pad.Display.lbDisplay);
    }
}

// "+" on a finished value: Execute, then Y and X rendered.
void BM_KeyOperator(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Reset();
        state.ResumeTiming();
        rig.pad.KeyClick(keypad::KeyAdd);
        benchmark::DoNotOptimize(rig.pad.Display.lbDisplay);
    }
}

// The RAD item of the angle menu: ExitMenu, then Y and X rendered.
void BM_KeyMenuItem(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.pad.KeyClick(keypad::KeyRad);
        benchmark::DoNotOptimize(rig.pad.Display.lbDisplay);
    }
}

void BM_FormatValue(benchmark::State& state)
{
    engine::TOrreryCalc calc;
    calc.Separators = {".", ","};
    double value = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        auto text = calc.FormatValue(value);
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(BM_FormatValue)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyDigit)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyOperator)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyMenuItem)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
