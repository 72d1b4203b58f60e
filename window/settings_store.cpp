/*
 * Stores the settings with one write at a time, on the caller's thread or on a background one.
 * SaveLater leaves a state in m_waiting for Run to pick up, while SaveNow writes before it
 * returns. Both paths claim the file by setting m_writing under m_mutex, then call Write with the
 * mutex released; m_changed wakes those waiting for either to change. Write turns a failed result
 * into a message, which Report gives once per kind.
 */
#include "window/settings_store.h"

#include "platform/atomic_file.h"
#include "shell/debug_trace.h"

#include <cstdio>
#include <cstring>

namespace window {
namespace {

std::string Reason(int error)
{
    // An error of 0 carries no system reason, and strerror would describe it as a success.
    return error != 0 ? std::strerror(error) : "no permission";
}

} // namespace

// Run starts at once on the new thread, so m_thread must be initialized after every member that
// Run uses.
TSettingsStore::TSettingsStore(std::string file) : m_file(std::move(file)), m_thread([this] { Run(); }) {}

// A state still waiting is written before the thread ends, since Run returns only once m_waiting
// is empty.
TSettingsStore::~TSettingsStore()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TSettingsStore::SaveLater(const settings::WindowSettings& window, const engine::TOrreryCalc& calc)
{
    {
        const std::lock_guard lock(m_mutex);
        // Replaces a state not yet taken: if B and then C arrive while A is being written, only A
        // and C reach the file.
        m_waiting = State{window, calc};
    }
    m_changed.notify_all();
}

void TSettingsStore::SaveNow(const settings::WindowSettings& window, const engine::TOrreryCalc& calc)
{
    const State state{window, calc};
    {
        std::unique_lock lock(m_mutex);
        // The waiting state is older than this one; written afterwards, it would put old values
        // back.
        m_waiting.reset();
        m_changed.wait(lock, [this] { return !m_writing; });
        m_writing = true;
    }
    Write(state);
    {
        const std::lock_guard lock(m_mutex);
        m_writing = false;
    }
    m_changed.notify_all();
}

void TSettingsStore::Wait()
{
    std::unique_lock lock(m_mutex);
    // Run empties m_waiting and sets m_writing under one lock, so no save can slip between the two
    // tests.
    m_changed.wait(lock, [this] { return !m_writing && !m_waiting; });
}

void TSettingsStore::KeepUntouched(int readError)
{
    {
        const std::lock_guard lock(m_mutex);
        m_untouched = true;
    }
    Report("unreadable", "the settings file " + m_file + " cannot be read (" + Reason(readError) +
                             "); the calculator starts from its defaults and leaves that file as it is.");
}

bool TSettingsStore::KeepsUntouched() const
{
    const std::lock_guard lock(m_mutex);
    return m_untouched;
}

void TSettingsStore::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || (m_waiting && !m_writing); });
        if (!m_waiting) return; // stopping, with nothing left to write
        State state = std::move(*m_waiting);
        m_waiting.reset();
        m_writing = true;
        // Write locks m_mutex itself, through KeepsUntouched and Report, so holding it here would
        // deadlock.
        lock.unlock();
        Write(state);
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}

void TSettingsStore::Write(const State& state)
{
    if (KeepsUntouched()) return;
    platform::ReplaceResult result;
    settings::WriteSettings(m_file, state.window, state.calc, &result);
    const std::string& file = m_file;
    // Tested before the status, because a refused rename may still have ended in a successful
    // write in place.
    if (result.renameRefused != 0) {
        const std::string what =
            "the settings file " + file + " may not be replaced (" + Reason(result.renameRefused) + "); ";
        if (result.replaced())
            Report("in place", what + "it is written in place instead.");
        else
            Report("refused", what + "writing it in place failed too (" + Reason(result.error) +
                                  "), so the settings are not stored.");
        return;
    }
    switch (result.status) {
    case platform::ReplaceStatus::UntrustedLink:
        Report("link", "the settings file " + file +
                           " is a link that another user put into a shared folder; it is not followed, "
                           "and the settings are not stored.");
        break;
    case platform::ReplaceStatus::WriteFailed:
        // The error number is part of the kind, so a different error is reported anew while a
        // repeated one stays silent.
        Report("write " + std::to_string(result.error), "the settings could not be stored in " + file + " (" +
                                                            Reason(result.error) +
                                                            "); the file keeps what it held.");
        break;
    default:
        // Stored; or a file the user keeps read-only, or a folder that takes no file, as ever.
        break;
    }
}

void TSettingsStore::Report(const std::string& kind, const std::string& message)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_reported.insert(kind).second) return;
    }
    std::fprintf(stderr, "orrery: %s\n", message.c_str());
    std::fflush(stderr);
    shell::DebugTrace(QString::fromStdString(message));
}

} // namespace window
