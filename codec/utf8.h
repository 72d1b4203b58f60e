// The UTF-8 form: how long a sequence is, one code point in and out, and character-wise length and
// trimming. Standard C++ and header-only, so that the keypad (the entry line counts characters, and
// a separator such as U+202F takes three bytes) uses the same definition as the file codecs and the
// X11 clipboard reader in platform/ and the language files in lang/.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace codec {

constexpr bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length that a lead byte announces. For a byte that leads no sequence it still gives 1 to 4,
// never 0, so a walk over any bytes moves on; the checked decoder in platform/ rejects those.
constexpr std::size_t Utf8SequenceLength(char lead)
{
    const auto b = static_cast<unsigned char>(lead);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// The payload bits of a lead byte of a sequence of that length.
constexpr char32_t Utf8LeadBits(char lead, std::size_t length)
{
    const auto b = static_cast<unsigned char>(lead);
    return length == 1 ? b : b & (0x7Fu >> length);
}

// The number of characters: every byte but the continuation bytes starts one.
constexpr std::size_t Utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text)
        count += IsUtf8Continuation(byte) ? 0 : 1;
    return count;
}

// The text without its last character; empty stays empty.
inline std::string DropLastUtf8Char(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsUtf8Continuation(text[end - 1]))
        --end;
    return std::string(text.substr(0, end == 0 ? 0 : end - 1));
}

// Appends the code point's bytes. Surrogate code points get their three-byte form, which is how a
// lone surrogate of a UTF-16 file is kept. One append, not one push_back per byte: callers' own
// ASCII loops keep their push_back inlined.
inline void AppendUtf8(std::string& out, char32_t codePoint)
{
    char bytes[4];
    std::size_t length = 0;
    if (codePoint < 0x80) {
        bytes[length++] = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes[length++] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes[length++] = static_cast<char>(0xE0 | (codePoint >> 12));
        bytes[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes[length++] = static_cast<char>(0xF0 | (codePoint >> 18));
        bytes[length++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    out.append(bytes, length);
}

// Reads the code point at pos of valid UTF-8 and moves pos past it. A sequence cut short by the end
// of the text gives what its bytes hold, so a walk never reads beyond the text.
constexpr char32_t NextCodePoint(std::string_view utf8, std::size_t& pos)
{
    const std::size_t length = Utf8SequenceLength(utf8[pos]);
    char32_t codePoint = Utf8LeadBits(utf8[pos], length);
    for (std::size_t i = 1; i < length && pos + i < utf8.size(); ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    pos += length;
    return codePoint;
}

} // namespace codec
