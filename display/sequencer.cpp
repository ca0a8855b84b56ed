#include "display/sequencer.h"

#include <chrono>
#include <cmath>

#include "display/reel.h"

namespace zelbo {

namespace {

// round(x): the nearest integer, halves to the even neighbour.
int roundEven(double x) {
    return static_cast<int>(std::nearbyint(x));
}

// The croon entries of the mode in which the jackpot was drawn.
double crunsuOf(const Zentei& z, int modeNo) {
    return modeNo >= 0 && modeNo < static_cast<int>(z.crunsu.size()) ? z.crunsu[modeNo] : 0.0;
}

int mod10(int d) {
    return ((d % 10) + 10) % 10;
}

// Ticks of the croon.
constexpr int kPauseTick = 1899;
constexpr int kCroonStartTick = 1999;
constexpr int kCroonFirstTick = 2000;
constexpr int kCroonLastTick = 2499;
constexpr int kHoldTick = 2599;
constexpr int kEndTick = 2700;
constexpr int kCountedAt = 1900;  // a ball's path value at which it is counted

}  // namespace

ReachLengths reachLengths(int reachKind) {
    // clang-format off
    static constexpr ReachLengths kLengths[6] = {
        {20, 20}, {40, 40}, {60, 60}, {80, 80}, {70, 70}, {80, 180},
    };
    // clang-format on
    return reachKind >= 0 && reachKind <= 5 ? kLengths[reachKind] : kLengths[0];
}

bool digiModeShows(const DigiState& s) {
    switch (s.digiMode) {
        case kDigiHideAll:
            return false;
        case kDigiShowReaches:
            return s.reachFlag != 0;
        case kDigiShowHits:
            return s.hitFlag == 1;
        case kDigiShowRights:
            return s.kenriFlag == 1;
        default:
            return true;
    }
}

Sequencer::Sequencer(DigiSurface& surface) : m_surface(surface) {}

void Sequencer::stepReel(int i) {
    m_surface.setReelTop(i, Egara_Ichi(m_surface.reelTop(i)));
}

void Sequencer::setReel(int i, int digit) {
    m_surface.setReelTop(i, digitTop(digit));
}

bool Sequencer::reelShows(int i, int digit) const {
    return zelbo::reelShows(m_surface.reelTop(i), digit);
}

bool Sequencer::tick(const DigiState& s, const Zentei& z) {
    if (s.phase != kPhaseDisplay) {
        return false;
    }
    // A spin that the display mode does not show is booked at once.
    if (!digiModeShows(s)) {
        return true;
    }
    m_anim.animTick += 1;
    const int t = m_anim.animTick;
    if (m_clockReseed) {
        // Mix the clock into the state rather than restart from it: ticks come
        // faster than a coarse clock changes.
        const auto now = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        m_rng.seed(m_rng.next() ^ now);
    }

    if (t == 1) {
        startSpin(s);
    } else if (t < m_anim.leftStopTick) {
        stepReel(0);
        stepReel(1);
        stepReel(2);
        if (t >= m_anim.leftStopTick - 10 && reelShows(0, s.reelNo[0])) {
            m_anim.animTick = m_anim.leftStopTick - 1;
        }
    } else if (t == m_anim.leftStopTick) {
        setReel(0, s.reelNo[0]);
        if (s.reachFlag == 0) {
            m_surface.soundPlay(kCueStop, kSoundOnce);
        }
        m_surface.setInterval(20);
        stepReel(1);
        stepReel(2);
    } else if (t < m_anim.midStopTick) {
        stepReel(1);
        stepReel(2);
        if (t >= m_anim.midStopTick - 10 && reelShows(1, s.reelNo[1])) {
            m_anim.animTick = m_anim.midStopTick - 1;
        }
    } else if (t == m_anim.midStopTick) {
        setReel(1, s.reelNo[1]);
        stepReel(2);
    } else if (t < m_anim.reachStartTick) {
        stepReel(2);
    } else if (t == m_anim.reachStartTick) {
        if (s.reachFlag == 1) {
            m_surface.soundPlay(kCueReach, kSoundLoop);
            stepReel(2);
        } else {
            setReel(2, s.reelNo[2]);
            m_anim.animTick = m_anim.settleTick;
            m_surface.setInterval(10);
        }
    } else if (t < m_anim.reachEndTick) {
        slowReach(s, t);
    } else if (t == m_anim.reachEndTick) {
        if (s.reachKind == 5) {
            stepReel(2);
        } else {
            setReel(2, s.reelNo[2]);
            m_anim.animTick = m_anim.settleTick;
            m_surface.setInterval(10);
        }
    } else if (t < m_anim.settleTick) {
        // The fast revival of reach kind 5.
        stepReel(2);
        if (t >= m_anim.settleTick - 10 && reelShows(2, s.reelNo[2])) {
            m_anim.animTick = m_anim.settleTick;
            m_surface.setInterval(10);
        }
    } else if (t == m_anim.settleTick + 1) {
        m_surface.soundStop();
    } else if (t < m_anim.judgeTick) {
        // The stopped reels stand.
    } else if (t == m_anim.judgeTick) {
        m_surface.soundStop();
        if (s.hitFlag == 1) {
            m_surface.soundPlay(kCueCroonOpen, kSoundOnce);
            m_surface.setInterval(10);
            m_anim.animTick = kPauseTick;
        } else {
            m_anim.animTick = 0;
            return true;
        }
    } else if (t == kCroonStartTick) {
        croonStart(s);
    } else if (t >= kCroonFirstTick && t <= kCroonLastTick) {
        croonTick(s, z, t);
    } else if (t == kEndTick) {
        croonEnd();
        return true;
    }
    return false;
}

void Sequencer::startSpin(const DigiState& s) {
    m_anim.crunDone = 0;
    m_surface.setInterval(10);
    showLamp(m_surface, restLamp(s.modeNo));
    const ReachLengths len = reachLengths(s.reachKind);
    m_anim.leftStopTick = 170;
    m_anim.midStopTick = s.reachSub == 1 ? 250 : 200;
    m_anim.reachStartTick = static_cast<std::int16_t>(m_anim.midStopTick + 20);
    m_anim.reachEndTick = static_cast<std::int16_t>(m_anim.midStopTick + len.reach);
    m_anim.settleTick = static_cast<std::int16_t>(m_anim.midStopTick + len.settle);
    m_anim.judgeTick = static_cast<std::int16_t>(m_anim.settleTick + 40);
    stepReel(0);
    stepReel(1);
    stepReel(2);
    m_surface.soundPlay(kCueReels, kSoundLoop);
}

// The right reel creeps through its reach: it slows down just past the reach
// digit and stops (kinds 1 to 4) or starts its fast revival (kind 5).
void Sequencer::slowReach(const DigiState& s, int t) {
    const int reachDigit = s.reelNo[0];
    stepReel(2);
    if (t < m_anim.reachStartTick + 20 && reelShows(2, mod10(reachDigit + 1))) {
        if (s.reachKind == 4) {
            m_surface.soundPlay(kCueReachSlow, kSoundLoop);
            m_surface.setInterval(500);
        } else {
            m_surface.setInterval(250);
        }
    }
    if (t >= m_anim.reachEndTick - 10) {
        if (s.reachKind == 5) {
            if (reelShows(2, mod10(reachDigit + 2))) {
                m_anim.animTick = m_anim.reachEndTick - 1;
                m_surface.soundPlay(kCueRevival, kSoundLoop);
                m_surface.setInterval(1);
            }
        } else if (reelShows(2, s.reelNo[2])) {
            m_anim.animTick = m_anim.reachEndTick - 1;
        }
    }
}

void Sequencer::croonStart(const DigiState& s) {
    m_surface.setLuckyNo(luckyNoText(s.reelNo[0]).view());
    m_surface.soundPlay(kCueCroon, kSoundLoop);
    m_surface.setWingShown(true);
    for (int j = 0; j < kBallCount; ++j) {
        m_surface.setBallTop(j, -100);
        m_surface.setBallPicture(j, kBallPlain);
        if (s.crunTable[j][0] == 1) {
            m_surface.setBallShown(j, true);
        }
    }
}

// One tick of the croon: the wing, then every ball on its way in, round the
// rim and into its hole, then the announcement once every entry is counted.
void Sequencer::croonTick(const DigiState& s, const Zentei& z, int t) {
    const double crunsu = crunsuOf(z, s.modeNo);
    const int wingTick = crunsu > 7 ? 2110 : 2070;
    if (t == wingTick) {
        m_surface.setWingShown(false);
        m_surface.soundStop();
    }

    for (int i = 0; i < kBallCount; ++i) {
        const int k = t - kCroonFirstTick - 10 * i;
        if (k < 10) {
            // Entry: the ball drops in from the upper left with a little
            // jitter; balls not yet due wait out of sight.
            const int x = roundEven(32 + k * 32 / 10.0);
            const int y = roundEven(80 + k * 48 / 10.0);
            const int j1 = m_rng.below(10);
            const int j2 = m_rng.below(10);
            int left = x - j1;
            int top = y - j2;
            if (left < 24) {
                left = 24;
            }
            if (top < 70) {
                top = -100;
            }
            m_surface.moveBall(i, left, top);
            continue;
        }
        const int p = 20 * k - 100;
        const int h = s.crunTable[i][2];
        const int rimEnd = 120 * h + 980;
        if (p < rimEnd) {
            const double a = p * 3.141592 / 180;
            m_surface.moveBall(i, roundEven(59 - std::cos(a) * 37),
                               roundEven(138 - std::sin(a) * 15));
        } else if (p < rimEnd + 200) {
            const int sink = p - rimEnd;
            if (h == 1 || h == 4) {
                m_surface.moveBall(i, 40, 126 + sink / 20);
            } else if (h == 2 || h == 5) {
                m_surface.moveBall(i, 78, 126 + sink / 20);
            } else if (h == 3 || h == 6) {
                m_surface.moveBall(i, 60, 142 + sink / 20);
            }
            if (sink == 100) {
                m_surface.setBallPicture(i, kBallInHole);
            }
        } else if (p == rimEnd + 200) {
            m_surface.setBallShown(i, false);
            m_surface.setBallPicture(i, kBallPlain);
            if (h == 3 || h == 6) {
                advanceLamp(m_surface);
            }
        }
        if (p == kCountedAt) {
            m_anim.crunDone = static_cast<std::int16_t>(m_anim.crunDone + 1);
        }
    }

    if (m_anim.crunDone == crunsu) {
        m_surface.showInformation(informationFor(s.modeStep, s.modeNo));
        m_anim.animTick = kHoldTick;
        if (stepGivesRights(s.modeStep)) {
            m_surface.soundPlay(kCueFanfare, kSoundLoop);
        }
    }
}

void Sequencer::croonEnd() {
    finishLamp(m_surface);
    m_surface.setInterval(10);
    m_anim.animTick = 0;
    m_surface.hideInformation();
    // A croon without entries never reaches the tick that closes the wing.
    m_surface.setWingShown(false);
    m_surface.soundStop();
}

bool abortSpin(const DigiState& s, AnimRecord& anim, DigiSurface& surface) {
    if (s.phase != kPhaseDisplay) {
        return false;
    }
    surface.setInterval(10);
    anim.animTick = 0;
    surface.hideInformation();
    for (int j = 0; j < kBallCount; ++j) {
        surface.setBallShown(j, false);
        surface.setBallPicture(j, kBallPlain);
    }
    surface.setWingShown(false);
    return true;
}

}  // namespace zelbo
