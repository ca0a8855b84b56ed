#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The eight sound cues of the digital display, synthesised. Each cue is a
// buffer of samples in -1..1 at kSampleRate. A looping cue is exactly one
// period long: its last sample runs on into its first without a seam. A cue
// played once starts and ends in silence.
namespace zelbo::sound {

inline constexpr int kSampleRate = 22050;
// Peak level of every cue, below full scale.
inline constexpr float kPeak = 0.8f;

// The reels running: a quick electronic arpeggio (loops).
std::vector<float> reelsRunning();
// The reels stopping: three knocks, left, middle and right (once).
std::vector<float> reelsStopping();
// A reach begins: a tone that seems to rise without end (loops).
std::vector<float> reachTension();
// The slow reach: heartbeat over a beating drone, a tick each half second (loops).
std::vector<float> reachHeartbeat();
// The revival: a fast staircase of notes that climbs without end (loops).
std::vector<float> reachRevival();
// A digital jackpot: a chime and the croon's wing opening (once).
std::vector<float> croonOpening();
// Balls rolling round the croon: rumble, clicks and a ticking pulse (loops).
std::vector<float> croonRolling();
// Rights won: a brass fanfare (loops).
std::vector<float> fanfare();

struct CueSpec {
    const char* fileName;
    bool loop;
    std::vector<float> (*synth)();
};

// The cue files the program plays, with their synthesis.
const std::array<CueSpec, 8>& cueSpecs();

// Returns the samples as 16-bit PCM, rounded and limited to +-32767.
std::vector<std::int16_t> toPcm16(std::span<const float> samples);

}  // namespace zelbo::sound
