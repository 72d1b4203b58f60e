// The cost of Execute for one operation of each kind and of FormatValue in each display mode, each
// beside snprintf("%.17Le") of the same value; a summary prints the medians and their ratios.
#include "engine/orrery_calc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::DisplayMode;
using engine::TOrreryCalc;

// Times the baseline that each Execute and FormatValue row is held against. It takes the values in
// a circle, one per iteration, so the vector must not be empty. The operation rows pass a single
// value, and the index then stays 0.
void snprintfOf(benchmark::State& state, const std::vector<double>& values)
{
    // A sign, one digit, the point, 17 decimals and an exponent such as e+300 make 25 characters,
    // 26 with the terminating zero, so 64 cuts nothing off.
    char text[64];
    std::size_t i = 0;
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "%.17Le", static_cast<long double>(values[i]));
        benchmark::DoNotOptimize(text);
        i = (i + 1) % values.size();
    }
}

struct OperationBench
{
    const char* kind;
    std::uint8_t code;
    double x;
    double y;
    engine::AngleMode trigMode = engine::AngleMode::Degrees;
};

// The sines of 30.123 degrees, 33.47 grads (30.123 / 0.9) and 0.5257 radians take nearly the same
// angle, so these rows compare the modes. Rows that name no mode run in degrees. Each kind must be
// unique, since it is part of the key under which RatioReporter keeps the time.
const OperationBench Operations[] = {
    {"two-operand (opMul)", engine::opMul, 1234.5678, 0.1},
    {"trigonometric (opSin)", engine::opSin, 30.123, 0},
    {"sine, grads (opSin)", engine::opSin, 33.47, 0, engine::AngleMode::Grads},
    {"sine, 1E300 degrees (opSin)", engine::opSin, 1e300, 0},
    {"sine, radians (opSin)", engine::opSin, 0.5257, 0, engine::AngleMode::Radians},
    {"gamma (opFactorial)", engine::opFactorial, 10.5, 0},
    {"H.MMSS (opToHours)", engine::opToHours, 2.573099, 0},
};

void executeOf(benchmark::State& state, const OperationBench& op)
{
    TOrreryCalc calc;
    calc.TrigMode = op.trigMode;
    for (auto _ : state) {
        // Execute leaves its result on the stack, so without this refill the second round of opMul
        // would start from 123.45678 instead of 1234.5678. The refill is part of the measured
        // time.
        calc.Stack = {op.x, op.y, 0, 0};
        calc.Execute(op.code);
        benchmark::DoNotOptimize(calc.Stack);
    }
}

// Magnitudes from 1E-15 to 1E15, both signs: in FIX most take the fixed form, some the exponent form.
std::vector<double> displayValues()
{
    std::mt19937_64 random(1);
    // The exponent is drawn evenly, not the value: values drawn evenly up to 1E15 would lie above
    // 1E13 in about 99 of 100 cases, and small numbers would hardly appear.
    std::uniform_real_distribution<double> decade(-15, 15);
    std::vector<double> values;
    for (int i = 0; i < 256; ++i)
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, decade(random)));
    return values;
}

void formatOf(benchmark::State& state, DisplayMode mode, const std::vector<double>& values)
{
    TOrreryCalc calc;
    calc.Mode = mode;
    calc.Separators = {".", ","};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = calc.FormatValue(values[i]);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % values.size();
    }
}

// Collects the medians (or the single runs without repetitions) and prints each pair's ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Single runs and their median share one run_name, so a median that arrives later
            // replaces them. The time comes in the run's own unit and is brought to nanoseconds,
            // so that any two rows can be divided.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                m_nanoseconds[run.run_name.str()] =
                    run.GetAdjustedRealTime() * timeUnitToNanoseconds(run.time_unit);
        }
    }

    void printSummary(const std::vector<std::string>& pairs) const
    {
        std::printf("\n%-34s %14s %14s %8s\n", "median, ns per call", "engine", "snprintf", "ratio");
        for (const std::string& name : pairs) {
            const auto ours = m_nanoseconds.find(name);
            // Swaps the part before the first slash: Execute/gamma (opFactorial) is held against
            // snprintf %.17Le/gamma (opFactorial). If a benchmark filter left out either half, the
            // row is skipped.
            const auto theirs = m_nanoseconds.find("snprintf %.17Le/" + name.substr(name.find('/') + 1));
            if (ours == m_nanoseconds.end() || theirs == m_nanoseconds.end()) continue;
            std::printf("%-34s %14.1f %14.1f %7.2fx\n", name.c_str(), ours->second, theirs->second,
                        ours->second / theirs->second);
        }
    }

  private:
    static double timeUnitToNanoseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }

    std::map<std::string, double> m_nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    // Without options: enough repetitions for a median on a noisy machine.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    // 23 is the length of the option's name, so it is found with any value after it, as in
    // --benchmark_repetitions=3.
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    // args holds bare pointers into these two strings, so they must outlive the call of Initialize
    // that reads them.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions.data());
        args.push_back(aggregatesOnly.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    std::vector<std::string> pairs;
    for (const OperationBench& op : Operations) {
        pairs.push_back(std::string("Execute/") + op.kind);
        benchmark::RegisterBenchmark(pairs.back().c_str(), executeOf, op);
        // Needs the same text after the slash as the row just added to pairs, or printSummary
        // finds no baseline for it.
        benchmark::RegisterBenchmark((std::string("snprintf %.17Le/") + op.kind).c_str(), snprintfOf,
                                     std::vector<double>{op.x});
    }
    static const std::vector<double> values = displayValues();
    const std::pair<DisplayMode, const char*> modes[] = {{DisplayMode::Fixed, "FIX 9"},
                                                         {DisplayMode::Scientific, "SCI 9"},
                                                         {DisplayMode::Engineering, "ENG 9"}};
    for (const auto& [mode, name] : modes) {
        pairs.push_back(std::string("FormatValue/") + name);
        benchmark::RegisterBenchmark(pairs.back().c_str(), formatOf, mode, values);
        benchmark::RegisterBenchmark((std::string("snprintf %.17Le/") + name).c_str(), snprintfOf, values);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary(pairs);
    benchmark::Shutdown();
    return 0;
}
