// window/beep_thread.h: the key-click thread, which plays a click each time the window pings it.
#pragma once

#include "platform/tone.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace window {

// Auto-reset event: a successful wait resets it, and signalling a signalled event changes nothing,
// so presses during a click merge into one more click.
class AutoResetEvent
{
  public:
    void SetEvent();
    // Waits until the event is signalled (and resets it) or cancelled; false once cancelled.
    bool WaitFor();
    // Wakes the waiter for good; later waits return false at once.
    void Cancel();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
    bool m_cancelled = false;
};

class TBeepThread
{
  public:
    // Starts the thread, which waits for pings. `tone` must outlive the thread; when Stop() has to
    // let a stuck thread go, that means the rest of the process.
    explicit TBeepThread(platform::ToneOutput& tone);
    // Stops with a short bound; never waits on a hung sound server.
    ~TBeepThread();
    TBeepThread(const TBeepThread&) = delete;
    TBeepThread& operator=(const TBeepThread&) = delete;

    // Asks for one click and returns at once. UI thread.
    void Ping();
    // Asks the thread to get the sound device ready ahead of the first click and returns at once,
    // so that the first press clicks as soon as any later one. UI thread.
    void Prepare();
    // Asks the thread to end and waits at most `bound` for it; a thread still inside the tone
    // sink then is detached and ends with the process. Idempotent.
    void Stop(std::chrono::milliseconds bound);

  private:
    // What a wake-up of the thread asks for; both merge like the event's signals.
    struct Requests
    {
        std::atomic<bool> click{false};
        std::atomic<bool> prepare{false};
    };

    static void Execute(AutoResetEvent& event, Requests& requests, platform::ToneOutput& tone);

    // Shared with the thread, so that a detached thread never touches a destroyed object.
    std::shared_ptr<AutoResetEvent> ClickEvent;
    std::shared_ptr<Requests> m_requests;
    std::future<void> m_finished;
    std::thread m_thread;
};

} // namespace window
