// The lottery step: the jackpot draw, the stop digits and the reach, and on
// a jackpot the croon entries.

#include <algorithm>
#include <cstdint>

#include "engine/simulation.h"

namespace zelbo {

bool Simulation::lottery(const SpinCosts& cost) {
    DigiState& s = m_state;
    BlockRng& rng = m_rng;
    s.kenriFlag = 0;

    const bool hit = rng.bits53() < cost.hitBelow[s.modeNo != kModeNormal ? 1 : 0];
    s.hitFlag = hit ? 1.0f : 0.0f;
    Set_Sreach(rng, hit);
    if (hit) [[unlikely]] {
        drawCroon();
    }
    return hit;
}

// The croon entries of a jackpot, out of the way of the spins that miss.
[[gnu::noinline]] void Simulation::drawCroon() {
    DigiState& s = m_state;
    const Zentei& z = m_zentei;
    BlockRng& rng = m_rng;
    const int mode = std::clamp<int>(s.modeNo, kModeNormal, kModeHigh2);
    int step = mode * 2;
    float kenri = s.kenriFlag;
    const double entries = z.crunsu[mode];
    const float winBelow = Sng(static_cast<double>(z.crunritu) * 10.0);
    for (int i = 0; i <= 10; ++i) {
        auto& row = s.crunTable[i];
        row = {0, 0, 0};
        if (i < entries) {
            row[0] = 1;
            const int d = rng.below(1000);
            if (winBelow > d) {
                row[1] = 1;
                row[2] = static_cast<std::int16_t>((rng.below(2) + 1) * 3);
                ++step;
                if (step > kStepRights3) {
                    step = kStepNormal;
                }
                kenri = kenri == 0 ? 1.0f : 0.0f;
            } else {
                int hole = rng.below(4) + 1;
                row[2] = static_cast<std::int16_t>(hole == 3 ? 5 : hole);
            }
        }
    }
    s.modeStep = static_cast<std::int16_t>(step);
    s.kenriFlag = kenri;
}

// The jackpot draw: b = Int(a) hits when Int(b / 10 + 0.9) = 1, that is for
// b = 1..10, which is a in [1, 11).
bool jackpotDrawn(std::uint64_t bits, float digiritu, bool high) {
    const double n = digiritu;
    const double rnd = static_cast<double>(bits) * 0x1.0p-53;
    const double a = high ? rnd * n + 1.0 : rnd * n * 10.0 + 1.0;
    return a >= 1.0 && a < 11.0;
}

// The least bits that miss the jackpot: every draw below it hits, every
// draw from it on misses, whatever N is. a moves one way with the bits (up
// for a positive N, down for a negative one), and a >= 1 holds at the
// bottom of the range when it holds anywhere, so the bits that hit are a
// run from 0 up; a NaN or infinite N hits nowhere (the product is NaN at
// bits 0 and infinite or NaN above).
std::uint64_t jackpotBelow(float digiritu, bool high) {
    return Rng::leastBits([&](std::uint64_t b) { return !jackpotDrawn(b, digiritu, high); });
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

// The reels of a plain miss, as Set_Sreach draws them, with the draws read
// ahead so that no branch depends on them: which draw serves which reel is
// picked with the digits, and the draws used are taken at the end. At most
// five are needed: left, its cut, middle, the middle's redraw and right.
void Simulation::plainMiss(BlockRng& rng) {
    DigiState& s = m_state;
    const std::uint64_t lb = rng.ahead(0) >> 11;
    const std::uint64_t rb = rng.ahead(1) >> 11;
    const bool five = lb >= kFive && lb < kSix;
    const bool cut = five ? rb >= kHalf : rb < kTenth;
    const int left = cut ? 6 : Rng::belowOf(lb, 10);
    // The left reel showing 5 leaves the middle at 0 without a draw.
    const int drawMid = !five || cut ? 1 : 0;
    const std::uint64_t m0 = rng.ahead(2) >> 11;
    const std::uint64_t m1 = rng.ahead(3) >> 11;
    const std::uint64_t m2 = rng.ahead(4) >> 11;
    const int mid0 = Rng::belowOf(m0, 10) & -drawMid;
    const bool again = mid0 == left;
    // The draw after the middle's: the redraw if any, else the right reel's.
    const std::uint64_t next = drawMid != 0 ? m1 : m0;
    const int step = Rng::belowOf(next, 9) + 1;
    int mid = mid0 + (again ? step : 0);
    mid = mid > 9 ? mid - 10 : mid;
    const int used = 2 + drawMid + (again ? 1 : 0);
    const std::uint64_t rightBits = used == 2 ? m0 : (used == 3 ? m1 : m2);
    s.reelNo[0] = static_cast<std::int16_t>(left);
    s.reelNo[1] = static_cast<std::int16_t>(mid);
    s.reelNo[2] = static_cast<std::int16_t>(Rng::belowOf(rightBits, 10));
    rng.take(used + 1);
}

void Simulation::Set_Sreach(BlockRng& rng, bool hit) {
    DigiState& s = m_state;
    auto wrap = [](int d) {
        return static_cast<std::int16_t>(d > 9 ? d - 10 : (d < 0 ? d + 10 : d));
    };
    if (hit) [[unlikely]] {
        s.reachFlag = 1;
        s.reachSub = rng.bits53() >= kTenth ? 1 : 0;
        const std::uint64_t b = rng.bits53();
        s.reachKind = static_cast<std::int16_t>(1 + (b >= kHitKind2) + (b >= kHitKind3) +
                                                (b >= kHitKind4) + (b >= kHitKind5));
        const int lucky = rng.below(10);
        s.luckyNo = static_cast<float>(lucky);
        s.reelNo = {static_cast<std::int16_t>(lucky), static_cast<std::int16_t>(lucky),
                    static_cast<std::int16_t>(lucky)};
        return;
    }
    if (rng.bits53() >= kTenth) [[likely]] {
        // A plain miss: left and middle never equal.
        s.reachFlag = 0;
        s.reachKind = 0;
        s.reachSub = 0;
        s.luckyNo = 0;
        if (rng.canLookAhead(5)) [[likely]] {
            plainMiss(rng);
            return;
        }
        const std::uint64_t lb = rng.bits53();
        int left = Rng::belowOf(lb, 10);
        // One more draw either way: a 5 turns into 6 one time in two, any
        // other digit one time in ten.
        const std::uint64_t rb = rng.bits53();
        const bool five = lb >= kFive && lb < kSix;
        const bool cut = five ? rb >= kHalf : rb < kTenth;
        left = cut ? 6 : left;
        int mid = 0;
        if (!five || cut) [[likely]] {  // the left reel does not show 5
            mid = rng.below(10);
        }
        if (mid == left) [[unlikely]] {
            mid = wrap(mid + rng.below(9) + 1);
        }
        s.reelNo[0] = static_cast<std::int16_t>(left);
        s.reelNo[1] = static_cast<std::int16_t>(mid);
        s.reelNo[2] = static_cast<std::int16_t>(rng.below(10));
        return;
    }
    // A reach that misses: never on 5, never three equal digits.
    s.reachFlag = 1;
    s.reachSub = rng.bits53() >= kThird ? 1 : 0;
    const std::uint64_t lb = rng.bits53();
    const int lucky = lb >= kFive && lb < kSix ? 6 : Rng::belowOf(lb, 10);
    s.luckyNo = static_cast<float>(lucky);
    s.reelNo[0] = s.reelNo[1] = static_cast<std::int16_t>(lucky);
    int right = rng.below(10);
    if (right == lucky) {
        right = rng.bits53() >= kHalf ? wrap(right + 1) : wrap(right - 1);
    }
    s.reelNo[2] = static_cast<std::int16_t>(right);
    const std::uint64_t f = rng.bits53();
    s.reachKind =
        static_cast<std::int16_t>(1 + (f >= kMissKind2) + (f >= kMissKind3) + (f >= kMissKind4));
    if (f < kMissKeepsRight) {
        return;
    }
    s.reelNo[2] = rng.bits53() >= kHalf ? wrap(lucky + 1) : wrap(lucky - 1);
}

}  // namespace zelbo
