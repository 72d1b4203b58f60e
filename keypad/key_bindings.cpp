#include "keypad/key_bindings.h"

#include "keypad/key_codes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace keypad {

namespace {

using S = BindingShift;
using K = NamedKey;

constexpr PcKeyBinding Classic(char32_t c, std::string_view spot, int code, std::string_view function)
{
    return {K::None, c, spot, code, S::Keep, true, function};
}
constexpr PcKeyBinding Typed(char32_t c, std::string_view spot, int code, S shift, std::string_view function)
{
    return {K::None, c, spot, code, shift, false, function};
}
constexpr PcKeyBinding Named(K key, std::string_view spot, int code, std::string_view function)
{
    return {key, 0, spot, code, S::Keep, false, function};
}

// One flat table, read straight down. First the calculator's own characters: digits, "`" and "a"
// to "o" as the numeric keypad's values, the operators, both decimal marks, the exponent, the
// blank, Return and Backspace. Then the keys that reach the rest: mostly the letter of the
// function as other desktop calculators use it, a capital where the lower-case letter is taken by
// the calculator's own table (c enters 3, n the point), and the legend's own sign where it has one.
// Legends in UTF-8: ←, +/−, ·, ×, ÷, −, yˣ, √x, R↓, x≷y, π.
// clang-format off
constexpr std::array Table{
    Classic(U'0', "im0", 0, "0"), Classic(U'`', "im0", 0, "0"),
    Classic(U'1', "im1", 1, "1"), Classic(U'a', "im1", 1, "1"),
    Classic(U'2', "im2", 2, "2"), Classic(U'b', "im2", 2, "2"),
    Classic(U'3', "im3", 3, "3"), Classic(U'c', "im3", 3, "3"),
    Classic(U'4', "im4", 4, "4"), Classic(U'd', "im4", 4, "4"),
    Classic(U'5', "im5", 5, "5"),
    Classic(U'6', "im6", 6, "6"), Classic(U'f', "im6", 6, "6"),
    Classic(U'7', "im7", 7, "7"), Classic(U'g', "im7", 7, "7"),
    Classic(U'8', "im8", 8, "8"), Classic(U'h', "im8", 8, "8"),
    Classic(U'9', "im9", 9, "9"), Classic(U'i', "im9", 9, "9"),
    Classic(U'.', "imPt", KeyPt, "\u00B7"), Classic(U',', "imPt", KeyPt, "\u00B7"),
    Classic(U'n', "imPt", KeyPt, "\u00B7"),
    Classic(U'e', "imEex", KeyEex, "E"), Classic(U'E', "imEex", KeyEex, "E"),
    Classic(U' ', "imChs", KeyChs, "+/\u2212"),
    Classic(U'\r', "imEnter", KeyEnter, "ENTER"),
    Classic(U'\b', "imBack", KeyBack, "\u2190"),
    Classic(U'+', "imAdd", KeyAdd, "+"), Classic(U'k', "imAdd", KeyAdd, "+"),
    Classic(U'-', "imSub", KeySub, "\u2212"), Classic(U'm', "imSub", KeySub, "\u2212"),
    Classic(U'*', "imMul", KeyMul, "\u00D7"), Classic(U'j', "imMul", KeyMul, "\u00D7"),
    Classic(U'/', "imDiv", KeyDiv, "\u00F7"), Classic(U'o', "imDiv", KeyDiv, "\u00F7"),

    Named(K::Escape, "imClose", KeyClose, "EXIT"),
    Named(K::F1, "imSum", KeySum, "y\u02E3"), Typed(U'^', "imSum", KeySum, S::Keep, "y\u02E3"),
    Typed(U'%', "imSum", KeySum, S::G, "%"),
    Named(K::F2, "imInv", KeyInv, "1/x"), Typed(U'r', "imInv", KeyInv, S::Keep, "1/x"),
    Named(K::F3, "imSqrt", KeySqrt, "\u221Ax"), Typed(U'q', "imSqrt", KeySqrt, S::Keep, "\u221Ax"),
    Named(K::F4, "imPwr10", KeyPwr10, "LOG"), Typed(U'l', "imPwr10", KeyPwr10, S::Keep, "LOG"),
    Named(K::F5, "imExp", KeyExp, "LN"), Typed(U'N', "imExp", KeyExp, S::Keep, "LN"),
    Named(K::F6, "imXEQ", KeyXeq, "XEQ"),
    Typed(U'S', "imSTO", KeySto, S::Keep, "STO"),
    Typed(U'R', "imRCL", KeyRcl, S::Keep, "RCL"),
    Typed(U'v', "imStackUp", KeyStackUp, S::Keep, "R\u2193"),
    Typed(U'p', "imStackUp", KeyStackUp, S::G, "\u03C0"),
    Typed(U's', "imSin", KeySin, S::Keep, "SIN"),
    Typed(U'C', "imCos", KeyCos, S::Keep, "COS"),
    Typed(U't', "imTan", KeyTan, S::Keep, "TAN"),
    Typed(U'x', "imExg", KeyExg, S::Keep, "x\u2277y"),
    Typed(U'!', "im0", 0, S::F, "x!"),
    Typed(U'G', "imG", KeyNone, S::Keep, "g shift"),
    Typed(U'F', "imF", KeyNone, S::Keep, "f shift"),
};
// clang-format on

// The keys as the roff source must spell them, so that every device prints the ASCII sign: "\-",
// "\e", "\(ga", "\(ha".
std::string RoffEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else if (c == '`')
            out += "\\(ga";
        else if (c == '^')
            out += "\\(ha";
        else
            out += c;
    }
    return out;
}

struct Entry
{
    const PcKeyBinding* first;
    std::vector<std::string> keys;
};

// One entry per calculator key and shift, in the order of their first binding.
std::vector<Entry> Entries()
{
    std::vector<Entry> entries;
    for (const PcKeyBinding& binding : Table) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&binding](const Entry& e) { return SameTarget(*e.first, binding); });
        if (found == entries.end()) found = entries.insert(entries.end(), Entry{&binding, {}});
        found->keys.push_back(PcKeyName(binding));
    }
    return entries;
}

// A shifted binding names the shift and the key it presses: "g yˣ (%)".
std::string Described(const PcKeyBinding& binding)
{
    if (binding.shift == S::Keep) return std::string(binding.function);
    const auto* plain = std::find_if(Table.begin(), Table.end(), [&binding](const PcKeyBinding& b) {
        return b.hotSpot == binding.hotSpot && b.shift == S::Keep;
    });
    const std::string key =
        plain == Table.end() ? std::string(binding.hotSpot) : std::string(plain->function);
    return (binding.shift == S::G ? "g " : "f ") + key + " (" + std::string(binding.function) + ")";
}

// A key in Markdown code: a backtick needs a longer fence around it.
std::string MarkdownCode(const std::string& key)
{
    return key == "`" ? "`` ` ``" : "`" + key + "`";
}

} // namespace

std::span<const PcKeyBinding> PcKeyBindings()
{
    return Table;
}

const PcKeyBinding* FindPcKeyBinding(NamedKey key, char32_t character)
{
    const auto* row = std::find_if(Table.begin(), Table.end(), [key, character](const PcKeyBinding& b) {
        return b.key == key && (key != K::None || b.character == character);
    });
    return row == Table.end() ? nullptr : row;
}

std::string PcKeyName(const PcKeyBinding& binding)
{
    switch (binding.key) {
    case K::Escape:
        return "Escape";
    case K::F1:
    case K::F2:
    case K::F3:
    case K::F4:
    case K::F5:
    case K::F6:
        return "F" + std::to_string(static_cast<int>(binding.key) - static_cast<int>(K::F1) + 1);
    case K::None:
        break;
    }
    if (binding.character == U' ') return "Space";
    if (binding.character == U'\r') return "Return";
    if (binding.character == U'\b') return "Backspace";
    // Every bound character is ASCII.
    return std::string(1, static_cast<char>(binding.character));
}

std::string PcKeyBindingsRoff()
{
    std::string out = ".sp\n.PD 0\n"; // one line to a key, indented past the longest PC keys
    for (const Entry& entry : Entries()) {
        out += ".TP 16\n.B \"";
        for (std::size_t i = 0; i < entry.keys.size(); ++i)
            out += (i ? " or " : "") + RoffEscaped(entry.keys[i]);
        out += "\"\n" + RoffEscaped(Described(*entry.first)) + "\n";
    }
    return out + ".PD\n";
}

std::string PcKeyBindingsMarkdown()
{
    std::string out = "| PC key | Calculator key |\n|---|---|\n";
    for (const Entry& entry : Entries()) {
        out += "| ";
        for (std::size_t i = 0; i < entry.keys.size(); ++i)
            out += (i ? " " : "") + MarkdownCode(entry.keys[i]);
        out += " | " + Described(*entry.first) + " |\n";
    }
    return out;
}

} // namespace keypad
