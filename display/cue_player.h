#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/cue_device.h"
#include "display/cue_mixer.h"

namespace zelbo {

// Plays the cue files through the default sound device. Every cue file is
// read and decoded once and kept in memory; the device is opened when the
// cues are loaded (or at the first cue) and then kept running in a thread of
// its own (CueDevice), fed from a CueMixer, silence when no cue plays. A cue
// is heard from its first sample some 25 ms after the call (more once a busy
// machine has made the buffer grow); a cue that stops or is replaced fades
// out. Without a working device every cue is silent, and the program says so
// once on stderr.
class CuePlayer {
public:
    CuePlayer();
    ~CuePlayer();
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Reads and decodes cue files that are not yet in memory (a file that
    // cannot be read is remembered as silent), and opens the device.
    void load(const std::vector<std::string>& fullNames);
    // Starts a cue file from its first sample, replacing the cue playing; a
    // file that cannot be played stops the cue playing and stays silent.
    // Returns at once.
    void play(const std::string& fullName, bool loop);
    // Fades out the cue playing.
    void stop();
    // Silences the device and closes it, waiting a second at most. A later
    // cue opens it again.
    void shutdown();
    // How the device is doing; closed while it is not running.
    CueDeviceState state() const;
    // Holds the device's thread up for a while (CueDevice::hold).
    void holdDevice(int ms) {
        if (m_device != nullptr) {
            m_device->hold(ms);
        }
    }

private:
    const CueSamples* cue(const std::string& fullName);
    void openDevice();

    // Every cue read so far, kept as long as the player; nullptr: silent.
    std::map<std::string, std::unique_ptr<const CueSamples>> m_cues;
    std::unique_ptr<CueDevice> m_device;
    bool m_deviceTried = false;
};

// The state of the program's own player's device (programSoundSink()).
CueDeviceState programCueDeviceState();
// Holds the program's own player's device thread up for a while.
void holdProgramCueDevice(int ms);

}  // namespace zelbo
