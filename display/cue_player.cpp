#include "display/cue_player.h"

#include <pthread.h>
#include <sched.h>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assets/wav_file.h"

namespace zelbo {

namespace {

// The device's buffer, the sound server's own latency included: what is
// queued ahead of the sound being heard, and so about the longest wait from
// a call to its first sample.
constexpr int kBufferMs = 25;
constexpr int kBufferFrames = kMixRate * kBufferMs / 1000;
// How often the device thread tops the buffer up, and its real-time priority
// (low: below the sound server's own) where the system grants one.
constexpr int kFeedMs = 3;
constexpr int kFeedPriority = 4;
// A cue file larger than this is not a cue; it stays silent.
constexpr std::uintmax_t kLargestCueFile = 64u << 20;

std::atomic<bool> g_silentNoted{false};

// Says once per process on stderr that cues are silent, and why.
void noteSilentDevice(const char* why) {
    if (!g_silentNoted.exchange(true)) {
        std::fprintf(stderr, "zelbo: %s。効果音なしで続けます。\n", why);
    }
}

}  // namespace

// The device's own thread: keeps one output stream running and tops its
// buffer up from its mixer every few milliseconds, so that the window's
// thread, however busy, never holds the sound up. It never waits for the
// window's thread either: the cues come to it as requests.
class CueDeviceThread : public QThread {
public:
    CueDeviceThread(const QAudioDevice& device, const QAudioFormat& format)
        : m_device(device), m_format(format) {}

    // Where the cues are asked for.
    CueRequests& requests() { return m_requests; }

protected:
    void run() override {
        // Where the system allows it, the feeding is not kept waiting by
        // busy threads of ordinary priority; it wakes for a moment every
        // few milliseconds and never spins.
        sched_param realtime{};
        realtime.sched_priority = kFeedPriority;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime);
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
        std::vector<std::int16_t> mono;
        std::vector<std::int16_t> frames;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            if (sink.state() == QAudio::StoppedState && sink.error() != QAudio::NoError) {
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
    }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    CueRequests m_requests;
    CueMixer m_mixer;
};

CuePlayer::CuePlayer() = default;

CuePlayer::~CuePlayer() {
    shutdown();
}

void CuePlayer::load(const std::vector<std::string>& fullNames) {
    for (const std::string& name : fullNames) {
        cue(name);
    }
    openDevice();
}

void CuePlayer::play(const std::string& fullName, bool loop) {
    const CueSamples* samples = cue(fullName);
    if (samples != nullptr) {
        openDevice();
    }
    if (m_thread != nullptr) {
        m_thread->requests().postPlay(samples, loop);
    }
}

void CuePlayer::stop() {
    if (m_thread != nullptr) {
        m_thread->requests().postStop();
    }
}

void CuePlayer::shutdown() {
    if (m_thread != nullptr) {
        m_thread->quit();
        if (!m_thread->wait(1000)) {
            // A thread that does not end in time is left to the process's
            // end with the cues it may still read: destroying it while it
            // runs would abort the program.
            (void)m_thread.release();
            (void)new std::map(std::move(m_cues));
            m_cues.clear();
        }
        m_thread.reset();
    }
    m_deviceTried = false;
}

const CueSamples* CuePlayer::cue(const std::string& fullName) {
    auto found = m_cues.find(fullName);
    if (found != m_cues.end()) {
        return found->second.get();
    }
    std::unique_ptr<const CueSamples> samples;
    std::error_code ec;
    const std::filesystem::path path(fullName);
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) <= kLargestCueFile && !ec) {
        if (auto bytes = sound::readFile(fullName, nullptr)) {
            if (auto wav = sound::decodeWav(*bytes, nullptr)) {
                auto decoded = std::make_unique<CueSamples>(
                    cueFromPcm(wav->samples, wav->channels, wav->sampleRate));
                if (!decoded->empty()) {
                    samples = std::move(decoded);
                }
            }
        }
    }
    return m_cues.emplace(fullName, std::move(samples)).first->second.get();
}

void CuePlayer::openDevice() {
    if (m_deviceTried || QCoreApplication::instance() == nullptr) {
        return;
    }
    m_deviceTried = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        noteSilentDevice("サウンド装置がありません");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(kMixRate);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(1);
    if (!device.isFormatSupported(format)) {
        format.setChannelCount(2);
        if (!device.isFormatSupported(format)) {
            noteSilentDevice("サウンド装置が効果音の形式を受け付けません");
            return;
        }
    }
    m_thread = std::make_unique<CueDeviceThread>(device, format);
    m_thread->start(QThread::TimeCriticalPriority);
}

}  // namespace zelbo
