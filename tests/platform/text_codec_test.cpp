// The text codecs at their edges: the bytes of Windows-1252 next to its holes, the limits of
// well-formed UTF-8, and UTF-16 surrogates with and without a partner in both byte orders.
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
namespace codecs = platform::text_codec;

struct Cp1252Case
{
    const char* name;
    std::string byte;
    std::string utf8;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the row's name instead of a dump of its raw bytes.
void PrintTo(const Cp1252Case& c, std::ostream* os)
{
    *os << c.name;
}

class Cp1252 : public ::testing::TestWithParam<Cp1252Case>
{
};

TEST_P(Cp1252, GivesTheCharacterOfTheCodePage)
{
    // For example, byte 80 is U+20AC and comes out as the three bytes E2 82 AC, while the hole 81
    // becomes U+0081, the two bytes C2 81.
    EXPECT_EQ(codecs::Cp1252ToUtf8(GetParam().byte), GetParam().utf8);
    // A lone high byte is never UTF-8, so the ANSI reading comes to the same.
    EXPECT_EQ(codecs::AnsiToUtf8(GetParam().byte), GetParam().utf8);
}

// The five holes of the code page keep the C1 control of their number; their neighbours show that
// the table is not shifted around them.
INSTANTIATE_TEST_SUITE_P(
    TextCodec, Cp1252,
    ::testing::Values(
        Cp1252Case{"EuroSignAt80", "\x80", "\u20AC"}, Cp1252Case{"HoleAt81", "\x81", "\xC2\x81"},
        Cp1252Case{"LowQuoteAt82", "\x82", "\u201A"}, Cp1252Case{"OeLigatureAt8C", "\x8C", "\u0152"},
        Cp1252Case{"HoleAt8D", "\x8D", "\xC2\x8D"}, Cp1252Case{"ZCaronAt8E", "\x8E", "\u017D"},
        Cp1252Case{"HoleAt8F", "\x8F", "\xC2\x8F"}, Cp1252Case{"HoleAt90", "\x90", "\xC2\x90"},
        Cp1252Case{"LeftQuoteAt91", "\x91", "\u2018"}, Cp1252Case{"SmallOeLigatureAt9C", "\x9C", "\u0153"},
        Cp1252Case{"HoleAt9D", "\x9D", "\xC2\x9D"}, Cp1252Case{"SmallZCaronAt9E", "\x9E", "\u017E"},
        Cp1252Case{"YDiaeresisAt9F", "\x9F", "\u0178"}, Cp1252Case{"NoBreakSpaceAtA0", "\xA0", "\u00A0"},
        Cp1252Case{"SmallYDiaeresisAtFF", "\xFF", "\u00FF"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case
{
    const char* name;
    std::string bytes;
    std::string repaired; // the same bytes when they are valid
};

void PrintTo(const Utf8Case& c, std::ostream* os)
{
    *os << c.name;
}

class Utf8Validity : public ::testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8Validity, ValidBytesStayAndEveryBadByteBecomesOneReplacement)
{
    const Utf8Case& c = GetParam();
    // Validity is not stored in the row but derived from it: bytes that need no repair are the
    // valid ones. A new row is therefore checked for both answers by its two strings alone.
    EXPECT_EQ(codecs::IsValidUtf8(c.bytes), c.bytes == c.repaired);
    EXPECT_EQ(codecs::ToValidUtf8(c.bytes), c.repaired);
    // The repaired text must itself pass the check, so a repair may not leave or form a new bad
    // sequence.
    EXPECT_TRUE(codecs::IsValidUtf8(codecs::ToValidUtf8(c.bytes)));
}

// A std::string, so that rows can join it with +. A bad sequence gives one mark for each of its
// bytes: E2 82 cut short before an x becomes two marks and the x, not one mark.
const std::string Bad = "\xEF\xBF\xBD"; // U+FFFD

// The overlong rows sit one below the smallest character of their length: E0 9F BF would be
// U+07FF, which fits two bytes, and E0 A0 80 is U+0800. ED A0 80 would be the surrogate D800, and
// F4 90 80 80 would be U+110000, one past the last code point. The s suffix keeps the text behind
// a NUL, where a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    TextCodec, Utf8Validity,
    ::testing::Values(Utf8Case{"Ascii", "plain", "plain"}, Utf8Case{"NulIsACharacter", "a\0b"s, "a\0b"s},
                      Utf8Case{"SmallestTwoByte", "\xC2\x80", "\xC2\x80"},
                      Utf8Case{"OverlongTwoByte", "\xC1\xBF", Bad + Bad},
                      Utf8Case{"SmallestThreeByte", "\xE0\xA0\x80", "\xE0\xA0\x80"},
                      Utf8Case{"OverlongThreeByte", "\xE0\x9F\xBF", Bad + Bad + Bad},
                      Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
                      Utf8Case{"SurrogateForm", "\xED\xA0\x80", Bad + Bad + Bad},
                      Utf8Case{"FirstAfterSurrogates", "\xEE\x80\x80", "\xEE\x80\x80"},
                      Utf8Case{"SmallestFourByte", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
                      Utf8Case{"OverlongFourByte", "\xF0\x8F\xBF\xBF", Bad + Bad + Bad + Bad},
                      Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                      Utf8Case{"BeyondLastCodePoint", "\xF4\x90\x80\x80", Bad + Bad + Bad + Bad},
                      Utf8Case{"LeadF5", "\xF5\x80\x80\x80", Bad + Bad + Bad + Bad},
                      Utf8Case{"LeadF8", "\xF8\x88\x80\x80\x80", Bad + Bad + Bad + Bad + Bad},
                      // Its payload bits alone would make U+100000 of it.
                      Utf8Case{"LeadFC", "\xFC\x80\x80\x80", Bad + Bad + Bad + Bad},
                      Utf8Case{"LoneContinuation", "a\x80z", "a" + Bad + "z"},
                      Utf8Case{"CutShortBeforeAscii", "\xE2\x82x", Bad + Bad + "x"},
                      Utf8Case{"CutShortAtTheEnd", "x\xF0\x9F\x98", "x" + Bad + Bad + Bad}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf16Case
{
    const char* name;
    std::string units; // little-endian, no mark
    // A kept lone surrogate is written in the three-byte pattern, D800 as ED A0 80. Strict UTF-8
    // forbids that form, but it lets the text be encoded back without loss.
    std::string kept;  // with lone surrogates kept
    std::string replaced;
};

void PrintTo(const Utf16Case& c, std::ostream* os)
{
    *os << c.name;
}

class Utf16 : public ::testing::TestWithParam<Utf16Case>
{
};

// Works on its own copy and turns each little-endian unit into a big-endian one, so a row needs to
// be written only once.
std::string Swapped(std::string units)
{
    // Comparing i + 1 with the size leaves an odd last byte in its place and also holds for an
    // empty string, where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < units.size(); i += 2)
        std::swap(units[i], units[i + 1]);
    return units;
}

TEST_P(Utf16, DecodesInBothByteOrdersAndKeptTextEncodesBackToTheSameUnits)
{
    using codecs::ByteOrder, codecs::LoneSurrogates;
    const Utf16Case& c = GetParam();
    EXPECT_EQ(codecs::Utf16ToUtf8(c.units, ByteOrder::LittleEndian, LoneSurrogates::Keep), c.kept);
    EXPECT_EQ(codecs::Utf16ToUtf8(c.units, ByteOrder::LittleEndian, LoneSurrogates::Replace), c.replaced);
    EXPECT_EQ(codecs::Utf16ToUtf8(Swapped(c.units), ByteOrder::BigEndian, LoneSurrogates::Keep), c.kept);
    EXPECT_EQ(codecs::Utf16ToUtf8(Swapped(c.units), ByteOrder::BigEndian, LoneSurrogates::Replace),
              c.replaced);
    // Only the kept text can make the way back, since U+FFFD no longer tells which surrogate it
    // replaced. The encoder therefore has to accept the three-byte surrogate forms.
    EXPECT_EQ(codecs::Utf8ToUtf16Le(c.kept), c.units);
    // Checked for the replaced text alone, because the kept one may hold surrogate forms, which
    // are not valid UTF-8.
    EXPECT_TRUE(codecs::IsValidUtf8(c.replaced));
}

// The pair D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hexadecimal, hence F0 9F 98 80. In
// the last row the first D800 is followed by another high surrogate and stays alone, while the
// second joins DC00 to U+10000; a decoder that skipped both high units would lose that pair.
INSTANTIATE_TEST_SUITE_P(
    TextCodec, Utf16,
    ::testing::Values(Utf16Case{"Latin", "A\0\xE7\0"s, "A\xC3\xA7", "A\xC3\xA7"},
                      Utf16Case{"LastBeforeSurrogates", "\xFF\xD7"s, "\xED\x9F\xBF", "\xED\x9F\xBF"},
                      Utf16Case{"Pair", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                      Utf16Case{"HighestPair", "\xFF\xDB\xFF\xDF"s, "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                      Utf16Case{"LoneHighBeforeAscii", "\x00\xD8x\0"s, "\xED\xA0\x80x", Bad + "x"},
                      Utf16Case{"LoneHighAtTheEnd", "x\0\xFF\xDB"s, "x\xED\xAF\xBF", "x" + Bad},
                      Utf16Case{"LoneLow", "\x00\xDC"s, "\xED\xB0\x80", Bad},
                      Utf16Case{"PairInTheWrongOrder", "\x00\xDC\x00\xD8"s, "\xED\xB0\x80\xED\xA0\x80",
                                Bad + Bad},
                      Utf16Case{"HighHighLow", "\x00\xD8\x00\xD8\x00\xDC"s, "\xED\xA0\x80\xF0\x90\x80\x80",
                                Bad + "\xF0\x90\x80\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// The odd byte of a cut file forms no unit; raw 8-bit bytes in text to encode stay their number.
TEST(TextCodec, OddByteIsLeftOutAndRawBytesEncodeAsTheirNumber)
{
    using codecs::ByteOrder, codecs::LoneSurrogates;
    // The bytes 41 00 form the A, and the 42 that is left has no partner.
    EXPECT_EQ(codecs::Utf16ToUtf8("A\0B"s, ByteOrder::LittleEndian, LoneSurrogates::Keep), "A");
    // The same in the other order: 00 41 is the A, and the trailing 00 is dropped rather than read
    // as a NUL character.
    EXPECT_EQ(codecs::Utf16ToUtf8("\0A\0"s, ByteOrder::BigEndian, LoneSurrogates::Replace), "A");
    // E7 opens a three-byte sequence, but x cannot continue it, so E7 is taken as the unit 00E7
    // and the x is still read as itself. The lone 80 becomes 0080, not the euro sign of
    // Windows-1252.
    EXPECT_EQ(codecs::Utf8ToUtf16Le("\xE7x\x80"), "\xE7\0x\0\x80\0"s);
}

} // namespace
