#pragma once

// The types that only the bodies of the engine's steps use; included by
// the engine's own sources, not by its users.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/digi_state.h"
#include "engine/jackpot_record.h"
#include "engine/numbers.h"
#include "engine/simulation.h"

namespace zelbo {

struct Simulation::StoreUndo {
    float count = 0;
    std::int16_t full = 0;
    std::vector<std::pair<int, JackpotRecord>> rows;
};

// What a spin costs under the premises in force, and the thresholds of its
// draws; worked out again whenever premises are handed in.
//
// bookSeconds() and pay() are the one booking of a spin's seconds and price
// for both paths: the accounting step books every spin with them, a quick
// miss (quietMiss) with nothing else. What pay() can take off the balance is
// bounded by dropPerSpin and dropOnce, from SpinCost::dropPerMiss and
// dropOnce; the quick path's budget rests on those bounds, so a change to
// pay() goes with a change to them.
struct Simulation::SpinCosts {
    double plainSeconds = 0;  // time of a spin without reach
    double cashYen = 0;       // yen for a spin paid in cash
    double balls = 0;         // balls for a spin paid from the hand
    Tariff tariff;            // the ball price the missing balls are paid at
    // The same three as floats, and whether each is exactly that float.
    float plainSecondsF = 0;
    float cashYenF = 0;
    float ballsF = 0;
    bool plainExact = false;
    bool cashExact = false;
    bool ballsExact = false;
    // Whether a spin without a jackpot may be booked on the quick path:
    // the three are exact, and it can only lower the balance, by at most
    // dropPerSpin yen, and once in a row of misses dropOnce more.
    bool quickMisses = false;
    double dropPerSpin = 0;
    double dropOnce = 0;
    // The jackpot hits for a draw below these bits: [0] in normal mode, [1]
    // in high mode.
    std::uint64_t hitBelow[2] = {0, 0};
    float dayLimit = 0;  // the hours of play in seconds, as the day end tests them
    // The balls a jackpot's croon entries pay in each mode (a punk's whole
    // payout).
    std::array<double, 3> croonBalls{};

    // Counts `n` spins drawn in `mode` (0..2) that each start with `hand`
    // balls in hand into `c` (see PayCounts): a miss pays as pay() does
    // from that hand, a punk from that hand with croonBalls added.
    void countPay(PayCounts& c, std::size_t mode, double hand, double n) const {
        const double croon = croonBalls[mode];
        if (hand <= 0) {
            c.spinsCash[mode] += n;
            if (croon > 0) {
                c.punkShort[mode] += n * std::max(0.0, balls - croon);
            }
        } else if (hand < balls) {
            c.ballsShort[mode] += n * (balls - hand);
            c.punkShort[mode] += n * std::max(0.0, balls - hand - croon);
        }
    }

    // The spin's own seconds: 12 with a reach, else plainSeconds. (A
    // jackpot adds its own after these.)
    // Both float sums pick their addend without a branch, which one in ten
    // spins (the reaches) would send the wrong way.
    void bookSeconds(TodayRecord& s) const {
        const bool reach = s.reachFlag != 0;
        if (reach | plainExact) [[likely]] {
            s.playSec += reach ? 12.0f : plainSecondsF;
        } else {
            s.playSec = Sng(s.playSec + plainSeconds);
        }
    }
    // The price of a spin that gives no rights: `balls` from the hand while
    // there are any, else cashYen. The spin where the hand runs out pays
    // the balls missing at the ball price.
    //
    // Whole-number amounts are added in float where exact: for two floats,
    // the sum rounded to float is the same whether or not it was first
    // formed in double (double carries more than twice float's digits).
    void pay(TodayRecord& s) const {
        if (s.mochidama <= 0) {
            s.tounyu = cashExact ? s.tounyu + cashYenF : Sng(s.tounyu + cashYen);
        } else {
            s.mochidama = ballsExact ? s.mochidama - ballsF : Sng(s.mochidama - balls);
            if (s.mochidama < 0) {
                s.tounyu = Sng(s.tounyu + tariff.rentYen(-static_cast<double>(s.mochidama)));
                s.mochidama = 0;
            }
        }
    }
};

// The quick path's own record (see quick_path.cpp): the costs of a spin, how
// many misses may follow unchecked, and what settle() needs to work out the
// rest.
struct Simulation::QuickPath {
    SpinCosts costs;
    std::uint32_t budget = 0;   // misses the quick path may book unchecked
    std::uint32_t granted = 0;  // the budget when the state was last settled
    // Where the next quick miss falls in the rhythm of five spins (0: a
    // fifth spin), and what each place saw last: the fifth spin's mark is
    // the pen's, the others are written only to keep the rhythm free of
    // branches.
    std::uint8_t place = 0;
    struct PenMark {
        float seconds;
        float balls;
        float paid;
    };
    PenMark penMarks[5] = {};
    // The balls in hand when the state was last settled or the budget
    // granted: where the misses since then started paying from.
    float handMark = 0;
};

}  // namespace zelbo
