// The tool tips of the calculator's keys and soft-menu labels: each names the key's functions in
// every shift and the PC keys that reach them, from the hot-spot table and the keyboard's bindings.
#pragma once

#include "window/hot_spot_table.h"

#include <QString>

#include <cstddef>
#include <functional>

namespace window {

// The fixed English texts the tips are made of, in one place; each is a whole phrase whose %1 and
// %2 take a legend or a PC key's name, so that a translation can reorder them.
struct KeyTipTexts
{
    const char* function = "%1 \u2014 keyboard: %2";
    const char* functionNoKey = "%1";
    const char* gFunction = "g: %1 \u2014 keyboard: %2";
    const char* gFunctionNoKey = "g: %1";
    const char* fFunction = "f: %1 \u2014 keyboard: %2";
    const char* fFunctionNoKey = "f: %1";
    const char* keyThenKey = "%1 then %2";
    const char* topRow = "While a soft menu shows, this key chooses the menu item above it.";
    const char* exit = "EXIT leaves a soft menu or cancels a prompt \u2014 keyboard: %1";
    const char* off = "g: OFF stores the calculator's state and closes it";
    const char* gShift = "Sets or clears the g shift, for the orange functions \u2014 keyboard: %1";
    const char* fShift = "Sets or clears the f shift, for the blue functions \u2014 keyboard: %1";
    const char* menuItem = "Soft-menu item \u2014 keyboard: %1";
};

inline constexpr KeyTipTexts KeyTips{};

// A phrase of KeyTips as it is shown, given the English one: its translation in the user's
// language. None shows the English phrases.
using KeyTipPhrase = std::function<QString(const char* english)>;

// The tip of a key's control; empty for the About control.
QString KeyToolTip(const HotSpotEntry& entry, const KeyTipPhrase& phrase = {});

// The tip of the soft-menu label of a slot, 0 to 5.
QString MenuSlotToolTip(std::size_t slot, const KeyTipPhrase& phrase = {});

} // namespace window
