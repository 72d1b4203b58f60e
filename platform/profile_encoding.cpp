/*
 * Converts whole texts between UTF-8 and two other encodings, little-endian UTF-16 and a one-byte
 * code page, and checks whether bytes are well-formed UTF-8. Text on its way to UTF-8 is taken
 * apart into code points that one shared encoder writes out. UTF-8 input goes through one shared
 * decoder, which is lenient about surrogates when converting and strict when validating. No state
 * is kept between calls.
 */
#include "platform/profile_encoding.h"

#include <array>
#include <cstdint>

namespace platform::profile_encoding {
namespace {

// Checks nothing: cp must be at most 0x10FFFF, and a surrogate gets the plain three-byte form.
// 0x20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Low byte first. The unit must be below 0x10000, so callers split larger code points into two
// units beforehand.
void AppendUtf16(std::string& out, std::uint32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

// Decodes one UTF-8 sequence at bytes[i]; surrogate code points are accepted only when
// allowSurrogates is set. Returns the length, or 0 for an invalid sequence.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t i, std::uint32_t& cp, bool allowSurrogates)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence that is cut
    // short.
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. F4 90 80 80 gives
    // 0x110000, past the last code point.
    if (cp < minimum || cp > 0x10FFFF) return 0;
    if (!allowSurrogates && cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return length;
}

} // namespace

bool HasUtf16LeBom(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::string Utf16LeToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // The division drops an odd last byte, so unitAt never reads beyond the end.
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k + 1])) << 8);
    };
    for (std::size_t k = 0; k < units; ++k) {
        const std::uint32_t u = unitAt(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const std::uint32_t low = unitAt(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, u); // lone surrogates included, so that the text converts back exactly
    }
    return out;
}

std::string Utf8ToUtf16Le(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        // Surrogates are allowed here so that the three-byte forms written by Utf16LeToUtf8 turn
        // back into their single units.
        std::size_t length = DecodeUtf8(text, i, cp, true);
        if (length == 0) {
            // Not UTF-8 (a caller put raw 8-bit bytes): keep each byte as the character of that number.
            cp = static_cast<unsigned char>(text[i]);
            // Moving on by one byte lets decoding resume right after the bad one: E9 41 becomes
            // the units 00E9 and 0041.
            length = 1;
        }
        if (cp >= 0x10000) {
            // 0x1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, its lower ten DE00.
            AppendUtf16(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUtf16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            AppendUtf16(out, cp);
        }
        i += length;
    }
    return out;
}

// Stops at the first bad sequence, encoded surrogates included; empty input is valid.
bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint32_t cp = 0;
        const std::size_t length = DecodeUtf8(bytes, i, cp, false);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    // Bytes 80 to 9F; the rest of the code page is Latin-1.
    static constexpr std::array<std::uint16_t, 32> High = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The range test keeps the index within 0 to 31; any other byte is its own code point, so
        // E9 becomes C3 A9.
        AppendUtf8(out, (b >= 0x80 && b <= 0x9F) ? High[b - 0x80] : b);
    }
    return out;
}

} // namespace platform::profile_encoding
