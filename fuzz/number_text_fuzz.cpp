// Any text as a number of the strict form, a pasted text or an entry line: the conversion gives a
// finite number, nothing (0 for the entry line), or the overflow fault, and never another
// exception. Plain decimal texts agree with the standard library's reading, a number's own text
// reads back to it, a pasted text takes everything the strict form takes, and the display's own
// renderings of a number paste back to it, in every form and under every decimal mark.
#include "fuzz_scratch.h"

#include "engine/fp_faults.h"
#include "engine/number_text.h"
#include "engine/orrery_calc.h"
#include "keypad/entry_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

const engine::NumberSeparators SeparatorChoices[] = {
    {".", ""},
    {",", "."},
    {".", ","},
    {",", "\xE2\x80\xAF"},    // narrow no-break space groups the digits
    {"\xD9\xAB", "\xD9\xAC"}, // Arabic decimal and thousands separators
    {".", "\xE2\x80\x99"},    // right single quotation mark groups the digits
};

enum class Outcome { Number, None, Overflow };

struct Conversion
{
    Outcome outcome;
    double value = 0;
};

template <typename F> Conversion Run(const F& convert)
{
    try {
        const std::optional<double> value = convert();
        if (!value) return {Outcome::None};
        if (!std::isfinite(*value)) fuzz::Fail("a text converted to a non-finite number");
        return {Outcome::Number, *value};
    } catch (const engine::FloatingPointFault& fault) {
        if (!dynamic_cast<const engine::OverflowFault*>(&fault)) fuzz::Fail("a fault other than overflow");
        return {Outcome::Overflow};
    }
}

Conversion Paste(std::string_view text, std::string_view decimal)
{
    return Run([&] { return engine::TryTextToFloat(text, decimal); });
}

Conversion Clipboard(std::string_view text, const engine::NumberSeparators& separators)
{
    return Run([&] { return engine::TryPastedTextToFloat(text, separators); });
}

// The entry line always gives a number: a text that stands for none reads as 0.
Conversion Entry(std::string_view text, const engine::NumberSeparators& separators)
{
    return Run([&] { return std::optional<double>(keypad::EntryValue(text, separators)); });
}

bool SameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Texts of digits, one point, an exponent and signs only, which std::from_chars reads too.
bool PlainDecimal(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const engine::NumberSeparators& separators = SeparatorChoices[data[0] % std::size(SeparatorChoices)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Conversion pasted = Paste(text, separators.decimal);
    const Conversion entered = Entry(text, separators);
    // Without group separators in it, the entry line reads a text exactly as paste does.
    if (text.find(separators.thousands) == std::string_view::npos || separators.thousands.empty()) {
        if (pasted.outcome == Outcome::Overflow && entered.outcome != Outcome::Overflow)
            fuzz::Fail("the entry line missed an overflow that paste reports");
        if (pasted.outcome == Outcome::Number && !SameNumber(entered.value, pasted.value))
            fuzz::Fail("the entry line and paste read different numbers");
        if (pasted.outcome == Outcome::None && !SameNumber(entered.value, 0.0))
            fuzz::Fail("an entry that is no number did not give 0");
    }

    if (separators.decimal == "." && PlainDecimal(text)) {
        double expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(expected) &&
            !(pasted.outcome == Outcome::Number && SameNumber(pasted.value, expected)))
            fuzz::Fail("a plain decimal text read differently from std::from_chars");
    }

    const Conversion clipboard = Clipboard(text, separators);
    if (pasted.outcome != Outcome::None &&
        (clipboard.outcome != pasted.outcome || !SameNumber(clipboard.value, pasted.value)))
        fuzz::Fail("the clipboard refused or changed a text of the strict form");

    if (clipboard.outcome == Outcome::Number && std::fabs(clipboard.value) < 1e300) {
        // The display's renderings, FIX with grouping and ALL, are the program's own copies.
        engine::TOrreryCalc calc;
        calc.Separators = separators;
        const double value = clipboard.value;
        for (const bool all : {false, true}) {
            calc.DisplayAll = all;
            const std::string shown = calc.FormatValue(value);
            const Conversion back = Clipboard(shown, separators);
            if (back.outcome != Outcome::Number) fuzz::Fail("the display's own rendering did not paste");
            const double tolerance =
                all ? 1e-14 * std::fabs(value) : std::fmax(6e-10, 1e-8 * std::fabs(value));
            if (std::fabs(value) > 1e-199 && std::fabs(back.value - value) > tolerance)
                fuzz::Fail("the display's own rendering pasted as another number");
        }
    }

    if (clipboard.outcome == Outcome::Number && std::fabs(clipboard.value) < 1e300) {
        // Every form under every mark pastes back as the number it shows: the number that the same
        // form writes with a full stop and no grouping, as the standard library reads it.
        const int digits = data[0] / std::size(SeparatorChoices) % 12;
        for (int form = 0; form < 4; ++form) {
            engine::TOrreryCalc plain;
            plain.Separators = {".", ""};
            plain.Mode = static_cast<engine::DisplayMode>(form % 3);
            plain.FixLen = digits;
            plain.DisplayAll = form == 3;
            const std::string plainText = plain.FormatValue(clipboard.value);
            double shownValue = 0;
            const auto [end, error] =
                std::from_chars(plainText.data(), plainText.data() + plainText.size(), shownValue);
            if (error != std::errc() || end != plainText.data() + plainText.size())
                fuzz::Fail("a rendering with a full stop and no grouping is no plain number");
            for (const auto mark :
                 {engine::RadixMark::Locale, engine::RadixMark::Point, engine::RadixMark::Comma}) {
                engine::TOrreryCalc calc = plain;
                calc.Separators = separators;
                calc.Radix = mark;
                const Conversion back =
                    Clipboard(calc.FormatValue(clipboard.value), calc.DisplaySeparators());
                if (back.outcome != Outcome::Number || !SameNumber(back.value, shownValue))
                    fuzz::Fail("a rendering under a mark pasted as another number than it shows");
            }
        }
    }

    if (pasted.outcome == Outcome::Number) {
        // The 15-digit text of a number reads back to a number with that very text.
        const std::string shown = engine::FloatToText(pasted.value, separators.decimal);
        const Conversion again = Paste(shown, separators.decimal);
        // Rounded at the 15th digit, the few largest doubles are written as a text beyond the range.
        const std::string roundedPastTheRange =
            std::string(pasted.value < 0 ? "-" : "") + "1" + separators.decimal + "79769313486232E308";
        if (again.outcome == Outcome::Overflow && shown == roundedPastTheRange) return 0;
        if (again.outcome != Outcome::Number) fuzz::Fail("a number's own text did not read back");
        if (engine::FloatToText(again.value, separators.decimal) != shown)
            fuzz::Fail("a number's own text read back to another text");
        const double scale = std::fabs(pasted.value);
        if (scale >= 1e-300 && std::fabs(again.value - pasted.value) > 1e-14 * scale)
            fuzz::Fail("a number's own text is off by more than its 15 digits allow");
    }
    return 0;
}
