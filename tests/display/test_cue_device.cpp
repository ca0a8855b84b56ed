// The cues as a player hears them: a sound server of the test's own with a
// null sink, its monitor recorded while the program's player plays the cue
// files, and the recording compared with the files.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "assets/wav_file.h"
#include "assets/wav_synth.h"
#include "display/cue_mixer.h"
#include "display/cue_player.h"
#include "display/sound.h"
#include "tests/display/monitor_recorder.h"

namespace zelbo {
namespace {

using monitor::Child;
using monitor::Clock;
using monitor::MonitorRecorder;
using monitor::readLog;
using monitor::Seconds;

// The recording: mono 16-bit at the cues' own rate.
constexpr int kRate = kMixRate;

// Louder than this is sound; the player's silence is 0.
constexpr float kHeard = 200.0f / 32768.0f;

// What the player must keep to.
constexpr double kMaxLatency = 0.030;
constexpr double kMatchWindow = 0.050;
constexpr double kMinMatch = 0.85;

// A sound server of our own: one null sink "rec", reached through a socket
// in a private directory. Works for root too.
class SoundServer {
public:
    ~SoundServer() { m_server.end(); }

    // Starts the server; false with the reason in *why.
    bool start(const std::string& dir, std::string* why) {
        const std::string xdg = dir + "/xdg";
        const std::string socket = xdg + "/pulse.sock";
        const std::string script = dir + "/server.pa";
        const std::string lines =
            "load-module module-null-sink sink_name=rec rate=48000 channels=2\n"
            "load-module module-native-protocol-unix socket=" +
            socket + " auth-anonymous=1\nset-default-sink rec\n";
        if (::mkdir(xdg.c_str(), 0700) != 0 ||
            !sound::writeFile(script, std::vector<std::uint8_t>(lines.begin(), lines.end()), why)) {
            *why = "cannot prepare " + dir;
            return false;
        }
        const char* path = std::getenv("PATH");
        m_env = {"PATH=" + std::string(path ? path : "/usr/bin:/bin"), "HOME=" + dir,
                 "XDG_RUNTIME_DIR=" + xdg, "PULSE_SERVER=unix:" + socket, "LC_ALL=C"};
        m_log = dir + "/server.log";
        if (!m_server.start({"pulseaudio", "-n", "-F", script, "--daemonize=no",
                             "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no"},
                            m_env, m_log, false)) {
            *why = "pulseaudio could not be started";
            return false;
        }
        const auto until = Clock::now() + Seconds(10);
        while (Clock::now() < until) {
            Child info;
            if (info.start({"pactl", "info"}, m_env, dir + "/pactl.log", false) &&
                info.wait(3.0) == 0) {
                // This process plays there too, and keeps its cookie and
                // settings there rather than in the home directory.
                ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
                ::setenv("PULSE_COOKIE", (dir + "/cookie").c_str(), 1);
                ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
                ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
                return true;
            }
            info.end();
            if (m_server.wait(0.0) != -1 || m_server.pid < 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        *why = "the sound server did not answer: " + readLog(m_log);
        return false;
    }

    const std::vector<std::string>& env() const { return m_env; }
    // Ends the server, as a sound server that fails would.
    void end() { m_server.end(); }

private:
    Child m_server;
    std::vector<std::string> m_env;
    std::string m_log;
};

// What the test asks of the player, and when.
struct Call {
    const char* file;  // nullptr: Sound_Stop
    int mode;
    int holdMs;  // until the next call
    Clock::time_point at{};
};

struct CueFile {
    std::vector<float> samples;
    float peak = 0.0f;
    float largestStep = 0.0f;
    std::ptrdiff_t quietFrames = 0;  // before the first that is heard
};

double rms(const std::vector<float>& x, std::ptrdiff_t from, std::ptrdiff_t to) {
    from = std::max<std::ptrdiff_t>(from, 0);
    to = std::min<std::ptrdiff_t>(to, static_cast<std::ptrdiff_t>(x.size()));
    double sum = 0.0;
    for (std::ptrdiff_t i = from; i < to; ++i) {
        sum += static_cast<double>(x[static_cast<std::size_t>(i)]) * x[static_cast<std::size_t>(i)];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

using monitor::bestMatch;

// Waits as the window's thread does between cues: running its event loop.
void waitUntil(Clock::time_point t) {
    while (Clock::now() < t) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

class CueDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("parec").isEmpty() ||
            QStandardPaths::findExecutable("pactl").isEmpty()) {
            GTEST_SKIP() << "no sound server here (pulseaudio, parec and pactl are needed)";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.path().toStdString();
        std::string why;
        if (!m_server.start(m_path, &why)) {
            GTEST_SKIP() << "no sound server could be started: " << why;
        }
        for (const auto& cue : sound::cueSpecs()) {
            const std::vector<float> samples = cue.synth();
            std::string error;
            ASSERT_TRUE(sound::writeFile(
                m_path + "/" + cue.fileName,
                sound::encodeWav(sound::toPcm16(samples), sound::kSampleRate), &error))
                << error;
            CueFile& f = m_cues[cue.fileName];
            const auto pcm = sound::toPcm16(samples);
            f.samples = cueFromPcm(pcm, 1, sound::kSampleRate);
            while (std::abs(f.samples[static_cast<std::size_t>(f.quietFrames)]) <= kHeard) {
                ++f.quietFrames;
            }
            for (std::size_t i = 0; i < f.samples.size(); ++i) {
                f.peak = std::max(f.peak, std::abs(f.samples[i]));
                if (i > 0) {
                    f.largestStep =
                        std::max(f.largestStep, std::abs(f.samples[i] - f.samples[i - 1]));
                }
            }
        }
    }

    std::vector<std::string> playAndHear();

    QTemporaryDir m_dir;
    std::string m_path;
    SoundServer m_server;
    std::map<std::string, CueFile> m_cues;
};

// Plays the cues through the program's own player while the monitor is
// recorded; returns what the recording shows to be wrong.
std::vector<std::string> CueDevice::playAndHear() {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) {
        faults.push_back(what);
        std::printf("  ^ %s\n", what.c_str());
    };
    MonitorRecorder recorder(kRate);
    if (!recorder.start(m_server.env(), m_path + "/parec.log") ||
        !recorder.waitFor(kRate / 2, 10.0)) {
        return {"the monitor could not be recorded: " + readLog(m_path + "/parec.log")};
    }

    SoundPlayer player;           // the program's own
    player.setDirectory(m_path);  // as the window's load does, well before the first cue
    waitUntil(Clock::now() + std::chrono::milliseconds(300));
    // clang-format off
    std::vector<Call> calls = {
        {"digi_1.wav",  1, 300}, {nullptr, 0, 250},
        {"Crun_2.wav",  1, 430}, {nullptr, 0, 250},
        {"Crun_2.wav",  1, 250}, {nullptr, 0, 250},   // again: nothing of where it stopped
        {"Reach_2.wav", 1, 610}, {nullptr, 0, 250},
        {"Reach_l.wav", 1, 350}, {"Reach_3.wav", 1, 280}, {nullptr, 0, 250},
        {"oatari.wav",  1, 300}, {nullptr, 0, 250},
        {"Crun_1.wav",  0, 200}, {nullptr, 0, 250},
        {"Crun_2.wav",  1, 777}, {nullptr, 0, 250},
        {"digi_1.wav",  1, 230}, {"digi_2.wav", 0, 400}, {nullptr, 0, 250},
        {"Reach_2.wav", 1, 1013}, {nullptr, 0, 250},
        {"Crun_2.wav",  1, 1301}, {nullptr, 0, 250},
        {"Reach_l.wav", 1, 523}, {nullptr, 0, 600},
    };
    // clang-format on
    Clock::time_point next = Clock::now();
    for (Call& c : calls) {
        waitUntil(next);
        c.at = Clock::now();
        if (c.file != nullptr) {
            player.Sound_Play(c.file, c.mode);
        } else {
            player.Sound_Stop();
        }
        next = c.at + std::chrono::milliseconds(c.holdMs);
    }
    waitUntil(next);
    recorder.stop();
    Sound_Shutdown();

    const std::vector<float> rec = recorder.samples();
    if (rec.size() < static_cast<std::size_t>(kRate)) {
        return {"the recording is too short"};
    }
    const auto window = static_cast<std::size_t>(kMatchWindow * kRate);
    const auto ms = [](double frames) { return 1000.0 * frames / kRate; };

    std::ptrdiff_t playing = -1;  // frame where the cue now playing was found to start
    const char* playingFile = nullptr;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const Call& c = calls[k];
        const std::ptrdiff_t call = recorder.frameAt(c.at);
        if (call < 0 || call + kRate / 2 > static_cast<std::ptrdiff_t>(rec.size())) {
            return {"the recording does not cover the calls"};
        }
        if (c.file != nullptr) {
            // Start: the cue's first 50 ms, soon after the call. After
            // silence the start is where sound begins (give or take the
            // cue's own quiet first frames); a cue that replaces another is
            // found by its shape, past the fade of the one before.
            const CueFile& cue = m_cues.at(c.file);
            const bool afterSilence = k == 0 || calls[k - 1].file == nullptr;
            std::ptrdiff_t from = call - kRate / 100;
            std::ptrdiff_t to = call + 2 * kRate / 5;
            std::size_t skip = kFadeFrames + 10;
            if (afterSilence) {
                std::ptrdiff_t onset = from;
                while (onset < to && std::abs(rec[static_cast<std::size_t>(onset)]) <= kHeard) {
                    ++onset;
                }
                from = onset - cue.quietFrames - kRate / 200;
                to = onset - cue.quietFrames + kRate / 1000;
                skip = 0;
            }
            const auto [start, match] = bestMatch(rec, cue.samples, from, to, skip, window);
            const double latency = ms(static_cast<double>(start - call));
            std::printf("start %-12s latency %6.1f ms  match %.3f\n", c.file, latency, match);
            const std::string which = std::string(c.file) + " (call " + std::to_string(k) + ")";
            if (match < kMinMatch) {
                fault(which + ": its first 50 ms are not the cue's");
            }
            if (latency > 1000 * kMaxLatency) {
                fault(which + ": heard " + std::to_string(latency) + " ms after the call");
            }
            // Nothing, stale or otherwise, before the cue's first sample.
            if (afterSilence && rms(rec, call - kRate / 20, start) > 1e-3) {
                fault(which + ": sound before its start");
            }
            playing = start;
            playingFile = c.file;
            continue;
        }
        // Stop: the sound ends soon after the call, in a fade and not a cut.
        const CueFile& cue = m_cues.at(playingFile);
        const std::ptrdiff_t from = std::max(call - kRate / 50, playing);
        const std::ptrdiff_t until = call + kRate / 5;
        std::ptrdiff_t end = from;
        for (std::ptrdiff_t i = from; i < until; ++i) {
            if (std::abs(rec[static_cast<std::size_t>(i)]) > kHeard) {
                end = i + 1;
            }
        }
        float step = 0.0f;
        float tail = 0.0f;  // the loudest of the last half millisecond heard
        for (std::ptrdiff_t i = from + 1; i < end + 5; ++i) {
            const std::size_t j = static_cast<std::size_t>(i);
            step = std::max(step, std::abs(rec[j] - rec[j - 1]));
            if (i >= end - kRate / 2000) {
                tail = std::max(tail, std::abs(rec[j]));
            }
        }
        // The fade allows the cue's own steps and its level spread over
        // the fade, with room for the server's resampling.
        const float allowedStep = 1.2f * (cue.largestStep + cue.peak / kFadeFrames) + kHeard;
        const float allowedTail = 1.5f * cue.peak * (kRate / 2000.0f) / kFadeFrames + kHeard;
        // Only a cue that is sounding when it is stopped can click.
        const bool sounding = rms(rec, call - kRate / 50, call) > 0.02;
        std::printf(
            "stop  %-12s silent %6.1f ms after  step %5.0f (allowed %5.0f)  "
            "last 0.5 ms %5.0f (allowed %5.0f)%s\n",
            playingFile, ms(static_cast<double>(end - call)), 32768 * step, 32768 * allowedStep,
            32768 * tail, 32768 * allowedTail, sounding ? "" : "  quiet at the stop");
        const std::string which =
            std::string(playingFile) + " stopped (call " + std::to_string(k) + ")";
        if (ms(static_cast<double>(end - call)) > 1000 * kMaxLatency + kFadeMs + 5) {
            fault(which + ": still heard too long after the call");
        }
        if (sounding && step > allowedStep) {
            fault(which + ": a step larger than the fade allows");
        }
        if (sounding && tail > allowedTail) {
            fault(which + ": cut, not faded");
        }
        playingFile = nullptr;
    }
    return faults;
}

// A fault of the player shows every time; a machine too busy to keep the
// sound server's time can spoil one attempt, so there are three.
TEST_F(CueDevice, CuesStartAtOnceFromTheirFirstSampleAndStopWithoutAClick) {
    std::vector<std::string> faults;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::printf("attempt %d\n", attempt);
        faults = playAndHear();
        if (faults.empty()) {
            return;
        }
    }
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
}

// The threads of this process that run at real-time priority.
int realtimeThreads() {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const auto tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        n += sched_getscheduler(tid) == SCHED_FIFO ? 1 : 0;
    }
    return n;
}

// Whether this process may run a thread at the cues' real-time priority.
bool realtimeAllowed() {
    bool allowed = false;
    std::thread probe([&] {
        sched_param p{};
        p.sched_priority = kCueThreadPriority;
        allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
    });
    probe.join();
    return allowed;
}

TEST_F(CueDevice, TheThreadThatCarriesTheSoundRunsAtRealTimePriorityWhereAllowed) {
    const int before = realtimeThreads();
    SoundPlayer player;
    player.setDirectory(m_path);
    player.Sound_Play("digi_1.wav", 1);
    waitUntil(Clock::now() + std::chrono::milliseconds(200));
    const CueDeviceState state = programCueDeviceState();
    const int after = realtimeThreads();
    Sound_Shutdown();
    ASSERT_TRUE(state.open);
    const bool allowed = realtimeAllowed();
    EXPECT_EQ(state.realtime, allowed);
    EXPECT_EQ(after - before, allowed ? 1 : 0);
}

#ifdef ZELBO_PULSE_CUE_DEVICE
// A thread held up for longer than its queue lasts leaves the server
// without sound once; the queue then grows, and cues still start at once.
TEST_F(CueDevice, AnUnderrunLengthensTheQueueAndCuesStillStartAtOnce) {
    std::vector<std::string> faults;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::printf("attempt %d\n", attempt);
        CueDeviceState before;
        CueDeviceState after;
        {
            SoundPlayer player;
            player.setDirectory(m_path);
            waitUntil(Clock::now() + std::chrono::milliseconds(300));
            before = programCueDeviceState();
            player.Sound_Play("Crun_2.wav", 1);
            waitUntil(Clock::now() + std::chrono::milliseconds(300));
            holdProgramCueDevice(kCueLargestBufferMs + 500);
            waitUntil(Clock::now() + std::chrono::milliseconds(300));
            after = programCueDeviceState();
            player.Sound_Stop();
            waitUntil(Clock::now() + std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(before.open);
        EXPECT_EQ(before.bufferMs, kCueBufferMs);
        EXPECT_GE(after.underruns, before.underruns + 1);
        EXPECT_GE(after.bufferMs, grownCueBufferMs(kCueBufferMs));
        // The device stays open with its longer queue (until playAndHear
        // shuts it).
        faults = playAndHear();
        if (faults.empty()) {
            return;
        }
    }
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
}
#endif

// Run by the test below in a process of its own: the sound server goes away
// while a cue plays, and the player goes on without waiting.
TEST_F(CueDevice, DISABLED_ServerGoesAway) {
    SoundPlayer player;
    player.setDirectory(m_path);
    waitUntil(Clock::now() + std::chrono::milliseconds(300));
    player.Sound_Play("Crun_2.wav", 1);
    waitUntil(Clock::now() + std::chrono::milliseconds(300));
    m_server.end();
    Seconds longest{0};
    for (int i = 0; i < 40; ++i) {
        const Clock::time_point call = Clock::now();
        if (i % 3 == 2) {
            player.Sound_Stop();
        } else {
            player.Sound_Play(i % 2 ? "Crun_2.wav" : "digi_1.wav", 1);
        }
        longest = std::max(longest, Seconds(Clock::now() - call));
        waitUntil(call + std::chrono::milliseconds(25));
    }
    EXPECT_LT(longest.count(), 0.1);
    const Clock::time_point closing = Clock::now();
    Sound_Shutdown();
    EXPECT_LT(Seconds(Clock::now() - closing).count(), 1.5);
}

TEST(CueDeviceAlone, AServerThatGoesAwayLeavesTheCuesSilentAndThatIsSaidOnce) {
    QProcess child;
    child.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=CueDevice.DISABLED_ServerGoesAway", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    if (out.contains("[  SKIPPED ]")) {
        GTEST_SKIP() << out.toStdString();
    }
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    EXPECT_EQ(err.count("効果音なしで続けます"), 1) << err.toStdString();
}

}  // namespace
}  // namespace zelbo

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
