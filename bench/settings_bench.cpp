// Loading and saving a full settings file, side by side with reading and writing the same bytes
// with plain file I/O. Run with --benchmark_repetitions=N to get medians.
#include "bench/full_settings_state.h"
#include "settings/settings_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SettingsFolder
{
  public:
    SettingsFolder() : m_bytes(WriteFullSettings(file())) {}
    fs::path file() const { return m_folder / "orrery.ini"; }
    fs::path plainFile() const { return m_folder / "plain.ini"; }
    const std::string& bytes() const { return m_bytes; }

  private:
    TempFolder m_folder;
    std::string m_bytes;
};

SettingsFolder& Folder()
{
    static SettingsFolder folder;
    return folder;
}

void LoadSettings(benchmark::State& state)
{
    // Every round reads the same file, so the objects can be reused (the engine's constructor seeds
    // its random generator, which is no part of the load).
    settings::WindowSettings w;
    engine::TOrreryCalc c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings::ReadSettings(Folder().file(), w, c));
        benchmark::DoNotOptimize(c.Reg);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Folder().bytes().size()));
}
BENCHMARK(LoadSettings);

void PlainRead(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream in(Folder().file(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Folder().bytes().size()));
}
BENCHMARK(PlainRead);

// Two states taken in turn, so that every save really changes the file.
void SaveSettings(benchmark::State& state)
{
    settings::WindowSettings w[2];
    engine::TOrreryCalc c[2];
    FullState(w[0], c[0], 1.0);
    FullState(w[1], c[1], 2.0);
    std::size_t turn = 0;
    for (auto _ : state) {
        turn = 1 - turn;
        benchmark::DoNotOptimize(settings::WriteSettings(Folder().file(), w[turn], c[turn]));
    }
}
BENCHMARK(SaveSettings)->UseRealTime();

void PlainWrite(benchmark::State& state)
{
    for (auto _ : state) {
        std::ofstream out(Folder().plainFile(), std::ios::binary | std::ios::trunc);
        out.write(Folder().bytes().data(), static_cast<std::streamsize>(Folder().bytes().size()));
    }
}
BENCHMARK(PlainWrite)->UseRealTime();

// The same bytes written the way a crash-safe save must: temporary file, flush to disk, rename.
void PlainAtomicWrite(benchmark::State& state)
{
    const fs::path temporary = Folder().plainFile().string() + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, Folder().bytes().data(), Folder().bytes().size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(temporary.c_str(), Folder().plainFile().c_str());
    }
}
BENCHMARK(PlainAtomicWrite)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
