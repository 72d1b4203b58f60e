// The text codecs of the files the program reads and writes: UTF-16 in either byte order, UTF-8
// checked and repaired, and Windows-1252, all to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::text_codec {

// Byte order marks; none of them is part of the text.
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

enum class ByteOrder { LittleEndian, BigEndian };

// What becomes of a surrogate code unit that has no partner.
enum class LoneSurrogates {
    Keep,    // its three-byte form, so that Utf8ToUtf16Le gives back the very same units
    Replace, // U+FFFD, so that the text is valid UTF-8
};

// UTF-16 code units (no mark) to UTF-8. A trailing odd byte forms no unit and is left out; a caller
// that must keep it cuts it off first.
std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order, LoneSurrogates lone);

// UTF-8 to UTF-16LE code units without a mark. The three-byte form of a surrogate becomes that unit
// again; a byte that starts no UTF-8 sequence (a caller's raw 8-bit text) becomes the unit of its
// number.
std::string Utf8ToUtf16Le(std::string_view text);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The bytes with each byte that starts no valid sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view bytes);

// Windows-1252 to UTF-8. The five bytes without a character (81, 8D, 8F, 90, 9D) become the control
// characters of the same number, as the Windows conversion maps them.
std::string Cp1252ToUtf8(std::string_view bytes);

// 8-bit text as the Windows readers take a file without a mark: bytes that are valid UTF-8 stay as
// they are, any other bytes are Windows-1252.
std::string AnsiToUtf8(std::string_view bytes);

} // namespace platform::text_codec
