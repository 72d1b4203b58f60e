// Turns the bytes of a language file into UTF-8 text, whatever byte order mark they start with.
#pragma once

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

} // namespace lang
