// Character-wise length and trimming of UTF-8 texts: the entry line counts characters, and a
// separator may take several bytes (U+202F, U+2019).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace keypad {

constexpr bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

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

} // namespace keypad
