// The cue device on Qt Multimedia, where the PulseAudio client library is
// not built in: a thread of its own that tops an audio sink's buffer up from
// the mixer every few milliseconds. Its buffer does not grow, and the
// library's own thread that carries the sound on keeps its priority.

#include <pthread.h>
#include <sched.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "display/cue_device.h"

namespace zelbo {

namespace {

// The sink's buffer: what is queued ahead of the sound being heard, and so
// about the longest wait from a call to its first sample.
constexpr int kBufferMs = 25;
constexpr int kBufferFrames = kMixRate * kBufferMs / 1000;
// How often the thread tops the buffer up.
constexpr int kFeedMs = 3;

class QtCueDevice final : public CueDevice, public QThread {
public:
    QtCueDevice(const QAudioDevice& device, const QAudioFormat& format)
        : m_device(device), m_format(format) {}
    ~QtCueDevice() override { (void)close(); }

    CueDeviceState state() const override {
        return {m_open.load(), kBufferMs, 0, m_realtime.load()};
    }
    bool close() override {
        quit();
        return wait(1000);
    }

protected:
    void run() override {
        sched_param realtime{};
        realtime.sched_priority = kCueThreadPriority;
        m_realtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime) == 0;
        QAudioSink sink(m_device, m_format);
        const int frameBytes = m_format.bytesPerFrame();
        const int channels = m_format.channelCount();
        sink.setBufferSize(static_cast<qsizetype>(kBufferFrames) * frameBytes);
        QIODevice* out = sink.start();
        if (out == nullptr || sink.error() == QAudio::OpenError ||
            sink.error() == QAudio::FatalError) {
            noteSilentDevice("サウンド装置を開けません");
            return;
        }
        m_open = true;
        std::vector<std::int16_t> mono;
        std::vector<std::int16_t> frames;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            if (sink.state() == QAudio::StoppedState && sink.error() != QAudio::NoError) {
                m_open = false;
                noteSilentDevice("サウンド装置が止まりました");
                quit();
                return;
            }
            const qsizetype free = sink.bytesFree() / frameBytes;
            if (free <= 0) {
                return;
            }
            mono.resize(static_cast<std::size_t>(free));
            m_requests.applyTo(m_mixer);
            m_mixer.render(std::span<std::int16_t>(mono));
            frames.resize(mono.size() * static_cast<std::size_t>(channels));
            for (std::size_t i = 0; i < mono.size(); ++i) {
                for (int c = 0; c < channels; ++c) {
                    frames[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                        mono[i];
                }
            }
            out->write(reinterpret_cast<const char*>(frames.data()),
                       static_cast<qint64>(frames.size() * sizeof(std::int16_t)));
        });
        feed.start(kFeedMs);
        exec();
        feed.stop();
        sink.stop();
        m_open = false;
    }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    CueMixer m_mixer;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_realtime{false};
};

}  // namespace

std::unique_ptr<CueDevice> openCueDevice() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        noteSilentDevice("サウンド装置がありません");
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(kMixRate);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(1);
    if (!device.isFormatSupported(format)) {
        format.setChannelCount(2);
        if (!device.isFormatSupported(format)) {
            noteSilentDevice("サウンド装置が効果音の形式を受け付けません");
            return nullptr;
        }
    }
    auto thread = std::make_unique<QtCueDevice>(device, format);
    thread->start(QThread::TimeCriticalPriority);
    return thread;
}

}  // namespace zelbo
