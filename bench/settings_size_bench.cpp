// What the size and shape of a settings file cost: the load and the save of files of a megabyte
// and of twenty, side by side with the file the program writes itself, in time and in memory.
// Usage: settings_size_bench [--write-files FOLDER]
//   With --write-files, the files are also left in FOLDER as settings-<row>.ini, for the start-up
//   measurement (`cmake --build <build> --target bench_settings_size` runs both).
#include "bench/full_settings_state.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Shape
{
    const char* name;
    std::string (*bytes)(const std::string& own); // built when measured, so only one is held
};

// Lines of another program's section, as a shared or hand-kept file may hold before ours.
std::string OtherSections(std::size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        if (i % 100 == 0) text += "[Recent" + std::to_string(i / 100) + "]\r\n";
        text += "File" + std::to_string(i) + "=/home/user/Documents/report-" + std::to_string(i) + ".txt\r\n";
    }
    text.resize(size);
    text.back() = '\n';
    return text;
}

constexpr std::size_t MiB = 1 << 20;

const Shape Shapes[] = {
    {"written by the program", [](const std::string& own) { return own; }},
    {"1 MiB, blank lines first",
     [](const std::string& own) { return std::string(MiB - own.size(), '\n') + own; }},
    {"1 MiB, other sections first",
     [](const std::string& own) { return OtherSections(MiB - own.size()) + own; }},
    {"20 MB, blank lines first", [](const std::string& own) { return std::string(20'000'000, '\n') + own; }},
    {"20 MB, section first", [](const std::string& own) { return own + std::string(20'000'000, '\n'); }},
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Repeats the step until it has run `least` times and for a quarter of a second, at most `most`
// times and for about five seconds; the median in milliseconds.
template <class Step> double MedianMs(Step step, int least = 7, int most = 51)
{
    std::vector<double> ms;
    const Clock::time_point begin = Clock::now();
    while (static_cast<int>(ms.size()) < most) {
        const Clock::time_point start = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const double spent = std::chrono::duration<double>(Clock::now() - begin).count();
        if ((static_cast<int>(ms.size()) >= least && spent > 0.25) || spent > 5) break;
    }
    return Median(ms);
}

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The growth of the peak resident memory while the step runs, in MiB, measured in a child process
// whose peak is reset first, so that earlier steps and other files do not count.
template <class Step> double PeakGrowthMiB(Step step)
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The parent's freed memory would otherwise be taken again without any growth.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = PeakKiB();
        step();
        const long growth = PeakKiB() - before;
        ::_exit(::write(fds[1], &growth, sizeof growth) == sizeof growth ? 0 : 1);
    }
    ::close(fds[1]);
    long growth = -1;
    if (::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return static_cast<double>(growth) / 1024.0;
}

struct Figures
{
    double loadMs, saveMs, loadPeakMiB, savePeakMiB;
};

Figures Measure(const fs::path& file, const std::string& bytes)
{
    settings::WindowSettings w[2];
    engine::TOrreryCalc c[2];
    FullState(w[0], c[0], 1.0);
    FullState(w[1], c[1], 2.0);
    Figures f{};
    WriteBytes(file, bytes);
    f.loadPeakMiB = PeakGrowthMiB([&] {
        settings::WindowSettings rw;
        engine::TOrreryCalc rc;
        settings::ReadSettings(file, rw, rc);
    });
    f.loadMs = MedianMs([&] {
        settings::WindowSettings rw;
        engine::TOrreryCalc rc;
        settings::ReadSettings(file, rw, rc);
    });
    f.savePeakMiB = PeakGrowthMiB([&] { settings::WriteSettings(file, w[1], c[1]); });
    // Two states in turn, so that every save really changes the file.
    std::size_t turn = 0;
    f.saveMs = MedianMs([&] {
        turn = 1 - turn;
        settings::WriteSettings(file, w[turn], c[turn]);
    });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<fs::path> keep;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-files") == 0) keep = argv[i + 1];

    const TempFolder folder;
    const fs::path file = folder / "orrery.ini";
    const std::string own = WriteFullSettings(file);

    std::printf(
        "settings file load (start-up) and save (close), medians; ratios to the program's own file\n");
    std::printf("%-30s %11s %17s %17s %22s %22s\n", "file", "bytes", "load ms", "save ms", "load peak MiB",
                "save peak MiB");
    std::vector<Figures> all;
    for (std::size_t i = 0; i < std::size(Shapes); ++i) {
        const Shape& shape = Shapes[i];
        const std::string bytes = shape.bytes(own);
        const Figures f = Measure(file, bytes);
        all.push_back(f);
        const Figures& base = all.front();
        const double fileMiB = static_cast<double>(bytes.size()) / MiB;
        std::printf("%-30s %11zu %8.3f (%5.1fx) %8.3f (%5.1fx) %7.1f (%5.2fx file) %7.1f (%5.2fx file)\n",
                    shape.name, bytes.size(), f.loadMs, f.loadMs / base.loadMs, f.saveMs,
                    f.saveMs / base.saveMs, f.loadPeakMiB, f.loadPeakMiB / fileMiB, f.savePeakMiB,
                    f.savePeakMiB / fileMiB);
        std::fflush(stdout);
        if (keep) {
            fs::create_directories(*keep);
            std::string name = "settings-" + std::to_string(i) + ".ini";
            WriteBytes(*keep / name, bytes);
        }
    }
    return 0;
}
