// platform/tone_pulse.cpp: tones through PulseAudio (PipeWire's pulse server speaks it too).
#include "platform/tone_pulse.h"

#include "platform/tone_burst.h"
#include "platform/tone_wave.h"

#ifndef ORRERY_APP_ID
#error "ORRERY_APP_ID must be set by the build"
#endif

// The headers give the types only: libpulse is opened when the stream is first needed, on the
// click thread, so its dozen dependencies (codecs among them) are neither mapped nor relocated at
// start-up.
#include <pulse/pulseaudio.h>

#include <dlfcn.h>
#include <sys/time.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = ToneClock;
using std::chrono::milliseconds;

// The functions of libpulse the sink calls, resolved from the library once loaded.
struct PulseApi
{
    // Each type comes from the header through decltype, which never evaluates its operand, so the
    // program needs no link to libpulse. All pointers are null until loadPulse() has filled the
    // whole table.
    decltype(&pa_threaded_mainloop_new) loopNew = nullptr;
    decltype(&pa_threaded_mainloop_free) loopFree = nullptr;
    decltype(&pa_threaded_mainloop_start) loopStart = nullptr;
    decltype(&pa_threaded_mainloop_stop) loopStop = nullptr;
    decltype(&pa_threaded_mainloop_lock) loopLock = nullptr;
    decltype(&pa_threaded_mainloop_unlock) loopUnlock = nullptr;
    decltype(&pa_threaded_mainloop_wait) loopWait = nullptr;
    decltype(&pa_threaded_mainloop_signal) loopSignal = nullptr;
    decltype(&pa_threaded_mainloop_get_api) loopApi = nullptr;
    decltype(&pa_proplist_new) propsNew = nullptr;
    decltype(&pa_proplist_sets) propsSet = nullptr;
    decltype(&pa_proplist_free) propsFree = nullptr;
    decltype(&pa_context_new_with_proplist) contextNew = nullptr;
    decltype(&pa_context_set_state_callback) contextOnState = nullptr;
    decltype(&pa_context_connect) contextConnect = nullptr;
    decltype(&pa_context_get_state) contextState = nullptr;
    decltype(&pa_context_errno) contextError = nullptr;
    decltype(&pa_context_disconnect) contextDisconnect = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_stream_new_with_proplist) streamNew = nullptr;
    decltype(&pa_stream_set_state_callback) streamOnState = nullptr;
    decltype(&pa_stream_connect_playback) streamConnect = nullptr;
    decltype(&pa_stream_get_state) streamState = nullptr;
    decltype(&pa_stream_write) streamWrite = nullptr;
    decltype(&pa_stream_cork) streamCork = nullptr;
    decltype(&pa_stream_disconnect) streamDisconnect = nullptr;
    decltype(&pa_stream_unref) streamUnref = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    decltype(&pa_strerror) errorText = nullptr;
};

template <typename Function> bool resolve(void* library, const char* name, Function& function)
{
    // dlsym() hands back an untyped address, and the cast gives it the type the field took from
    // the header. The name passed in must therefore belong to that very field, as no compiler
    // check ties the two together.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loads the library and resolves the API; on failure returns false with dlerror()'s text. The
// library stays loaded for the process's life: a stream of it may outlive every sink.
bool loadPulse(const std::string& soname, PulseApi& api, std::string& failure)
{
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at some
    // later call. RTLD_LOCAL keeps the library's symbols from serving other libraries loaded
    // afterwards.
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();
        failure = text ? text : soname + ": cannot be loaded";
        return false;
    }
    // The chain stops at the first function that is missing, so the dlerror() text read below
    // speaks of that one.
    const bool all = resolve(library, "pa_threaded_mainloop_new", api.loopNew) &&
                     resolve(library, "pa_threaded_mainloop_free", api.loopFree) &&
                     resolve(library, "pa_threaded_mainloop_start", api.loopStart) &&
                     resolve(library, "pa_threaded_mainloop_stop", api.loopStop) &&
                     resolve(library, "pa_threaded_mainloop_lock", api.loopLock) &&
                     resolve(library, "pa_threaded_mainloop_unlock", api.loopUnlock) &&
                     resolve(library, "pa_threaded_mainloop_wait", api.loopWait) &&
                     resolve(library, "pa_threaded_mainloop_signal", api.loopSignal) &&
                     resolve(library, "pa_threaded_mainloop_get_api", api.loopApi) &&
                     resolve(library, "pa_proplist_new", api.propsNew) &&
                     resolve(library, "pa_proplist_sets", api.propsSet) &&
                     resolve(library, "pa_proplist_free", api.propsFree) &&
                     resolve(library, "pa_context_new_with_proplist", api.contextNew) &&
                     resolve(library, "pa_context_set_state_callback", api.contextOnState) &&
                     resolve(library, "pa_context_connect", api.contextConnect) &&
                     resolve(library, "pa_context_get_state", api.contextState) &&
                     resolve(library, "pa_context_errno", api.contextError) &&
                     resolve(library, "pa_context_disconnect", api.contextDisconnect) &&
                     resolve(library, "pa_context_unref", api.contextUnref) &&
                     resolve(library, "pa_stream_new_with_proplist", api.streamNew) &&
                     resolve(library, "pa_stream_set_state_callback", api.streamOnState) &&
                     resolve(library, "pa_stream_connect_playback", api.streamConnect) &&
                     resolve(library, "pa_stream_get_state", api.streamState) &&
                     resolve(library, "pa_stream_write", api.streamWrite) &&
                     resolve(library, "pa_stream_cork", api.streamCork) &&
                     resolve(library, "pa_stream_disconnect", api.streamDisconnect) &&
                     resolve(library, "pa_stream_unref", api.streamUnref) &&
                     resolve(library, "pa_operation_unref", api.operationUnref) &&
                     resolve(library, "pa_strerror", api.errorText);
    if (all) return true;
    const char* text = dlerror();
    failure = text ? text : soname + ": a function is missing";
    // Clears the pointers already resolved before the library is closed, since they would point
    // into unmapped code.
    api = PulseApi{};
    dlclose(library);
    return false;
}

// Gives the wall-clock time `span` from now, the form in which the main loop's time events take
// their deadline. The microseconds carry over into seconds: at 700000 µs past the second, a span
// of 2000 ms makes 2700000, which adds 2 s and leaves 700000.
timeval wallClockIn(milliseconds span)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    const long long micros = now.tv_usec + span.count() * 1000LL;
    now.tv_sec += static_cast<time_t>(micros / 1000000);
    now.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    return now;
}

// Plays tones over one libpulse stream that is opened on demand and kept between bursts. The
// playing thread calls in from outside, while libpulse runs the state callbacks and the idle timer
// on the loop's own thread; the loop's lock orders the two. A failure closes everything down to
// the loop, and a later call to ensureOpen() builds it anew once m_failures lets it.
class PulseTone final : public ToneOutput
{
  public:
    explicit PulseTone(PulseToneOptions options)
        : m_options(std::move(options)), m_failures(m_options.firstRetry, m_options.maxRetry, m_options.warn)
    {
    }
    // The callbacks and the timer hold a raw pointer to this object, so they must be gone before
    // the members are.
    ~PulseTone() override { close(); }
    // A copy would share the raw handles and free them twice, and the callbacks would still point
    // at the first object.
    PulseTone(const PulseTone&) = delete;
    PulseTone& operator=(const PulseTone&) = delete;

    void prepare() override;
    void play(int hertz, int milliseconds) override;
    void playSequence(std::span<const Tone> tones) override;

  private:
    bool ensureOpen(Clock::time_point now);
    bool connect();
    // Waits on the loop (lock held) until `ready` says the object is ready (true) or has failed
    // (false); the state callbacks wake it.
    template <typename Ready> bool await(Ready ready);
    void noteFailure(const char* step, Clock::time_point now);
    void noteFailure(const std::string& cause, Clock::time_point now);
    void close();
    template <typename Object> static void wake(Object*, void* self);
    static void pauseWhenIdle(pa_mainloop_api* api, pa_time_event* event, const timeval* tv, void* self);

    // Must stay declared ahead of m_failures, whose constructor arguments are read from it.
    PulseToneOptions m_options;
    PulseApi m_api;
    bool m_loaded = false;
    // Set once and not cleared again, so that a failed load is final, unlike a failed connection.
    bool m_loadFailed = false;
    // Null while closed; close() relies on this to know whether there is anything to release.
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    // Doubles as the mark of an open sink: ensureOpen() takes a non-null stream as ready for use.
    pa_stream* m_stream = nullptr;
    pa_time_event* m_idleTimer = nullptr;
    // Touched under the loop's lock only: by the playing thread and by the idle timer.
    bool m_paused = true;
    ToneFailures m_failures;
    ToneBurst m_burst;
    std::vector<std::int16_t> m_samples;
};

// Opens the stream ahead of the first tone, so that this tone need not wait for it. The result can
// be dropped, because playSequence() calls ensureOpen() again.
void PulseTone::prepare()
{
    ensureOpen(Clock::now());
}

void PulseTone::play(int hertz, int milliseconds)
{
    const Tone tone{hertz, milliseconds};
    playSequence({&tone, 1});
}

// Blocks the caller for the length of the tones whether or not they can be heard, so the rhythm of
// calls stays the same without a server. Writing happens under the loop's lock, but the sleep
// comes after unlocking, as the loop's thread needs the lock to send the samples.
void PulseTone::playSequence(std::span<const Tone> tones)
{
    const milliseconds length = ToneLength(tones);
    if (length <= milliseconds{0}) return;
    const auto start = Clock::now();
    if (!ensureOpen(start)) {
        std::this_thread::sleep_until(start + length); // silent, but with the tones' cadence
        return;
    }
    m_api.loopLock(m_loop);
    // A stream that was opened earlier may have failed since, and m_stream alone does not show it.
    // The states are read under the lock because the loop's thread changes them.
    if (m_api.contextState(m_context) != PA_CONTEXT_READY || m_api.streamState(m_stream) != PA_STREAM_READY) {
        m_api.loopUnlock(m_loop);
        // Comes before close(), which drops the context that the error code is read from.
        noteFailure("the connection", Clock::now()); // the server went away: reopen later
        close();
        std::this_thread::sleep_until(start + length);
        return;
    }
    // m_paused is read here under the lock and before the resume below changes it, so the burst is
    // laid out for the state the stream is really in.
    const auto ended = m_burst.add(tones, start, m_paused, m_samples);
    // The size is in bytes, two per sample: 480 samples make 960. With no free callback given,
    // libpulse copies the data, so m_samples may be refilled for the next burst.
    bool failed = m_api.streamWrite(m_stream, m_samples.data(), m_samples.size() * sizeof(std::int16_t),
                                    nullptr, 0, PA_SEEK_RELATIVE) < 0;
    // Resumed after the samples are in, so that the server takes the burst whole.
    if (!failed && m_paused) {
        // Cork 0 means resume. Dropping the reference does not cancel the operation; it only means
        // that nobody waits for the server's answer.
        pa_operation* resume = m_api.streamCork(m_stream, 0, nullptr, nullptr);
        failed = resume == nullptr;
        if (resume) m_api.operationUnref(resume);
        // Stays true when the resume could not even be queued.
        m_paused = failed;
    }
    if (!failed) {
        const timeval at = wallClockIn(m_options.pauseAfter);
        // Moves the single idle timer instead of adding another. With the default of 2000 ms, a
        // second write 500 ms after the first puts the pause off to 2500 ms after the first.
        m_api.loopApi(m_loop)->time_restart(m_idleTimer, &at);
    }
    m_api.loopUnlock(m_loop);
    if (failed) {
        noteFailure("write", Clock::now());
        close();
        std::this_thread::sleep_until(start + length);
        return;
    }
    // Reached only when both the write and any resume were accepted; the failing path has
    // returned, and the next successful open resets m_burst.
    m_burst.written(Clock::now());
    std::this_thread::sleep_until(ended);
}

void PulseTone::pauseWhenIdle(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
{
    // On the loop's thread, with its lock held. Long after the last burst ran out: nothing of it
    // is cut, and a paused stream lets the server suspend the sound card.
    auto* tone = static_cast<PulseTone*>(self);
    // The timer may fire when a pause is already in force; a second one would be needless.
    if (tone->m_paused || !tone->m_stream) return;
    if (pa_operation* pause = tone->m_api.streamCork(tone->m_stream, 1, nullptr, nullptr)) {
        tone->m_api.operationUnref(pause);
        // Set only once the pause is queued, so that the next burst knows it has to resume the
        // stream. If queuing fails, the flag stays false and the timer tries again after a later
        // burst.
        tone->m_paused = true;
    }
}

// Checks from cheap to costly: an open stream, then the retry delay, then the library, then the
// server. The delay comes before any loading or connecting, so a call within it returns at once.
bool PulseTone::ensureOpen(Clock::time_point now)
{
    if (m_stream) return true;
    if (!m_failures.mayTry(now)) return false;
    if (!m_loaded) {
        // Without the library there is nothing to retry: silent for good, after the one warning.
        if (m_loadFailed) return false;
        std::string failure;
        if (!loadPulse(m_options.library, m_api, failure)) {
            m_loadFailed = true;
            noteFailure("the sound library could not be loaded (" + failure + ")", now);
            return false;
        }
        m_loaded = true;
    }
    if (connect()) {
        m_failures.opened();
        // The new stream has none of the old one's samples, so what the burst recorded about them
        // no longer holds.
        m_burst.reset();
        return true;
    }
    // connect() may stop halfway and leave m_stream set. Without this cleanup the next call would
    // take that stream for an open one.
    close();
    return false;
}

// Runs on the loop's thread with its lock held. It is a template because context and stream
// callbacks differ only in their first parameter. The 0 means that the signal does not wait for
// the woken thread to accept it.
template <typename Object> void PulseTone::wake(Object*, void* self)
{
    auto* tone = static_cast<PulseTone*>(self);
    tone->m_api.loopSignal(tone->m_loop, 0);
}

// The state is tested before the first wait, as it may be final already. No signal is lost between
// test and wait, because the lock is held until loopWait() releases it for the time of the sleep.
// Since a wake-up says only that something changed, the test is repeated after each one; nullopt
// means wait on.
template <typename Ready> bool PulseTone::await(Ready ready)
{
    for (;;) {
        if (const auto state = ready()) return *state;
        m_api.loopWait(m_loop);
    }
}

// Builds loop, context, stream and timer in that order, each needing the one before. On failure it
// records the cause and returns with whatever exists so far still in the members, for close() to
// release. The lock is held from the start of the loop to the end, except while await() sleeps.
bool PulseTone::connect()
{
    m_loop = m_api.loopNew();
    if (!m_loop || m_api.loopStart(m_loop) < 0) {
        noteFailure("the sound thread could not be started", Clock::now());
        return false;
    }
    m_api.loopLock(m_loop);
    // The desktop's event-sound volume and mute apply to a stream of the role "event"; the
    // application's id and icon tell it apart in the sound settings, as its menu entry does.
    const std::string id = m_options.applicationId.empty() ? ORRERY_APP_ID : m_options.applicationId;
    pa_proplist* about = m_api.propsNew();
    m_api.propsSet(about, PA_PROP_APPLICATION_NAME, m_options.applicationName.c_str());
    m_api.propsSet(about, PA_PROP_APPLICATION_ID, id.c_str());
    m_api.propsSet(about, PA_PROP_APPLICATION_ICON_NAME, id.c_str());
    m_context = m_api.contextNew(m_api.loopApi(m_loop), m_options.applicationName.c_str(), about);
    // The context keeps its own copy of the properties, so the list can go whether or not the
    // context was made.
    m_api.propsFree(about);
    const char* server = m_options.server.empty() ? nullptr : m_options.server.c_str();
    bool ready = m_context != nullptr;
    if (ready) {
        // Has to be in place before await(), which sleeps until this callback signals.
        m_api.contextOnState(m_context, &PulseTone::wake<pa_context>, this);
        ready = m_api.contextConnect(m_context, server, PA_CONTEXT_NOFLAGS, nullptr) >= 0 &&
                await([this]() -> std::optional<bool> {
                    const pa_context_state_t state = m_api.contextState(m_context);
                    if (state == PA_CONTEXT_READY) return true;
                    // Failed and terminated states end the wait; the steps between connecting and
                    // ready count as good and keep it going.
                    if (!PA_CONTEXT_IS_GOOD(state)) return false;
                    return std::nullopt;
                });
    }
    if (!ready) {
        m_api.loopUnlock(m_loop);
        noteFailure("connect", Clock::now());
        return false;
    }
    pa_proplist* role = m_api.propsNew();
    m_api.propsSet(role, PA_PROP_MEDIA_ROLE, "event");
    m_api.propsSet(role, PA_PROP_MEDIA_NAME, "Key click");
    const pa_sample_spec format{PA_SAMPLE_S16LE, ToneSampleRate, 1};
    m_stream = m_api.streamNew(m_context, "Key click", &format, nullptr, role);
    m_api.propsFree(role);
    pa_buffer_attr attr{};
    // In these fields -1 leaves the choice to the server. Only two are set: tlength, the fill the
    // server aims for, and prebuf, the fill at which playback starts. fragsize concerns recording
    // and has no effect here.
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = ToneTargetBytes;
    attr.prebuf = ToneFrameBytes;
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    ready = m_stream != nullptr;
    if (ready) {
        m_api.streamOnState(m_stream, &PulseTone::wake<pa_stream>, this);
        // Paused from the start: a stream that plays nothing holds no sound card awake.
        ready =
            m_api.streamConnect(m_stream, nullptr, &attr, PA_STREAM_START_CORKED, nullptr, nullptr) >= 0 &&
            await([this]() -> std::optional<bool> {
                const pa_stream_state_t state = m_api.streamState(m_stream);
                if (state == PA_STREAM_READY) return true;
                if (!PA_STREAM_IS_GOOD(state)) return false;
                return std::nullopt;
            });
    }
    if (ready) {
        // Matches PA_STREAM_START_CORKED above, so the first burst sends the resume.
        m_paused = true;
        // The null time creates the timer unarmed; the first successful write sets it going.
        m_idleTimer =
            m_api.loopApi(m_loop)->time_new(m_api.loopApi(m_loop), nullptr, &PulseTone::pauseWhenIdle, this);
        ready = m_idleTimer != nullptr;
    }
    m_api.loopUnlock(m_loop);
    if (!ready) noteFailure("open", Clock::now());
    return ready;
}

// Adds libpulse's own error text to the step. Call it while m_context still exists; without a
// context the text is that of PA_ERR_UNKNOWN.
void PulseTone::noteFailure(const char* step, Clock::time_point now)
{
    const int error = m_context ? m_api.contextError(m_context) : PA_ERR_UNKNOWN;
    noteFailure(std::string("the sound server failed at ") + step + " (" + m_api.errorText(error) + ")", now);
}

void PulseTone::noteFailure(const std::string& cause, Clock::time_point now)
{
    m_failures.failed(cause, now);
}

// Releases in the reverse order of connect() and copes with a half-built connection, as each
// handle is tested. Calling it twice is harmless, because m_loop is null after the first time. The
// loaded library stays, so reopening needs only connect().
void PulseTone::close()
{
    if (!m_loop) return;
    m_api.loopLock(m_loop);
    if (m_idleTimer) m_api.loopApi(m_loop)->time_free(m_idleTimer);
    m_idleTimer = nullptr;
    if (m_stream) {
        // Taken off first, since disconnecting changes the state and would call wake() in the
        // middle of the teardown.
        m_api.streamOnState(m_stream, nullptr, nullptr);
        m_api.streamDisconnect(m_stream);
        m_api.streamUnref(m_stream);
    }
    m_stream = nullptr;
    if (m_context) {
        m_api.contextOnState(m_context, nullptr, nullptr);
        m_api.contextDisconnect(m_context);
        m_api.contextUnref(m_context);
    }
    m_context = nullptr;
    m_api.loopUnlock(m_loop);
    // Must follow the unlock: stopping waits for the loop's thread to end, and that thread needs
    // the lock to get there.
    m_api.loopStop(m_loop);
    m_api.loopFree(m_loop);
    m_loop = nullptr;
}

} // namespace

// Neither loads the library nor contacts the server; that waits for prepare() or the first tones.
std::unique_ptr<ToneOutput> MakePulseTone(PulseToneOptions options)
{
    return std::make_unique<PulseTone>(std::move(options));
}

} // namespace platform
