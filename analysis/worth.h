#pragma once

#include <array>

#include "analysis/markov.h"
#include "engine/digi_state.h"
#include "engine/zentei.h"

namespace zelbo::analysis {

// What spins are worth at one exchange rate, from the exact law of a spin.
//
// A normal-mode spin is worth what its jackpot may bring, the balls of the
// croon and the rights valued at the exchange rate together with the whole
// high-mode chain the jackpot may start (its own spins paid from the balls
// in hand, which a chain after rights always holds, and worth its payouts),
// less what the spin costs. A spin is not paid for when its jackpot gives
// rights; a punk adds its croon balls to the hand before the spin is paid.
// A spin costs its balls at the exchange rate when paid from the balls in
// hand, and its yen when paid in cash (its balls rented at the ball price,
// as the spin's price rounds them); one that finds the hand short pays the
// balls missing at the ball price.
struct WorthModel {
    double kankin = 0;    // yen an exchanged ball fetches
    double kasidama = 0;  // yen a rented ball costs
    double balls = 0;     // a spin's balls
    double cashYen = 0;   // a spin's yen in cash
    // By machine mode: the chance that a spin is no jackpot, that it is a
    // punk, and the balls a jackpot's croon entries pay.
    std::array<double, 3> missProb{};
    std::array<double, 3> punkProb{};
    std::array<double, 3> croonBalls{};
    // chain[m]: the expected yen of the rest of a high-mode chain in mode m
    // until the machine is back in normal mode (chain[0] = 0).
    std::array<double, 3> chain{};
    // What the jackpot of a normal-mode spin brings, its chain included.
    double jackpotWorth = 0;
    // False when a chain that normal mode can start need never end (no
    // croon ball can win back to normal mode): no worth is given then.
    bool given = false;

    // The expected yen a spin drawn in `mode` costs when it starts with
    // `hand` balls in hand.
    double expectedCost(int mode, double hand) const;
    // 回転単価: the expected yen of a normal-mode spin paid from the balls
    // in hand, and paid in cash.
    double perSpinHand() const { return jackpotWorth - expectedCost(0, balls); }
    double perSpinCash() const { return jackpotWorth - expectedCost(0, 0); }
};

// The worth of spins under the premises at the exchange rate `kankin`.
WorthModel worthModel(const Zentei& z, float kankin);

// What play came to, read off the run state: a day so far, or the finished
// days together.
struct PlayedWork {
    double normalSpins = 0;
    PayCounts pay;
    std::array<double, 3> closedIn{};  // days by the mode they closed in
    double balls = 0;                  // balls in hand at the close
    double tounyu = 0;                 // yen put in
    double result = 0;                 // the balance
};
// Today's play so far, as if the day closed now.
PlayedWork todayWork(const DigiState& s);
// The finished days.
PlayedWork finishedWork(const DigiState& s);

// 仕事量 (the expected result of the spins played), 余剰 (the result less
// it) and 持ち玉比率.
//
// 仕事量 is the sum over the normal-mode spins played of their worth for the
// way each was started (no balls in hand: cash; a spin's balls or more:
// from the hand; some but too few: the balls missing bought), plus, for each
// high-mode spin not started with a spin's balls in hand, what paying it
// otherwise changed, less the expected yen of the high-mode chain in
// progress at each close (the day end cuts it off: the balls in hand are
// exchanged, and the next day starts in normal mode), plus the yen that the
// exchange's rounding to whole hundreds gave or took (at every exchange, on
// the balls in hand and on the yen put in at the close), which is the
// parlour's and not luck. Each spin's term is the expectation of what it
// brings given everything before it, so the result less 仕事量 has mean 0
// over days ended by the hours or by the give-up alike: E[result] =
// E[仕事量] exactly, up to the generator's 2^-53 in the chances.
//
// 持ち玉比率 is the share of the normal-mode spins' balls that came from the
// hand: the spin that finds the hand short counts by the share it had.
struct WorkFigures {
    double shigoto = 0;    // 仕事量, yen
    double yojo = 0;       // 余剰 (欠損 when negative), yen
    double handShare = 0;  // 持ち玉比率, 0..1; NaN without a normal-mode spin
    double rounding = 0;   // the exchange's rounding counted in shigoto
    double chainCut = 0;   // the chains in progress at the close, taken off shigoto
};
WorkFigures workFigures(const WorthModel& w, const PlayedWork& p);

}  // namespace zelbo::analysis
