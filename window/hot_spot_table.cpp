#include "window/hot_spot_table.h"

#include "keypad/key_codes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace window {
namespace {

using R = HotSpotRole;
using namespace keypad;
constexpr KeyCell NoCap{};

// One flat table, read straight down: name, tag, left, top, width, height, the key's cell on the
// skin's grid (row, column, columns spanned), role, legends. The digits carry their own value as
// their code; the About control and the painted-only keys dispatch nothing. imSum, named after the
// summation key of the calculator's family, computes y to the power x here and so says yˣ. imF is
// the small blue f key under the display's left end, painted by the control itself. Legends
// in UTF-8: yˣ, √x, R↓, x≷y, +/−, ←, ÷, ×, −, π, eˣ, 10ˣ, x², Δ%, →.
const std::array<HotSpotEntry, 39> Table{{
    {"imSum", KeySum, {19, 146, 29, 21}, {0, 0}, R::Key, "y\u02E3", "%", ""},
    {"imInv", KeyInv, {56, 146, 29, 22}, {0, 1}, R::Key, "1/x", "\u0394%", ""},
    {"imSqrt", KeySqrt, {93, 146, 26, 21}, {0, 2}, R::Key, "\u221Ax", "x\u00B2", ""},
    {"imPwr10", KeyPwr10, {128, 147, 29, 21}, {0, 3}, R::Key, "LOG", "10\u02E3", ""},
    {"imExp", KeyExp, {166, 146, 27, 22}, {0, 4}, R::Key, "LN", "e\u02E3", ""},
    {"imXEQ", KeyXeq, {204, 146, 27, 22}, {0, 5}, R::Key, "XEQ", "", ""},
    {"imSTO", KeySto, {18, 182, 27, 22}, {1, 0}, R::Key, "STO", "IP", "FP"},
    {"imRCL", KeyRcl, {53, 184, 31, 22}, {1, 1}, R::Key, "RCL", "", ""},
    {"imStackUp", KeyStackUp, {90, 183, 29, 22}, {1, 2}, R::Key, "R\u2193", "\u03C0", ""},
    {"imSin", KeySin, {127, 184, 30, 22}, {1, 3}, R::Key, "SIN", "ASIN", ""},
    {"imCos", KeyCos, {164, 186, 29, 20}, {1, 4}, R::Key, "COS", "ACOS", ""},
    {"imTan", KeyTan, {199, 183, 31, 22}, {1, 5}, R::Key, "TAN", "ATAN", ""},
    {"imEnter", KeyEnter, {19, 220, 65, 21}, {2, 0, 2}, R::Key, "ENTER", "LASTx", "RAND"},
    {"imExg", KeyExg, {93, 220, 28, 22}, {2, 2}, R::Key, "x\u2277y", "", ""},
    {"imChs", KeyChs, {129, 218, 30, 22}, {2, 3}, R::Key, "+/\u2212", "ANGLE", ""},
    {"imEex", KeyEex, {166, 220, 29, 22}, {2, 4}, R::Key, "E", "DISP", ""},
    {"imBack", KeyBack, {203, 220, 28, 22}, {2, 5}, R::Key, "\u2190", "", ""},
    {"im7", 7, {64, 255, 31, 22}, {3, 1}, R::Key, "7", "DEG", ""},
    {"im8", 8, {108, 256, 31, 20}, {3, 2}, R::Key, "8", "RAD", ""},
    {"im9", 9, {149, 256, 34, 21}, {3, 3}, R::Key, "9", "GRAD", ""},
    {"imDiv", KeyDiv, {195, 256, 31, 22}, {3, 4}, R::Key, "\u00F7", "", ""},
    {"im4", 4, {64, 292, 31, 22}, {4, 1}, R::Key, "4", "", ""},
    {"im5", 5, {109, 293, 31, 22}, {4, 2}, R::Key, "5", "", ""},
    {"im6", 6, {153, 294, 31, 21}, {4, 3}, R::Key, "6", "", ""},
    {"imMul", KeyMul, {198, 292, 31, 22}, {4, 4}, R::Key, "\u00D7", "", ""},
    {"imG", KeyNone, {19, 329, 27, 22}, {5, 0}, R::ShiftG, "shift", "", ""},
    {"im1", 1, {64, 326, 33, 22}, {5, 1}, R::Key, "1", "\u2192P", "\u2192R"},
    {"im2", 2, {105, 330, 36, 20}, {5, 2}, R::Key, "2", "\u2192H", "\u2192HMS"},
    {"im3", 3, {154, 328, 29, 23}, {5, 3}, R::Key, "3", "R\u2192D", "D\u2192R"},
    {"imSub", KeySub, {198, 326, 32, 25}, {5, 4}, R::Key, "\u2212", "", ""},
    {"imClose", KeyClose, {24, 364, 25, 20}, {6, 0}, R::Close, "EXIT", "OFF", ""},
    {"im0", 0, {65, 365, 32, 22}, {6, 1}, R::Key, "0", "", "x!"},
    {"imPt", KeyPt, {108, 366, 34, 22}, {6, 2}, R::Key, "\u00B7", "", ""},
    {"imAdd", KeyAdd, {197, 363, 33, 22}, {6, 4}, R::Key, "+", "", ""},
    {"imF", KeyNone, {19, 112, 29, 15}, NoCap, R::ShiftF, "f", "", ""},
    {"imAbout", 0, {268, 22, 34, 36}, NoCap, R::About, "About", "", ""},
    // Keys of the skin without a hot spot, where they lie: they do nothing.
    {"up", 0, {19, 255, 27, 22}, {3, 0}, R::PaintedOnly, "\u25B2", "", ""},
    {"down", 0, {19, 292, 27, 22}, {4, 0}, R::PaintedOnly, "\u25BC", "", ""},
    {"rs", 0, {153, 365, 31, 22}, {6, 3}, R::PaintedOnly, "R/S", "", ""},
}};

} // namespace

std::span<const HotSpotEntry> HotSpotTable()
{
    return Table;
}

const HotSpotEntry& TopRowKey(std::size_t slot)
{
    const int code = keypad::StandardTopRowCodes.at(slot);
    const auto* entry = std::find_if(Table.begin(), Table.end(), [code](const HotSpotEntry& e) {
        return e.role == HotSpotRole::Key && e.tag == code;
    });
    assert(entry != Table.end());
    return *entry;
}

const HotSpotEntry* FindHotSpot(const char* name)
{
    for (const auto& entry : Table)
        if (std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}

} // namespace window
