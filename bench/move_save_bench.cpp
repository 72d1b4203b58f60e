// What a save in place costs when the program's section outgrows its room and the rest of a large
// file moves, for files of 3 MiB and 50 MiB, side by side with saves in place of the same file that
// keep the rest where it is (a value whose new length shifts the lines after it, which goes through
// a record, and one of the same length, written within one page), and with writing the same bytes
// to a new file with plain I/O.
// The folder takes no new file, as a read-only settings folder would; as root, the benchmark
// runs as the user nobody so that the folder's permission bits hold.
#include "platform/profile_file.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t MiB = std::size_t{1} << 20;

// Another program's sections, as a shared or hand-kept file may hold after ours: size bytes.
std::string OtherSections(std::size_t size)
{
    std::string text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i)
        text += (i % 64 == 0 ? "[Tool" + std::to_string(i / 64) + "]\r\n" : std::string()) + "Option" +
                std::to_string(i) + "=" + std::string(20 + i % 40, 'a' + i % 26) + "\r\n";
    text.resize(size - 2);
    text += "\r\n";
    return text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The median in milliseconds of `runs` timed steps, each after an untimed preparation.
template <class Prepare, class Step> double MedianMs(int runs, Prepare prepare, Step step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const Clock::time_point start = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(ms);
}

// The bytes written to a new file and flushed: what any save of them costs at least.
void PlainWrite(const fs::path& file, const std::string& bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int main()
{
    // As root the folder's permission bits would not hold: the benchmark runs as nobody.
    constexpr uid_t Nobody = 65534;
    if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
        std::fprintf(stderr, "cannot run as the user nobody\n");
        return 1;
    }
    const TempFolder folder;
    const fs::path work = folder / "work";
    fs::create_directory(work);
    const fs::path file = work / "orrery.ini";
    const fs::path plain = folder / "plain.ini";
    const std::string section = "[OrreryMain]\r\nLeft=1\r\nTop=2\r\n";

    std::printf("a save in place of a large file, medians of 9; ratios to writing the file's bytes anew\n");
    std::printf("%-8s %24s %24s %24s %14s\n", "file", "moving save ms", "room kept, shifting ms",
                "room kept, one page ms", "plain write ms");
    for (const std::size_t size : {3 * MiB, 50 * MiB}) {
        const std::string old = section + OtherSections(size - section.size());
        ::chmod(work.c_str(), 0755);
        WriteBytes(file, old);
        ::chmod(work.c_str(), 0555);
        platform::ProfileDocument document;
        // The section grows by a key that no padding has room for: the rest moves.
        const auto moving = [&] {
            ::chmod(work.c_str(), 0755);
            WriteBytes(file, old);
            ::chmod(work.c_str(), 0555);
            document.load(file);
            document.putAll("OrreryMain", {{"Left", "1"}, {"Width", "300"}});
        };
        int failed = 0;
        const auto save = [&] { failed += document.saveFile(file).replaced() ? 0 : 1; };
        const double moveMs = MedianMs(9, moving, save);
        // The same key changed in turn between two lengths: the padding keeps the rest in place.
        int turn = 0;
        const double keepMs = MedianMs(
            9,
            [&] {
                document.load(file);
                document.putAll("OrreryMain", {{"Width", ++turn % 2 ? "3" : "300"}});
            },
            save);
        // The same key changed in turn between two values of the length it has now: only that byte
        // changes.
        const double pageMs = MedianMs(
            9,
            [&] {
                document.load(file);
                document.putAll("OrreryMain", {{"Width", ++turn % 2 ? "3" : "4"}});
            },
            save);
        const double plainMs = MedianMs(
            9, [] {}, [&] { PlainWrite(plain, old); });
        std::printf("%3zu MiB %15.1f (%5.2fx) %15.1f (%5.2fx) %15.1f (%5.2fx) %14.1f\n", size / MiB, moveMs,
                    moveMs / plainMs, keepMs, keepMs / plainMs, pageMs, pageMs / plainMs, plainMs);
        if (failed > 0) std::printf("        %d of the saves failed: the figures do not count\n", failed);
        std::fflush(stdout);
    }
    return 0;
}
