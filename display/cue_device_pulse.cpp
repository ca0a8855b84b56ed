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

#include <atomic>
#include <deque>
#include <utility>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "display/cue_device.h"

namespace zelbo {

namespace {

// How often the queue is topped up and new cues are taken, and how much is
// rendered at a time: the places a cue can start from.
constexpr int kTickMs = 3;
constexpr int kChunkFrames = kMixRate * 5 / 1000;
// What the server asks for: the sound it keeps ahead of what is heard in
// its own buffers, which is no longer written over.
constexpr int kServerMs = 20;
constexpr int kRequestMs = 4;
// How far ahead of what is heard a new cue is written.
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

private:
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onTimeout(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                          void* self);
    static void onTick(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                       void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onUnderflow(pa_stream* stream, void* self);

    // In the library's thread: takes a new cue, written over the queue
    // from just ahead of what is heard, and tops the queue up.
    void pump();
    // The frame being heard now; what is written when it is not known yet.
    std::int64_t heardFrame() const;
    // Renders frames from the mixer and writes them at the write index,
    // the first piece moved by seek frames.
    void renderAndWrite(std::int64_t frames, std::int64_t seek);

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
    CueMixer m_mixer;
    std::vector<std::int16_t> m_frames;
    // The frames written so far: the stream's write index.
    std::int64_t m_written = 0;
    // Where each piece in the queue begins, with the mixer as it stood
    // there: the places a new cue can be written from.
    std::deque<std::pair<std::int64_t, CueMixer>> m_marks;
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

std::int64_t PulseCueDevice::heardFrame() const {
    pa_usec_t heard = 0;
    if (pa_stream_get_time(m_stream, &heard) < 0) {
        return m_written;
    }
    return std::min(static_cast<std::int64_t>(heard * kMixRate / PA_USEC_PER_SEC), m_written);
}

void PulseCueDevice::renderAndWrite(std::int64_t frames, std::int64_t seek) {
    while (frames > 0) {
        const std::int64_t piece = std::min<std::int64_t>(frames, kChunkFrames);
        m_marks.emplace_back(m_written, m_mixer);
        m_frames.resize(static_cast<std::size_t>(piece));
        m_mixer.render(std::span<std::int16_t>(m_frames));
        pa_stream_write(m_stream, m_frames.data(), m_frames.size() * sizeof(std::int16_t),
                        nullptr, seek * static_cast<std::int64_t>(sizeof(std::int16_t)),
                        PA_SEEK_RELATIVE);
        m_written += piece;
        frames -= piece;
        seek = 0;
    }
}

void PulseCueDevice::pump() {
    raisePriority();
    if (m_stream == nullptr || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        return;
    }
    const std::int64_t heard = heardFrame();
    while (m_marks.size() > 1 && m_marks[1].first <= heard) {
        m_marks.pop_front();
    }
    std::int64_t seek = 0;
    if (m_requests.pending()) {
        // The first piece far enough ahead of what is heard that the server
        // has not taken it yet: the mixer goes back to it.
        auto from = m_marks.begin();
        while (from != m_marks.end() && from->first < heard + kStartAheadFrames) {
            ++from;
        }
        if (from != m_marks.end()) {
            seek = from->first - m_written;
            m_written = from->first;
            m_mixer = std::move(from->second);
            m_marks.erase(from, m_marks.end());
        }
        m_requests.applyTo(m_mixer);
    }
    const std::int64_t ahead = std::int64_t{kMixRate} * m_bufferMs.load() / 1000;
    const std::int64_t wanted = heard + ahead - m_written;
    renderAndWrite(std::max<std::int64_t>(wanted, seek < 0 ? -seek : 0), seek);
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
        ok = pa_stream_connect_playback(
                 m_stream, nullptr, &attr,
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
