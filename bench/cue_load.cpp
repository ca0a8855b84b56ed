// The cues of jackpot spins as a player hears them: played through the
// program's own player into the sound server that PULSE_SERVER names, whose
// null sink "rec" is recorded from its monitor. Tells when each cue started
// after its call and every gap (a cut to silence) inside a cue.
//
// Usage: zelbo_bench_cues SECONDS   (bench/cue_load.sh starts the server)

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/wav_file.h"
#include "assets/wav_synth.h"
#include "display/cue_mixer.h"
#include "display/cue_player.h"
#include "display/sequencer.h"
#include "display/sound.h"
#include "tests/display/monitor_recorder.h"

namespace {

using namespace zelbo;
using monitor::Clock;
using monitor::Seconds;

constexpr int kRate = kMixRate;
// At most this loud is silence.
constexpr float kQuiet = 2.5f / 32768.0f;
// A silence this much longer than the cue's own quietest stretch is a gap.
constexpr int kGapFrames = kRate / 1000;

struct Call {
    std::string_view file;  // empty: Sound_Stop
    int mode;
    int holdMs;  // until the next call
    Clock::time_point at{};
};

// The cues of one spin that is a jackpot, roughly as the sequencer calls
// them: reels, reach, slow reach, revival, settle, croon, fanfare.
// clang-format off
const std::vector<Call> kJackpotSpin = {
    {kCueReels,      1, 1700},
    {kCueReach,      1, 2000},
    {kCueReachSlow,  1, 3000},
    {kCueRevival,    1,  800},
    {{},             0,  400},
    {kCueCroonOpen,  0,  600},
    {kCueCroon,      1, 5000},
    {kCueFanfare,    1, 4000},
    {{},             0,  500},
};
// clang-format on

struct Cue {
    std::vector<float> samples;
    bool loop = false;
    std::size_t ownQuiet = 0;     // its longest run of silence, a loop wrapping
    std::size_t quietFrames = 0;  // before its first sound
};

std::size_t longestQuiet(const std::vector<float>& x, std::size_t from, std::size_t to) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = from; i < to; ++i) {
        run = std::abs(x[i]) <= kQuiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

using monitor::bestMatch;

void waitUntil(Clock::time_point t) {
    while (Clock::now() < t) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double seconds = 60.0;
    if (argc > 1) {
        const std::string_view arg(argv[1]);
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), seconds);
        if (ec != std::errc() || end != arg.data() + arg.size() || !(seconds > 0.0)) {
            std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
            return 2;
        }
    }
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString();
    std::map<std::string, Cue, std::less<>> cues;
    for (const auto& cue : sound::cueSpecs()) {
        const auto pcm = sound::toPcm16(cue.synth());
        std::string error;
        if (!sound::writeFile(path + "/" + cue.fileName, sound::encodeWav(pcm, sound::kSampleRate),
                              &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        Cue& c = cues[cue.fileName];
        c.samples = cueFromPcm(pcm, 1, sound::kSampleRate);
        c.loop = cue.loop;
        std::vector<float> twice = c.samples;
        if (c.loop) {
            twice.insert(twice.end(), c.samples.begin(), c.samples.end());
        }
        c.ownQuiet = longestQuiet(twice, 0, twice.size());
        while (c.quietFrames < c.samples.size() && std::abs(c.samples[c.quietFrames]) <= kQuiet) {
            ++c.quietFrames;
        }
    }

    monitor::MonitorRecorder recorder(kRate);
    if (!recorder.start(monitor::environment(), path + "/parec.log") ||
        !recorder.waitFor(kRate / 2, 10.0)) {
        std::fprintf(stderr, "the monitor could not be recorded: %s\n",
                     monitor::readLog(path + "/parec.log").c_str());
        return 1;
    }
    SoundPlayer player;
    player.setDirectory(path);
    waitUntil(Clock::now() + std::chrono::milliseconds(500));

    std::vector<Call> calls;
    const Clock::time_point begin = Clock::now();
    Clock::time_point next = begin;
    while (Seconds(next - begin).count() < seconds) {
        for (Call c : kJackpotSpin) {
            waitUntil(next);
            c.at = Clock::now();
            if (!c.file.empty()) {
                player.Sound_Play(c.file, c.mode);
            } else {
                player.Sound_Stop();
            }
            next = c.at + std::chrono::milliseconds(c.holdMs);
            calls.push_back(c);
        }
    }
    waitUntil(next + std::chrono::milliseconds(300));
    const CueDeviceState device = programCueDeviceState();
    recorder.stop();
    Sound_Shutdown();

    const std::vector<float> rec = recorder.samples();
    const auto window = static_cast<std::size_t>(0.050 * kRate);
    const auto ms = [](double frames) { return 1000.0 * frames / kRate; };
    std::vector<double> offsets;
    int unmatched = 0;
    std::vector<std::pair<double, double>> gaps;  // when (s), how long (ms)
    double cueSeconds = 0.0;
    for (std::size_t k = 0; k + 1 < calls.size(); ++k) {
        const Call& c = calls[k];
        if (c.file.empty()) {
            continue;
        }
        const Cue& cue = cues.find(c.file)->second;
        const std::ptrdiff_t call = recorder.frameAt(c.at);
        const std::ptrdiff_t nextCall = recorder.frameAt(calls[k + 1].at);
        if (call < 0 || nextCall + kRate / 10 > static_cast<std::ptrdiff_t>(rec.size())) {
            std::fprintf(stderr, "the recording does not cover the calls\n");
            return 1;
        }
        // After silence the start is where sound begins, less the cue's own
        // quiet first frames; a cue that replaces another is found by its
        // shape past the fade of the one before.
        const bool afterSilence = k == 0 || calls[k - 1].file.empty();
        std::ptrdiff_t from = call - kRate / 100;
        std::ptrdiff_t to = call + kRate / 5;
        std::size_t skip = kFadeFrames + 10;
        if (afterSilence) {
            std::ptrdiff_t onset = from;
            while (onset < call + kRate / 2 &&
                   std::abs(rec[static_cast<std::size_t>(onset)]) <= kQuiet) {
                ++onset;
            }
            const auto quiet = static_cast<std::ptrdiff_t>(cue.quietFrames);
            from = onset - quiet - kRate / 200;
            to = onset - quiet + kRate / 1000;
            skip = 0;
        }
        const auto [start, match] = bestMatch(rec, cue.samples, from, to, skip, window);
        // A gap in its first 50 ms spoils the match of a start, but still
        // places it well enough to look for gaps after it.
        if (match < 0.85) {
            ++unmatched;
            std::printf("  unmatched start of %s at %.1f s (%.2f)\n", std::string(c.file).c_str(),
                        Seconds(c.at - begin).count(), match);
            if (match < 0.5) {
                continue;
            }
        } else {
            offsets.push_back(ms(static_cast<double>(start - call)));
        }
        // Inside the cue: from its start to the next call, or its end.
        std::ptrdiff_t end = std::max(nextCall, start);
        if (!cue.loop) {
            end = std::min(end, start + static_cast<std::ptrdiff_t>(cue.samples.size()));
        }
        cueSeconds += static_cast<double>(end - start) / kRate;
        std::size_t run = 0;
        for (std::ptrdiff_t i = start; i <= end; ++i) {
            const bool quiet = i < end && std::abs(rec[static_cast<std::size_t>(i)]) <= kQuiet;
            if (quiet) {
                ++run;
                continue;
            }
            if (run > cue.ownQuiet + kGapFrames) {
                const double at =
                    Seconds(c.at - begin).count() + static_cast<double>(i - call) / kRate;
                gaps.emplace_back(at, ms(static_cast<double>(run)));
                std::printf("  gap of %.1f ms in %s at %.2f s\n", gaps.back().second,
                            std::string(c.file).c_str(), at);
            }
            run = 0;
        }
    }

    std::vector<double> lengths;
    for (const auto& [at, length] : gaps) {
        lengths.push_back(length);
    }
    std::sort(lengths.rbegin(), lengths.rend());
    const auto over = [](const std::vector<double>& v, double limit) {
        return std::count_if(v.begin(), v.end(), [&](double x) { return x > limit; });
    };
    std::printf("played %.0f s: %zu calls, %.0f s inside cues\n", Seconds(next - begin).count(),
                calls.size(), cueSeconds);
    std::printf(
        "starts: %zu heard, %d unmatched; offset ms: median %.1f, 95th %.1f, max %.1f; "
        "over 30 ms %td, over 60 ms %td\n",
        offsets.size(), unmatched, percentile(offsets, 0.5), percentile(offsets, 0.95),
        percentile(offsets, 1.0), over(offsets, 30.0), over(offsets, 60.0));
    std::printf("gaps inside cues: %zu, over 5 ms %td; lengths ms:", gaps.size(),
                over(lengths, 5.0));
    for (std::size_t i = 0; i < lengths.size() && i < 40; ++i) {
        std::printf(" %.1f", lengths[i]);
    }
    std::printf("%s\n", lengths.size() > 40 ? " ..." : "");
    std::printf("device: buffer %d ms at the end, %d underruns, feeding %s\n", device.bufferMs,
                device.underruns, device.realtime ? "real-time" : "at normal priority");
    return 0;
}
