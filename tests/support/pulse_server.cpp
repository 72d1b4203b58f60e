// The private sound server and the timed monitor recording.
#include "tests/support/pulse_server.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

using namespace std::chrono_literals;

namespace support {

// Runs a PulseAudio daemon with a null sink inside the folders under root, and records that sink's
// monitor while noting when each stretch of sound arrived. The constructor only prepares folders
// and environment; start() has to succeed before pactl(), sinkState() or a MonitorRecording can
// get an answer through address(). A recording's reader thread fills m_bytes and m_pieces under
// m_mutex; finish() turns the bytes into samples, and reachedBy() looks up arrival times by sample
// index.
PulseServer::PulseServer(const QString& root, QStringList extraModules)
    : m_root(root), m_extraModules(std::move(extraModules))
{
    QDir().mkpath(root + "/home");
    QDir().mkpath(root + "/run");
    QFile::setPermissions(root + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("HOME", root + "/home");
    m_env.insert("XDG_RUNTIME_DIR", root + "/run");
    m_env.insert("XDG_CONFIG_HOME", root + "/home/.config");
    // Inherited values would lead clients to the caller's own sound server and session bus.
    m_env.remove("PULSE_SERVER");
    m_env.remove("DBUS_SESSION_BUS_ADDRESS");
}

bool PulseServer::start()
{
    m_daemon.setProcessEnvironment(m_env);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    // 600 is the limit in seconds for timeout, the program really started here: a daemon that
    // stop() never reaches still ends by itself. With -n the default startup script is skipped, so
    // the modules have to be named here.
    QStringList args{"600",
                     "pulseaudio",
                     "--daemonize=no",
                     "--exit-idle-time=-1",
                     "--disallow-exit",
                     "-n",
                     "--log-level=error",
                     "--disable-shm=yes",
                     "--use-pid-file=no",
                     "--load=module-null-sink sink_name=nullsink rate=48000 channels=1 format=s16le",
                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_root + "/native"};
    for (const QString& module : m_extraModules)
        args << "--load=" + module;
    m_daemon.start("timeout", args);
    if (!m_daemon.waitForStarted(5000)) return false;
    // A started process does not yet listen on its socket, so readiness means that pactl info
    // succeeds.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < limit) {
        if (pactl({"info"}).has_value()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

void PulseServer::stop()
{
    if (m_daemon.state() == QProcess::NotRunning) return;
    // The signal goes to timeout, which passes it on to pulseaudio.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

std::optional<QByteArray> PulseServer::pactl(const QStringList& args) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start("pactl", QStringList{"--server=" + address()} + args);
    // A pactl that could not be started ends up here too, not only one that hangs.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput();
}

QString PulseServer::sinkState() const
{
    const auto sinks = pactl({"list", "short", "sinks"});
    if (!sinks) return {};
    for (const QByteArray& line : sinks->split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A line such as "0, nullsink, module, format, RUNNING", split at its tabs, gives RUNNING;
        // the empty piece after the last newline has too few fields.
        if (fields.size() >= 5 && fields[1] == "nullsink")
            return QString::fromLatin1(fields.last().trimmed());
    }
    return {};
}

bool MonitorRecording::start()
{
    m_reader = std::thread([this] {
        QProcess parec; // lives on this thread, driven by its waits
        parec.setProcessEnvironment(m_server.environment());
        parec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parec.start("timeout",
                    {"600", "parec", "--server=" + m_server.address(), "--device=nullsink.monitor",
                     "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=5", "--raw"});
        if (!parec.waitForStarted(5000)) {
            m_failed = true;
            return;
        }
        while (!m_stop) {
            // The short wait bounds how long a set m_stop goes unnoticed.
            if (!parec.waitForReadyRead(20)) {
                if (parec.state() == QProcess::NotRunning) break;
                continue;
            }
            const QByteArray piece = parec.readAllStandardOutput();
            // Taken before the lock, so that waiting for m_mutex does not make the piece look
            // later.
            const auto arrived = Clock::now();
            std::lock_guard lock(m_mutex);
            m_bytes += piece;
            // The end is a running total, not the piece's own length: pieces of 480 and 960 bytes
            // end at 240 and 720.
            m_pieces.push_back({static_cast<std::size_t>(m_bytes.size()) / 2, arrived});
            m_flowing = true;
        }
        parec.terminate();
        if (!parec.waitForFinished(3000)) {
            parec.kill();
            parec.waitForFinished(3000);
        }
    });
    const auto limit = Clock::now() + 10s;
    // m_failed cuts the wait short only when the program could not be started; one that ends
    // without output uses up the whole limit.
    while (Clock::now() < limit && !m_failed) {
        if (m_flowing) {
            std::this_thread::sleep_for(200ms); // the recording stream is flowing steadily
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void MonitorRecording::stopReading()
{
    m_stop = true;
    if (m_reader.joinable()) m_reader.join();
}

Samples MonitorRecording::finish()
{
    std::this_thread::sleep_for(300ms); // the last click travels through the monitor
    // Must come before the lock: the reader needs m_mutex to store its last piece, and joining it
    // while holding the mutex could deadlock.
    stopReading();
    std::lock_guard lock(m_mutex);
    Samples samples(static_cast<std::size_t>(m_bytes.size()) / 2);
    // An empty recording leaves no buffer to copy into (data() may be null).
    if (!samples.empty()) std::memcpy(samples.data(), m_bytes.constData(), samples.size() * 2);
    return samples;
}

MonitorRecording::Clock::time_point MonitorRecording::reachedBy(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    // endSample is exclusive and never decreases, as the search needs. With ends 240 and 720,
    // index 239 finds the first piece, 240 the second, and 720 was never reached, which gives
    // max().
    const auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), index,
                                        [](std::size_t i, const Piece& p) { return i < p.endSample; });
    return piece == m_pieces.end() ? Clock::time_point::max() : piece->arrived;
}

} // namespace support
