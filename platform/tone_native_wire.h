// platform/tone_native_wire.h: the sound server's native protocol as bytes: frames, the tagged
// values of a command, and the few commands a playback client sends and hears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform::wire {

// Every frame opens with five big-endian words: payload length, channel, a 64-bit seek offset and
// flags. Commands travel on the control channel; a playback stream's samples on its own channel.
inline constexpr std::size_t HeaderSize = 20;
inline constexpr std::uint32_t ControlChannel = 0xffffffff;
inline constexpr std::uint32_t InvalidIndex = 0xffffffff;
inline constexpr std::size_t CookieLength = 256;

// Command numbers of the protocol; the server answers a command with Reply or Error and the
// command's tag.
enum class Command : std::uint32_t {
    Error = 0,
    Reply = 2,
    CreatePlaybackStream = 3,
    Auth = 8,
    SetClientName = 9,
    CorkPlaybackStream = 41,
    Request = 61,
    PlaybackStreamKilled = 64,
};

// The server's error codes this client names in its warning.
enum class ServerError : std::uint32_t {
    Access = 1,
    Protocol = 7,
    Version = 17,
};

struct FrameHeader
{
    std::uint32_t length;
    std::uint32_t channel;
    std::uint32_t flags;
};

FrameHeader ReadHeader(std::span<const std::uint8_t, HeaderSize> bytes);

using Properties = std::vector<std::pair<std::string, std::string>>;

// Builds one command frame: its header, the command and its tag, then the values in order.
class CommandWriter
{
  public:
    CommandWriter(Command command, std::uint32_t tag);
    CommandWriter& u8(std::uint8_t value);
    CommandWriter& u32(std::uint32_t value);
    CommandWriter& boolean(bool value);
    // A null string when `value` is empty: the server reads it as "none given".
    CommandWriter& string(const std::string& value);
    CommandWriter& arbitrary(std::span<const std::uint8_t> bytes);
    CommandWriter& sampleFormat(std::uint8_t format, std::uint8_t channels, std::uint32_t rate);
    CommandWriter& channelMap(std::span<const std::uint8_t> positions);
    CommandWriter& volumes(std::span<const std::uint32_t> values);
    // Text properties, each value with its closing NUL as the server stores strings.
    CommandWriter& properties(const Properties& properties);
    // The finished frame; the writer is spent.
    std::vector<std::uint8_t> frame();

  private:
    void word(std::uint32_t value);
    std::vector<std::uint8_t> m_bytes;
};

// Appends one frame of samples for the stream on `channel`, written where the last one ended.
void AppendSamplesFrame(std::vector<std::uint8_t>& out, std::uint32_t channel,
                        std::span<const std::uint8_t> samples);

// Reads the tagged values of a command frame's payload; every read checks the tag and the length
// and fails (for good) on anything else, so a malformed or hostile frame is refused as a whole.
class CommandReader
{
  public:
    explicit CommandReader(std::span<const std::uint8_t> payload) : m_bytes(payload) {}
    std::optional<std::uint32_t> u32();
    bool ok() const { return m_ok; }

  private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

} // namespace platform::wire
