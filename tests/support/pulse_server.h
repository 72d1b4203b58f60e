// A private PulseAudio server with one null sink, and a recording of that sink's monitor that
// knows when each sample reached it: what the sound suites and the click benchmark play into.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace support {

using Samples = std::vector<std::int16_t>;

// The server's time is bounded twice over (by `timeout` and by stop(), which ends it by its
// process id). Extra modules are loaded after the null sink and the socket.
class PulseServer
{
  public:
    explicit PulseServer(const QString& root, QStringList extraModules = {});
    ~PulseServer() { stop(); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    QString address() const { return "unix:" + m_root + "/native"; }
    bool start();
    void stop();
    std::optional<QByteArray> pactl(const QStringList& args) const;
    // The null sink's state as `pactl list short sinks` gives it (RUNNING, IDLE, SUSPENDED).
    QString sinkState() const;
    const QProcessEnvironment& environment() const { return m_env; }

  private:
    QString m_root;
    QStringList m_extraModules;
    QProcessEnvironment m_env;
    QProcess m_daemon;
};

// Records the null sink's monitor, raw 16-bit mono at 48 kHz, from start() to finish(), on a
// thread of its own that notes when each piece of the recording came in.
class MonitorRecording
{
  public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorRecording(const PulseServer& server) : m_server(server) {}
    ~MonitorRecording() { stopReading(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Returns once the recording stream is flowing.
    bool start();
    // Lets the last sound travel through the monitor, stops, and returns every sample.
    Samples finish();
    // The latest time at which sample `index` can have reached the monitor: when the piece of the
    // recording that holds it came in (the monitor's pieces are about 5 ms long).
    Clock::time_point reachedBy(std::size_t index) const;

  private:
    struct Piece
    {
        std::size_t endSample; // one past the last sample of the recording so far
        Clock::time_point arrived;
    };

    void stopReading();

    const PulseServer& m_server;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_flowing{false};
    std::atomic<bool> m_failed{false};
    mutable std::mutex m_mutex;
    QByteArray m_bytes;
    std::vector<Piece> m_pieces;
};

} // namespace support
