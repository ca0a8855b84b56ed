#pragma once

#include "engine/tariff.h"

namespace zelbo {

// What one spin costs and how long it takes, as the accounting books it.
struct SpinCost {
    double plainSeconds = 8;             // a spin without reach
    double cashYen = 50;                 // a spin paid in cash
    double balls = 13;                   // a spin paid from the balls in hand
    float kasidama = kStandardKasidama;  // yen a rented ball
    // Whether all three fit a 32-bit float, as the state holds them.
    bool fitsFloat() const;
    // Returns the most a spin without a jackpot lowers the balance by, at
    // the exchange rate `kankin`, with a yen to spare.
    double dropPerMiss(float kankin) const;
    // Returns the most the one miss where the balls in hand run out lowers
    // the balance by on top of dropPerMiss, with a yen to spare.
    double dropOnce() const;
    // Returns the yen the balls of one spin cost when rented.
    double rentedYen() const { return Tariff{kasidama}.rentYen(balls); }
    bool operator==(const SpinCost&) const = default;
};

// Returns the cost of one spin at `kaitensu` digital spins per 1000 yen and a
// start-hole prize-ball rate of `syoritu` percent, at the tariff's ball
// price: the seconds of a spin without reach (the balls fired for 1000 yen
// at 0.6 seconds a ball, over kaitensu, rounded to a float, then to whole
// seconds, halves up, and at least 8) and the yen and balls of a spin (1000
// yen or the balls 1000 yen rents over kaitensu, to the nearest whole,
// halves up). Each is whole, or not finite when kaitensu is zero or tiny.
SpinCost spinCost(float kaitensu, float syoritu, const Tariff& tariff = Tariff{});

}  // namespace zelbo
