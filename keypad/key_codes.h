// The key codes that hot spots and menu labels carry and that the dispatcher takes.
#pragma once

#include <array>

namespace keypad {

// Digits 0 to 9 carry their own value.
inline constexpr int KeyBack = 99;
inline constexpr int KeyMul = 100;
inline constexpr int KeyDiv = 101;
inline constexpr int KeySub = 102;
inline constexpr int KeyAdd = 103;
inline constexpr int KeyInv = 104; // top-row key 2
inline constexpr int KeySum = 105; // top-row key 1
inline constexpr int KeyChs = 106;
inline constexpr int KeyPwr10 = 107; // top-row key 4
inline constexpr int KeySin = 108;
inline constexpr int KeyCos = 109;
inline constexpr int KeyTan = 110;
inline constexpr int KeyExp = 111;  // top-row key 5 (LN)
inline constexpr int KeySqrt = 112; // top-row key 3
inline constexpr int KeyExg = 113;
inline constexpr int KeyEex = 114;
inline constexpr int KeyPt = 115;
inline constexpr int KeyEnter = 116;
inline constexpr int KeyStackUp = 117; // R↓
inline constexpr int KeySto = 118;
inline constexpr int KeyRcl = 119;
inline constexpr int KeyFix = 120; // soft-menu items 120 to 128
inline constexpr int KeySci = 121;
inline constexpr int KeyEng = 122;
inline constexpr int KeyDeg = 123;
inline constexpr int KeyRad = 124;
inline constexpr int KeyGrad = 125;
inline constexpr int KeyAll = 126;
inline constexpr int KeyRadixPoint = 127;
inline constexpr int KeyRadixComma = 128;
inline constexpr int KeyXeq = 201;   // top-row key 6
inline constexpr int KeyClose = 300; // EXIT
inline constexpr int KeyNone = -1;   // shift keys and menu slots without a function

// The codes of the six top-row keys outside the soft menus, slots 1 to 6: Σ+, 1/x, √x, LOG, LN, XEQ.
// The window finds its top-row hot spots by these codes.
inline constexpr std::array<int, 6> StandardTopRowCodes{KeySum, KeyInv, KeySqrt, KeyPwr10, KeyExp, KeyXeq};

constexpr bool IsDigitCode(int code)
{
    return code >= 0 && code <= 9;
}

// The four codes that edit an entry in place instead of ending it.
constexpr bool IsEntryEditingCode(int code)
{
    return code == KeyBack || code == KeyChs || code == KeyEex || code == KeyPt;
}

} // namespace keypad
