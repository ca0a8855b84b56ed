#pragma once

#include <array>
#include <string>
#include <vector>

#include "display/reel.h"
#include "display/sequencer.h"
#include "engine/digi_state.h"
#include "engine/zentei.h"

namespace zelbo::test {

// A machine face that remembers what the sequencer did and at which tick.
class RecordingSurface : public DigiSurface {
public:
    struct Ball {
        int left = 0;
        int top = 100;
        bool shown = false;
        int picture = kBallPlain;
    };
    struct Cue {
        int t;
        std::string what;  // "name/once", "name/loop" or "stop"
        bool operator==(const Cue&) const = default;
    };
    struct At {
        int t;
        int value;
        bool operator==(const At&) const = default;
    };

    int t = 0;  // the tick being played, set by the driver

    std::array<std::int16_t, 3> tops{0, -44, 0};
    std::array<int, 3> lastReelChange{0, 0, 0};
    std::vector<At> rightTrack;  // digit of the right reel after each change
    std::array<bool, 6> lamps{true, false, false, false, false, false};
    std::vector<At> lampPath;  // lamp switched on, and when
    std::array<Ball, kBallCount> balls{};
    bool wing = false;
    std::vector<At> wingChanges;  // 1 opened, 0 closed
    bool infoShown = false;
    Announcement info{};
    int infoTick = -1;
    std::string luckyNo;
    int interval = 10;
    std::vector<At> intervals;
    std::vector<Cue> cues;

    std::int16_t reelTop(int i) const override { return tops[i]; }
    void setReelTop(int i, std::int16_t top) override {
        if (tops[i] != top) {
            lastReelChange[i] = t;
            if (i == 2) {
                rightTrack.push_back({t, -top / kSymbolHeight});
            }
        }
        tops[i] = top;
    }
    bool lampShown(int k) const override { return lamps[k]; }
    void setLampShown(int k, bool shown) override {
        if (shown && !lamps[k]) {
            lampPath.push_back({t, k});
        }
        lamps[k] = shown;
    }
    void moveBall(int j, int left, int top) override {
        balls[j].left = left;
        balls[j].top = top;
    }
    void setBallTop(int j, int top) override { balls[j].top = top; }
    void setBallShown(int j, bool shown) override { balls[j].shown = shown; }
    void setBallPicture(int j, int picture) override { balls[j].picture = picture; }
    void setWingShown(bool shown) override {
        if (shown != wing) {
            wingChanges.push_back({t, shown ? 1 : 0});
        }
        wing = shown;
    }
    void showInformation(const Announcement& a) override {
        infoShown = true;
        info = a;
        infoTick = t;
    }
    void hideInformation() override { infoShown = false; }
    void setLuckyNo(std::string_view text) override { luckyNo = std::string(text); }
    void setInterval(int ms) override {
        interval = ms;
        intervals.push_back({t, ms});
    }
    void soundPlay(std::string_view file, int mode) override {
        cues.push_back({t, std::string(file) + (mode == kSoundLoop ? "/loop" : "/once")});
    }
    void soundStop() override { cues.push_back({t, "stop"}); }

    int shownBalls() const {
        int n = 0;
        for (const Ball& b : balls) {
            n += b.shown ? 1 : 0;
        }
        return n;
    }
    int reelDigit(int i) const { return -tops[i] / kSymbolHeight; }
};

// One tick of Timer2 on the spin in `s`; when the sequencer tells that the
// display step is over, the spin goes to the accounting step (phase 2), as
// the window has the engine do. Returns what the sequencer told.
inline bool tick(Sequencer& seq, DigiState& s, const Zentei& z) {
    const bool over = seq.tick(s, z);
    if (over) {
        s.phase = kPhaseAccounting;
    }
    return over;
}

// Drives Timer2 ticks until the spin is handed on (or a tick limit), with
// the surface told which tick T each call plays. Returns the last T played.
inline int playSpin(Sequencer& seq, DigiState& s, const Zentei& z, RecordingSurface& face,
                    int untilTick = 1 << 30) {
    int last = 0;
    for (int calls = 0; calls < 100000 && s.phase == kPhaseDisplay; ++calls) {
        if (seq.anim().animTick + 1 > untilTick) {
            break;
        }
        face.t = seq.anim().animTick + 1;
        last = face.t;
        tick(seq, s, z);
    }
    return last;
}

}  // namespace zelbo::test
