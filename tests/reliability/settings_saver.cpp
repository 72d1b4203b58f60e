// Saves the settings file again and again until it is killed, as a program closing over and over
// would. Each save holds one counter in several keys, so a reader can tell one whole save from a
// mix of two; the counter starts above the value the file holds, so it never goes back.
// Usage: settings_saver <settings file> [saves]
#include "settings/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <settings file> [saves]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const long saves = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;

    settings::WindowSettings settings;
    engine::TOrreryCalc calc;
    settings::ReadSettings(file, settings, calc);
    double counter = calc.Stack[0];
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    for (long done = 0; saves < 0 || done < saves; ++done) {
        counter += 1;
        calc.Stack = {counter, counter / 4, counter / 8, -counter};
        calc.LastX = counter;
        for (std::size_t reg = 0; reg < calc.Reg.size(); ++reg)
            calc.Reg[reg] = counter * static_cast<double>(reg + 1);
        settings.left = static_cast<int>(counter) % 2000;
        if (!settings::WriteSettings(file, settings, calc)) {
            std::fprintf(stderr, "save %ld failed\n", done);
            return 1;
        }
    }
    return 0;
}
