// platform/tone_native_session.cpp: the native protocol's conversation for one playback stream,
// on the sound server's unix socket, without shared memory.
#include "platform/tone_native_session.h"

#include "platform/tone_native_address.h"
#include "platform/unix_address.h"

#ifndef ORRERY_APP_ID
#error "ORRERY_APP_ID must be set by the build"
#endif

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

using std::chrono::milliseconds;
using Clock = ToneClock;
using wire::Command;

// The protocol version this client writes its commands in; a newer server speaks it too. Below
// 13 a server takes no properties, so the stream could not say it is an event sound.
constexpr std::uint32_t OurVersion = 32;
constexpr std::uint32_t OldestVersion = 13;
constexpr std::uint32_t VersionMask = 0xffff; // the high bits carry flags
// Frames a playback client hears are a few dozen bytes; a larger one is refused, not buffered.
constexpr std::uint32_t LargestFrame = 1 << 20;
// Sound the server has not asked for, and commands it has not read: beyond this it has stopped
// taking them, and the connection counts as lost.
constexpr std::size_t MostPending = 4 * ToneSampleRate * sizeof(std::int16_t);
constexpr std::size_t MostUnsent = 1 << 20;
constexpr std::uint8_t SampleS16Le = 3;
constexpr std::uint8_t PositionMono = 0;
constexpr std::uint32_t VolumeNormal = 0x10000;

std::string serverErrorText(std::uint32_t code)
{
    switch (static_cast<wire::ServerError>(code)) {
    case wire::ServerError::Access:
        return "access denied";
    case wire::ServerError::Protocol:
        return "protocol error";
    case wire::ServerError::Version:
        return "incompatible protocol version";
    }
    return "error " + std::to_string(code);
}

// A reader positioned after a frame's command and tag.
wire::CommandReader valuesOf(std::span<const std::uint8_t> payload)
{
    wire::CommandReader reader(payload);
    reader.u32();
    reader.u32();
    return reader;
}

} // namespace

NativeSession::~NativeSession()
{
    if (m_service.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        wake();
        m_service.join();
    }
    if (m_socket >= 0) ::close(m_socket);
    if (m_wake >= 0) ::close(m_wake);
}

std::string NativeSession::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void NativeSession::lose(std::string cause)
{
    if (m_lost) return;
    m_lost = true;
    m_failure = std::move(cause);
}

NativeSession::Outcome NativeSession::open(const std::string& path)
{
    sockaddr_un address;
    if (path.empty() || !UnixSocketAddress(path, address)) {
        lose("connect (the socket's path is too long)");
        return Outcome::Failed;
    }
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_socket < 0 || m_wake < 0) {
        lose(std::string("connect (") + std::strerror(errno) + ")");
        return Outcome::Failed;
    }
    // A unix socket connects at once or not at all; a server too busy to take it counts as away.
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) < 0) {
        lose(std::string("connect (") + std::strerror(errno) + ")");
        return Outcome::Failed;
    }
    const Outcome outcome = handshake();
    if (outcome == Outcome::Ready) m_service = std::thread([this] { serve(); });
    return outcome;
}

NativeSession::Outcome NativeSession::handshake()
{
    const auto cookie = ReadNativeCookie();
    std::uint32_t tag = m_nextTag++;
    auto answer = ask(wire::CommandWriter(Command::Auth, tag).u32(OurVersion).arbitrary(cookie).frame(), tag);
    if (!answer) return Outcome::Failed;
    if (answer->command == Command::Error) {
        // The library knows more ways to prove who we are (a cookie named in its configuration)
        // and older versions: it gets the chance.
        const auto code = valuesOf(answer->payload).u32();
        m_failure = "authentication (" + serverErrorText(code.value_or(0)) + ")";
        return Outcome::NotNative;
    }
    auto version = valuesOf(answer->payload).u32();
    if (!version) {
        lose("authentication (a malformed answer)");
        return Outcome::Failed;
    }
    m_version = std::min(*version & VersionMask, OurVersion);
    if (m_version < OldestVersion) {
        m_failure = "authentication (protocol version " + std::to_string(m_version) + ")";
        return Outcome::NotNative;
    }

    // The desktop's sound settings name the client after the menu entry, whose id names its icon.
    const std::string id = m_options.applicationId.empty() ? ORRERY_APP_ID : m_options.applicationId;
    tag = m_nextTag++;
    answer = ask(wire::CommandWriter(Command::SetClientName, tag)
                     .properties({{"application.name", m_options.applicationName},
                                  {"application.id", id},
                                  {"application.icon_name", id}})
                     .frame(),
                 tag);
    if (!answer) return Outcome::Failed;
    if (answer->command == Command::Error) {
        lose("the client's name (" + serverErrorText(valuesOf(answer->payload).u32().value_or(0)) + ")");
        return Outcome::Failed;
    }

    tag = m_nextTag++;
    answer = ask(createStream(tag), tag);
    if (!answer) return Outcome::Failed;
    auto values = valuesOf(answer->payload);
    if (answer->command == Command::Error) {
        lose("open (" + serverErrorText(values.u32().value_or(0)) + ")");
        return Outcome::Failed;
    }
    const auto channel = values.u32();
    const auto streamIndex = values.u32();
    const auto requested = values.u32();
    if (!channel || !streamIndex || !requested) {
        lose("open (a malformed answer)");
        return Outcome::Failed;
    }
    m_channel = *channel;
    m_requested = *requested;
    handleReceived(); // what came after the answer
    return m_lost ? Outcome::Failed : Outcome::Ready;
}

std::vector<std::uint8_t> NativeSession::createStream(std::uint32_t tag) const
{
    const std::uint8_t mono[] = {PositionMono};
    const std::uint32_t normal[] = {VolumeNormal};
    wire::CommandWriter command(Command::CreatePlaybackStream, tag);
    command.sampleFormat(SampleS16Le, 1, ToneSampleRate)
        .channelMap(mono)
        .u32(wire::InvalidIndex) // the default sink, by index and by name
        .string("")
        .u32(0xffffffff) // the longest queue: the server's choice
        .boolean(true)   // paused from the start: a stream that plays nothing holds no card awake
        .u32(ToneTargetBytes)
        .u32(ToneFrameBytes)
        .u32(0xffffffff) // the smallest request: the server's choice
        .u32(0)          // synchronised with no other stream
        .volumes(normal);
    // No remapping, remixing, fixed format, rate or channels, pinning to a sink or variable rate.
    for (int flag = 0; flag < 7; ++flag)
        command.boolean(false);
    // Not muted, no latency adjustment; the desktop's event-sound volume and mute apply to a
    // stream of the role "event".
    command.boolean(false).boolean(false).properties({{"media.role", "event"}, {"media.name", "Key click"}});
    if (m_version >= 14) command.boolean(false).boolean(false); // the volume is not set, no early requests
    // Mute not set; the sink may suspend; a suspended sink does not fail the stream.
    if (m_version >= 15) command.boolean(false).boolean(false).boolean(false);
    if (m_version >= 17) command.boolean(false); // the volume is not relative
    if (m_version >= 18) command.boolean(false); // no passthrough
    if (m_version >= 21) command.u8(0);          // no formats: the sample format says it
    return command.frame();
}

// Sends a command and waits for its answer, taking in whatever else the server says meanwhile.
std::optional<NativeSession::Answer> NativeSession::ask(std::vector<std::uint8_t> command, std::uint32_t tag)
{
    m_out.insert(m_out.end(), command.begin(), command.end());
    m_awaited = tag;
    m_answer.reset();
    const auto deadline = Clock::now() + m_options.answerWithin;
    while (!m_lost && !m_answer) {
        flush();
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            lose("connect (no answer from the server)");
            break;
        }
        pollfd watched{m_socket, static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) lose(std::string("connect (") + std::strerror(errno) + ")");
        if (ready > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR))) receive();
    }
    m_awaited.reset();
    if (m_lost) return std::nullopt;
    return std::move(m_answer);
}

// Reads what has arrived and handles the whole frames; false once the connection is lost.
bool NativeSession::receive()
{
    std::uint8_t piece[4096];
    for (;;) {
        const ssize_t n = ::recv(m_socket, piece, sizeof piece, MSG_DONTWAIT);
        if (n > 0) {
            m_in.insert(m_in.end(), piece, piece + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0)
            lose("the connection (the server closed it)");
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            lose(std::string("the connection (") + std::strerror(errno) + ")");
        break;
    }
    handleReceived();
    return !m_lost;
}

// Handles the whole frames received. It stops after an awaited answer: what follows it (the
// stream's first request, say) may be about what the answer opens.
void NativeSession::handleReceived()
{
    std::size_t at = 0;
    while (!m_lost && !(m_awaited && m_answer) && m_in.size() - at >= wire::HeaderSize) {
        const auto header = wire::ReadHeader(
            std::span<const std::uint8_t, wire::HeaderSize>(m_in.data() + at, wire::HeaderSize));
        if (header.length > LargestFrame) {
            lose("the connection (a frame larger than any the server sends)");
            break;
        }
        if (m_in.size() - at - wire::HeaderSize < header.length) break;
        handle(header, {m_in.data() + at + wire::HeaderSize, header.length});
        at += wire::HeaderSize + header.length;
    }
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_in.size())));
}

void NativeSession::handle(const wire::FrameHeader& header, std::span<const std::uint8_t> payload)
{
    if (header.channel != wire::ControlChannel) return; // samples: a playback client records nothing
    wire::CommandReader reader(payload);
    const auto command = reader.u32();
    const auto tag = reader.u32();
    if (!command || !tag) {
        lose("the connection (a malformed frame)");
        return;
    }
    switch (static_cast<Command>(*command)) {
    case Command::Reply:
    case Command::Error:
        if (tag == m_awaited && !m_answer) {
            m_answer = Answer{static_cast<Command>(*command), *tag, {payload.begin(), payload.end()}};
        } else if (static_cast<Command>(*command) == Command::Error) {
            // Only a pause or a resume is ever unanswered here.
            lose("pause (" + serverErrorText(reader.u32().value_or(0)) + ")");
        }
        return;
    case Command::Request: {
        const auto channel = reader.u32();
        const auto bytes = reader.u32();
        if (!channel || !bytes) {
            lose("the connection (a malformed request)");
            return;
        }
        if (*channel != m_channel) return;
        m_requested = std::min<std::uint64_t>(m_requested + *bytes, 0xffffffffu);
        sendRequested();
        return;
    }
    case Command::PlaybackStreamKilled:
        if (reader.u32() == m_channel) lose("the connection (the server ended the stream)");
        return;
    default:
        return; // underruns, moves, suspensions, events: nothing this stream acts on
    }
}

// Moves as much of the pending sound as the server asked for into frames of the stream's channel.
void NativeSession::sendRequested()
{
    auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(m_requested, m_pending.size()));
    bytes -= bytes % ToneFrameBytes;
    if (bytes == 0) return;
    wire::AppendSamplesFrame(m_out, m_channel, {m_pending.data(), bytes});
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(bytes));
    m_requested -= bytes;
}

void NativeSession::flush()
{
    while (!m_lost && !m_out.empty()) {
        ssize_t n;
        if (m_sendCredentials) {
            // Who we are rides on the first bytes: a server of our own user needs no cookie then (a
            // server that asks for credentials on its socket gets them from the kernel anyway).
            ucred self{::getpid(), ::getuid(), ::getgid()};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
            iovec data{m_out.data(), m_out.size()};
            msghdr message{};
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* credentials = CMSG_FIRSTHDR(&message);
            credentials->cmsg_level = SOL_SOCKET;
            credentials->cmsg_type = SCM_CREDENTIALS;
            credentials->cmsg_len = CMSG_LEN(sizeof(ucred));
            std::memcpy(CMSG_DATA(credentials), &self, sizeof self);
            n = ::sendmsg(m_socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        } else {
            n = ::send(m_socket, m_out.data(), m_out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                lose(std::string("the connection (") + std::strerror(errno) + ")");
            break;
        }
        m_sendCredentials = false;
        m_out.erase(m_out.begin(), m_out.begin() + n);
    }
    if (m_out.size() > MostUnsent) lose("the connection (the server stopped reading)");
}

void NativeSession::cork(bool paused)
{
    wire::CommandWriter command(Command::CorkPlaybackStream, m_nextTag++);
    const auto frame = command.u32(m_channel).boolean(paused).frame();
    m_out.insert(m_out.end(), frame.begin(), frame.end());
    m_paused = paused;
}

void NativeSession::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

bool NativeSession::play(const Fill& fill)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_lost) return false;
        const std::vector<std::int16_t>& samples = fill(m_paused);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
        m_pending.insert(m_pending.end(), bytes, bytes + samples.size() * sizeof(std::int16_t));
        sendRequested();
        // Resumed after the samples are in, so that the server takes the burst whole.
        if (m_paused) cork(false);
        m_idleAt = Clock::now() + m_options.pauseAfter;
        flush();
        if (m_pending.size() > MostPending) lose("the connection (the server stopped asking for sound)");
        if (m_lost) return false;
    }
    wake(); // the service thread sets its pause anew, and sends what the socket did not take
    return true;
}

void NativeSession::serve()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop && !m_lost) {
        int timeout = -1;
        if (!m_paused) {
            const auto left = std::chrono::ceil<milliseconds>(m_idleAt - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60000));
        }
        pollfd watched[2] = {{m_socket, static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0},
                             {m_wake, POLLIN, 0}};
        lock.unlock();
        const int ready = ::poll(watched, 2, timeout);
        lock.lock();
        if (ready < 0 && errno != EINTR) lose(std::string("the connection (") + std::strerror(errno) + ")");
        if (watched[1].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t n = ::read(m_wake, &count, sizeof count);
        }
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) receive();
        // Long after the last burst ran out: nothing of it is cut, and a paused stream lets the
        // server suspend the sound card.
        if (!m_paused && Clock::now() >= m_idleAt) cork(true);
        flush();
    }
}

} // namespace platform
