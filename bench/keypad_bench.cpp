// One key press (dispatch with the two renders of the display refresh) for a digit, an operator
// and soft-menu keys, beside a single FormatValue call. Each iteration meets the same state.
#include "engine/orrery_calc.h"
#include "keypad/key_codes.h"
#include "keypad/keypad.h"

#include <benchmark/benchmark.h>

namespace {

struct Rig
{
    // Y × X with X = 1 leaves the stack as it was: 1,234.5 stays in X, 1 in Y.
    Rig()
    {
        calc.Separators = {".", ","};
        calc.Stack = {1, 1234.5, 1, 1};
        pad.UpdateDisplay();
        pad.ExitMenu();
    }
    engine::TOrreryCalc calc;
    keypad::Keypad pad{calc};
};

// A digit starting an entry: no render, only the X line text "7_".
void BM_KeyDigit(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.calc.ResultShown = true;
        rig.pad.KeyClick(7);
        benchmark::DoNotOptimize(rig.pad.Display.lbDisplay);
    }
}

// × on a finished value: Execute, then Y and X rendered.
void BM_KeyOperator(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.pad.KeyClick(keypad::KeyMul);
        benchmark::DoNotOptimize(rig.pad.Display.lbDisplay);
    }
}

// g +/-: the angle menu's six slots written, then Y and X rendered.
void BM_KeyMenuOpen(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.pad.lbFClick(keypad::ShiftSender::ShiftKey);
        rig.pad.KeyClick(keypad::KeyChs);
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
BENCHMARK(BM_KeyMenuOpen)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyMenuItem)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
