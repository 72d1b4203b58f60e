// platform/tone_native_wire.cpp: encoding and decoding of the native protocol's frames.
#include "platform/tone_native_wire.h"

namespace platform::wire {
namespace {

// The type tags that precede each value.
enum Tag : std::uint8_t {
    String = 't',
    NullString = 'N',
    U32 = 'L',
    U8 = 'B',
    SampleFormat = 'a',
    Arbitrary = 'x',
    True = '1',
    False = '0',
    ChannelMap = 'm',
    Volumes = 'v',
    PropertyList = 'P',
};

// Assembles the word byte by byte, so the bytes need no alignment and the host's byte order
// doesn't matter. The caller must make sure that four bytes are there.
std::uint32_t bigEndian(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Highest byte first: 0x10000 goes out as 00 01 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Five words, 20 bytes in all. `length` counts only what follows the header; ReadHeader() and
// frame() depend on this order.
void appendHeader(std::vector<std::uint8_t>& out, std::uint32_t length, std::uint32_t channel)
{
    appendWord(out, length);
    appendWord(out, channel);
    appendWord(out, 0); // offset, high and low word: none, the samples follow the last ones
    appendWord(out, 0);
    appendWord(out, 0); // flags: the seek mode "relative", no shared memory
}

} // namespace

FrameHeader ReadHeader(std::span<const std::uint8_t, HeaderSize> bytes)
{
    // The two offset words, bytes 8 to 15, are skipped; the flags start at byte 16.
    return {bigEndian(bytes.data()), bigEndian(bytes.data() + 4), bigEndian(bytes.data() + 16)};
}

CommandWriter::CommandWriter(Command command, std::uint32_t tag)
{
    // The length is unknown yet, so 0 holds its place until frame() fills it in.
    appendHeader(m_bytes, 0, ControlChannel);
    u32(static_cast<std::uint32_t>(command));
    u32(tag);
}

// A word without a type tag, for lengths and numbers inside a larger value; u32() puts the tag
// before it.
void CommandWriter::word(std::uint32_t value)
{
    appendWord(m_bytes, value);
}

CommandWriter& CommandWriter::u8(std::uint8_t value)
{
    m_bytes.push_back(U8);
    m_bytes.push_back(value);
    return *this;
}

CommandWriter& CommandWriter::u32(std::uint32_t value)
{
    m_bytes.push_back(U32);
    word(value);
    return *this;
}

CommandWriter& CommandWriter::boolean(bool value)
{
    m_bytes.push_back(value ? True : False);
    return *this;
}

// An empty string goes out as the null string, a lone tag. Since that tag also ends a property
// list, a property's key must not be empty.
CommandWriter& CommandWriter::string(const std::string& value)
{
    if (value.empty()) {
        m_bytes.push_back(NullString);
        return *this;
    }
    m_bytes.push_back(String);
    m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    m_bytes.push_back(0);
    return *this;
}

CommandWriter& CommandWriter::arbitrary(std::span<const std::uint8_t> bytes)
{
    m_bytes.push_back(Arbitrary);
    word(static_cast<std::uint32_t>(bytes.size()));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

CommandWriter& CommandWriter::sampleFormat(std::uint8_t format, std::uint8_t channels, std::uint32_t rate)
{
    m_bytes.push_back(SampleFormat);
    m_bytes.push_back(format);
    m_bytes.push_back(channels);
    word(rate);
    return *this;
}

CommandWriter& CommandWriter::channelMap(std::span<const std::uint8_t> positions)
{
    m_bytes.push_back(ChannelMap);
    // The count travels in one byte, so at most 255 positions fit.
    m_bytes.push_back(static_cast<std::uint8_t>(positions.size()));
    m_bytes.insert(m_bytes.end(), positions.begin(), positions.end());
    return *this;
}

CommandWriter& CommandWriter::volumes(std::span<const std::uint32_t> values)
{
    m_bytes.push_back(Volumes);
    m_bytes.push_back(static_cast<std::uint8_t>(values.size()));
    for (std::uint32_t value : values)
        word(value);
    return *this;
}

CommandWriter& CommandWriter::properties(const Properties& properties)
{
    m_bytes.push_back(PropertyList);
    for (const auto& [key, value] : properties) {
        string(key);
        const auto* text = reinterpret_cast<const std::uint8_t*>(value.c_str());
        // The length goes out twice, here and inside arbitrary(), and both count the closing zero:
        // "event" gives 6. c_str() guarantees that this zero can be read.
        u32(static_cast<std::uint32_t>(value.size() + 1));
        arbitrary({text, value.size() + 1});
    }
    m_bytes.push_back(NullString); // the list's end
    return *this;
}

// Comes last and only once, as it moves the buffer out of the writer. A cork command has three
// tagged words and a boolean, 3 * 5 + 1 = 16 bytes, so the frame begins 00 00 00 10.
std::vector<std::uint8_t> CommandWriter::frame()
{
    const auto length = static_cast<std::uint32_t>(m_bytes.size() - HeaderSize);
    for (int i = 0; i < 4; ++i)
        m_bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return std::move(m_bytes);
}

void AppendSamplesFrame(std::vector<std::uint8_t>& out, std::uint32_t channel,
                        std::span<const std::uint8_t> samples)
{
    appendHeader(out, static_cast<std::uint32_t>(samples.size()), channel);
    // Samples go in raw, without type tags; the channel in the header tells them from a command.
    out.insert(out.end(), samples.begin(), samples.end());
}

std::optional<std::uint32_t> CommandReader::u32()
{
    // A failure sticks: every later read gives nothing too, so a caller may read several values
    // and check them afterwards. A value takes five bytes, its tag and the word, and the position
    // moves only when all five are there.
    if (!m_ok || m_bytes.size() - m_at < 5 || m_bytes[m_at] != U32) {
        m_ok = false;
        return std::nullopt;
    }
    const std::uint32_t value = bigEndian(m_bytes.data() + m_at + 1);
    m_at += 5;
    return value;
}

} // namespace platform::wire
