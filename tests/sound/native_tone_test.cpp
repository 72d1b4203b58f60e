// The native tone sink's own rules: which addresses it speaks itself, which cookie it proves itself
// with, and a server that answers wrongly or hostilely, which is refused without a crash or a hang
// and without handing over to the client library.
#include "platform/tone_native.h"
#include "platform/tone_native_wire.h"
#include "tests/support/qt_temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using platform::wire::Command;
using platform::wire::CommandWriter;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sets an environment variable for one test and restores it after.
class EnvironmentValue
{
  public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool soundLibraryIsLoaded()
{
    void* handle = dlopen(platform::PulseToneOptions{}.library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// One frame as the scripted server reads it: the payload of a command.
struct Frame
{
    std::uint32_t command = 0;
    std::uint32_t tag = 0;
    Bytes payload;
};

std::uint32_t wordAt(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

bool readExactly(int fd, std::uint8_t* into, std::size_t count)
{
    while (count > 0) {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 3000) <= 0) return false;
        const ssize_t n = ::read(fd, into, count);
        if (n <= 0) return false;
        into += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the client's next frame; the command and tag are the payload's first two values.
std::optional<Frame> readFrame(int fd)
{
    Bytes header(platform::wire::HeaderSize);
    if (!readExactly(fd, header.data(), header.size())) return std::nullopt;
    Frame frame;
    frame.payload.resize(wordAt(header, 0));
    if (!readExactly(fd, frame.payload.data(), frame.payload.size())) return std::nullopt;
    if (wordAt(header, 4) == platform::wire::ControlChannel && frame.payload.size() >= 10) {
        frame.command = wordAt(frame.payload, 1);
        frame.tag = wordAt(frame.payload, 6);
    }
    return frame;
}

void sendAll(int fd, const Bytes& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

Bytes reply(std::uint32_t tag, std::initializer_list<std::uint32_t> values)
{
    CommandWriter answer(Command::Reply, tag);
    for (std::uint32_t value : values)
        answer.u32(value);
    return answer.frame();
}

Bytes error(std::uint32_t tag, std::uint32_t code)
{
    return CommandWriter(Command::Error, tag).u32(code).frame();
}

// A frame header followed by `payload`, with the length it claims.
Bytes rawFrame(std::uint32_t claimedLength, const Bytes& payload)
{
    Bytes bytes;
    for (std::uint32_t word : {claimedLength, platform::wire::ControlChannel, 0u, 0u, 0u})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A server on a unix socket that takes one connection and plays `script` on it, then takes no
// other: a later connection is refused.
class ScriptedServer
{
  public:
    using Script = std::function<void(int connection)>;

    ScriptedServer(const QString& path, Script script) : m_path(QFile::encodeName(path).toStdString())
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof(address.sun_path) - 1);
        m_listening = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                      ::listen(m_listener, 4) == 0;
        m_thread = std::thread([this, script = std::move(script)] {
            pollfd watched{m_listener, POLLIN, 0};
            if (::poll(&watched, 1, 5000) <= 0) return;
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            ::close(m_listener);
            m_listener = -1;
            if (connection < 0) return;
            script(connection);
            // Held open until the client is done, so that only the script's answers count.
            pollfd client{connection, POLLIN, 0};
            char byte;
            while (::poll(&client, 1, 5000) > 0 && ::read(connection, &byte, 1) > 0) {
            }
            ::close(connection);
        });
    }
    ~ScriptedServer()
    {
        m_thread.join();
        if (m_listener >= 0) ::close(m_listener);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool listening() const { return m_listening; }
    std::string address() const { return "unix:" + m_path; }

  private:
    std::string m_path;
    int m_listener = -1;
    bool m_listening = false;
    std::thread m_thread;
};

// The stream's channel as the scripted server gives it.
constexpr std::uint32_t StreamChannel = 4;

// Answers the first `steps` commands of the opening as a sound server does: 0 the authentication,
// 1 the client's name, 2 the stream. Returns the tag of the next command when the opening is not
// through, 0 when it is, nothing when the client stopped talking.
std::optional<std::uint32_t> answerOpening(int fd, int steps)
{
    for (int step = 0; step < steps; ++step) {
        const auto frame = readFrame(fd);
        if (!frame) return std::nullopt;
        if (step == 0) sendAll(fd, reply(frame->tag, {32}));
        if (step == 1) sendAll(fd, reply(frame->tag, {3}));
        if (step == 2) sendAll(fd, reply(frame->tag, {StreamChannel, 11, 1920}));
    }
    if (steps >= 3) return 0;
    const auto frame = readFrame(fd);
    if (!frame) return std::nullopt;
    return frame->tag;
}

constexpr platform::Tone Click[] = {{600, 1}, {800, 2}};

platform::PulseToneOptions optionsFor(const std::string& address, std::vector<std::string>& warnings)
{
    platform::PulseToneOptions options;
    options.server = address;
    options.answerWithin = 300ms;
    options.firstRetry = 10s; // within a test, the one open is the one failure
    options.warn = [&warnings](const std::string& text) { warnings.push_back(text); };
    return options;
}

} // namespace

TEST(NativeServerPath, SpeaksUnixSocketsAndLeavesTheRestToTheLibrary)
{
    const struct
    {
        const char* address;
        std::optional<std::string> path;
    } cases[] = {
        {"unix:/run/user/1000/pulse/native", "/run/user/1000/pulse/native"},
        {"/tmp/orrery/native", "/tmp/orrery/native"},
        {"tcp:localhost:4713", std::nullopt},
        {"tcp6:[::1]", std::nullopt},
        {"localhost", std::nullopt},
        {"unix:relative/native", std::nullopt},
        {"unix:/run/a/native unix:/run/b/native", std::nullopt}, // a list: the library tries each
        {"{0123456789abcdef}unix:/run/a/native", std::nullopt},
        {"unix:", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NativeServerPath(c.address), c.path) << c.address;
}

TEST(NativeServerPath, TheDefaultIsPulseServerElseTheSessionsSocket)
{
    QtTempFolder dir;
    EnvironmentValue noConfiguration("PULSE_CLIENTCONFIG",
                                     QFile::encodeName(dir.path() + "/none").toStdString());
    {
        EnvironmentValue server("PULSE_SERVER", "unix:/run/named/native");
        EnvironmentValue runtime("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(platform::NativeServerPath(""), "/run/named/native");
    }
    {
        EnvironmentValue server("PULSE_SERVER", std::nullopt);
        EnvironmentValue runtime("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(platform::NativeServerPath(""), "/run/user/7/pulse/native");
    }
    {
        EnvironmentValue server("PULSE_SERVER", "tcp:sound.example:4713");
        EXPECT_EQ(platform::NativeServerPath(""), std::nullopt);
    }
    {
        // Nowhere to look: the library, which knows its configuration, looks.
        EnvironmentValue server("PULSE_SERVER", std::nullopt);
        EnvironmentValue runtime("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(platform::NativeServerPath(""), std::nullopt);
    }
}

TEST(NativeServerPath, AServerInTheLibrarysConfigurationIsTheLibrarysToFind)
{
    QtTempFolder dir;
    // A line that ends past the first block the reader takes in.
    const std::string longComment = "; " + std::string(5000, 'x') + "\n";
    const struct
    {
        std::string text;
        bool handsOver;
    } cases[] = {
        {"; default-server = unix:/elsewhere\nautospawn = no\n", false},
        {"autospawn = no\n  default-server = tcp:sound.example\n", true},
        {"default-server =\n", false},
        {"default-server = \r\nautospawn = no\r\n", false},
        {"autospawn = no\r\ndefault-server = tcp:sound.example\r\n", true},
        {"autospawn = no\n\tdefault-server=tcp:sound.example", true}, // no newline at the end
        {longComment + "default-server = tcp:sound.example\n", true},
        {std::string(4090, ' ') + "default-server = tcp:sound.example\n", true}, // across two blocks
        {longComment + longComment, false},
    };
    EnvironmentValue server("PULSE_SERVER", std::nullopt);
    EnvironmentValue runtime("XDG_RUNTIME_DIR", "/run/user/7");
    const QString path = dir.path() + "/client.conf";
    EnvironmentValue named("PULSE_CLIENTCONFIG", QFile::encodeName(path).toStdString());
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.data(), static_cast<qint64>(c.text.size()));
        file.close();
        EXPECT_EQ(platform::NativeServerPath(""),
                  c.handsOver ? std::nullopt : std::optional<std::string>("/run/user/7/pulse/native"))
            << c.text.substr(0, 80);
    }
    // A folder or a FIFO at the path holds no server, and reading it does not wait for a writer.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(platform::NativeServerPath(""), "/run/user/7/pulse/native");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(platform::NativeServerPath(""), "/run/user/7/pulse/native");
}

// A server that breaks off the opening: how, and after how many good answers.
struct Refusal
{
    const char* name;
    int goodAnswers;
    // What the server sends instead of the answer to the command with `tag`.
    Bytes (*answer)(std::uint32_t tag);
};

class NativeRefusalTest : public ::testing::TestWithParam<Refusal>
{
  protected:
    QtTempFolder m_dir;
    std::vector<std::string> m_warnings;
};

TEST_P(NativeRefusalTest, IsSilenceWithOneWarningAndNoLibrary)
{
    const Refusal refusal = GetParam();
    ScriptedServer server(m_dir.path() + "/native", [&](int fd) {
        if (const auto tag = answerOpening(fd, refusal.goodAnswers)) sendAll(fd, refusal.answer(*tag));
    });
    ASSERT_TRUE(server.listening());
    auto tone = platform::MakeNativeTone(optionsFor(server.address(), m_warnings));

    const auto start = std::chrono::steady_clock::now();
    tone->playSequence(Click);
    tone->playSequence(Click); // within the back-off: no new attempt, no new warning
    const auto spent = std::chrono::steady_clock::now() - start;

    EXPECT_LT(spent, 1500ms); // at most the wait for one answer, and the clicks' own length
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("silent"), std::string::npos) << m_warnings[0];
    EXPECT_FALSE(soundLibraryIsLoaded());
}

const Refusal Refusals[] = {
    {"FrameLargerThanAnyServerSends", 0, [](std::uint32_t) { return rawFrame(0x7fffffff, Bytes(64, 0xab)); }},
    {"FrameCutShort", 0, [](std::uint32_t) { return rawFrame(40, Bytes(12, 'L')); }},
    {"VersionAsAString", 0,
     [](std::uint32_t tag) { return CommandWriter(Command::Reply, tag).string("32").frame(); }},
    {"UnknownTypeTag", 0,
     [](std::uint32_t) {
         return rawFrame(12, Bytes{'Z', 0, 0, 0, 2, 'Z', 0, 0, 0, 0, 'L', 0});
     }},
    {"CommandWithoutTag", 1,
     [](std::uint32_t) {
         return rawFrame(5, Bytes{'L', 0, 0, 0, 2});
     }},
    {"AnswerToAnotherCommandOnly", 0, [](std::uint32_t tag) { return reply(tag + 5, {32}); }},
    {"NoAnswerAtAll", 0, [](std::uint32_t) { return Bytes{}; }},
    {"StreamWithoutItsChannel", 2, [](std::uint32_t tag) { return reply(tag, {}); }},
    {"StreamRefused", 2, [](std::uint32_t tag) { return error(tag, 5); }},
    {"NameRefused", 1, [](std::uint32_t tag) { return error(tag, 3); }},
};

INSTANTIATE_TEST_SUITE_P(Native, NativeRefusalTest, ::testing::ValuesIn(Refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// A server that wants what only the client library offers: its sink takes over.
class NativeHandOverTest : public NativeRefusalTest
{
};

TEST_P(NativeHandOverTest, LoadsTheLibrarysSinkWhichThenTriesTheServer)
{
    const Refusal refusal = GetParam();
    ScriptedServer server(m_dir.path() + "/native", [&](int fd) {
        if (const auto tag = answerOpening(fd, refusal.goodAnswers)) sendAll(fd, refusal.answer(*tag));
    });
    ASSERT_TRUE(server.listening());
    auto tone = platform::MakeNativeTone(optionsFor(server.address(), m_warnings));
    EXPECT_FALSE(soundLibraryIsLoaded());
    tone->playSequence(Click);
    EXPECT_TRUE(soundLibraryIsLoaded());
    // The scripted server takes no second connection: the library's sink says so, once.
    tone->playSequence(Click);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("silent"), std::string::npos) << m_warnings[0];
}

const Refusal HandOvers[] = {
    {"VersionRefused", 0, [](std::uint32_t tag) { return error(tag, 17); }},
    {"AccessDenied", 0, [](std::uint32_t tag) { return error(tag, 1); }},
    {"OlderServer", 0, [](std::uint32_t tag) { return reply(tag, {12}); }},
};

INSTANTIATE_TEST_SUITE_P(Native, NativeHandOverTest, ::testing::ValuesIn(HandOvers),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

TEST(NativeTone, AStreamTheServerEndsIsSilenceWithOneWarning)
{
    QtTempFolder dir;
    std::vector<std::string> warnings;
    ScriptedServer server(dir.path() + "/native", [](int fd) {
        // Ended once the first click is in.
        if (!answerOpening(fd, 3) || !readFrame(fd)) return;
        sendAll(fd, CommandWriter(Command::PlaybackStreamKilled, platform::wire::InvalidIndex)
                        .u32(StreamChannel)
                        .frame());
    });
    ASSERT_TRUE(server.listening());
    auto tone = platform::MakeNativeTone(optionsFor(server.address(), warnings));
    tone->prepare();
    tone->playSequence(Click);
    EXPECT_TRUE(warnings.empty());
    std::this_thread::sleep_for(200ms); // the end of the stream has come in
    tone->playSequence(Click);
    tone->playSequence(Click);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ended the stream"), std::string::npos) << warnings[0];
}

// The cookie files a test lays out, and the cookie the server must then hear.
struct CookieCase
{
    const char* name;
    std::optional<std::string> pulseCookie;                 // PULSE_COOKIE, relative to the test's folder
    std::vector<std::pair<std::string, std::size_t>> files; // path and length, filled with its own byte
    std::optional<std::string> expected; // the file whose first 256 bytes are heard; none: zeros
};

class NativeCookieTest : public ::testing::TestWithParam<CookieCase>
{
};

Bytes contentOf(const std::string& path, std::size_t length)
{
    return Bytes(length, static_cast<std::uint8_t>(path.size() * 7 + length));
}

TEST_P(NativeCookieTest, TheServerHearsTheFirstWholeCookie)
{
    const CookieCase& c = GetParam();
    QtTempFolder dir;
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    for (const auto& [path, length] : c.files) {
        const std::string full = root + "/" + path;
        QDir().mkpath(QFile::decodeName(full.substr(0, full.rfind('/')).c_str()));
        if (path.ends_with("fifo")) {
            ASSERT_EQ(::mkfifo(full.c_str(), 0600), 0);
            continue;
        }
        if (path.ends_with("folder")) {
            QDir().mkpath(QFile::decodeName(full.c_str()));
            continue;
        }
        QFile file(QFile::decodeName(full.c_str()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const Bytes content = contentOf(path, length);
        file.write(reinterpret_cast<const char*>(content.data()), static_cast<qint64>(content.size()));
    }
    EnvironmentValue home("HOME", root + "/home");
    EnvironmentValue config("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentValue named("PULSE_COOKIE", c.pulseCookie
                                               ? std::optional<std::string>(root + "/" + *c.pulseCookie)
                                               : std::nullopt);

    Bytes heard;
    {
        ScriptedServer server(dir.path() + "/native", [&](int fd) {
            if (const auto frame = readFrame(fd))
                heard = frame->payload; // then the connection closes unanswered
        });
        ASSERT_TRUE(server.listening());
        std::vector<std::string> warnings;
        auto tone = platform::MakeNativeTone(optionsFor(server.address(), warnings));
        tone->prepare();
    }
    // The authentication: command, tag and version (five bytes each), then the cookie's type and
    // length, then the cookie.
    ASSERT_EQ(heard.size(), 15u + 5u + platform::wire::CookieLength);
    EXPECT_EQ(wordAt(heard, 16), platform::wire::CookieLength);
    const Bytes cookie(heard.begin() + 20, heard.end());
    Bytes expected(platform::wire::CookieLength, 0);
    for (const auto& [path, length] : c.files)
        if (c.expected && path == *c.expected) {
            const Bytes content = contentOf(path, length);
            expected.assign(content.begin(), content.begin() + platform::wire::CookieLength);
        }
    EXPECT_EQ(cookie, expected);
}

const CookieCase CookieCases[] = {
    {"PulseCookieNamesIt", "named", {{"named", 256}, {"home/.config/pulse/cookie", 256}}, "named"},
    {"LongerFileGivesItsHead", "named", {{"named", 300}}, "named"},
    {"MissingNamedFileFallsToTheConfigFolder",
     "nothing-here",
     {{"home/.config/pulse/cookie", 256}},
     "home/.config/pulse/cookie"},
    {"ShortFileIsPassedOver", "named", {{"named", 10}, {"home/.pulse-cookie", 256}}, "home/.pulse-cookie"},
    {"FifoIsPassedOverWithoutBlocking", "cookie-fifo", {{"cookie-fifo", 0}}, std::nullopt},
    {"FolderIsPassedOver",
     "cookie-folder",
     {{"cookie-folder", 0}, {"home/.pulse-cookie", 100}},
     std::nullopt},
    {"NoneMeansAnonymous", std::nullopt, {}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Native, NativeCookieTest, ::testing::ValuesIn(CookieCases),
                         [](const ::testing::TestParamInfo<CookieCase>& info) {
                             return std::string(info.param.name);
                         });
