// The resident memory a key click costs: a process before and after it opens the click stream and
// plays one click, through the native sink and through the client library's, against a private
// PulseAudio server. Each measurement is a fresh process (this program run with --child), so the
// figures of one sink never include the other's; medians over the rounds, side by side.
#include "platform/tone_native.h"
#include "platform/tone_pulse.h"
#include "tests/support/pulse_server.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Resident and proportional set size of this process, in KiB.
struct Memory
{
    long rss = 0;
    long pss = 0;
};

Memory memoryNow()
{
    Memory memory;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        if (!(fields >> key >> value)) continue; // the heading line names the range
        if (key == "Rss:") memory.rss = value;
        if (key == "Pss:") memory.pss = value;
    }
    return memory;
}

std::set<std::string> mappedFiles()
{
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos) files.insert(line.substr(slash));
    }
    return files;
}

// Resident KiB of each mapping by its address range and name.
std::map<std::string, long> residentByMapping()
{
    std::map<std::string, long> resident;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, current;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find(':') > line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, name;
            fields >> range >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, name);
            current = range + " " + (name.empty() ? "[anonymous]" : name);
            continue;
        }
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        if (fields >> key >> value && key == "Rss:") resident[current] = value;
    }
    return resident;
}

constexpr platform::Tone Click[] = {{600, 1}, {800, 2}};

// The child: opens the stream, plays a click, and prints its memory before and after, then the
// files the click mapped.
int child(const char* kind, const char* address)
{
    const Memory before = memoryNow();
    const auto filesBefore = mappedFiles();
    const auto mappingsBefore = residentByMapping();
    platform::PulseToneOptions options;
    options.server = address;
    auto tone = std::strcmp(kind, "native") == 0 ? platform::MakeNativeTone(options)
                                                 : platform::MakePulseTone(options);
    tone->prepare();
    tone->playSequence(Click);
    std::this_thread::sleep_for(50ms); // the server's requests and the service thread settle
    const Memory after = memoryNow();
    std::printf("%ld %ld %ld %ld\n", before.rss, after.rss, before.pss, after.pss);
    for (const std::string& file : mappedFiles())
        if (!filesBefore.count(file)) std::printf("%s\n", file.c_str());
    // Where the growth went, on stderr for --child runs by hand: mappings that grew by 8 KiB or more.
    for (const auto& [mapping, kib] : residentByMapping()) {
        const auto old = mappingsBefore.find(mapping);
        const long grew = kib - (old == mappingsBefore.end() ? 0 : old->second);
        if (grew >= 8) std::fprintf(stderr, "%6ld KiB %s\n", grew, mapping.c_str());
    }
    return 0;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures
{
    std::vector<double> before, after, growth, pssGrowth;
    std::set<std::string> mapped;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argv[3]);
    QCoreApplication application(argc, argv);
    int rounds = 11;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    QTemporaryDir folder;
    support::PulseServer server(folder.path());
    if (!server.start()) {
        std::fprintf(stderr, "click_memory_bench: the private sound server did not start\n");
        return 1;
    }
    const char* kinds[] = {"library", "native"};
    Figures figures[2];
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) { // alternated, so that a drift of the machine hits both alike
            QProcess process;
            process.start(QCoreApplication::applicationFilePath(), {"--child", kinds[k], server.address()});
            if (!process.waitForFinished(30000) || process.exitCode() != 0) {
                std::fprintf(stderr, "click_memory_bench: a %s child failed\n", kinds[k]);
                return 1;
            }
            std::istringstream out(process.readAllStandardOutput().toStdString());
            long rssBefore = 0, rssAfter = 0, pssBefore = 0, pssAfter = 0;
            out >> rssBefore >> rssAfter >> pssBefore >> pssAfter;
            figures[k].before.push_back(static_cast<double>(rssBefore));
            figures[k].after.push_back(static_cast<double>(rssAfter));
            figures[k].growth.push_back(static_cast<double>(rssAfter - rssBefore));
            figures[k].pssGrowth.push_back(static_cast<double>(pssAfter - pssBefore));
            std::string file;
            while (out >> file)
                figures[k].mapped.insert(file);
        }
    }
    std::printf("Resident memory of a process around opening the click stream and playing one click\n");
    std::printf("(private PulseAudio server, %d fresh processes per sink, medians in KiB)\n\n", rounds);
    std::printf("%-10s %10s %10s %10s %12s\n", "sink", "before", "after", "growth", "PSS growth");
    for (int k = 0; k < 2; ++k)
        std::printf("%-10s %10.0f %10.0f %10.0f %12.0f\n", kinds[k], median(figures[k].before),
                    median(figures[k].after), median(figures[k].growth), median(figures[k].pssGrowth));
    const double library = median(figures[0].growth);
    const double native = median(figures[1].growth);
    std::printf("\nnative / library growth: %.3fx (%.0f KiB less)\n", library > 0 ? native / library : 0,
                library - native);
    for (int k = 0; k < 2; ++k) {
        std::printf("files the %s sink mapped: %zu\n", kinds[k], figures[k].mapped.size());
        for (const std::string& file : figures[k].mapped)
            std::printf("  %s\n", file.c_str());
    }
    return 0;
}
