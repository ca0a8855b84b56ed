// The cue device on the PulseAudio client library: one playback stream kept
// filled well ahead of what is heard by the library's own thread, from the
// mixer, a few milliseconds at a time. A cue that starts or stops is written
// over the queued sound from just ahead of what is heard, with the mixer as
// it stood there; so the queue can be long enough to ride out a busy machine
// while a cue still starts at once. That thread is the only one of this
// process that carries the sound, and it runs at real-time priority where the
// system grants one.

#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <thread>

#include "display/cue_device.h"

namespace zelbo {

namespace {

// How often the queue is topped up and new cues are taken.
constexpr int kTickMs = 3;
// The latency asked of the server: about how far ahead of what is heard it
// takes sound from the queue into its sink, past writing over. A new cue is
// written a little further ahead than that.
constexpr int kServerMs = 20;
constexpr int kRequestMs = 4;
constexpr std::int64_t kStartAheadFrames = kMixRate * 14 / 1000;
// The longest the window waits for the server when the device is opened.
constexpr pa_usec_t kOpenTimeout = 3 * PA_USEC_PER_SEC;

constexpr pa_sample_spec kSpec = {PA_SAMPLE_S16LE, kMixRate, 1};

constexpr std::uint32_t bytesFor(int ms) {
    return static_cast<std::uint32_t>(kMixRate * ms / 1000) * sizeof(std::int16_t);
}

// The buffer the stream asks the server for: bufferMs is the latency of the
// server's own part, the sink's included.
pa_buffer_attr bufferFor(int bufferMs) {
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesFor(bufferMs);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytesFor(kRequestMs);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    return attr;
}

class PulseCueDevice final : public CueDevice {
public:
    ~PulseCueDevice() override { close(); }

    // Connects to the server and starts the stream, waiting until it runs
    // or fails; false with the failure said on stderr.
    bool open();
    CueDeviceState state() const override {
        return {m_open.load(), m_bufferMs.load(), m_underruns.load(), m_realtime.load()};
    }
    bool close() override;
    void hold(int ms) override {
        if (m_loop != nullptr) {
            pa_threaded_mainloop_lock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            pa_threaded_mainloop_unlock(m_loop);
        }
    }

private:
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onTimeout(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                          void* self);
    static void onTick(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                       void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onUnderflow(pa_stream* stream, void* self);

    // In the library's thread: takes a new cue and tops the queue up.
    void pump();

    // In the library's thread: asks once for real-time priority.
    void raisePriority();
    // Waits, the loop locked, until ready() or a failure or the time is up.
    template <typename Ready>
    bool waitFor(Ready ready);
    void lostServer();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // Used in the library's thread only (or under its lock).
    CueQueue m_queue;
    CueQueue::Write m_write;
    pa_time_event* m_tick = nullptr;
    bool m_priorityTried = false;
    bool m_timedOut = false;
    bool m_failed = false;

    std::atomic<bool> m_open{false};
    std::atomic<bool> m_realtime{false};
    std::atomic<int> m_bufferMs{kCueBufferMs};
    std::atomic<int> m_underruns{0};
};

void PulseCueDevice::raisePriority() {
    if (m_priorityTried) {
        return;
    }
    m_priorityTried = true;
    sched_param realtime{};
    realtime.sched_priority = kCueThreadPriority;
    m_realtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime) == 0;
}

void PulseCueDevice::lostServer() {
    m_failed = true;
    if (m_open.exchange(false)) {
        noteSilentDevice("サウンド装置が止まりました");
    }
}

void PulseCueDevice::onContextState(pa_context* context, void* self) {
    auto* d = static_cast<PulseCueDevice*>(self);
    d->raisePriority();
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
        d->lostServer();
    }
    pa_threaded_mainloop_signal(d->m_loop, 0);
}

void PulseCueDevice::onStreamState(pa_stream* stream, void* self) {
    auto* d = static_cast<PulseCueDevice*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
        d->lostServer();
    }
    pa_threaded_mainloop_signal(d->m_loop, 0);
}

void PulseCueDevice::onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                               void* self) {
    auto* d = static_cast<PulseCueDevice*>(self);
    d->m_timedOut = true;
    pa_threaded_mainloop_signal(d->m_loop, 0);
}

void PulseCueDevice::onTick(pa_mainloop_api*, pa_time_event* event, const struct timeval*,
                            void* self) {
    auto* d = static_cast<PulseCueDevice*>(self);
    d->pump();
    pa_context_rttime_restart(d->m_context, event, pa_rtclock_now() + kTickMs * PA_USEC_PER_MSEC);
}

void PulseCueDevice::onWrite(pa_stream*, std::size_t, void* self) {
    static_cast<PulseCueDevice*>(self)->pump();
}

// The server ran dry: the machine held the sound up for longer than the
// queue lasts. A longer queue rides out the next time.
void PulseCueDevice::onUnderflow(pa_stream*, void* self) {
    auto* d = static_cast<PulseCueDevice*>(self);
    ++d->m_underruns;
    d->m_bufferMs = grownCueBufferMs(d->m_bufferMs.load());
}

void PulseCueDevice::pump() {
    raisePriority();
    if (m_stream == nullptr || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        return;
    }
    // Before the server has said where it is, nothing has been heard. What
    // it has taken from the queue is past writing over.
    pa_usec_t time = 0;
    if (pa_stream_get_time(m_stream, &time) < 0) {
        time = 0;
    }
    std::int64_t heard = static_cast<std::int64_t>(time * kMixRate / PA_USEC_PER_SEC);
    if (const pa_timing_info* t = pa_stream_get_timing_info(m_stream);
        t != nullptr && !t->read_index_corrupt) {
        heard = std::max<std::int64_t>(heard, t->read_index / std::int64_t{sizeof(std::int16_t)});
    }
    const std::size_t asked = pa_stream_writable_size(m_stream);
    if (!m_write) {
        m_write = [this](std::int64_t seek, std::span<const std::int16_t> frames) {
            pa_stream_write(m_stream, frames.data(), frames.size_bytes(), nullptr,
                            seek * static_cast<std::int64_t>(sizeof(std::int16_t)),
                            PA_SEEK_RELATIVE);
        };
    }
    m_queue.pump(heard, std::int64_t{kMixRate} * m_bufferMs.load() / 1000, kStartAheadFrames,
                 asked == static_cast<std::size_t>(-1)
                     ? 0
                     : static_cast<std::int64_t>(asked / sizeof(std::int16_t)),
                 m_requests, m_write);
}

template <typename Ready>
bool PulseCueDevice::waitFor(Ready ready) {
    while (!ready()) {
        if (m_failed || m_timedOut) {
            return false;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
    return true;
}

bool PulseCueDevice::open() {
    m_loop = pa_threaded_mainloop_new();
    if (m_loop == nullptr) {
        noteSilentDevice("サウンド装置を開けません");
        return false;
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    m_context = pa_context_new_with_proplist(api, "zelbo", props);
    pa_proplist_free(props);
    if (m_context == nullptr || pa_threaded_mainloop_start(m_loop) < 0) {
        noteSilentDevice("サウンド装置を開けません");
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    pa_context_set_state_callback(m_context, onContextState, this);
    pa_time_event* timeout =
        pa_context_rttime_new(m_context, pa_rtclock_now() + kOpenTimeout, onTimeout, this);
    bool ok = pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
              waitFor([&] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; });
    const char* why = "サウンド装置がありません";
    if (ok) {
        m_stream = pa_stream_new(m_context, "cues", &kSpec, nullptr);
        ok = m_stream != nullptr;
    }
    if (ok) {
        why = "サウンド装置を開けません";
        pa_stream_set_state_callback(m_stream, onStreamState, this);
        pa_stream_set_write_callback(m_stream, onWrite, this);
        pa_stream_set_underflow_callback(m_stream, onUnderflow, this);
        const pa_buffer_attr attr = bufferFor(kServerMs);
        ok =
            pa_stream_connect_playback(m_stream, nullptr, &attr,
                                       static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                                      PA_STREAM_INTERPOLATE_TIMING |
                                                                      PA_STREAM_AUTO_TIMING_UPDATE),
                                       nullptr, nullptr) >= 0 &&
            waitFor([&] { return pa_stream_get_state(m_stream) == PA_STREAM_READY; });
    }
    if (ok) {
        m_tick = pa_context_rttime_new(m_context, pa_rtclock_now(), onTick, this);
    }
    if (timeout != nullptr) {
        api->time_free(timeout);
    }
    m_open = ok;
    pa_threaded_mainloop_unlock(m_loop);
    if (!ok) {
        noteSilentDevice(why);
    }
    return ok;
}

bool PulseCueDevice::close() {
    if (m_loop == nullptr) {
        return true;
    }
    pa_threaded_mainloop_lock(m_loop);
    m_open = false;
    if (m_tick != nullptr) {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_tick);
        m_tick = nullptr;
    }
    if (m_stream != nullptr) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context != nullptr) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
    return true;
}

}  // namespace

std::unique_ptr<CueDevice> openCueDevice() {
    auto device = std::make_unique<PulseCueDevice>();
    if (!device->open()) {
        return nullptr;
    }
    return device;
}

}  // namespace zelbo
