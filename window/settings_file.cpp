#include "window/settings_file.h"

#include "engine/fp_faults.h"
#include "engine/number_text.h"
#include "platform/profile_file.h"
#include "window/zoom_sizes.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {
namespace {

constexpr std::string_view Section = "OrreryMain";

enum class Field {
    Left,
    Top,
    Mode,
    TrigMode,
    FixLen,
    Sound,
    LastX,
    Stack,
    Reg,
    StayOnTop,
    DisplayAll,
    Radix,
    Zoom,
    Language
};

struct SettingsKey
{
    std::string name;
    Field field;
    std::size_t index = 0; // level of Stack, number of Reg
};

// Every key in the order of writing. Reading takes them in the same order: only numbers can end a
// reading early, and all of them come after the integer keys either way.
const std::vector<SettingsKey>& SettingsKeys()
{
    static const std::vector<SettingsKey> keys = [] {
        std::vector<SettingsKey> list = {{"Left", Field::Left},
                                         {"Top", Field::Top},
                                         {"Orrery.Mode", Field::Mode},
                                         {"Orrery.TrigMode", Field::TrigMode},
                                         {"Orrery.FixLen", Field::FixLen},
                                         {"Sound", Field::Sound},
                                         {"Orrery.LastX", Field::LastX}};
        for (std::size_t level = 0; level < 4; ++level)
            list.push_back({"Orrery.Stack[" + std::to_string(level) + "]", Field::Stack, level});
        for (std::size_t reg = 0; reg < 10; ++reg)
            list.push_back({"Orrery.Reg[" + std::to_string(reg) + "]", Field::Reg, reg});
        list.push_back({"StayOnTop", Field::StayOnTop});
        // Kept apart from Orrery.Mode, so that a file keeps its meaning for a version without them.
        list.push_back({"DisplayAll", Field::DisplayAll});
        list.push_back({"Radix", Field::Radix});
        list.push_back({"Zoom", Field::Zoom});
        list.push_back({"Language", Field::Language});
        return list;
    }();
    return keys;
}

// A decimal integer, or a hexadecimal one after "$", "0x" or "0X", with an optional sign, in 32 bits.
// Hexadecimal values up to FFFFFFFF wrap into the negative half, as the stored files expect.
std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu) return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
        return static_cast<std::int32_t>(bits);
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

// Rounded at the 15th digit, the few largest doubles would be written as a number beyond the double
// range, whose overflow ends the next reading at that key and loses every key after it. They are
// written as the largest 15-digit number within the range instead.
std::string NumberText(double value, std::string_view separator)
{
    std::string text = engine::FloatToText(value, separator);
    try {
        (void)engine::TryTextToFloat(text, separator);
    } catch (const engine::OverflowFault&) {
        text = std::string(value < 0 ? "-" : "") + "1" + std::string(separator) + "79769313486231E308";
    }
    return text;
}

// A number written under a locale with the other decimal mark (a launcher and a terminal may run
// under different locales): the file never holds digit grouping, so a value that reads only with
// the full stop or the comma in place of the locale's mark stands for that decimal mark.
std::optional<double> StoredNumber(std::string_view text, std::string_view separator)
{
    if (const auto value = engine::TryTextToFloat(text, separator)) return value;
    for (const std::string_view other : {".", ","})
        if (other != separator)
            if (const auto value = engine::TryTextToFloat(text, other)) return value;
    return std::nullopt;
}

// A language is named by the base name of its file: letters, digits, "_" and "-", never a path.
bool IsLanguageName(std::string_view text)
{
    if (text.empty() || text.size() > 32) return false;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-') return false;
    }
    return true;
}

std::optional<engine::RadixMark> StoredRadix(std::string_view text)
{
    if (text == ".") return engine::RadixMark::Point;
    if (text == ",") return engine::RadixMark::Comma;
    return std::nullopt;
}

// The text of a key, or nullopt for a key that is left out of the file: the two display options
// are written only while they differ from what a file without them means.
std::optional<std::string> ValueText(const SettingsKey& key, const WindowSettings& window,
                                     const engine::TOrreryCalc& calc)
{
    const std::string_view separator = calc.Separators.decimal;
    switch (key.field) {
    case Field::Left:
        return std::to_string(window.left);
    case Field::Top:
        return std::to_string(window.top);
    case Field::Mode:
        return std::to_string(static_cast<int>(calc.Mode));
    case Field::TrigMode:
        return std::to_string(static_cast<int>(calc.TrigMode));
    case Field::FixLen:
        return std::to_string(calc.FixLen);
    case Field::Sound:
        return window.sound ? "1" : "0";
    case Field::LastX:
        return NumberText(calc.LastX, separator);
    case Field::Stack:
        return NumberText(calc.Stack[key.index], separator);
    case Field::Reg:
        return NumberText(calc.Reg[key.index], separator);
    case Field::StayOnTop:
        return window.stayOnTop ? "1" : "0";
    case Field::DisplayAll:
        return calc.DisplayAll ? std::optional<std::string>("1") : std::nullopt;
    case Field::Radix:
        switch (calc.Radix) {
        case engine::RadixMark::Point:
            return ".";
        case engine::RadixMark::Comma:
            return ",";
        default:
            return std::nullopt;
        }
    case Field::Zoom:
        return std::to_string(window.zoom);
    case Field::Language:
        return window.language.empty() ? std::nullopt : std::optional<std::string>(window.language);
    }
    return std::nullopt;
}

// Takes the stored text into its field when it has the key's form; otherwise the field keeps the
// value it had, which is the key's default. Numbers beyond the double range throw OverflowFault.
void ApplyValue(const SettingsKey& key, std::string_view text, WindowSettings& window,
                engine::TOrreryCalc& calc, SettingsReadResult& result)
{
    const std::string_view separator = calc.Separators.decimal;
    auto number = [&](double& field) {
        if (const auto value = StoredNumber(text, separator)) field = *value;
    };
    const std::optional<std::int32_t> integer =
        (key.field == Field::LastX || key.field == Field::Stack || key.field == Field::Reg ||
         key.field == Field::Radix || key.field == Field::Language)
            ? std::nullopt
            : ParseInteger(text);
    switch (key.field) {
    case Field::Left:
        window.left = integer.value_or(window.left);
        break;
    case Field::Top:
        window.top = integer.value_or(window.top);
        break;
    case Field::Mode:
        if (integer) calc.Mode = static_cast<engine::DisplayMode>(static_cast<std::uint8_t>(*integer));
        break;
    case Field::TrigMode:
        if (integer) calc.TrigMode = static_cast<engine::AngleMode>(static_cast<std::uint8_t>(*integer));
        break;
    case Field::FixLen:
        calc.FixLen = integer.value_or(calc.FixLen);
        break;
    case Field::Sound:
        if (integer) window.sound = *integer != 0;
        break;
    case Field::LastX:
        number(calc.LastX);
        break;
    case Field::Stack:
        number(calc.Stack[key.index]);
        break;
    case Field::Reg:
        number(calc.Reg[key.index]);
        break;
    case Field::StayOnTop:
        if (integer) result.stayOnTop = *integer != 0;
        break;
    case Field::DisplayAll:
        if (integer) calc.DisplayAll = *integer != 0;
        break;
    case Field::Radix:
        calc.Radix = StoredRadix(text).value_or(calc.Radix);
        break;
    case Field::Zoom:
        // A size the window does not offer would scale it to no purpose: the design size instead.
        window.zoom = integer && IsZoomSize(*integer) ? *integer : DesignZoom;
        break;
    case Field::Language:
        if (IsLanguageName(text)) window.language = std::string(text);
        break;
    }
}

} // namespace

SettingsReadResult ReadSettings(const std::filesystem::path& file, WindowSettings& window,
                                engine::TOrreryCalc& calc)
{
    SettingsReadResult result;
    // Reading never reports anything to the user: a fault only ends the reading at its key.
    try {
        platform::ProfileDocument document;
        document.load(file);
        std::vector<std::string_view> names;
        for (const SettingsKey& key : SettingsKeys())
            names.push_back(key.name);
        const platform::ProfileDocument::FoundValues stored = document.findAll(Section, names);
        result.hadSection = stored.hasSection;
        result.stayOnTop = window.stayOnTop;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A missing key keeps the current value itself, not its text form, so nothing is rounded.
            if (stored.values[i]) ApplyValue(SettingsKeys()[i], *stored.values[i], window, calc, result);
        }
        result.complete = true;
    } catch (const std::exception&) {
        result.complete = false;
        result.stayOnTop.reset();
    }
    return result;
}

bool WriteSettings(const std::filesystem::path& file, const WindowSettings& window,
                   const engine::TOrreryCalc& calc)
{
    // Writing never reports anything to the user; a fault keeps the old file.
    try {
        platform::ProfileDocument document;
        document.load(file);
        // One pass writes every key that has a value; a key without one (an option that is off)
        // loses every copy, or the next one would be read in its place.
        std::vector<std::optional<std::string>> texts;
        for (const SettingsKey& key : SettingsKeys())
            texts.push_back(ValueText(key, window, calc));
        std::vector<platform::profile_text::KeyValue> values;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i]) values.push_back({SettingsKeys()[i].name, *texts[i]});
        document.putAll(Section, values);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i]) continue;
            while (document.find(Section, SettingsKeys()[i].name))
                document.put(Section, SettingsKeys()[i].name, std::nullopt);
        }
        return document.save(file);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace window
