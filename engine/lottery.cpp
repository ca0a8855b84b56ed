// The lottery step: the jackpot draw, the stop digits and the reach, and on
// a jackpot the croon entries.

#include <algorithm>
#include <cstdint>

#include "simulation.h"

namespace zelbo {

void Simulation::lottery() {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    s.hitFlag = 0;
    s.kenriFlag = 0;
    s.luckyNo = 0;
    s.crunDone = 0;
    s.reachFlag = 0;

    const double n = z.digiritu;
    const double a = s.modeNo != kModeNormal ? m_rng.rnd() * n + 1.0 : m_rng.rnd() * n * 10.0 + 1.0;
    // b = Int(a) hits when Int(b / 10 + 0.9) = 1, that is for b = 1..10,
    // which is a in [1, 11).
    s.hitFlag = a >= 1.0 && a < 11.0 ? 1.0f : 0.0f;

    Set_Sreach();

    if (s.hitFlag == 1) {
        const int mode = std::clamp<int>(s.modeNo, kModeNormal, kModeHigh2);
        s.modeStep = static_cast<std::int16_t>(mode * 2);
        const double entries = z.crunsu[mode];
        const float winBelow = Sng(static_cast<double>(z.crunritu) * 10.0);
        for (int i = 0; i <= 10; ++i) {
            auto& row = s.crunTable[i];
            row = {0, 0, 0};
            if (i < entries) {
                row[0] = 1;
                const int d = m_rng.below(1000);
                if (winBelow > d) {
                    row[1] = 1;
                    row[2] = static_cast<std::int16_t>((m_rng.below(2) + 1) * 3);
                    ++s.modeStep;
                    if (s.modeStep > kStepRights3) {
                        s.modeStep = kStepNormal;
                    }
                    s.kenriFlag = s.kenriFlag == 0 ? 1.0f : 0.0f;
                } else {
                    int hole = m_rng.below(4) + 1;
                    row[2] = static_cast<std::int16_t>(hole == 3 ? 5 : hole);
                }
            }
        }
    }
    s.phase = s.digiMode == kDigiHideAll ? kPhaseAccounting : kPhaseDisplay;
}

namespace {

// Outcomes of the reel draws, as thresholds on the draw's top bits (see
// Rng::threshold): Int(Rnd * k) >= j exactly when the bits reach the
// threshold, an integer comparison that resolves sooner than the double
// arithmetic, which matters for branches no predictor can foresee.
constexpr std::uint64_t kTenth = Rng::threshold(10, 1);  // Int(Rnd * 10) <> 0
constexpr std::uint64_t kFive = Rng::threshold(10, 5);
constexpr std::uint64_t kSix = Rng::threshold(10, 6);
constexpr std::uint64_t kHalf = Rng::threshold(2, 1);   // Int(Rnd * 2) <> 0
constexpr std::uint64_t kThird = Rng::threshold(3, 1);  // Int(Rnd * 3) <> 0
// Kinds of a jackpot reach: Int(Rnd * 3944) up to 454, 1114, 1984, 2943.
constexpr std::uint64_t kHitKind2 = Rng::threshold(3944, 455);
constexpr std::uint64_t kHitKind3 = Rng::threshold(3944, 1115);
constexpr std::uint64_t kHitKind4 = Rng::threshold(3944, 1985);
constexpr std::uint64_t kHitKind5 = Rng::threshold(3944, 2944);
// Kinds of a missing reach: Int(Rnd * 742) up to 344, 637, 728; below 2 the
// right reel stays as drawn.
constexpr std::uint64_t kMissKind2 = Rng::threshold(742, 345);
constexpr std::uint64_t kMissKind3 = Rng::threshold(742, 638);
constexpr std::uint64_t kMissKind4 = Rng::threshold(742, 729);
constexpr std::uint64_t kMissKeepsRight = Rng::threshold(742, 2);

}  // namespace

void Simulation::Set_Sreach() {
    DigiState& s = m_state;
    auto wrap = [](int d) {
        return static_cast<std::int16_t>(d > 9 ? d - 10 : (d < 0 ? d + 10 : d));
    };
    if (s.hitFlag == 1) {
        s.reachFlag = 1;
        s.reachSub = m_rng.bits53() >= kTenth ? 1 : 0;
        const std::uint64_t b = m_rng.bits53();
        s.reachKind = static_cast<std::int16_t>(1 + (b >= kHitKind2) + (b >= kHitKind3) +
                                                (b >= kHitKind4) + (b >= kHitKind5));
        const int lucky = m_rng.below(10);
        s.luckyNo = static_cast<float>(lucky);
        s.reelNo = {static_cast<std::int16_t>(lucky), static_cast<std::int16_t>(lucky),
                    static_cast<std::int16_t>(lucky)};
        return;
    }
    if (m_rng.bits53() >= kTenth) {
        // A plain miss: left and middle never equal.
        s.reachFlag = 0;
        s.reachKind = 0;
        s.reachSub = 0;
        s.luckyNo = 0;
        const std::uint64_t lb = m_rng.bits53();
        int left = Rng::belowOf(lb, 10);
        // One more draw either way: a 5 turns into 6 one time in two, any
        // other digit one time in ten.
        const std::uint64_t rb = m_rng.bits53();
        const bool five = lb >= kFive && lb < kSix;
        const bool cut = five ? rb >= kHalf : rb < kTenth;
        left = cut ? 6 : left;
        int mid = 0;
        if (!five || cut) {  // the left reel does not show 5
            mid = m_rng.below(10);
        }
        if (mid == left) {
            mid = wrap(mid + m_rng.below(9) + 1);
        }
        s.reelNo[0] = static_cast<std::int16_t>(left);
        s.reelNo[1] = static_cast<std::int16_t>(mid);
        s.reelNo[2] = static_cast<std::int16_t>(m_rng.below(10));
        return;
    }
    // A reach that misses: never on 5, never three equal digits.
    s.reachFlag = 1;
    s.reachSub = m_rng.bits53() >= kThird ? 1 : 0;
    const std::uint64_t lb = m_rng.bits53();
    const int lucky = lb >= kFive && lb < kSix ? 6 : Rng::belowOf(lb, 10);
    s.luckyNo = static_cast<float>(lucky);
    s.reelNo[0] = s.reelNo[1] = static_cast<std::int16_t>(lucky);
    int right = m_rng.below(10);
    if (right == lucky) {
        right = m_rng.bits53() >= kHalf ? wrap(right + 1) : wrap(right - 1);
    }
    s.reelNo[2] = static_cast<std::int16_t>(right);
    const std::uint64_t f = m_rng.bits53();
    s.reachKind =
        static_cast<std::int16_t>(1 + (f >= kMissKind2) + (f >= kMissKind3) + (f >= kMissKind4));
    if (f < kMissKeepsRight) {
        return;
    }
    s.reelNo[2] = m_rng.bits53() >= kHalf ? wrap(lucky + 1) : wrap(lucky - 1);
}

}  // namespace zelbo
