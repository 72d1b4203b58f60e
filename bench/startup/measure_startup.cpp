// Start-up of whole programs under Xvfb: from launch until the window is mapped, until its first
// frame is on the screen, and the resident memory once it is shown. Runs the programs in turn in
// the same X server and prints medians side by side with their ratios to the first.
// Usage: bench_startup_measure [--runs N] <yardstick program> <program>...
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

struct Sample
{
    double mapMs = 0;
    double paintMs = 0;
    double rssMiB = 0;
};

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
                              const std::filesystem::path& program)
{
    // Each run starts from a fresh folder and home, as a first start after unpacking would.
    char pattern[] = "/tmp/orrery-bench.XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path copy = folder / program.filename();
    std::filesystem::copy_file(program, copy);
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);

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
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
    std::filesystem::remove_all(folder);
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    std::vector<std::filesystem::path> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            programs.emplace_back(std::filesystem::absolute(argv[i]));
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: %s [--runs N] <yardstick program> <program>...\n", argv[0]);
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
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t p = 0; p < programs.size(); ++p)
            if (const auto s = RunOnce(c, root, xvfb->second, programs[p])) samples[p].push_back(*s);
    xcb_disconnect(c);
    kill(xvfb->first, SIGTERM);
    waitpid(xvfb->first, nullptr, 0);

    std::printf("start-up under Xvfb, %d runs each, medians (ratio to %s)\n", runs,
                programs[0].filename().c_str());
    std::printf("%-24s %8s %14s %16s %14s %6s\n", "program", "runs", "mapped ms", "first frame ms", "RSS MiB",
                "");
    std::vector<double> base;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> map, paint, rss;
        for (const Sample& s : samples[p]) {
            map.push_back(s.mapMs);
            paint.push_back(s.paintMs);
            rss.push_back(s.rssMiB);
        }
        const double m = Median(map), f = Median(paint), r = Median(rss);
        if (p == 0) base = {m, f, r};
        std::printf("%-24s %8zu %7.1f (%.2fx) %9.1f (%.2fx) %7.1f (%.2fx)\n", programs[p].filename().c_str(),
                    samples[p].size(), m, m / base[0], f, f / base[1], r, r / base[2]);
    }
    return 0;
}
