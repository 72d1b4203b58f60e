// Cost of loading language files of 100, 10,000 and 100,000 entries and of one lookup in each,
// printed side by side: lookups should cost the same at every size, loading should grow linearly.
#include "lang/lang_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// PrintComparison divides by the figures of the first size, so the smallest stays in front. A new
// size must also be registered for both benchmarks below, because PrintComparison fetches each
// size with at(), which throws for a missing one.
constexpr int Sizes[] = {100, 10'000, 100'000};

std::string EntryName(int i)
{
    return "FrmMain.Control" + std::to_string(i) + ".Caption";
}

// A file as build mode writes it: UTF-16LE, one form section holding every entry.
const std::string& FileBytes(int entries)
{
    // Built once per size and kept, so repetitions do not pay for it again. A map never moves its
    // elements, which keeps the returned references valid when further sizes are added.
    static std::map<int, std::string> cache;
    auto [it, added] = cache.try_emplace(entries);
    if (added) {
        lang::LangFile file;
        // This entry comes on top of the count: 100 entries give a file of 101.
        file.writeEntry("Sextant Emulator (https://orrery.example.org)", "Language", "\"Deutsch\"");
        for (int i = 0; i < entries; ++i)
            file.writeEntry("FrmMain", EntryName(i), "\"Beschriftung Nummer " + std::to_string(i) + "\"");
        it->second = file.toBytes();
    }
    return it->second;
}

void BM_Load(benchmark::State& state)
{
    const std::string& bytes = FileBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        lang::LangFile file = lang::LangFile::FromBytes(bytes);
        benchmark::DoNotOptimize(file);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Lookup(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const lang::LangFile file = lang::LangFile::FromBytes(FileBytes(entries));
    // The middle entry, Control5000 for 10,000 entries: a search that ran through the entries in
    // order would take longer as the file grows.
    const std::string name = EntryName(entries / 2);
    for (auto _ : state) {
        // The file spells this section FrmMain, so a hit depends on readEntry ignoring the case of
        // section names.
        std::string value = file.readEntry("frmmain", name, "");
        benchmark::DoNotOptimize(value);
    }
}

BENCHMARK(BM_Load)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup)->Arg(Sizes[0])->Arg(Sizes[1])->Arg(Sizes[2]);

// Keeps the medians of the repetitions to print the comparison after the usual table.
class MedianReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Single runs are passed over, so without repetitions the map stays empty. The median of
        // BM_Load/10000 is stored under BM_Load and 10000. Loads report in microseconds and
        // lookups in nanoseconds, hence the common scale.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medianNs[run.run_name.function_name]
                          [static_cast<int>(run.run_name.args.empty() ? 0 : std::stoi(run.run_name.args))] =
                              run.GetAdjustedRealTime() * Scale(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintComparison() const
    {
        const auto load = m_medianNs.find("BM_Load");
        const auto lookup = m_medianNs.find("BM_Lookup");
        if (load == m_medianNs.end() || lookup == m_medianNs.end()) {
            std::printf("\nRun both benchmarks with --benchmark_repetitions=5 or more to see their medians "
                        "side by side.\n");
            return;
        }
        std::printf("\n%10s %12s %16s %18s %12s %15s\n", "entries", "load (ms)", "load/entry (ns)",
                    "per entry vs 100", "lookup (ns)", "lookup vs 100");
        // Taken per entry, since loading may grow with the size: with 20,000 ns for 100 entries
        // the base is 200 ns, and 20 ms for 100,000 entries then shows as 1.00x. Lookups are
        // compared whole.
        const double loadBase = load->second.at(Sizes[0]) / Sizes[0];
        const double lookupBase = lookup->second.at(Sizes[0]);
        for (const int size : Sizes) {
            const double loadNs = load->second.at(size);
            const double lookupNs = lookup->second.at(size);
            std::printf("%10d %12.3f %16.1f %17.2fx %12.1f %14.2fx\n", size, loadNs / 1e6, loadNs / size,
                        loadNs / size / loadBase, lookupNs, lookupNs / lookupBase);
        }
        std::printf("goal: lookup within 2x at every size; load per entry about constant (linear loading)\n");
    }

  private:
    static double Scale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1.0;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kSecond:
            return 1e9;
        }
        return 1.0;
    }

    std::map<std::string, std::map<int, double>> m_medianNs;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, which fills the reporter's medians.
    reporter.PrintComparison();
    benchmark::Shutdown();
    return 0;
}
