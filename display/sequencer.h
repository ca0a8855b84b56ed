#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/lamps.h"
#include "engine/digi_state.h"
#include "engine/rng.h"
#include "engine/zentei.h"

namespace zelbo {

// The croon ball pictures: ImageTamaSample(0) and ImageTamaSample(1).
inline constexpr int kBallPlain = 0;
inline constexpr int kBallInHole = 1;
inline constexpr int kBallCount = 11;

// The sound cues of a spin, in the program's directory.
inline constexpr std::string_view kCueReels = "digi_1.wav";
inline constexpr std::string_view kCueStop = "digi_2.wav";
inline constexpr std::string_view kCueReach = "Reach_l.wav";
inline constexpr std::string_view kCueReachSlow = "Reach_2.wav";
inline constexpr std::string_view kCueRevival = "Reach_3.wav";
inline constexpr std::string_view kCueCroonOpen = "Crun_1.wav";
inline constexpr std::string_view kCueCroon = "Crun_2.wav";
inline constexpr std::string_view kCueFanfare = "oatari.wav";

// Sound_Play modes.
inline constexpr int kSoundOnce = 0;
inline constexpr int kSoundLoop = 1;

// What the spin animation acts on: the machine face, the timer that drives
// it and the sound. The main window implements it on its controls; tests
// record the calls.
class DigiSurface : public LampBank {
public:
    // Reel i (0 left, 1 middle, 2 right): its top offset in pixels.
    virtual std::int16_t reelTop(int i) const = 0;
    virtual void setReelTop(int i, std::int16_t top) = 0;

    // Croon ball j (0..10): place of its top-left corner, visibility, and
    // picture (kBallPlain or kBallInHole).
    virtual void moveBall(int j, int left, int top) = 0;
    virtual void setBallTop(int j, int top) = 0;
    virtual void setBallShown(int j, bool shown) = 0;
    virtual void setBallPicture(int j, int picture) = 0;

    // The croon's wing ImageHane.
    virtual void setWingShown(bool shown) = 0;

    // TextInformation shown with this text and colour (Set_Information), or
    // hidden.
    virtual void showInformation(const Announcement& a) = 0;
    virtual void hideInformation() = 0;
    // TextLuckyNo.
    virtual void setLuckyNo(std::string_view text) = 0;

    // The interval of Timer2 in milliseconds.
    virtual void setInterval(int ms) = 0;

    // Sound_Play(file, mode) and Sound_Stop.
    virtual void soundPlay(std::string_view file, int mode) = 0;
    virtual void soundStop() = 0;
};

// Reach and settle lengths of a reach kind (0 no reach, 1..5).
struct ReachLengths {
    int reach;
    int settle;
};
ReachLengths reachLengths(int reachKind);

// Whether the display mode plays this spin on the reels.
bool digiModeShows(const DigiState& s);

// What the display step keeps of the spin it plays: its tick counter, the
// ticks at which the spin's stages begin, and the croon balls counted. The
// run's record knows nothing of it.
struct AnimRecord {
    std::int32_t animTick = 0;        // the display step's tick counter
    std::int16_t leftStopTick = 0;    // display ticks: the left reel stops
    std::int16_t midStopTick = 0;     // the middle reel stops
    std::int16_t reachStartTick = 0;  // the reach action begins
    std::int16_t reachEndTick = 0;    // the reach action ends
    std::int16_t settleTick = 0;      // the right reel settles
    std::int16_t judgeTick = 0;       // the spin is judged
    std::int16_t crunDone = 0;        // croon balls whose path has ended, from the spin's start
};

// The display step of the spin cycle (Timer2): plays the spin that the
// lottery drew, tick by tick, on a DigiSurface, and tells when it is done,
// for the caller to hand the spin to the accounting step. It reads the run's
// record and changes only its own AnimRecord. The jitter of the croon balls'
// entry comes from a generator of its own, so showing a spin never changes
// what is drawn.
class Sequencer {
public:
    explicit Sequencer(DigiSurface& surface);

    // One tick of Timer2. Returns true when the display step of the spin is
    // over (the spin goes unseen under the display mode, or has been
    // played); nothing happens outside phase 1.
    bool tick(const DigiState& s, const Zentei& z);

    // The spin being played. A shown spin starts from its first tick when
    // animTick is 0.
    const AnimRecord& anim() const { return m_anim; }
    AnimRecord& anim() { return m_anim; }
    // Menu Start: a spin being played is dropped, and the next one shown
    // starts from its first tick.
    void rewind() { m_anim.animTick = 0; }

    // Reseeds from the clock at every tick (as by default), or, when off,
    // keeps the sequence of a fixed seed for reproducible runs.
    void setClockReseed(bool on) { m_clockReseed = on; }
    void seed(std::uint64_t s) { m_rng.seed(s); }

private:
    void startSpin(const DigiState& s);
    void stepReel(int i);
    void setReel(int i, int digit);
    bool reelShows(int i, int digit) const;
    void slowReach(const DigiState& s, int t);
    void croonStart(const DigiState& s);
    void croonTick(const DigiState& s, const Zentei& z, int t);
    void croonEnd();

    DigiSurface& m_surface;
    AnimRecord m_anim;
    Rng m_rng;
    bool m_clockReseed = true;
};

// Hiding the display while a spin is played: the spin goes to the accounting
// step with its full result; the announcement, the balls and the wing vanish.
// The reels and the lamps stay as they are. Returns true when the display
// step is over by it; nothing happens outside phase 1.
bool abortSpin(const DigiState& s, AnimRecord& anim, DigiSurface& surface);

}  // namespace zelbo
