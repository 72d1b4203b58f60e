// platform/tone_native_session.h: one connection to the sound server over its native protocol,
// with one playback stream for the key click.
#pragma once

#include "platform/tone_burst.h"
#include "platform/tone_native_wire.h"
#include "platform/tone_pulse.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// open() runs on the playing thread; after it, a service thread of the session reads what the
// server says (its requests for sound above all), sends the samples it asked for and pauses the
// stream when it has been idle. Destroying the session ends that thread and the connection.
class NativeSession
{
  public:
    enum class Outcome {
        Ready,
        Failed,    // silent for now: no server, a lost or refused connection, a wrong answer
        NotNative, // the server wants what only the client library offers (an older version, a cookie)
    };

    explicit NativeSession(const PulseToneOptions& options) : m_options(options) {}
    ~NativeSession();
    NativeSession(const NativeSession&) = delete;
    NativeSession& operator=(const NativeSession&) = delete;

    Outcome open(const std::string& path);
    // Why open() or the connection failed.
    std::string failure() const;
    // Asks `fill` for the samples of one write, telling it whether the stream is paused (which
    // starts a new burst), queues them for the server and resumes the stream. False when the
    // connection is lost.
    using Fill = std::function<const std::vector<std::int16_t>&(bool paused)>;
    bool play(const Fill& fill);

  private:
    // A command frame as read: what it is, its tag and the whole payload for a closer reading.
    struct Answer
    {
        wire::Command command;
        std::uint32_t tag;
        std::vector<std::uint8_t> payload;
    };

    Outcome handshake();
    std::optional<Answer> ask(std::vector<std::uint8_t> command, std::uint32_t tag);
    std::vector<std::uint8_t> createStream(std::uint32_t tag) const;
    void serve();
    // The functions below run with m_mutex held, or before the service thread exists.
    void lose(std::string cause);
    bool receive();
    void handleReceived();
    void handle(const wire::FrameHeader& header, std::span<const std::uint8_t> payload);
    void sendRequested();
    void flush();
    void cork(bool paused);
    void wake();

    const PulseToneOptions& m_options;
    int m_socket = -1;
    int m_wake = -1;
    std::thread m_service;
    mutable std::mutex m_mutex;
    std::vector<std::uint8_t> m_in;
    std::vector<std::uint8_t> m_out;
    std::vector<std::uint8_t> m_pending; // samples the server has not asked for yet
    std::uint64_t m_requested = 0;       // bytes the server asked for and has not had
    bool m_sendCredentials = true;       // on the first bytes, as the client library sends them
    std::uint32_t m_version = 0;
    std::uint32_t m_channel = wire::InvalidIndex;
    std::uint32_t m_nextTag = 0;
    std::optional<std::uint32_t> m_awaited;
    std::optional<Answer> m_answer;
    bool m_paused = true;
    ToneClock::time_point m_idleAt{};
    bool m_lost = false;
    bool m_stop = false;
    std::string m_failure;
};

} // namespace platform
