// One calculator per settings file: who holds a settings file, how a second start's request reaches
// the holder, and that a killed holder, a holder still starting or a silent one neither blocks the
// next start nor keeps it waiting for ever.
#include "platform/instance_lock.h"
#include "tests/support/as_nobody.h"
#include "tests/support/private_home.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Claim = platform::InstanceClaim;

// Each test gets a runtime folder of its own, and XDG_RUNTIME_DIR gets main()'s value back after it.
class SingleInstance : public ::testing::Test
{
  protected:
    // What the running calculator does while its event loop waits: accept, read, answer.
    static std::optional<platform::InstanceRequest> Serve(Claim& holder, std::chrono::milliseconds limit)
    {
        // The limit is looked at only between polls, so it holds as long as Accept and
        // ReadAvailable come back at once when there is nothing to take.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_ptr<platform::InstanceConnection> connection;
        while (std::chrono::steady_clock::now() < deadline) {
            // Once a connection is there it is kept and read again on each round, as a request may
            // arrive in several pieces; no second one is accepted meanwhile.
            if (!connection) connection = holder.Accept();
            if (connection) {
                switch (connection->ReadAvailable()) {
                case platform::InstanceConnection::State::Complete:
                    // The answer goes out before the return, which destroys the connection;
                    // HandOver on the other side waits for it to report Answered.
                    connection->Answer();
                    return connection->Request();
                case platform::InstanceConnection::State::Broken:
                    return std::nullopt;
                case platform::InstanceConnection::State::Waiting:
                    break;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    // Declared before m_runtime, whose initialiser reads it; m_settings depends on m_folder in the
    // same way, so the order of these members matters.
    PrivateHome m_home;
    fs::path m_runtime = m_home.runtime();
    TempFolder m_folder;
    // The fixture does not create this file: the claims in these tests are made on a path, whether
    // or not a file is there.
    fs::path m_settings = m_folder / "orrery.ini";
};

TEST_F(SingleInstance, OneSettingsFileHasOneHolderAndOthersRunBesideIt)
{
    Claim first = Claim::Claim(m_settings);
    Claim second = Claim::Claim(m_settings);
    // The same file name in another folder counts as another settings file, so this claim succeeds
    // while the first is still held.
    Claim other = Claim::Claim(m_folder / "copy" / "orrery.ini");
    EXPECT_EQ(first.outcome(), Claim::Outcome::Own);
    EXPECT_EQ(second.outcome(), Claim::Outcome::AnotherRuns);
    // Both claims live in this process, so the holder found is the process itself: a claim shuts
    // out a second one even within one process.
    EXPECT_EQ(second.Holder(), ::getpid());
    EXPECT_EQ(other.outcome(), Claim::Outcome::Own);
    EXPECT_NE(first.SocketPath(), other.SocketPath());
    EXPECT_EQ(fs::path(first.SocketPath()).parent_path(), m_runtime);
}

TEST_F(SingleInstance, TwoSpellingsOfOneFileMeet)
{
    fs::create_directories(m_folder / "real");
    fs::create_directory_symlink(m_folder / "real", m_folder / "link");
    Claim first = Claim::Claim(m_folder / "real" / "orrery.ini");
    // The claim is a temporary that ends with its statement, while the first one stays alive
    // through both checks and is what they run into.
    EXPECT_EQ(Claim::Claim(m_folder / "link" / "orrery.ini").outcome(), Claim::Outcome::AnotherRuns);
    EXPECT_EQ(Claim::Claim(m_folder / "real" / ".." / "real" / "orrery.ini").outcome(),
              Claim::Outcome::AnotherRuns);
}

TEST_F(SingleInstance, SecondStartHandsItsLaunchOver)
{
    Claim holder = Claim::Claim(m_settings);
    // Listening starts before the second start is launched, so here it finds a socket at once; the
    // test of a holder still starting covers the other order.
    ASSERT_GE(holder.Listen(), 0);
    const platform::InstanceRequest sent{"launcher-12_TIME345", "wayland token"};
    // HandOver blocks until it is answered, and the answer comes from Serve on this thread, so the
    // two must run side by side.
    auto handOver = std::async(std::launch::async, [&] {
        Claim second = Claim::Claim(m_settings);
        return second.HandOver(sent, 5s);
    });
    // Serving must come before get(): the other way round, this thread would wait out the whole
    // patience with nobody answering.
    EXPECT_EQ(Serve(holder, 5s), sent);
    EXPECT_EQ(handOver.get(), Claim::HandOverResult::Answered);
}

// The socket file outlives a killed holder; its lock does not.
TEST_F(SingleInstance, KilledHolderLeavesNothingThatBlocksTheNextStart)
{
    // The child reports through this pipe when it listens, so that it is not killed before its
    // socket exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Claim holder = Claim::Claim(m_settings);
        // Reports "1" only if the child both owns the file and listens; with "0" the parent stops
        // the test, as a kill would then prove nothing.
        const bool listening = holder.outcome() == Claim::Outcome::Own && holder.Listen() >= 0;
        (void)!::write(ready[1], listening ? "1" : "0", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child was killed and waited for first: once waitpid returns, its descriptors are closed,
    // so this claim does not race with its end.
    Claim next = Claim::Claim(m_settings);
    // Looked at before Listen, for without a leftover file the rest would not show that an old
    // socket is coped with. The claims agree on the name because it follows from the settings
    // path.
    ASSERT_TRUE(fs::exists(fs::symlink_status(next.SocketPath()))) << "the killed holder's socket stays";

    ASSERT_EQ(next.outcome(), Claim::Outcome::Own);
    // Binding a socket to a name that exists fails, so success here means that the leftover was
    // dealt with.
    ASSERT_GE(next.Listen(), 0);
    auto handOver = std::async(std::launch::async, [&] { return Claim::Claim(m_settings).HandOver({}, 5s); });
    EXPECT_EQ(Serve(next, 5s), platform::InstanceRequest{});
    EXPECT_EQ(handOver.get(), Claim::HandOverResult::Answered);
}

TEST_F(SingleInstance, HolderStillStartingIsWaitedFor)
{
    Claim holder = Claim::Claim(m_settings);
    auto handOver = std::async(std::launch::async, [&] {
        return Claim::Claim(m_settings).HandOver({"id", ""}, 10s);
    });
    // Time for the other thread to find the file held but nobody listening. Its patience of 10 s
    // is far longer, so it must keep trying instead of giving up at the first failure.
    std::this_thread::sleep_for(300ms);
    ASSERT_GE(holder.Listen(), 0);
    EXPECT_EQ(Serve(holder, 10s), (platform::InstanceRequest{"id", ""}));
    EXPECT_EQ(handOver.get(), Claim::HandOverResult::Answered);
}

TEST_F(SingleInstance, SilentHolderIsGivenUpAfterThePatience)
{
    Claim holder = Claim::Claim(m_settings);
    // The holder listens but nothing here calls Accept, so a connection can wait in the kernel's
    // queue without ever getting an answer.
    ASSERT_GE(holder.Listen(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Claim::Claim(m_settings).HandOver({}, 300ms), Claim::HandOverResult::NoAnswer);
    // Ten times the patience, so that a slow machine does not fail the test while a wait without
    // end still would.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(SingleInstance, HolderThatEndsMeanwhileLeavesTheFileToTheWaitingStart)
{
    // On the heap so that the holder can end at a chosen moment, between the second claim and its
    // HandOver.
    auto holder = std::make_unique<Claim>(Claim::Claim(m_settings));
    Claim second = Claim::Claim(m_settings);
    ASSERT_EQ(second.outcome(), Claim::Outcome::AnotherRuns);
    holder.reset();
    EXPECT_EQ(second.HandOver({}, 5s), Claim::HandOverResult::TookOver);
    // HandOver changes the claim itself: the outcome was AnotherRuns before the call and is Own
    // after it, so the caller can go on to Listen.
    EXPECT_EQ(second.outcome(), Claim::Outcome::Own);
    EXPECT_GE(second.Listen(), 0);
    // A third claim is turned away, which shows that the file is really held and not merely
    // reported as taken over.
    EXPECT_EQ(Claim::Claim(m_settings).outcome(), Claim::Outcome::AnotherRuns);
}

TEST_F(SingleInstance, HolderThatEndsRemovesItsSocket)
{
    fs::path socket;
    {
        Claim holder = Claim::Claim(m_settings);
        ASSERT_GE(holder.Listen(), 0);
        socket = holder.SocketPath();
        // Checked while the holder lives, so that the absence after the block means removal and
        // not a socket that was never made.
        EXPECT_TRUE(fs::exists(fs::symlink_status(socket)));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));
}

// Connects to the socket and sends a whole request; 0 when that worked, 1 when the connection was
// refused, 2 when no socket could be made.
int KnockOn(const fs::path& socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 2;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied, and the address was zeroed, so the name always ends
    // in a zero byte.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const std::string text = platform::RequestText({"intruder_TIME1", ""});
    // Success means that the kernel queued the connection and took all the bytes, not that the
    // holder accepted it. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that
    // would end the process.
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    ::close(fd);
    return sent ? 0 : 1;
}

// However open the umask and the runtime folder, another user cannot reach the socket: its mode
// keeps them out, and where the mode no longer does, the holder turns them away on its own.
TEST_F(SingleInstance, NoOtherUserGetsIn)
{
    // A folder that others may enter, so that it is the socket's own mode that keeps them out and
    // not the folder above it.
    const fs::path runtime = WorkFolderFor(m_folder) / "runtime";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0755);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // With a umask of 0 nothing is masked from a new file's mode, so the 0600 expected below must
    // come from the holder. The old value is put back before the first assertion, which could
    // leave the test early.
    const mode_t umaskBefore = ::umask(0);
    Claim holder = Claim::Claim(m_settings);
    const int listening = holder.Listen();
    ::umask(umaskBefore);
    ASSERT_GE(listening, 0);
    EXPECT_EQ(ModeOf(holder.SocketPath()), 0600u);
    if (::geteuid() != 0) GTEST_SKIP() << "only root can connect as another user";

    // On Linux connecting needs write permission on the socket file, so mode 0600 must make
    // connect fail, which KnockOn reports as 1.
    const int refused = RunAsNobody([&] { return KnockOn(holder.SocketPath()); });
    ASSERT_NE(refused, NoUserToDropTo) << "no user to drop root's rights to";
    EXPECT_EQ(refused, 1) << "another user connected through the socket's mode";

    ::chmod(holder.SocketPath().c_str(), 0777);
    // With the mode opened to all, the connection itself must succeed; otherwise the empty Accept
    // that follows would say nothing about the holder's own check.
    ASSERT_EQ(RunAsNobody([&] { return KnockOn(holder.SocketPath()); }), 0);
    EXPECT_FALSE(holder.Accept()) << "another user's connection was taken";
    // The counter-check: the same knock from the holder's own user is taken, so Accept does not
    // simply turn everyone away, and the refused connection no longer stands in the queue before
    // it.
    ASSERT_EQ(KnockOn(holder.SocketPath()), 0);
    EXPECT_TRUE(holder.Accept()) << "the user's own connection was turned away";
}

struct RuntimeCase
{
    const char* name;
    // Spoils the runtime folder or XDG_RUNTIME_DIR after the fixture has set them up and before
    // the first claim.
    std::function<void(const fs::path& runtime)> prepare;
};

// SingleInstance is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UnusableRuntimeFolder : public SingleInstance, public ::testing::WithParamInterface<RuntimeCase>
{
};

// Another user who can make files in the folder could keep the calculator from starting.
TEST_P(UnusableRuntimeFolder, LeavesTheCalculatorUnguarded)
{
    GetParam().prepare(m_runtime);
    EXPECT_EQ(Claim::Claim(m_settings).outcome(), Claim::Outcome::Unguarded);
    // The first claim is gone by now; the same outcome again shows that it left nothing behind
    // that changes the next start.
    EXPECT_EQ(Claim::Claim(m_settings).outcome(), Claim::Outcome::Unguarded);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, UnusableRuntimeFolder,
    ::testing::Values(RuntimeCase{"Unset", [](const fs::path&) { ::unsetenv("XDG_RUNTIME_DIR"); }},
                      RuntimeCase{"Relative",
                                  [](const fs::path&) { ::setenv("XDG_RUNTIME_DIR", "runtime", 1); }},
                      RuntimeCase{"WritableByOthers", [](const fs::path& r) { ::chmod(r.c_str(), 0777); }},
                      RuntimeCase{"NotAFolder",
                                  [](const fs::path& r) {
                                      fs::remove(r);
                                      WriteBytes(r, "");
                                  }},
                      RuntimeCase{"TooLongForASocketName",
                                  [](const fs::path& r) {
                                      // A name of 100 letters is legal for a folder, but a socket
                                      // address on Linux holds 108 bytes: with its slash the name
                                      // takes 101, which leaves 7 for the runtime path, another
                                      // slash and the socket's own name.
                                      const fs::path deep = r / std::string(100, 'd');
                                      fs::create_directories(deep);
                                      ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RequestCase
{
    const char* name;
    std::string text;
    // Empty when the text is not a whole request, which differs from a request whose two values
    // are empty strings.
    std::optional<platform::InstanceRequest> expected;
};

class InstanceRequestText : public ::testing::TestWithParam<RequestCase>
{
};

TEST_P(InstanceRequestText, ParsesAsExpected)
{
    EXPECT_EQ(platform::ParseRequest(GetParam().text), GetParam().expected);
}

// A value runs from the first "=" to the end of its line, so "activation-token=t=1" gives "t=1".
// Line breaks inside a value are dropped on the round trip, "x\ny" coming back as "xy", since a
// break would start a new line of the request. The last case does end with an empty line but does
// not begin with "activate".
INSTANTIATE_TEST_SUITE_P(
    Platform, InstanceRequestText,
    ::testing::Values(RequestCase{"BothValues", "activate\nstartup-id=a b_TIME1\nactivation-token=t=1\n\n",
                                  platform::InstanceRequest{"a b_TIME1", "t=1"}},
                      RequestCase{"AsWritten", platform::RequestText({"x\ny", "z\r"}),
                                  platform::InstanceRequest{"xy", "z"}},
                      RequestCase{"UnknownLinesAreSkipped", "activate\nscreen=1\nstartup-id=s\nnoise\n\n",
                                  platform::InstanceRequest{"s", ""}},
                      RequestCase{"IncompleteWithoutItsEmptyLine", "activate\nstartup-id=s\n", std::nullopt},
                      RequestCase{"SomethingElse", "GET / HTTP/1.0\n\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConnectionCase
{
    const char* name;
    std::string sent;
    // Whether the sender closes its end before the last read, which separates a request that may
    // still go on from one that never will.
    bool closeAfter;
    platform::InstanceConnection::State expected;
};

class InstanceConnectionRead : public ::testing::TestWithParam<ConnectionCase>
{
};

TEST_P(InstanceConnectionRead, EndsInTheExpectedState)
{
    int ends[2];
    // Both ends are non-blocking: a read with nothing to take and a write into a full buffer
    // return at once instead of hanging the test.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    // The connection is given ends[0]; the test itself closes only ends[1].
    platform::InstanceConnection connection(ends[0]);
    std::string sent = GetParam().sent;
    // Sent in pieces with a read after each, so that the long request cannot fill the socket
    // buffer: its 9 + 20000 bytes go in at most five pieces of up to 4096.
    while (!sent.empty()) {
        const ssize_t done = ::write(ends[1], sent.data(), std::min<std::size_t>(sent.size(), 4096));
        if (done <= 0) break;
        sent.erase(0, static_cast<std::size_t>(done));
        if (connection.ReadAvailable() == platform::InstanceConnection::State::Broken) break;
    }
    if (GetParam().closeAfter) ::close(ends[1]);
    // This read may find nothing new, so a state reached in the loop must be reported again: a
    // whole request stays Complete and a broken one stays Broken.
    EXPECT_EQ(connection.ReadAvailable(), GetParam().expected);
    if (!GetParam().closeAfter) ::close(ends[1]);
}

using State = platform::InstanceConnection::State;
// FirstHalfWaits and LeftHalfWay send the same bytes and differ only in the close. "hello" is
// refused without waiting for an empty line, and the endless line is refused for its length while
// the sender is still connected.
INSTANTIATE_TEST_SUITE_P(
    Platform, InstanceConnectionRead,
    ::testing::Values(
        ConnectionCase{"WholeRequest", platform::RequestText({"id", ""}), false, State::Complete},
        ConnectionCase{"FirstHalfWaits", "activate\nstartup-", false, State::Waiting},
        ConnectionCase{"LeftHalfWay", "activate\nstartup-", true, State::Broken},
        ConnectionCase{"NotARequest", "hello\n", false, State::Broken},
        ConnectionCase{"EndlessRequest", "activate\n" + std::string(20000, 'a'), false, State::Broken}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
