#pragma once

#include <memory>

#include "display/cue_mixer.h"

namespace zelbo {

// How the sound device is doing, as its thread last said.
struct CueDeviceState {
    bool open = false;
    // How far ahead of the sound being heard the sound is queued.
    int bufferMs = 0;
    // Times the sound server ran out of sound to play.
    int underruns = 0;
    // Whether the threads that carry the sound run at real-time priority.
    bool realtime = false;
};

// How far ahead of what is heard the sound is queued, at first and at most.
// Every underrun (the server ran dry) doubles it, so that a machine busy
// enough to hold the sound up for longer costs one gap, not one in every
// loop. A new cue is not queued behind it: it is written over the queued
// sound from a few milliseconds ahead of what is heard.
inline constexpr int kCueBufferMs = 400;
// At most a little less than the client library sends to the server in one
// piece, so that the whole queue written over goes in one.
inline constexpr int kCueLargestBufferMs = 1200;

// Returns the buffer after one more underrun.
constexpr int grownCueBufferMs(int bufferMs) {
    return bufferMs < kCueLargestBufferMs / 2 ? 2 * bufferMs : kCueLargestBufferMs;
}

// The real-time priority of the threads that carry the sound, where the
// system grants one: low, below the sound server's own.
inline constexpr int kCueThreadPriority = 4;

// One output stream of the default sound device, kept running by a thread
// of its own that renders a mixer whenever the server wants sound (silence
// when no cue plays), so that the window's thread, however busy, never holds
// the sound up. The cues come to it as requests: it never waits for the
// window's thread, nor the window's thread for it.
class CueDevice {
public:
    virtual ~CueDevice() = default;

    // Where the cues are asked for.
    CueRequests& requests() { return m_requests; }
    virtual CueDeviceState state() const = 0;
    // Silences the device and closes it, waiting a second at most; false
    // when its thread did not end in time (it may still read the cues).
    virtual bool close() = 0;
    // Keeps the thread that carries the sound from running for a while, as
    // a machine too busy to run it would. Nothing where that cannot be done.
    virtual void hold(int ms) { (void)ms; }

protected:
    CueRequests m_requests;
};

// Opens the default sound device; nullptr when there is none or it cannot
// play the cues, which is said once on stderr.
std::unique_ptr<CueDevice> openCueDevice();

// Says once per process on stderr that cues are silent, and why.
void noteSilentDevice(const char* why);

}  // namespace zelbo
