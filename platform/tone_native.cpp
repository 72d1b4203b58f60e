// platform/tone_native.cpp: tones over the sound server's native protocol (PulseAudio's, which
// PipeWire's pulse server speaks too), on its unix socket, without shared memory.
#include "platform/tone_native.h"

#include "platform/tone_burst.h"
#include "platform/tone_native_wire.h"

#ifndef ORRERY_APP_ID
#error "ORRERY_APP_ID must be set by the build"
#endif

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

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

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The cookie that proves to the server who we are, from the first of its files that holds one
// whole; zeros (an anonymous client) when none does. Only a regular file is read, so a FIFO or a
// folder at the path is passed over without blocking.
std::array<std::uint8_t, wire::CookieLength> readCookie()
{
    std::vector<std::string> paths;
    if (const std::string named = environment("PULSE_COOKIE"); !named.empty()) paths.push_back(named);
    const std::string home = environment("HOME");
    const std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty())
        paths.push_back(config + "/pulse/cookie");
    else if (!home.empty())
        paths.push_back(home + "/.config/pulse/cookie");
    if (!home.empty()) paths.push_back(home + "/.pulse-cookie");
    std::array<std::uint8_t, wire::CookieLength> cookie{};
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat about
        {
        };
        std::size_t got = 0;
        if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode)) {
            while (got < cookie.size()) {
                const ssize_t n = ::read(fd, cookie.data() + got, cookie.size() - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
        if (got == cookie.size()) return cookie;
        cookie.fill(0);
    }
    return cookie;
}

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

// A command frame as read: what it is, its tag and the whole payload for a closer reading.
struct Answer
{
    Command command;
    std::uint32_t tag;
    std::vector<std::uint8_t> payload;
};

// A reader positioned after a frame's command and tag.
wire::CommandReader valuesOf(const Answer& answer)
{
    wire::CommandReader reader(answer.payload);
    reader.u32();
    reader.u32();
    return reader;
}

// One connection to the server with one playback stream. open() runs on the playing thread; after
// it, a service thread of the connection reads what the server says (its requests for sound above
// all), sends the samples it asked for and pauses the stream when it has been idle.
class Connection
{
  public:
    enum class Outcome { Ready, Failed, NotNative };

    explicit Connection(const PulseToneOptions& options) : m_options(options) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Outcome open(const std::string& path);
    // Why open() or the connection failed.
    std::string failure() const;
    // Asks `fill` for the samples of one write, telling it whether the stream is paused (which
    // starts a new burst), queues them for the server and resumes the stream. False when the
    // connection is lost.
    template <typename Fill> bool play(Fill fill);

  private:
    Outcome handshake();
    std::optional<Answer> ask(std::vector<std::uint8_t> command, std::uint32_t tag);
    std::vector<std::uint8_t> createStream(std::uint32_t tag) const;
    void serve();
    // The helpers below run with m_mutex held, or before the service thread exists.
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
    bool m_sendCredentials = true;       // they ride on the first bytes sent
    std::uint32_t m_version = 0;
    std::uint32_t m_channel = wire::InvalidIndex;
    std::uint32_t m_nextTag = 0;
    std::optional<std::uint32_t> m_awaited;
    std::optional<Answer> m_answer;
    bool m_paused = true;
    Clock::time_point m_idleAt{};
    bool m_lost = false;
    bool m_stop = false;
    std::string m_failure;
};

Connection::~Connection()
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

std::string Connection::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void Connection::lose(std::string cause)
{
    if (m_lost) return;
    m_lost = true;
    m_failure = std::move(cause);
}

Connection::Outcome Connection::open(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        lose("connect (the socket's path is too long)");
        return Outcome::Failed;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size());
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

Connection::Outcome Connection::handshake()
{
    const auto cookie = readCookie();
    std::uint32_t tag = m_nextTag++;
    auto answer = ask(wire::CommandWriter(Command::Auth, tag).u32(OurVersion).arbitrary(cookie).frame(), tag);
    if (!answer) return Outcome::Failed;
    if (answer->command == Command::Error) {
        // The library knows more ways to prove who we are (a cookie named in its configuration)
        // and older versions: it gets the chance.
        const auto code = valuesOf(*answer).u32();
        m_failure = "authentication (" + serverErrorText(code.value_or(0)) + ")";
        return Outcome::NotNative;
    }
    auto version = valuesOf(*answer).u32();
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
        lose("the client's name (" + serverErrorText(valuesOf(*answer).u32().value_or(0)) + ")");
        return Outcome::Failed;
    }

    tag = m_nextTag++;
    answer = ask(createStream(tag), tag);
    if (!answer) return Outcome::Failed;
    auto values = valuesOf(*answer);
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

std::vector<std::uint8_t> Connection::createStream(std::uint32_t tag) const
{
    const std::uint8_t mono[] = {PositionMono};
    const std::uint32_t normal[] = {VolumeNormal};
    wire::CommandWriter command(Command::CreatePlaybackStream, tag);
    command.sampleSpec(SampleS16Le, 1, ToneSampleRate)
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
    if (m_version >= 21) command.u8(0);          // no formats: the sample spec says it
    return command.frame();
}

// Sends a command and waits for its answer, taking in whatever else the server says meanwhile.
std::optional<Answer> Connection::ask(std::vector<std::uint8_t> command, std::uint32_t tag)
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
bool Connection::receive()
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
void Connection::handleReceived()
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

void Connection::handle(const wire::FrameHeader& header, std::span<const std::uint8_t> payload)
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
void Connection::sendRequested()
{
    auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(m_requested, m_pending.size()));
    bytes -= bytes % ToneFrameBytes;
    if (bytes == 0) return;
    wire::AppendSamplesFrame(m_out, m_channel, {m_pending.data(), bytes});
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(bytes));
    m_requested -= bytes;
}

void Connection::flush()
{
    while (!m_lost && !m_out.empty()) {
        ssize_t n;
        if (m_sendCredentials) {
            // Who we are rides on the first bytes: a server of our own user needs no cookie.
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

void Connection::cork(bool paused)
{
    wire::CommandWriter command(Command::CorkPlaybackStream, m_nextTag++);
    const auto frame = command.u32(m_channel).boolean(paused).frame();
    m_out.insert(m_out.end(), frame.begin(), frame.end());
    m_paused = paused;
}

void Connection::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

template <typename Fill> bool Connection::play(Fill fill)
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

void Connection::serve()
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

// True when the client library's configuration names a server: then the library, which reads it
// whole, is the one to find it. The configuration is the file PULSE_CLIENTCONFIG names, else the
// user's, else the system's, and the system's folder of additions.
bool configuresAServer()
{
    std::vector<std::string> files;
    if (const std::string named = environment("PULSE_CLIENTCONFIG"); !named.empty()) {
        files.push_back(named);
    } else {
        const std::string config = environment("XDG_CONFIG_HOME");
        const std::string home = environment("HOME");
        const std::string user = !config.empty() ? config + "/pulse/client.conf"
                                 : !home.empty() ? home + "/.config/pulse/client.conf"
                                                 : "";
        struct stat about
        {
        };
        files.push_back(!user.empty() && ::stat(user.c_str(), &about) == 0 ? user : "/etc/pulse/client.conf");
    }
    std::error_code failed; // a missing or unreadable folder adds nothing
    for (std::filesystem::directory_iterator entry("/etc/pulse/client.conf.d", failed), end;
         !failed && entry != end; entry.increment(failed))
        if (entry->path().extension() == ".conf") files.push_back(entry->path().string());
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto key = line.find_first_not_of(" \t");
            if (key == std::string::npos || line.compare(key, 14, "default-server") != 0) continue;
            const auto equals = line.find('=', key + 14);
            if (equals != std::string::npos &&
                line.find_first_not_of(" \t\r", equals + 1) != std::string::npos)
                return true;
        }
    }
    return false;
}

class NativeTone final : public ToneOutput
{
  public:
    explicit NativeTone(PulseToneOptions options)
        : m_options(std::move(options)), m_failures(m_options.firstRetry, m_options.maxRetry, m_options.warn)
    {
    }
    NativeTone(const NativeTone&) = delete;
    NativeTone& operator=(const NativeTone&) = delete;

    void prepare() override;
    void play(int hertz, int milliseconds) override;
    void playSequence(std::span<const Tone> tones) override;

  private:
    bool ensureOpen(Clock::time_point now);
    void handOver();

    PulseToneOptions m_options;
    ToneFailures m_failures;
    ToneBurst m_burst;
    std::vector<std::int16_t> m_samples;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<ToneOutput> m_library;
};

void NativeTone::prepare()
{
    if (!m_library) ensureOpen(Clock::now());
    if (m_library) m_library->prepare();
}

void NativeTone::play(int hertz, int milliseconds)
{
    const Tone tone{hertz, milliseconds};
    playSequence({&tone, 1});
}

void NativeTone::playSequence(std::span<const Tone> tones)
{
    if (m_library) return m_library->playSequence(tones);
    const milliseconds length = ToneLength(tones);
    if (length <= milliseconds{0}) return;
    const auto start = Clock::now();
    if (!ensureOpen(start)) {
        if (m_library) return m_library->playSequence(tones);
        std::this_thread::sleep_until(start + length); // silent, but with the tones' cadence
        return;
    }
    Clock::time_point ended{};
    const bool played = m_connection->play([&](bool paused) -> const std::vector<std::int16_t>& {
        ended = m_burst.add(tones, start, paused, m_samples);
        return m_samples;
    });
    if (!played) {
        // The server went away: silent now, and reopened after the back-off.
        m_failures.failed("the sound server failed at " + m_connection->failure(), Clock::now());
        m_connection.reset();
        std::this_thread::sleep_until(start + length);
        return;
    }
    m_burst.written(Clock::now());
    std::this_thread::sleep_until(ended);
}

bool NativeTone::ensureOpen(Clock::time_point now)
{
    if (m_connection) return true;
    if (!m_failures.mayTry(now)) return false;
    const auto path = NativeServerPath(m_options.server);
    if (!path) {
        handOver();
        return false;
    }
    auto connection = std::make_unique<Connection>(m_options);
    switch (connection->open(*path)) {
    case Connection::Outcome::Ready:
        m_connection = std::move(connection);
        m_failures.opened();
        m_burst.reset();
        return true;
    case Connection::Outcome::NotNative:
        handOver();
        return false;
    case Connection::Outcome::Failed:
        break;
    }
    m_failures.failed("the sound server failed at " + connection->failure(), Clock::now());
    return false;
}

// From now on the client library's sink plays; it loads the library at its first open.
void NativeTone::handOver()
{
    auto options = m_options;
    // The sink's life has one warning: the library's sink stays quiet after ours has spoken.
    options.warn = [this](const std::string& text) { m_failures.say(text); };
    m_library = MakePulseTone(std::move(options));
}

} // namespace

std::optional<std::string> NativeServerPath(const std::string& server)
{
    std::string address = server.empty() ? environment("PULSE_SERVER") : server;
    if (address.empty()) {
        if (configuresAServer()) return std::nullopt;
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return std::nullopt;
        return runtime + "/pulse/native";
    }
    if (address.rfind("unix:", 0) == 0) address.erase(0, 5);
    // A list of servers, a host or tcp: only the library tries those.
    if (address.empty() || address.front() != '/' || address.find_first_of(" \t\n") != std::string::npos)
        return std::nullopt;
    return address;
}

std::unique_ptr<ToneOutput> MakeNativeTone(PulseToneOptions options)
{
    return std::make_unique<NativeTone>(std::move(options));
}

ToneOutput& systemTone()
{
    // Deliberately leaked: a click thread that outlives main() may still be playing through it.
    static ToneOutput* const tone = MakeNativeTone().release();
    return *tone;
}

} // namespace platform
