#pragma once

#include <array>
#include <string>

namespace zelbo {

// The yen a rented ball costs in the standard parlour (4円パチンコ). The
// machine's own figures (the spins per 1000 yen a player expects, the
// common exchange rates, the border) are told at this price and scale with
// the price.
inline constexpr float kStandardKasidama = 4.0f;

// The ball prices (貸玉料金) a parlour may charge, yen a rented ball.
inline constexpr std::array<float, 4> kKasidamaPrices{4.0f, 2.0f, 1.0f, 0.5f};

// An exchange rate a parlour of this price commonly pays: yen a ball, and
// the parlour's name for it ("等価", or the balls it takes for 100 yen).
struct CommonRate {
    float kankin = 0;
    int ballsPer100Yen = 0;  // 0 for 等価, where a ball fetches what it cost; -1 unnamed
    // "等価", "28玉" …; empty for an unnamed rate.
    std::string name() const;
};

// The parlour's prices: what a rented ball costs and what an exchanged ball
// fetches. Every yen-per-ball and balls-per-1000-yen figure is read from
// here.
struct Tariff {
    float kasidama = kStandardKasidama;  // yen a rented ball
    float kankin = 0;                    // yen an exchanged ball fetches

    // Balls that 1000 yen rents (250 at 4 yen).
    double ballsPer1000Yen() const { return 1000.0 / static_cast<double>(kasidama); }
    // The yen of `balls` rented balls.
    double rentYen(double balls) const { return balls * static_cast<double>(kasidama); }
    // How many times the standard price's spins per 1000 yen this price
    // gives: 1 at 4 yen, 4 at 1 yen.
    double spinScale() const {
        return static_cast<double>(kStandardKasidama) / static_cast<double>(kasidama);
    }
    // The most spins per 1000 yen the premises let in: 100 at 4 yen.
    double maxKaitensu() const { return 100.0 * spinScale(); }
    // The exchange rates common at this price, the best first: 等価, then
    // 1.12, 1.2, 1.32 and 1.6 times the balls of 等価 for 100 yen (28, 30,
    // 33 and 40 balls at 4 yen; 112, 120, 132 and 160 at 1 yen).
    std::array<CommonRate, 5> commonRates() const;
    // The spins per 1000 yen the border search sweeps: 8 to 40 by 2 at 4
    // yen, scaled with the price (32 to 160 by 8 at 1 yen).
    struct SweepRange {
        float from, to, step;
    };
    SweepRange borderSweep() const;

    bool operator==(const Tariff&) const = default;
};

// Whether `kasidama` is one of the prices a parlour may charge.
bool isKasidamaPrice(float kasidama);

}  // namespace zelbo
