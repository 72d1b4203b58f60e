// Cost of showing the links of About texts of 8 K, 32 K and 128 K characters blue and underlined,
// for three kinds of text, printed side by side: the time per character should stay about the same
// at every size (styling grows linearly with the text).
#include "about/rich_links.h"

#include <QApplication>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Sizes[] = {8 << 10, 32 << 10, 128 << 10};

// What a translated About text may hold, each kind repeated up to the size asked for.
struct TextKind
{
    const char* name;
    const char* unit;
};
constexpr TextKind Kinds[] = {
    {"notice", "Copyright 2026 The Orrery developers\nhttps://orrery.example.org\nAll rights reserved.\n\n"
               "e-mail: orrery@example.org\n"},
    {"mail", "orrery@example.org "},
    {"web", "see www.example.org "},
};

QString TextOf(const TextKind& kind, int characters)
{
    const QString unit = QString::fromLatin1(kind.unit);
    QString text;
    text.reserve(characters + unit.size());
    while (text.size() < characters)
        text += unit;
    text.truncate(characters);
    return text;
}

void BM_StyleLinks(benchmark::State& state)
{
    const TextKind& kind = Kinds[state.range(0)];
    const QString text = TextOf(kind, static_cast<int>(state.range(1)));
    QTextEdit edit;
    edit.setUndoRedoEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        edit.setPlainText(text); // every run styles a text that holds no links yet
        state.ResumeTiming();
        about::StyleLinks(&edit);
    }
    state.SetLabel(kind.name);
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void Arguments(benchmark::internal::Benchmark* bench)
{
    for (int kind = 0; kind < int(std::size(Kinds)); ++kind)
        for (const int size : Sizes)
            bench->Args({kind, size});
}

BENCHMARK(BM_StyleLinks)->Apply(Arguments)->Unit(benchmark::kMillisecond)->MinTime(0.2);

// Keeps the medians of the repetitions to print the comparison after the usual table.
class MedianReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medianMs[run.run_name.args] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintComparison() const
    {
        if (m_medianMs.empty()) {
            std::printf("\nRun with --benchmark_repetitions=3 or more to see the medians side by side.\n");
            return;
        }
        std::printf("\n%-8s %10s %12s %18s %16s\n", "text", "characters", "median (ms)", "per character (ns)",
                    "per char vs 8 K");
        for (int kind = 0; kind < int(std::size(Kinds)); ++kind) {
            double base = 0;
            for (const int size : Sizes) {
                const auto found = m_medianMs.find(std::to_string(kind) + "/" + std::to_string(size));
                if (found == m_medianMs.end()) continue;
                const double perCharNs = found->second * 1e6 / size;
                if (base == 0) base = perCharNs;
                std::printf("%-8s %10d %12.2f %18.1f %15.2fx\n", Kinds[kind].name, size, found->second,
                            perCharNs, perCharNs / base);
            }
        }
        std::printf("goal: the time per character about the same at every size (linear styling)\n");
    }

  private:
    std::map<std::string, double> m_medianMs; // "kind/size" -> milliseconds
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintComparison();
    benchmark::Shutdown();
    return 0;
}
