// The state that the settings benchmarks load and save: one whose numbers all need their 15
// digits, so every value has its longest form; `scale` gives a second state of the same shape.
// The benchmarks work in the test suites' temporary folder, with their file helpers.
#pragma once

#include "settings/settings_file.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>

inline void FullState(settings::WindowSettings& w, engine::TOrreryCalc& c, double scale)
{
    w = {1234, 567, false, false};
    c.Mode = engine::DisplayMode::Scientific;
    c.TrigMode = engine::AngleMode::Grads;
    c.FixLen = 7;
    c.LastX = -std::acos(-1.0) * scale;
    for (std::size_t i = 0; i < c.Stack.size(); ++i)
        c.Stack[i] = (1.0 / 3.0 + static_cast<double>(i)) * scale * 1e-7;
    for (std::size_t i = 0; i < c.Reg.size(); ++i)
        c.Reg[i] = std::sqrt(2.0 + static_cast<double>(i)) * scale * 1e20;
}

// Writes the full state to `file` as the program does and gives the bytes it wrote.
inline std::string WriteFullSettings(const std::filesystem::path& file)
{
    settings::WindowSettings w;
    engine::TOrreryCalc c;
    FullState(w, c, 1.0);
    settings::WriteSettings(file, w, c);
    return ReadBytes(file);
}
