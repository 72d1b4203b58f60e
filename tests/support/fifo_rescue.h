// A FIFO that no writer ever opens, for tests of readers that must not wait for one. Should a
// reader still wait on it after a grace period, the rescue opens it for writing once, so that the
// reader gets its end of file and the test can go on, and records that the reader hung.
#pragma once

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoRescue
{
  public:
    explicit FifoRescue(std::filesystem::path fifo, std::chrono::milliseconds grace = std::chrono::seconds(3))
        : m_fifo(std::move(fifo)), m_made(::mkfifo(m_fifo.c_str(), 0600) == 0),
          m_thread([this, grace] { watch(grace); })
    {
    }
    ~FifoRescue()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

    bool made() const { return m_made; }
    // True once a reader was found still waiting after the grace period.
    bool readerHung()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_hung;
    }

  private:
    void watch(std::chrono::milliseconds grace)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_changed.wait_for(lock, grace, [this] { return m_done; })) return;
        while (!m_done) {
            // A non-blocking open for writing succeeds only while someone has the FIFO open to read.
            const int fd = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_hung = true;
                ::close(fd);
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; });
        }
    }

    std::filesystem::path m_fifo;
    bool m_made;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_hung = false;
    std::thread m_thread;
};
