// Text encodings of profile files: UTF-16LE with a byte order mark, UTF-8 and Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace platform::profile_encoding {

// True when the bytes start with the UTF-16LE byte order mark FF FE.
bool HasUtf16LeBom(std::string_view bytes);

// UTF-16LE bytes (without the mark) to UTF-8. Unpaired surrogates are kept as their three-byte
// forms so that Utf8ToUtf16Le gives back the very same bytes; a trailing odd byte is kept as is by
// the caller (see ProfileDocument).
std::string Utf16LeToUtf8(std::string_view bytes);
std::string Utf8ToUtf16Le(std::string_view text);

bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8. The five bytes without a character (81, 8D, 8F, 90, 9D) become the
// control characters of the same number, as Windows maps them.
std::string Cp1252ToUtf8(std::string_view bytes);

} // namespace platform::profile_encoding
