// The running calculator's end of the instance socket under a flood of connections: it serves only
// a few at once and closes the rest at once, and a second start that comes meanwhile still gets in.
#include "platform/instance_lock.h"
#include "tests/support/private_home.h"
#include "tests/support/temp_folder.h"
#include "window/launch_listener.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Claim = platform::InstanceClaim;

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A connection that sends nothing, as a flood's are; the event loop turns while the listener's
// queue is full.
int Connect(const fs::path& socket)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    for (int tries = 0; tries < 1000; ++tries) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN) return -1;
        QCoreApplication::processEvents();
    }
    return -1;
}

TEST(InstanceServer, AFloodIsServedAFewAtATimeAndASecondStartStillGetsIn)
{
    PrivateHome home;
    TempFolder folder;
    const fs::path settings = folder / "orrery.ini";
    Claim claim = Claim::Claim(settings);
    ASSERT_EQ(claim.outcome(), Claim::Outcome::Own);
    const fs::path socket = claim.SocketPath();
    QWidget window;
    const std::size_t before = OpenDescriptors();
    window::TInstanceServer server(std::move(claim), window);
    ASSERT_TRUE(fs::exists(fs::symlink_status(socket)));

    std::vector<int> flood;
    for (int i = 0; i < 200; ++i) {
        const int fd = Connect(socket);
        ASSERT_GE(fd, 0) << "connection " << i << ": " << std::strerror(errno);
        flood.push_back(fd);
    }
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    // Beside the flood's own ends: the listener, and what the calculator keeps of the flood.
    const std::size_t kept = OpenDescriptors() - before - flood.size() - 1;
    EXPECT_LE(kept, 16u) << "the calculator keeps " << kept << " of 200 connections";

    auto handOver = std::async(std::launch::async, [&] {
        return Claim::Claim(settings).HandOver({"second_TIME1", ""}, 10s);
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (handOver.wait_for(0s) != std::future_status::ready && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(handOver.wait_for(1s), std::future_status::ready);
    EXPECT_EQ(handOver.get(), Claim::HandOverResult::Answered);
    for (const int fd : flood)
        ::close(fd);
}

} // namespace
