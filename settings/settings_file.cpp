#include "settings/settings_file.h"

#include "engine/fp_faults.h"
#include "engine/number_text.h"
#include "platform/profile_file.h"
#include "settings/zoom_sizes.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings {
namespace {

constexpr std::string_view Section = "OrreryMain";

// One stored key: its name, how its value is written and how a stored text is read back. `write`
// gives nullopt for a key that is left out of the file; `read` takes the stored text into its value
// when it has the key's form and otherwise leaves the value as it was, which is the key's default
// (numbers beyond the double range throw OverflowFault). `index` is the level of a Stack row and the
// number of a Reg row.
struct SettingsKey
{
    std::string name;
    std::optional<std::string> (*write)(const WindowSettings&, const engine::TOrreryCalc&, std::size_t index);
    void (*read)(std::string_view text, WindowSettings&, engine::TOrreryCalc&, SettingsReadResult&,
                 std::size_t index);
    std::size_t index = 0;
};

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
    // Every value below the largest 15-digit number within the range reads back as it was written:
    // only the few above it (and a value that is no number) are read again to find out.
    constexpr double LargestSafe = 1.79769313486231e308;
    if (std::fabs(value) <= LargestSafe) return text;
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

std::optional<engine::RadixMark> StoredRadix(std::string_view text)
{
    if (text == ".") return engine::RadixMark::Point;
    if (text == ",") return engine::RadixMark::Comma;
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

std::optional<std::string> Text(int value)
{
    return std::to_string(value);
}

std::optional<std::string> Flag(bool value)
{
    return value ? "1" : "0";
}

std::optional<std::string> Number(double value, const engine::TOrreryCalc& calc)
{
    return NumberText(value, calc.Separators.decimal);
}

void ReadNumber(std::string_view text, const engine::TOrreryCalc& calc, double& value)
{
    if (const auto stored = StoredNumber(text, calc.Separators.decimal)) value = *stored;
}

std::optional<std::string> RadixText(engine::RadixMark radix)
{
    switch (radix) {
    case engine::RadixMark::Point:
        return ".";
    case engine::RadixMark::Comma:
        return ",";
    default:
        return std::nullopt;
    }
}

// Every key in the order of writing. Reading takes them in the same order: only numbers can end a
// reading early, and all of them come after the integer keys either way. Never destroyed: the
// settings are also stored from exit(), when the objects of the program may already be gone.
const std::vector<SettingsKey>& SettingsKeys()
{
    using Window = WindowSettings;
    using Calc = engine::TOrreryCalc;
    using Result = SettingsReadResult;
    static const std::vector<SettingsKey>& keys = *new std::vector<SettingsKey>([] {
        std::vector<SettingsKey> list = {
            {"Left", [](const Window& w, const Calc&, std::size_t) { return Text(w.left); },
             [](std::string_view t, Window& w, Calc&, Result&, std::size_t) {
                 w.left = ParseInteger(t).value_or(w.left);
             }},
            {"Top", [](const Window& w, const Calc&, std::size_t) { return Text(w.top); },
             [](std::string_view t, Window& w, Calc&, Result&, std::size_t) {
                 w.top = ParseInteger(t).value_or(w.top);
             }},
            {"Orrery.Mode",
             [](const Window&, const Calc& c, std::size_t) { return Text(static_cast<int>(c.Mode)); },
             [](std::string_view t, Window&, Calc& c, Result&, std::size_t) {
                 if (const auto integer = ParseInteger(t))
                     c.Mode = static_cast<engine::DisplayMode>(static_cast<std::uint8_t>(*integer));
             }},
            {"Orrery.TrigMode",
             [](const Window&, const Calc& c, std::size_t) { return Text(static_cast<int>(c.TrigMode)); },
             [](std::string_view t, Window&, Calc& c, Result&, std::size_t) {
                 if (const auto integer = ParseInteger(t))
                     c.TrigMode = static_cast<engine::AngleMode>(static_cast<std::uint8_t>(*integer));
             }},
            {"Orrery.FixLen", [](const Window&, const Calc& c, std::size_t) { return Text(c.FixLen); },
             [](std::string_view t, Window&, Calc& c, Result&, std::size_t) {
                 c.FixLen = ParseInteger(t).value_or(c.FixLen);
             }},
            {"Sound", [](const Window& w, const Calc&, std::size_t) { return Flag(w.sound); },
             [](std::string_view t, Window& w, Calc&, Result&, std::size_t) {
                 if (const auto integer = ParseInteger(t)) w.sound = *integer != 0;
             }},
            {"Orrery.LastX", [](const Window&, const Calc& c, std::size_t) { return Number(c.LastX, c); },
             [](std::string_view t, Window&, Calc& c, Result&, std::size_t) { ReadNumber(t, c, c.LastX); }}};
        for (std::size_t level = 0; level < 4; ++level)
            list.push_back({"Orrery.Stack[" + std::to_string(level) + "]",
                            [](const Window&, const Calc& c, std::size_t i) { return Number(c.Stack[i], c); },
                            [](std::string_view t, Window&, Calc& c, Result&, std::size_t i) {
                                ReadNumber(t, c, c.Stack[i]);
                            },
                            level});
        for (std::size_t reg = 0; reg < 10; ++reg)
            list.push_back({"Orrery.Reg[" + std::to_string(reg) + "]",
                            [](const Window&, const Calc& c, std::size_t i) { return Number(c.Reg[i], c); },
                            [](std::string_view t, Window&, Calc& c, Result&, std::size_t i) {
                                ReadNumber(t, c, c.Reg[i]);
                            },
                            reg});
        // Read into the result, not the window: applying it is the window's step.
        list.push_back({"StayOnTop",
                        [](const Window& w, const Calc&, std::size_t) { return Flag(w.stayOnTop); },
                        [](std::string_view t, Window&, Calc&, Result& r, std::size_t) {
                            if (const auto integer = ParseInteger(t)) r.stayOnTop = *integer != 0;
                        }});
        // Kept apart from Orrery.Mode, so that a file keeps its meaning for a version without them.
        // Both are written only while they differ from what a file without them means.
        list.push_back({"DisplayAll",
                        [](const Window&, const Calc& c, std::size_t) {
                            return c.DisplayAll ? std::optional<std::string>("1") : std::nullopt;
                        },
                        [](std::string_view t, Window&, Calc& c, Result&, std::size_t) {
                            if (const auto integer = ParseInteger(t)) c.DisplayAll = *integer != 0;
                        }});
        list.push_back({"Radix", [](const Window&, const Calc& c, std::size_t) { return RadixText(c.Radix); },
                        [](std::string_view t, Window&, Calc& c, Result&, std::size_t) {
                            c.Radix = StoredRadix(t).value_or(c.Radix);
                        }});
        list.push_back({"Zoom", [](const Window& w, const Calc&, std::size_t) { return Text(w.zoom); },
                        [](std::string_view t, Window& w, Calc&, Result&, std::size_t) {
                            // A size the window does not offer would scale it to no purpose: the
                            // design size instead.
                            const auto integer = ParseInteger(t);
                            w.zoom = integer && IsZoomSize(*integer) ? *integer : DesignZoom;
                        }});
        // Written only once a language has been chosen, so that a file without it keeps its bytes.
        list.push_back({"Language",
                        [](const Window& w, const Calc&, std::size_t) {
                            return w.language.empty() ? std::nullopt : std::optional<std::string>(w.language);
                        },
                        [](std::string_view t, Window& w, Calc&, Result&, std::size_t) {
                            if (IsLanguageName(t)) w.language = std::string(t);
                        }});
        return list;
    }());
    return keys;
}

} // namespace

SettingsReadResult ReadSettings(const std::string& file, WindowSettings& window, engine::TOrreryCalc& calc)
{
    SettingsReadResult result;
    // Reading never reports anything to the user: a fault only ends the reading at its key.
    try {
        platform::ProfileDocument document;
        document.load(file);
        result.unreadable = document.isUnreadable();
        result.readError = document.readError();
        std::vector<std::string_view> names;
        for (const SettingsKey& key : SettingsKeys())
            names.push_back(key.name);
        const platform::ProfileDocument::FoundValues stored = document.findAll(Section, names);
        result.hadSection = stored.hasSection;
        result.stayOnTop = window.stayOnTop;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A missing key keeps the current value itself, not its text form, so nothing is rounded.
            if (stored.values[i]) {
                const SettingsKey& key = SettingsKeys()[i];
                key.read(*stored.values[i], window, calc, result, key.index);
            }
        }
        result.complete = true;
    } catch (const std::exception&) {
        result.complete = false;
        result.stayOnTop.reset();
    }
    return result;
}

bool WriteSettings(const std::string& file, const WindowSettings& window, const engine::TOrreryCalc& calc,
                   platform::ReplaceResult* outcome)
{
    platform::ReplaceResult result{platform::ReplaceStatus::WriteFailed, 0};
    // Writing never reports anything to the user; a fault keeps the old file.
    try {
        // One pass writes every key that has a value; a key without one (an option that is off)
        // loses every copy, or the next one would be read in its place.
        std::vector<std::optional<std::string>> texts;
        for (const SettingsKey& key : SettingsKeys())
            texts.push_back(key.write(window, calc, key.index));
        std::vector<platform::profile_text::KeyValue> values;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i]) values.push_back({SettingsKeys()[i].name, *texts[i]});
        // A file that changed while it was saved (an edit by hand, another copy's save) is read
        // again and the keys merged into that version, so that its change is kept too. A file that
        // never holds still (another copy saving without a pause) is stored over at the last try,
        // as every save did before, rather than not at all.
        constexpr int Attempts = 8;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            platform::ProfileDocument document;
            document.load(file);
            document.putAll(Section, values);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (texts[i]) continue;
                while (document.find(Section, SettingsKeys()[i].name))
                    document.put(Section, SettingsKeys()[i].name, std::nullopt);
            }
            result = document.saveFile(file, attempt + 1 < Attempts);
            if (result.status != platform::ReplaceStatus::ChangedSinceRead) break;
        }
    } catch (const std::exception&) {
        result = {platform::ReplaceStatus::WriteFailed, 0};
    }
    if (outcome) *outcome = result;
    return result.replaced();
}

} // namespace settings
