// Any bytes as a settings file: reading never throws or writes, gives the defaults or values, and
// what was read saves and reads back the same, into a new file and over the hostile one.
#include "fuzz_scratch.h"

#include "settings/settings_file.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

void ExpectFinite(const engine::TOrreryCalc& calc)
{
    auto finite = [](double value) { return std::isfinite(value); };
    bool ok = finite(calc.LastX);
    for (double value : calc.Stack)
        ok = ok && finite(value);
    for (double value : calc.Reg)
        ok = ok && finite(value);
    if (!ok) fuzz::Fail("a stored number read as infinite or NaN");
}

struct State
{
    settings::WindowSettings window;
    engine::TOrreryCalc calc;
    settings::SettingsReadResult result;
};

State Read(const std::filesystem::path& file, const std::string& decimal)
{
    State state;
    state.calc.Separators.decimal = decimal;
    state.result = settings::ReadSettings(file, state.window, state.calc);
    if (state.result.complete != state.result.stayOnTop.has_value())
        fuzz::Fail("the stay-on-top value is set exactly when the reading completed");
    if (state.result.stayOnTop) state.window.stayOnTop = *state.result.stayOnTop;
    ExpectFinite(state.calc);
    return state;
}

std::string SavedBytes(const State& state, const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!settings::WriteSettings(file, state.window, state.calc)) fuzz::Fail("saving into a new file failed");
    return fuzz::ReadBytes(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the locale's decimal separator; the rest is the file.
    static const std::string separators[] = {".", ",", "\xD9\xAB" /* U+066B */};
    const std::string decimal = size ? separators[data[0] % 3] : ".";
    const std::string bytes = size ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";

    const auto hostile = fuzz::ScratchFile("hostile.ini");
    const auto fresh = fuzz::ScratchFile("fresh.ini");
    fuzz::WriteBytes(hostile, bytes);

    const State first = Read(hostile, decimal);
    if (fuzz::ReadBytes(hostile) != bytes) fuzz::Fail("reading changed the file");

    // The saved form is stable: what a save writes reads back to the same values.
    const std::string saved = SavedBytes(first, fresh);
    const State second = Read(fresh, decimal);
    if (!second.result.complete || !second.result.hadSection)
        fuzz::Fail("a saved file did not read completely");
    if (SavedBytes(second, fresh) != saved) fuzz::Fail("the saved values did not read back the same");

    // Saving over the hostile file keeps its other lines and still reads back every value.
    if (!settings::WriteSettings(hostile, second.window, second.calc))
        fuzz::Fail("saving over the file failed");
    const State third = Read(hostile, decimal);
    if (!third.result.complete) fuzz::Fail("the file saved over did not read completely");
    if (SavedBytes(third, fresh) != saved) fuzz::Fail("the file saved over read back other values");
    return 0;
}
