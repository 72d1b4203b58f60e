#include "platform/instance_lock.h"

#include "platform/path_resolve.h"
#include "platform/path_text.h"
#include "platform/unix_address.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view RequestHead = "activate";
constexpr std::string_view AnswerText = "ok\n";
constexpr std::size_t LongestRequest = 8192;

// FNV-1a: a name that every version of the program computes alike for the same path.
std::string PathDigest(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// $XDG_RUNTIME_DIR when only this user can make files in it; another user who could would be able
// to keep the calculator from starting.
std::optional<std::string> PrivateRuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || folder[0] != '/') return std::nullopt;
    struct stat info = {};
    if (::stat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::nullopt;
    return std::string(folder);
}

std::string WithoutLineBreaks(std::string_view value)
{
    std::string clean;
    for (const char c : value)
        if (c != '\n' && c != '\r') clean += c;
    return clean;
}

// The file's mode keeps other users out; the kernel's word on who connected holds even where a mode
// does not (a file system that ignores modes, a mode changed behind the program's back).
bool FromThisUser(int fd)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

void CloseQuietly(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

std::string RequestText(const InstanceRequest& request)
{
    std::string text(RequestHead);
    text += "\nstartup-id=" + WithoutLineBreaks(request.startupId);
    text += "\nactivation-token=" + WithoutLineBreaks(request.activationToken);
    text += "\n\n";
    return text;
}

std::optional<InstanceRequest> ParseRequest(std::string_view text)
{
    const std::size_t end = text.find("\n\n");
    if (end == std::string_view::npos) return std::nullopt;
    text = text.substr(0, end + 1);
    const std::size_t firstEnd = text.find('\n');
    if (text.substr(0, firstEnd) != RequestHead) return std::nullopt;
    InstanceRequest request;
    for (std::size_t at = firstEnd + 1; at < text.size();) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::string_view line = text.substr(at, lineEnd - at);
        at = lineEnd + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (name == "startup-id") request.startupId = value;
        if (name == "activation-token") request.activationToken = value;
    }
    return request;
}

InstanceConnection::InstanceConnection(int fd) : m_fd(fd) {}

InstanceConnection::~InstanceConnection()
{
    CloseQuietly(m_fd);
}

InstanceConnection::State InstanceConnection::ReadAvailable()
{
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0) {
            m_received.append(buffer, static_cast<std::size_t>(got));
            if (m_received.size() > LongestRequest) return State::Broken;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        const bool open = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (const auto request = ParseRequest(m_received)) {
            m_request = *request;
            return State::Complete;
        }
        const bool mayBeRequest = std::string_view(m_received).substr(0, RequestHead.size()) ==
                                  RequestHead.substr(0, std::min(RequestHead.size(), m_received.size()));
        return open && mayBeRequest ? State::Waiting : State::Broken;
    }
}

void InstanceConnection::Answer()
{
    // A few bytes on an empty socket: written at once, or the other end is gone.
    (void)!::send(m_fd, AnswerText.data(), AnswerText.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

InstanceClaim InstanceClaim::Claim(const std::string& settingsFile)
{
    InstanceClaim claim;
    const auto runtime = PrivateRuntimeFolder();
    if (!runtime) return claim;
    // Two spellings of one file (a link, "..") must meet; the file itself may not exist yet. A path
    // that cannot be resolved is named as it was given.
    const std::optional<std::string> canonical = WeaklyCanonicalPath(AbsolutePath(settingsFile));
    const std::string name = "orrery-" + PathDigest(canonical ? *canonical : settingsFile);
    const std::string lockPath = JoinPath(*runtime, name + ".lock");
    claim.m_socket = JoinPath(*runtime, name + ".socket");
    sockaddr_un address;
    if (!UnixSocketAddress(claim.m_socket, address)) return claim;
    claim.m_lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (claim.m_lock < 0) return claim;
    claim.m_outcome = claim.TryLock() ? Outcome::Own : Outcome::AnotherRuns;
    return claim;
}

// The lock belongs to the open file and goes with the process, however it ends: a killed calculator
// leaves no lock behind, only its socket file.
bool InstanceClaim::TryLock()
{
    while (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_lock, 0) == 0) (void)!::pwrite(m_lock, pid.data(), pid.size(), 0);
    return true;
}

InstanceClaim::InstanceClaim(InstanceClaim&& other) noexcept
    : m_outcome(other.m_outcome), m_lock(other.m_lock), m_listener(other.m_listener),
      m_socket(std::move(other.m_socket))
{
    other.m_lock = other.m_listener = -1;
    other.m_outcome = Outcome::Unguarded;
}

InstanceClaim::~InstanceClaim()
{
    // The socket goes before the lock, so that nobody who takes the lock next finds it.
    if (m_listener >= 0) ::unlink(m_socket.c_str());
    CloseQuietly(m_listener);
    CloseQuietly(m_lock);
}

pid_t InstanceClaim::Holder() const
{
    char text[32] = {};
    if (m_lock < 0 || ::pread(m_lock, text, sizeof text - 1, 0) <= 0) return 0;
    return static_cast<pid_t>(std::atol(text));
}

int InstanceClaim::Listen()
{
    if (m_outcome != Outcome::Own) return -1;
    if (m_listener >= 0) return m_listener;
    sockaddr_un address;
    UnixSocketAddress(m_socket, address);
    // Whoever made a socket file here has ended, or the lock would still be taken.
    ::unlink(m_socket.c_str());
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // bind makes the socket file with the mode the umask leaves, and a runtime folder that others
    // may enter would let them connect; the mode is made private before listen, and nobody can
    // connect until then.
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(m_socket.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(m_listener, 8) != 0) {
        CloseQuietly(m_listener);
        CloseQuietly(m_lock);
        m_outcome = Outcome::Unguarded;
        return -1;
    }
    return m_listener;
}

std::unique_ptr<InstanceConnection> InstanceClaim::Accept()
{
    if (m_listener < 0) return nullptr;
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0 && FromThisUser(fd)) return std::make_unique<InstanceConnection>(fd);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        if (errno != EINTR) return nullptr;
    }
}

InstanceClaim::HandOverResult InstanceClaim::HandOver(const InstanceRequest& request,
                                                      std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    sockaddr_un address;
    UnixSocketAddress(m_socket, address);
    const std::string text = RequestText(request);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return HandOverResult::NoAnswer;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            bool answered = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
            bool turnedAway = !answered;
            std::string reply;
            while (answered && reply.find('\n') == std::string::npos) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                pollfd wait = {fd, POLLIN, 0};
                if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                    answered = false;
                    break;
                }
                char buffer[64];
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0) {
                    answered = false;
                    turnedAway = reply.empty();
                } else {
                    reply.append(buffer, static_cast<std::size_t>(got));
                }
            }
            ::close(fd);
            if (answered) return reply == AnswerText ? HandOverResult::Answered : HandOverResult::NoAnswer;
            // Closed unanswered: a calculator busy with as many connections as it serves at once
            // closes the others at once; one of them may be this one.
            if (!turnedAway || Clock::now() >= deadline) return HandOverResult::NoAnswer;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        ::close(fd);
        // Not listening: still starting, or it has just ended and released the lock.
        if (TryLock()) {
            m_outcome = Outcome::Own;
            return HandOverResult::TookOver;
        }
        if (Clock::now() >= deadline) return HandOverResult::NoAnswer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace platform
