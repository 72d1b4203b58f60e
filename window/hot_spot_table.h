// The calculator's keys as data: where each hot spot lies on the skin, what it carries and what the
// skin prints on it. The skin painter and the window both read this one table.
#pragma once

#include <QRect>

#include <cstddef>
#include <span>

namespace window {

// What a control does besides press and release.
enum class HotSpotRole {
    Key,        // press, release, dispatch of its tag
    ShiftG,     // the shift key: its click toggles the g shift, its tag -1 dispatches nothing
    ShiftF,     // the f control outside the client area: click toggles the f shift
    Close,      // EXIT: its click closes (g shift) or leaves a soft menu
    About,      // click only: opens the About box; no press or release feedback
    PaintedOnly // drawn on the skin, no hot spot (up, down, R/S)
};

// Where the skin paints a key's cap: a cell of its regular grid of rows and columns. The three
// upper rows have six columns, the four lower ones five; row -1 paints no cap.
struct KeyCell
{
    int row = -1;
    int column = -1;
    int span = 1; // columns the cap covers, from `column` on
};

struct HotSpotEntry
{
    const char* name; // the control's object name, e.g. "imSqrt"
    int tag;          // key code carried at start-up
    QRect rect;       // client pixels at the design size
    KeyCell cell;
    HotSpotRole role;
    const char* legend;  // main legend printed on the key; also its accessible name
    const char* gLegend; // g-shift function printed above the key in orange ("" for none)
    const char* fLegend; // f-shift function printed above the key in blue ("" for none)
};

// Every control of the skin in the order the window creates them, the three painted-only keys last.
std::span<const HotSpotEntry> HotSpotTable();

// The entry of the given object name, or nullptr.
const HotSpotEntry* FindHotSpot(const char* name);

// The top-row key of a soft-menu slot, 0 to 5: the key that carries the slot's standard code.
const HotSpotEntry& TopRowKey(std::size_t slot);

} // namespace window
