// Start-up of whole programs under Xvfb: from launch until the window is mapped, until its first
// frame is on the screen, and the resident memory once it is shown. Runs the programs in turn in
// the same X server and prints medians side by side with their ratios to the first.
// Usage: bench_startup_measure [--runs N] [--settings FILE]... [--close] <program>...
//   --settings: each program runs once with each of these files beside it as its settings file
//               ("orrery.ini"); the first program with the first file is the yardstick.
//   --close:    the calculator then gets 5 ENTER keyed and is closed with g EXIT (clicked through
//               xdotool), which stores its settings; the time from the EXIT click until the
//               process has ended is measured too.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Limit = std::chrono::seconds(10);

constexpr auto CloseLimit = std::chrono::seconds(120);

struct Sample
{
    double mapMs = 0;
    double paintMs = 0;
    double rssMiB = 0;
    double closeMs = 0;
};

// One program started with one settings file (none: a first start).
struct Row
{
    std::filesystem::path program;
    std::optional<std::filesystem::path> settings;
};

// A click at a point of the root window, through the XTEST extension that xdotool drives; the
// process id of the xdotool that clicks.
pid_t StartClickAt(const std::string& display, int x, int y)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        const std::string xs = std::to_string(x), ys = std::to_string(y);
        execlp("xdotool", "xdotool", "mousemove", xs.c_str(), ys.c_str(), "click", "1",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void ClickAt(const std::string& display, int x, int y)
{
    waitpid(StartClickAt(display, x, y), nullptr, 0);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Starts Xvfb on a display of its own choosing and returns its pid and display name.
std::optional<std::pair<pid_t, std::string>> StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-br", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {};
    const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (got <= 0) return std::nullopt;
    std::string display(1, ':');
    display.append(buffer, std::strcspn(buffer, "\n"));
    return std::make_pair(pid, display);
}

double RssMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// True once the pixel at (x, y) of the root window shows the display green of both programs.
bool ShowsDisplayGreen(xcb_connection_t* c, xcb_window_t root, int x, int y)
{
    auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                                static_cast<int16_t>(y), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (!reply) return false;
    const uint8_t* p = xcb_get_image_data(reply);
    const bool green = std::abs(p[2] - 107) < 4 && std::abs(p[1] - 131) < 4 && std::abs(p[0] - 107) < 4;
    std::free(reply);
    return green;
}

std::optional<Sample> RunOnce(xcb_connection_t* c, xcb_window_t root, const std::string& display,
                              const Row& row, bool close)
{
    const std::filesystem::path& program = row.program;
    // Each run starts from a fresh folder and home, as a first start after unpacking would.
    char pattern[] = "/tmp/orrery-bench.XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path copy = folder / program.filename();
    std::filesystem::copy_file(program, copy);
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    if (row.settings) std::filesystem::copy_file(*row.settings, folder / "orrery.ini");

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(copy.c_str(), copy.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::optional<Sample> sample;
    std::optional<Clock::time_point> mapped;
    int16_t wx = 0, wy = 0;
    while (Clock::now() - start < Limit && !sample) {
        if (!mapped) {
            xcb_generic_event_t* event = xcb_poll_for_event(c);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                xcb_get_geometry_reply_t* g =
                    xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr);
                if (g && g->width == 244 && g->height == 415) {
                    mapped = Clock::now();
                    wx = g->x;
                    wy = g->y;
                }
                std::free(g);
            }
            std::free(event);
            continue;
        }
        if (ShowsDisplayGreen(c, root, wx + 30, wy + 50)) {
            const Clock::time_point painted = Clock::now();
            // The resident memory once the window is shown and the start-up work has settled.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sample = Sample{Ms(*mapped - start), Ms(painted - start), RssMiB(pid)};
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    bool ended = false;
    if (sample && close) {
        // 5 ENTER, so that the state to store differs from the file's; the shift key, then EXIT:
        // the calculator stores its settings and ends.
        ClickAt(display, wx + 124, wy + 304);
        ClickAt(display, wx + 51, wy + 230);
        ClickAt(display, wx + 32, wy + 340);
        // Not waited for: xdotool itself lingers after its click, longer than the close takes.
        const Clock::time_point closing = Clock::now();
        const pid_t clicker = StartClickAt(display, wx + 36, wy + 374);
        while (Clock::now() - closing < CloseLimit && !ended) {
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (ended)
            sample->closeMs = Ms(Clock::now() - closing);
        else
            sample.reset();
        waitpid(clicker, nullptr, 0);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
    std::filesystem::remove_all(folder);
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    bool close = false;
    std::vector<std::filesystem::path> programs, settings;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc)
            settings.emplace_back(std::filesystem::absolute(argv[++i]));
        else if (std::strcmp(argv[i], "--close") == 0)
            close = true;
        else
            programs.emplace_back(std::filesystem::absolute(argv[i]));
    }
    std::vector<Row> rows;
    for (const std::filesystem::path& program : programs) {
        if (settings.empty()) rows.push_back({program, std::nullopt});
        for (const std::filesystem::path& file : settings)
            rows.push_back({program, file});
    }
    if (rows.size() < 2) {
        std::fprintf(stderr, "usage: %s [--runs N] [--settings FILE]... [--close] <program>...\n", argv[0]);
        return 2;
    }
    const auto xvfb = StartXvfb();
    if (!xvfb) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    xcb_connection_t* c = nullptr;
    for (int attempt = 0; attempt < 50; ++attempt) {
        c = xcb_connect(xvfb->second.c_str(), nullptr);
        if (!xcb_connection_has_error(c)) break;
        xcb_disconnect(c);
        c = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!c) {
        kill(xvfb->first, SIGTERM);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    // Interleaved, so that a slow moment of the machine falls on every program alike.
    std::vector<std::vector<Sample>> samples(rows.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t p = 0; p < rows.size(); ++p)
            if (const auto s = RunOnce(c, root, xvfb->second, rows[p], close)) samples[p].push_back(*s);
    xcb_disconnect(c);
    kill(xvfb->first, SIGTERM);
    waitpid(xvfb->first, nullptr, 0);

    auto name = [](const Row& row) {
        std::string text = row.program.filename().string();
        if (row.settings) text += " + " + row.settings->filename().string();
        return text;
    };
    std::printf("start-up under Xvfb, %d runs each, medians (ratio to %s)\n", runs, name(rows[0]).c_str());
    std::printf("%-36s %5s %14s %16s %14s%s\n", "program", "runs", "mapped ms", "first frame ms", "RSS MiB",
                close ? "       close ms" : "");
    std::vector<double> base;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        std::vector<double> map, paint, rss, shut;
        for (const Sample& s : samples[p]) {
            map.push_back(s.mapMs);
            paint.push_back(s.paintMs);
            rss.push_back(s.rssMiB);
            shut.push_back(s.closeMs);
        }
        const double m = Median(map), f = Median(paint), r = Median(rss), e = Median(shut);
        if (p == 0) base = {m, f, r, e};
        std::printf("%-36s %5zu %7.1f (%.2fx) %9.1f (%.2fx) %7.1f (%.2fx)", name(rows[p]).c_str(),
                    samples[p].size(), m, m / base[0], f, f / base[1], r, r / base[2]);
        if (close) std::printf(" %7.1f (%.2fx)", e, e / base[3]);
        std::printf("\n");
    }
    return 0;
}
