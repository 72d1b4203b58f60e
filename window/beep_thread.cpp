// window/beep_thread.cpp: the key-click thread and its auto-reset event.
#include "window/beep_thread.h"

namespace window {

// The flag stays set until a wait consumes it, so a signal sent while the thread is busy is kept,
// and several before the next wait count as one.
void AutoResetEvent::SetEvent()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_changed.notify_one();
}

bool AutoResetEvent::WaitFor()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_signalled || m_cancelled; });
    // Tested before the signal is consumed, so a cancel wins over a click still pending.
    if (m_cancelled) return false;
    m_signalled = false;
    return true;
}

void AutoResetEvent::Cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
}

TBeepThread::TBeepThread(platform::ToneOutput& tone)
    : ClickEvent(std::make_shared<AutoResetEvent>()), m_requests(std::make_shared<Requests>())
{
    // The event exists before the thread body runs.
    std::promise<void> finished;
    // Taken before the promise moves into the thread; Stop needs it because std::thread has no
    // timed join.
    m_finished = finished.get_future();
    m_thread = std::thread(
        [event = ClickEvent, requests = m_requests, &tone, finished = std::move(finished)]() mutable {
            Execute(*event, *requests, tone);
            finished.set_value();
        });
}

TBeepThread::~TBeepThread()
{
    Stop(std::chrono::milliseconds(200));
}

void TBeepThread::Ping()
{
    // Set before the event: the other way round, the thread could wake, find no request and sleep
    // again with the click pending.
    m_requests->click = true;
    ClickEvent->SetEvent();
}

void TBeepThread::Prepare()
{
    m_requests->prepare = true;
    ClickEvent->SetEvent();
}

void TBeepThread::Stop(std::chrono::milliseconds bound)
{
    if (!m_thread.joinable()) return;
    ClickEvent->Cancel();
    // On a timeout the detached thread still owns the event and the requests through its captured
    // shared pointers.
    if (m_finished.wait_for(bound) == std::future_status::ready)
        m_thread.join();
    else
        m_thread.detach();
}

void TBeepThread::Execute(AutoResetEvent& event, Requests& requests, platform::ToneOutput& tone)
{
    // 600 Hz for 1 ms, then 800 Hz for 2 ms, handed over together so that they always sound as one.
    static constexpr platform::Tone Click[] = {{600, 1}, {800, 2}};
    while (event.WaitFor()) {
        // Exchange clears each request as it is taken; with both pending, prepare runs before the
        // click.
        if (requests.prepare.exchange(false)) tone.prepare();
        if (requests.click.exchange(false)) tone.playSequence(Click);
    }
}

} // namespace window
