// The PC keyboard's key-down and key-up side: which key value of the keyboard table a toolkit key
// event stands for, so that it animates the same hot spot as on the calculator's home platform.
#pragma once

class QKeyEvent;

namespace window {

// The value for the keyboard table: main-row and keypad digits and operators, Enter and Backspace.
// 0 (no hot spot) for every other key: Insert, Delete, Print, Help and the letters animate nothing.
int VirtualKeyOf(const QKeyEvent& event);

} // namespace window
