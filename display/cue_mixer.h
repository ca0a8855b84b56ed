#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace zelbo {

// The rate the cues are mixed at, in frames a second: the rate the cue files
// are recorded at. Files of another rate are converted when they are read.
inline constexpr int kMixRate = 22050;
// How long a cue takes to fall silent when it is stopped or replaced.
inline constexpr int kFadeMs = 8;
inline constexpr int kFadeFrames = kMixRate * kFadeMs / 1000;

// One cue in memory: mono samples in -1..1 at kMixRate.
using CueSamples = std::vector<float>;

// Returns 16-bit PCM (interleaved frames of `channels` samples at `rate`
// frames a second) as a cue: the channels averaged, the rate converted to
// kMixRate by linear interpolation. Nothing for a rate or channel count
// below 1.
CueSamples cueFromPcm(std::span<const std::int16_t> pcm, int channels, int rate);

// The sound the cues make together, frame by frame. One cue is current: it
// starts at its first sample, plays once or loops without a seam, and when a
// new cue replaces it or it is stopped it fades out over kFadeFrames while
// the new one begins, so that no stop point clicks. Not thread-safe: the
// caller guards it.
class CueMixer {
public:
    // Starts cue from its first sample, once or looping; the cue playing
    // fades out. No cue, or an empty one, only stops the one playing. The
    // cue is not copied: it must last as long as it can be heard.
    void play(const CueSamples* cue, bool loop);
    // Fades out the cue playing.
    void stop();
    // Writes the next out.size() frames, silence where no cue plays.
    void render(std::span<float> out);
    // Writes the next frames as 16-bit samples, limited to full scale.
    void render(std::span<std::int16_t> out);
    // Whether any cue can still be heard (playing or fading).
    bool sounding() const { return !m_voices.empty(); }

private:
    struct Voice {
        const CueSamples* cue = nullptr;
        std::size_t position = 0;
        bool loop = false;
        int fadeLeft = -1;  // frames left to silence; -1 while not fading
    };
    // Voices fading out; the current one, if any, is last and not fading.
    std::vector<Voice> m_voices;
    std::vector<float> m_scratch;
};

// The latest request to a mixer that another thread renders: play a cue, or
// stop. The requesting thread posts without waiting for the rendering one,
// which takes the request before each piece it renders. Requests posted
// between two pieces come to the last of them, as if the others had been
// heard for no time at all.
class CueRequests {
public:
    void postPlay(const CueSamples* cue, bool loop);
    void postStop();
    // Whether a request waits to be taken.
    bool pending() const { return m_request.load(std::memory_order_relaxed) != 0; }
    // Hands the latest request, if any, to the mixer.
    void applyTo(CueMixer& mixer);

private:
    // 0: none; kStop; or the cue's address with kPlay and kLoop added in
    // the bits its alignment leaves free.
    static constexpr std::uintptr_t kStop = 1;
    static constexpr std::uintptr_t kPlay = 2;
    static constexpr std::uintptr_t kLoop = 4;
    std::atomic<std::uintptr_t> m_request{0};
};

// A playback stream's queue kept filled from a mixer well ahead of what is
// heard, so that a machine that holds the sound up for a while does not
// leave the server without sound; a new request is written over the queued
// sound from a place just ahead of what is heard, with the mixer as it stood
// there, so that a cue starts at once however long the queue. Not
// thread-safe: the stream's own thread pumps it.
class CueQueue {
public:
    // How much is rendered at a time: the places a request can start from.
    static constexpr int kPieceFrames = kMixRate * 5 / 1000;

    // Writes to the stream: moves its write index by seek frames (0, or back
    // over queued sound), then writes the frames there.
    using Write = std::function<void(std::int64_t seek, std::span<const std::int16_t> frames)>;

    // With the frame being heard now: takes the latest request, written
    // from the first piece at least startAhead frames past heard (at the
    // end of the queue when none is), and fills the queue up to ahead
    // frames past heard, writing at least the frames the server asks for
    // (a guess of what is heard that lags cannot leave it without sound).
    void pump(std::int64_t heard, std::int64_t ahead, std::int64_t startAhead, std::int64_t asked,
              CueRequests& requests, const Write& write);
    // The frames written so far: the stream's write index.
    std::int64_t written() const { return m_written; }

private:
    void render(std::int64_t frames, std::int64_t seek, const Write& write);

    CueMixer m_mixer;
    std::int64_t m_written = 0;
    // Where each piece in the queue begins, with the mixer as it stood there.
    std::deque<std::pair<std::int64_t, CueMixer>> m_marks;
    std::vector<std::int16_t> m_frames;
};

}  // namespace zelbo
