#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "display/cue_mixer.h"

namespace zelbo {
namespace {

using Cue = std::shared_ptr<const CueSamples>;

Cue makeCue(std::size_t n, float (*f)(std::size_t)) {
    auto c = std::make_shared<CueSamples>(n);
    for (std::size_t i = 0; i < n; ++i) {
        (*c)[i] = f(i);
    }
    return c;
}

// Every sample different, so that a voice's position shows in its output.
Cue rampCue(std::size_t n) {
    return makeCue(n, [](std::size_t i) { return 0.001f * static_cast<float>(i % 700) - 0.35f; });
}

std::vector<float> render(CueMixer& m, std::size_t n) {
    std::vector<float> out(n);
    m.render(std::span<float>(out));
    return out;
}

float largestStep(const std::vector<float>& x) {
    float step = 0.0f;
    for (std::size_t i = 1; i < x.size(); ++i) {
        step = std::max(step, std::abs(x[i] - x[i - 1]));
    }
    return step;
}

TEST(CueMixer, EveryPlayStartsAFreshVoiceAtItsFirstSample) {
    const Cue cue = rampCue(3000);
    struct Row {
        const char* before;  // what happened to the cue before it is played again
        bool replaced;       // still sounding when played again: it fades out beneath
    };
    const Row rows[] = {{"stopped and faded", false},
                        {"ended on its own", false},
                        {"still looping", true},
                        {"stopped, still fading", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        CueMixer m;
        const std::string before = r.before;
        m.play(cue.get(), before == "still looping");
        render(m, before == "ended on its own" ? 3100 : 1234);
        if (before.starts_with("stopped")) {
            m.stop();
            render(m, before == "stopped and faded" ? kFadeFrames + 50 : 20);
        }
        m.play(cue.get(), false);
        const std::vector<float> out = render(m, 2000);
        for (std::size_t i = r.replaced ? kFadeFrames : 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], (*cue)[i]) << "frame " << i;
        }
    }
}

TEST(CueMixer, StopAndReplacementFadeWithinTenMillisecondsWithoutAStep) {
    ASSERT_LE(kFadeFrames, kMixRate / 100);
    // clang-format off
    struct Row { const char* name; Cue cue; };
    const Row rows[] = {
        {"full level", makeCue(5000, [](std::size_t) { return 0.8f; })},
        {"negative", makeCue(5000, [](std::size_t) { return -1.0f; })},
        {"sine 440 Hz", makeCue(5000, [](std::size_t i) {
             return 0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / kMixRate)); })},
        {"square", makeCue(5000, [](std::size_t i) { return (i / 25) % 2 ? 0.5f : -0.5f; })},
    };
    // clang-format on
    const Cue silence = makeCue(1000, [](std::size_t) { return 0.0f; });
    for (const Row& r : rows) {
        for (const bool replace : {false, true}) {
            for (const std::size_t at : {1u, 17u, 999u, 4000u}) {
                SCOPED_TRACE(std::string(r.name) + (replace ? " replaced" : " stopped") + " at " +
                             std::to_string(at));
                CueMixer m;
                m.play(r.cue.get(), true);
                std::vector<float> out = render(m, at);
                if (replace) {
                    m.play(silence.get(), false);
                } else {
                    m.stop();
                }
                const std::vector<float> after = render(m, 600);
                out.insert(out.end(), after.begin(), after.end());
                float peak = 0.0f;
                for (const float x : *r.cue) {
                    peak = std::max(peak, std::abs(x));
                }
                // The cue's own steps, and its level spread over the fade.
                const float allowed = largestStep(*r.cue) + peak / kFadeFrames + 1e-6f;
                EXPECT_LE(largestStep(out), allowed);
                for (std::size_t i = kFadeFrames; i < after.size(); ++i) {
                    ASSERT_EQ(after[i], 0.0f) << "still heard " << i << " frames after";
                }
                EXPECT_NE(after[kFadeFrames / 2], 0.0f) << "cut instead of faded";
                EXPECT_EQ(m.sounding(), replace);
            }
        }
    }
}

TEST(CueMixer, LoopsWrapSampleExactlyAndOnceEndsInSilence) {
    const Cue cue = rampCue(441);
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        CueMixer m;
        m.play(cue.get(), loop);
        std::vector<float> out;
        // Pieces of every size, so that wraps fall inside and on the edges.
        for (const std::size_t n : {1u, 440u, 3u, 441u, 882u, 7u, 64u, 1u, 500u}) {
            const std::vector<float> piece = render(m, n);
            out.insert(out.end(), piece.begin(), piece.end());
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float expected = loop || i < cue->size() ? (*cue)[i % cue->size()] : 0.0f;
            ASSERT_EQ(out[i], expected) << "frame " << i;
        }
        EXPECT_EQ(m.sounding(), loop);
    }
}

TEST(CueMixer, SixteenBitOutputIsLimitedNotWrapped) {
    CueMixer m;
    const Cue loud = makeCue(2000, [](std::size_t) { return 0.9f; });
    m.play(loud.get(), true);
    std::vector<std::int16_t> out(10);
    m.render(std::span<std::int16_t>(out));
    EXPECT_EQ(out[0], 29490);
    m.play(loud.get(), true);  // the old voice fades beneath the new one: 1.8 at first
    m.render(std::span<std::int16_t>(out));
    EXPECT_EQ(out[0], 32767);
    const Cue tooLoud = makeCue(2000, [](std::size_t) { return -2.0f; });
    m.play(tooLoud.get(), true);
    out.resize(kFadeFrames + 1);
    m.render(std::span<std::int16_t>(out));
    EXPECT_EQ(out.back(), -32767);
}

TEST(CueMixer, RequestsFromAnotherThreadComeToTheLatest) {
    const Cue a = rampCue(5000);
    const Cue b =
        makeCue(5000, [](std::size_t i) { return 0.3f - 0.0001f * static_cast<float>(i); });
    struct Row {
        const char* posts;  // between two pieces: A or B played (looping), or stop
        bool aBefore;       // A sounding since 100 frames before
        const char* heard;  // A, B (from its first sample) or nothing, once any fade is over
    };
    // clang-format off
    const Row rows[] = {
        {"",       true,  "A"},       {"",       false, ""},
        {"B",      true,  "B"},       {"B",      false, "B"},
        {"stop",   true,  ""},        {"B stop", false, ""},
        {"stop B", true,  "B"},       {"A B",    false, "B"},
        {"B A",    true,  "A again"},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("posts \"") + r.posts + (r.aBefore ? "\" over A" : "\""));
        CueMixer m;
        CueRequests requests;
        std::size_t aAt = 0;
        if (r.aBefore) {
            requests.postPlay(a.get(), true);
            requests.applyTo(m);
            render(m, 100);
            aAt = 100;
        }
        const std::string posts = r.posts;
        for (std::size_t at = 0; at < posts.size();) {
            const std::size_t end = std::min(posts.find(' ', at), posts.size());
            const std::string word = posts.substr(at, end - at);
            if (word == "stop") {
                requests.postStop();
            } else {
                requests.postPlay(word == "A" ? a.get() : b.get(), true);
            }
            at = end + 1;
        }
        EXPECT_EQ(requests.pending(), !posts.empty());
        requests.applyTo(m);
        EXPECT_FALSE(requests.pending());
        requests.applyTo(m);  // taken once only
        const std::vector<float> out = render(m, 400);
        const std::string heard = r.heard;
        for (std::size_t i = kFadeFrames; i < out.size(); ++i) {
            const float expected = heard == "A"         ? (*a)[aAt + i]
                                   : heard == "A again" ? (*a)[i]
                                   : heard == "B"       ? (*b)[i]
                                                        : 0.0f;
            ASSERT_EQ(out[i], expected) << "frame " << i;
        }
    }
}

TEST(CueMixer, FilesOfOtherFormatsAreConvertedToMonoAtTheMixRate) {
    struct Row {
        const char* name;
        std::vector<std::int16_t> pcm;
        int channels;
        int rate;
        std::vector<float> expected;  // times 32768
    };
    // clang-format off
    const Row rows[] = {
        {"mono",          {100, -200, 300},            1, kMixRate,     {100, -200, 300}},
        {"stereo",        {1000, 3000, -50, -150},     2, kMixRate,     {2000, -100}},
        {"double rate",   {0, 10, 20, 30, 40, 50},     1, 2 * kMixRate, {0, 20, 40}},
        {"half rate",     {0, 100, 300},               1, kMixRate / 2, {0, 50, 100, 200, 300, 300}},
        {"no channels",   {1, 2},                      0, kMixRate,     {}},
        {"no rate",       {1, 2},                      1, 0,            {}},
        {"partial frame", {1, 2, 3},                   2, kMixRate,     {1.5}},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const CueSamples got = cueFromPcm(r.pcm, r.channels, r.rate);
        ASSERT_EQ(got.size(), r.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i] * 32768.0f, r.expected[i]) << i;
        }
    }
}

// A playback stream's queue as the server holds it: a write index that
// moves back over queued sound and writes over it.
struct QueuedStream {
    std::vector<std::int16_t> frames;
    std::int64_t writeIndex = 0;

    CueQueue::Write writer() {
        return [this](std::int64_t seek, std::span<const std::int16_t> piece) {
            writeIndex += seek;
            ASSERT_GE(writeIndex, 0);
            const auto at = static_cast<std::size_t>(writeIndex);
            frames.resize(std::max(frames.size(), at + piece.size()));
            std::copy(piece.begin(), piece.end(), frames.begin() + static_cast<std::ptrdiff_t>(at));
            writeIndex += static_cast<std::int64_t>(piece.size());
        };
    }
};

TEST(CueQueue, KeepsTheQueueAheadAndWritesEachRequestOverItFromJustAheadOfWhatIsHeard) {
    const Cue a = rampCue(700);
    const Cue b = rampCue(5000);
    struct Step {
        std::int64_t heard;
        const char* post;  // "A" looping, "B" once, "stop" or nothing
    };
    struct Row {
        const char* name;
        std::int64_t ahead;
        std::vector<Step> steps;
    };
    constexpr std::int64_t kStartAhead = 300;
    // clang-format off
    const Row rows[] = {
        {"a long queue",    4410, {{0, ""}, {1000, "A"}, {2500, ""}, {2600, "B"}, {2650, "stop"},
                                   {2700, "A"}, {9000, ""}, {9100, "stop"}}},
        {"requests at once", 4410, {{0, ""}, {10, "A"}, {10, "B"}, {10, "stop"}}},
        // The server has taken everything queued (a stalled machine): the
        // request goes on the end.
        {"a queue run dry", 1000, {{0, ""}, {1500, "A"}, {5000, "stop"}}},
        {"a short queue",    200, {{0, ""}, {100, "B"}, {300, "A"}}},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CueQueue queue;
        CueRequests requests;
        QueuedStream stream;
        const CueQueue::Write write = stream.writer();
        // Where each request was heard from: the sound of a mixer that
        // took them there is what the stream must hold.
        std::vector<std::pair<std::int64_t, std::string>> taken;
        const auto reference = [&](std::size_t frames) {
            CueMixer m;
            std::vector<std::int16_t> out(frames);
            std::size_t at = 0;
            for (const auto& [where, post] : taken) {
                m.render(
                    std::span<std::int16_t>(out).subspan(at, static_cast<std::size_t>(where) - at));
                at = static_cast<std::size_t>(where);
                post == "stop" ? m.stop() : m.play(post == "A" ? a.get() : b.get(), post == "A");
            }
            m.render(std::span<std::int16_t>(out).subspan(at));
            return out;
        };
        for (const Step& step : r.steps) {
            SCOPED_TRACE("heard " + std::to_string(step.heard) + " " + step.post);
            const std::int64_t before = queue.written();
            const std::int64_t heard = std::min(step.heard, before);
            const std::string post = step.post;
            if (post == "stop") {
                requests.postStop();
            } else if (!post.empty()) {
                requests.postPlay(post == "A" ? a.get() : b.get(), post == "A");
            }
            queue.pump(step.heard, r.ahead, kStartAhead, 0, requests, write);
            ASSERT_EQ(queue.written(), std::max(before, heard + r.ahead));
            ASSERT_EQ(stream.writeIndex, queue.written()) << "stale sound past the write index";
            ASSERT_EQ(static_cast<std::int64_t>(stream.frames.size()), queue.written());
            if (post.empty()) {
                ASSERT_EQ(stream.frames, reference(stream.frames.size()));
                continue;
            }
            // From the first piece at least kStartAhead past what is heard,
            // or from the end of a queue that does not reach that far.
            std::int64_t first = heard + kStartAhead;
            std::int64_t last = first + CueQueue::kPieceFrames;
            if (before <= first) {
                first = last = before;
            }
            // A request written over the place of an earlier one leaves
            // that one unheard.
            bool found = false;
            const auto kept = taken;
            for (std::int64_t at = first; at <= std::min(last, before) && !found; ++at) {
                taken = kept;
                std::erase_if(taken, [&](const auto& t) { return t.first > at; });
                taken.emplace_back(at, post);
                found = stream.frames == reference(stream.frames.size());
            }
            ASSERT_TRUE(found) << "not the sound of the request taken between " << first << " and "
                               << last;
        }
    }
}

}  // namespace
}  // namespace zelbo
