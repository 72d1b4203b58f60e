// One calculator per settings file: a lock and a local socket in the user's runtime folder, both
// named after the settings file's path. The running calculator holds the lock and listens; a second
// start finds the lock taken and hands its launch over through the socket instead of opening a twin.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a second start hands to the running calculator: its launcher's startup notification id (X11,
// DESKTOP_STARTUP_ID) and activation token (Wayland, XDG_ACTIVATION_TOKEN); either may be empty.
struct InstanceRequest
{
    std::string startupId;
    std::string activationToken;
    bool operator==(const InstanceRequest&) const = default;
};

// The request as it travels: "activate", then one "name=value" line per value, then an empty line.
// Line breaks inside a value are dropped.
std::string RequestText(const InstanceRequest& request);
// The request once its empty line has arrived; nullopt while it is incomplete or when the text is not
// a request. Unknown lines are skipped, so that a later version may add some.
std::optional<InstanceRequest> ParseRequest(std::string_view text);

// One connection of a second start to the running calculator, read without blocking.
class InstanceConnection
{
  public:
    explicit InstanceConnection(int fd); // takes the descriptor
    ~InstanceConnection();
    InstanceConnection(const InstanceConnection&) = delete;
    InstanceConnection& operator=(const InstanceConnection&) = delete;

    int fd() const { return m_fd; }
    enum class State { Waiting, Complete, Broken };
    // Reads what has arrived. Broken: the other end left, or sent too much or something else.
    State ReadAvailable();
    const InstanceRequest& Request() const { return m_request; }
    // Tells the second start that its request has been taken.
    void Answer();

  private:
    int m_fd;
    std::string m_received;
    InstanceRequest m_request;
};

class InstanceClaim
{
  public:
    enum class Outcome {
        Own,         // this process holds the settings file: it listens
        AnotherRuns, // a running calculator holds it: hand over
        Unguarded,   // no private runtime folder, so copies cannot find each other: run as one may
    };
    enum class HandOverResult {
        Answered, // the running calculator took the request
        TookOver, // it ended meanwhile: this process holds the settings file now
        NoAnswer, // it holds the settings file but did not answer in time
    };

    // Takes the lock for the settings file without waiting. The runtime folder is $XDG_RUNTIME_DIR,
    // used only when it is a folder of this user that nobody else may write to.
    static InstanceClaim Claim(const std::string& settingsFile);
    InstanceClaim(InstanceClaim&& other) noexcept;
    InstanceClaim& operator=(InstanceClaim&&) = delete;
    InstanceClaim(const InstanceClaim&) = delete;
    ~InstanceClaim();

    Outcome outcome() const { return m_outcome; }
    const std::string& SocketPath() const { return m_socket; }
    // The process id that the holder wrote into the lock; 0 when unknown.
    pid_t Holder() const;

    // Own: listens on the socket (replacing one that a killed calculator left behind), which only
    // this user may open whatever the umask, and returns the non-blocking listening descriptor,
    // which the claim keeps. On failure the lock is released and
    // the claim becomes Unguarded, so that a later start is not kept waiting; -1.
    int Listen();
    // Own, after Listen: the next waiting connection of this user, or null when none is waiting.
    // Connections of other users are closed unread.
    std::unique_ptr<InstanceConnection> Accept();
    // AnotherRuns: sends the request and waits up to `patience` for the answer. A calculator that is
    // still starting is not listening yet, so connecting is tried again until then.
    HandOverResult HandOver(const InstanceRequest& request, std::chrono::milliseconds patience);

  private:
    InstanceClaim() = default;
    bool TryLock();

    Outcome m_outcome = Outcome::Unguarded;
    int m_lock = -1;
    int m_listener = -1;
    std::string m_socket;
};

} // namespace platform
