// Turns the bytes of a language file into UTF-8 text and UTF-8 text into the UTF-16LE the writer uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lang {

enum class TextEncoding { Utf16Le, Utf16Be, Utf8, Ansi };

struct DecodedText
{
    std::string utf8; // always valid UTF-8
    TextEncoding encoding = TextEncoding::Ansi;
};

// The byte order mark decides (FF FE, FE FF, EF BB BF; it is not part of the text). Without one the
// bytes are ANSI text: taken as UTF-8 when they are valid UTF-8, else as Windows-1252. A trailing odd
// byte of UTF-16 is dropped and unpaired surrogates or broken UTF-8 sequences become U+FFFD, so any
// bytes give some text.
DecodedText DecodeText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// Little-endian code units without a byte order mark; the input must be valid UTF-8.
std::string EncodeUtf16Le(std::string_view utf8);

void AppendUtf8(std::string& out, char32_t codePoint);

// Reads the code point at pos of valid UTF-8 and moves pos past it.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

} // namespace lang
