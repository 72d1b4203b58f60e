/*
 * Converts between UTF-8, UTF-16 and Windows-1252, one code point at a time. DecodeSequence alone
 * settles what counts as UTF-8: the validity check, the repair and the UTF-16 writer walk the text
 * by the length it returns and treat 0 as one bad byte. No state is shared, and only IsValidUtf8
 * reports bad input; the converters replace or map it.
 */
#include "platform/text_codec.h"

#include "codec/utf8.h"

#include <array>

namespace platform::text_codec {
namespace {

constexpr char32_t Replacement = 0xFFFD;

constexpr bool IsSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Decodes the UTF-8 sequence at bytes[pos]; the three-byte forms of surrogates count only when
// allowSurrogates is set. Returns its length, or 0 when the bytes there are not one.
std::size_t DecodeSequence(std::string_view bytes, std::size_t pos, char32_t& codePoint, bool allowSurrogates)
{
    static constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000}; // per length
    const char lead = bytes[pos];
    if (codec::IsUtf8Continuation(lead) || static_cast<unsigned char>(lead) >= 0xF8) return 0;
    const std::size_t length = codec::Utf8SequenceLength(lead);
    if (pos + length > bytes.size()) return 0;
    codePoint = codec::Utf8LeadBits(lead, length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!codec::IsUtf8Continuation(bytes[pos + i])) return 0;
        // E2 82 AC builds up as 2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[pos + i]) & 0x3F);
    }
    // Refuses values that fit a shorter form, such as C0 80 for 0, and those past the last code
    // point, such as F4 90 80 80 for 0x110000.
    if (codePoint < Smallest[length] || codePoint > 0x10FFFF) return 0;
    if (!allowSurrogates && IsSurrogate(codePoint)) return 0;
    return length;
}

void AppendUtf16Le(std::string& out, char32_t unit)
{
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

} // namespace

std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order, LoneSurrogates lone)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t k) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * k]);
        const auto second = static_cast<unsigned char>(bytes[2 * k + 1]);
        return order == ByteOrder::BigEndian ? (char32_t(first) << 8 | second)
                                             : (char32_t(second) << 8 | first);
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t unit = unitAt(k);
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
            const char32_t low = unitAt(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A second unit that is no low
                // surrogate is not consumed and gets its own turn.
                codec::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        codec::AppendUtf8(out, IsSurrogate(unit) && lone == LoneSurrogates::Replace ? Replacement : unit);
    }
    return out;
}

std::string Utf8ToUtf16Le(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t codePoint = 0;
        std::size_t length = DecodeSequence(text, pos, codePoint, true);
        if (length == 0) {
            codePoint = static_cast<unsigned char>(text[pos]);
            // Steps one byte only, so what follows is tried afresh: E9 41 becomes the units 00E9
            // and 0041.
            length = 1;
        }
        if (codePoint >= 0x10000) {
            // The reverse of the pairing in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, whose
            // upper ten bits give D83D and lower ten DE00.
            AppendUtf16Le(out, 0xD800 + ((codePoint - 0x10000) >> 10));
            AppendUtf16Le(out, 0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            AppendUtf16Le(out, codePoint);
        }
        pos += length;
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeSequence(bytes, pos, codePoint, false);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string ToValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeSequence(bytes, pos, codePoint, false);
        if (length == 0) {
            codec::AppendUtf8(out, Replacement);
            // One byte at a time: E2 82 41 yields two U+FFFD and then the intact letter A.
            ++pos;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    // Bytes 80 to 9F; the rest of the code page is Latin-1.
    static constexpr std::array<char16_t, 32> High = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // 80 takes the table's first entry, 20AC; E9 lies outside the table and is its own code
        // point, U+00E9.
        codec::AppendUtf8(out, (b >= 0x80 && b <= 0x9F) ? High[b - 0x80] : b);
    }
    return out;
}

std::string AnsiToUtf8(std::string_view bytes)
{
    // The whole text is judged at once: one stray E9 makes a C3 A9 elsewhere in it read as two
    // Windows-1252 characters instead of one UTF-8 letter.
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

} // namespace platform::text_codec
