// What the pop-up menu's first opening costs now that a start leaves the menu unmade: making the
// menu alone (its submenus, the items and the language list), the first opening from the request
// to the painted menu (which makes it), and a later opening of the same menu, for fresh windows in
// the shipped languages. Medians in milliseconds; the first opening's cost beside a later one's.
#include "lang/lang_manager.h"
#include "lang/lang_module.h"
#include "platform/tone.h"
#include "window/orrery_main.h"
#include "window/popup_menu.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

class SilentTone final : public platform::ToneOutput
{
  public:
    void play(int, int) override {}
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Notes the menu's first paint after it was asked to show.
class PaintWatch : public QObject
{
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Opens the menu at the window and waits until it is painted; the time it took, in milliseconds.
double OpenMs(QApplication& application, window::TOrreryMain& window)
{
    PaintWatch watch;
    const Clock::time_point start = Clock::now();
    window.Menu().PopupAt(window.mapToGlobal(QPoint(20, 20)));
    QMenu* menu = window.Menu().Made();
    menu->installEventFilter(&watch);
    while (!watch.painted && MsSince(start) < 5000)
        application.processEvents();
    const double ms = MsSince(start);
    menu->removeEventFilter(&watch);
    menu->hide();
    application.processEvents();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QApplication application(argc, argv);
    char folderName[] = "/tmp/orrery-menu-open.XXXXXX";
    if (!::mkdtemp(folderName)) return 1;
    const std::filesystem::path folder = folderName;

    SilentTone tone;
    std::vector<double> making;
    std::vector<double> first;
    std::vector<double> later;
    // Each step in a window of its own, started as a first start in the shipped languages.
    const auto inFreshWindow = [&](const auto& step) {
        std::filesystem::remove(folder / "orrery.ini");
        lang::TLumoBase lumo(&application);
        window::TOrreryMain window(tone, folder / "orrery.ini");
        window.UseLanguages(*lumo.LanMan, QStringLiteral(ORRERY_LANGUAGE_DIR));
        window.show();
        application.processEvents();
        if (window.Menu().Made()) {
            std::fprintf(stderr, "the menu was made before it was first asked for\n");
            std::exit(1);
        }
        step(window);
    };
    // Making alone first, so that the first of these makes the process's first menu: the first
    // request for the widget makes it.
    for (int run = 0; run < runs; ++run)
        inFreshWindow([&](window::TOrreryMain& window) {
            const Clock::time_point start = Clock::now();
            window.Menu().PopupMenu1();
            making.push_back(MsSince(start));
        });
    for (int run = 0; run < runs; ++run)
        inFreshWindow([&](window::TOrreryMain& window) {
            first.push_back(OpenMs(application, window));
            later.push_back(OpenMs(application, window));
        });
    std::filesystem::remove_all(folder);

    const double firstMs = Median(first);
    const double laterMs = Median(later);
    std::printf("pop-up menu of a fresh window, %d windows each, medians\n", runs);
    std::printf("%-44s %10s %10s\n", "", "ms", "vs later");
    std::printf("%-44s %10.3f\n", "making the menu alone", Median(making));
    std::printf("%-44s %10.3f %9.2fx\n", "first opening (makes it, shows, paints)", firstMs,
                firstMs / laterMs);
    std::printf("%-44s %10.3f %9.2fx\n", "later opening of the made menu", laterMs, 1.0);
    // The program makes one menu: the first ever made and shown in a process is what a run pays.
    std::printf("%-44s %10.3f\n", "the process's first menu: making alone", making.front());
    std::printf("%-44s %10.3f %9.2fx\n", "the process's first shown menu: first opening", first.front(),
                first.front() / later.front());
    return 0;
}
