// The skin a key press repaints, printed side by side: its part taken from the whole painted
// picture (kept until the first frame is out) against the same part unpacked from the bands that
// are kept after it, with what each holds in memory and what packing costs once.
#include "window/hot_spot_table.h"
#include "window/skin_painter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

namespace {

// The device pixels a press of the 5 repaints at the design size, with what its picture needs.
QRect PressedPart()
{
    for (const window::HotSpotEntry& entry : window::HotSpotTable())
        if (std::string_view(entry.name) == "im5") return entry.rect.adjusted(-3, -4, 4, 7);
    return {};
}

void BM_PartFromWholePicture(benchmark::State& state)
{
    window::TSkin skin;
    const QRect part = PressedPart();
    benchmark::DoNotOptimize(skin.Part(1.0, part)); // paints it whole
    for (auto _ : state)
        benchmark::DoNotOptimize(skin.Part(1.0, part).constBits());
}
BENCHMARK(BM_PartFromWholePicture);

void BM_PartFromPackedBands(benchmark::State& state)
{
    window::TSkin skin;
    const QRect part = PressedPart();
    benchmark::DoNotOptimize(skin.Part(1.0, part));
    skin.Pack();
    for (auto _ : state)
        benchmark::DoNotOptimize(skin.Part(1.0, part).constBits());
}
BENCHMARK(BM_PartFromPackedBands);

void BM_PackOnce(benchmark::State& state)
{
    const QImage whole = window::PaintSkin(1.0);
    for (auto _ : state) {
        state.PauseTiming();
        window::TSkin skin;
        benchmark::DoNotOptimize(skin.Part(1.0, QRect(0, 0, 1, 1)));
        state.ResumeTiming();
        skin.Pack();
    }
    state.counters["whole_bytes"] = double(whole.sizeInBytes());
}
BENCHMARK(BM_PackOnce);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QImage whole = window::PaintSkin(1.0);
    window::TSkin skin;
    skin.Part(1.0, QRect(0, 0, 1, 1));
    skin.Pack();
    std::printf(
        "\nheld after the first frame: the whole picture %lld bytes, packed bands %lld bytes (%.2fx)\n",
        static_cast<long long>(whole.sizeInBytes()), static_cast<long long>(skin.PackedBytes()),
        double(skin.PackedBytes()) / double(whole.sizeInBytes()));
    return 0;
}
