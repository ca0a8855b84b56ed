#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/markov.h"
#include "analysis/report.h"

namespace zelbo::analysis {
namespace {

// The day worked out by following every path of spins and every ball of
// every croon, with the probabilities multiplied along the path.
DayExpectation exhaustiveDay(const Zentei& z) {
    const double n = z.digiritu;
    const double hit[3] = {std::min(1.0, 1.0 / n), std::min(1.0, 10.0 / n),
                           std::min(1.0, 10.0 / n)};
    // Wins are d = 0..999 below the 32-bit float crunritu × 10.
    const double q = std::ceil(static_cast<float>(z.crunritu * 10.0)) / 1000.0;
    int entries[3];
    for (int m = 0; m < 3; ++m) {
        entries[m] = std::min(11, static_cast<int>(std::ceil(z.crunsu[m])));
    }
    const double plain = spinCost(z.kaitensu, z.syoritu, z.tariff()).plainSeconds;
    const double limit = static_cast<float>(z.playjikan * 3600.0);
    DayExpectation e;
    std::function<void(double, int, double)> spin = [&](double t, int mode, double prob) {
        auto book = [&](double p, double dt, int next, bool rights) {
            if (p == 0) {
                return;
            }
            e.spins += p;
            e.normalSpins += mode == 0 ? p : 0;
            e.rights += rights ? p : 0;
            e.firstHits += rights && mode == 0 ? p : 0;
            e.seconds += p * dt;
            if (t + dt <= limit) {
                spin(t + dt, next, p);
            }
        };
        const double p = hit[mode];
        book(prob * (1 - p) * 0.9, plain, mode, false);
        book(prob * (1 - p) * 0.1, 12, mode, false);
        const int balls = entries[mode];
        for (int pattern = 0; pattern < (1 << balls); ++pattern) {
            double pp = prob * p;
            int step = mode * 2;
            for (int b = 0; b < balls; ++b) {
                if (pattern & (1 << b)) {
                    pp *= q;
                    if (++step > 5) {
                        step = 0;
                    }
                } else {
                    pp *= 1 - q;
                }
            }
            int next = (step + 1) / 2;
            if (next > 2) {
                next = 0;
            }
            const bool rights = step % 2 == 1;
            book(pp, rights ? 342 : 42, next, rights);
        }
    };
    spin(0, 0, 1.0);
    return e;
}

Zentei premises(float k, float digiritu, float crunritu, std::array<float, 3> crunsu, float hours,
                float kasidama = kStandardKasidama) {
    Zentei z;
    z.kasidama = kasidama;
    z.kankin = std::min(z.kankin, kasidama);
    z.kaitensu = k;
    z.digiritu = digiritu;
    z.crunritu = crunritu;
    z.crunsu = crunsu;
    z.playjikan = hours;
    z.giveup = kGiveupUnlimited;
    return z;
}

TEST(DayChain, AgreesWithEveryPathOnSmallDays) {
    // clang-format off
    const Zentei rows[] = {
        premises(5,   3,    50,   {2, 1, 3},     0.02f),   // 31 s spins, a hit in three
        premises(5,   8,    100,  {1, 2, 3},     0.025f),  // high mode always hits, every ball wins
        premises(20,  2.5f, 33.3f, {3, 1, 2},    0.012f),  // 8 s spins
        premises(4,   1,    10,   {6.5f, 1, 2},  0.03f),   // every normal spin a jackpot, 7 balls
        premises(10,  40,   0.1f, {1, 1, 1},     0.03f),   // 16 s spins, croon almost never wins
        premises(20,  3,    50,   {2, 1, 3},     0.03f, 1),  // 1 yen: 31 s spins
    };
    // clang-format on
    for (const Zentei& z : rows) {
        const DayExpectation want = exhaustiveDay(z);
        const DayExpectation got = expectedDay(spinModel(z));
        const double tol = 1e-12;
        EXPECT_NEAR(got.spins, want.spins, tol * want.spins) << z.digiritu;
        EXPECT_NEAR(got.normalSpins, want.normalSpins, tol * want.spins) << z.digiritu;
        EXPECT_NEAR(got.rights, want.rights, tol * want.spins) << z.digiritu;
        EXPECT_NEAR(got.firstHits, want.firstHits, tol * want.spins) << z.digiritu;
        EXPECT_NEAR(got.seconds, want.seconds, tol * want.seconds) << z.digiritu;
        EXPECT_GT(want.spins, 1.5);
    }
}

TEST(DayChain, CroonLawMatchesTheBallByBallRule) {
    // Six balls in normal mode at 33.3%: P(one win) is the chance of rights
    // into high mode 1; six wins wrap round to a punk in normal mode.
    const SpinModel m = spinModel(Zentei{});
    const double q = 0.333;
    EXPECT_DOUBLE_EQ(m.winProb, q);
    EXPECT_EQ(m.entries, (std::array<int, 3>{6, 1, 6}));
    EXPECT_NEAR(m.croon[0][1], 6 * q * std::pow(1 - q, 5), 1e-15);
    EXPECT_NEAR(m.croon[0][0], std::pow(1 - q, 6) + std::pow(q, 6), 1e-15);
    EXPECT_NEAR(m.croon[1][2], 1 - q, 1e-15);  // the one ball loses: punk, high mode stays
    EXPECT_NEAR(m.croon[1][3], q, 1e-15);
    for (const auto& row : m.croon) {
        double sum = 0;
        for (double p : row) {
            sum += p;
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
    }
    EXPECT_DOUBLE_EQ(m.hitProb[0], 1 / 199.0);
    EXPECT_DOUBLE_EQ(m.hitProb[1], 10 / 199.0);

    // The rate acts in steps of 0.1%, the entries count whole i below crunsu.
    Zentei z;
    z.crunritu = 66.65f;
    z.crunsu = {6.5f, 0.5f, 11};
    const SpinModel w = spinModel(z);
    EXPECT_DOUBLE_EQ(w.winProb, 0.667);
    EXPECT_EQ(w.entries, (std::array<int, 3>{7, 1, 11}));
}

TEST(DayChain, SpinCostsAndWhenTheGiveupMatters) {
    EXPECT_EQ(spinCost(20, 20), (SpinCost{8, 50, 13}));
    EXPECT_EQ(spinCost(10, 20), (SpinCost{16, 100, 25}));
    EXPECT_EQ(spinCost(30, 20), (SpinCost{8, 33, 8}));

    // 10 hours of 8-second spins: 4501 spins, each at most 52 yen (13 balls
    // bought at 4 yen when the hand runs dry), 234,052 yen, spent to 234,100.
    Zentei z;
    EXPECT_DOUBLE_EQ(maxDayLoss(spinModel(z)), 234100);
    {
        // At 1 yen the same spins for the money (80 per 1000 yen) take 8
        // seconds too, each at most 13 yen: 58,513 yen, spent to 58,500.
        Zentei one = z;
        one.kasidama = 1;
        one.kankin = 0.5f;
        one.kaitensu = 80;
        EXPECT_DOUBLE_EQ(maxDayLoss(spinModel(one)), 58500);
        EXPECT_TRUE(giveupCanTrigger(one));
        one.giveup = 58500;
        EXPECT_FALSE(giveupCanTrigger(one));
        // 20 spins per 1000 yen at 1 yen: 31-second spins, reaches of 12
        // seconds the shortest, 3001 spins at 50 yen.
        one.kaitensu = 20;
        EXPECT_EQ(spinModel(one).cost, (SpinCost{31, 50, 50, 1}));
        EXPECT_DOUBLE_EQ(maxDayLoss(spinModel(one)), 150100);
    }
    EXPECT_TRUE(giveupCanTrigger(z));
    z.giveup = 234100;
    EXPECT_FALSE(giveupCanTrigger(z));
    z.giveup = 234000;
    EXPECT_TRUE(giveupCanTrigger(z));
    z.giveup = kGiveupUnlimited;
    EXPECT_FALSE(giveupCanTrigger(z));
}

TEST(DayChain, EngineDaysAgreeWithTheChain) {
    // Without give-up the chain is exact: the engine's days must agree with
    // it within their errors, at every ball price (the chain's spin times
    // follow the price: 31 seconds at 20 spins per 1000 yen at 1 yen).
    const Zentei rows[] = {
        premises(20, 50, 33.3f, {6, 1, 6}, 1.0f),
        premises(20, 50, 33.3f, {6, 1, 6}, 1.0f, 1),
        premises(70, 50, 33.3f, {6, 1, 6}, 1.0f, 1),
        premises(40, 50, 33.3f, {6, 1, 6}, 1.0f, 0.5f),
    };
    for (const Zentei& z : rows) {
        SCOPED_TRACE(testing::Message() << z.kaitensu << " spins at " << z.kasidama << " yen");
        const DayExpectation want = expectedDay(spinModel(z));
        Moments spins, normal, rights, first, secs;
        SpinTally tally;
        playRun(z, 20240601, 6000, tally, [&](const DayRecord& d) {
            spins.add(d.spins);
            normal.add(d.normalSpins);
            rights.add(d.rights);
            first.add(d.firstHits);
            secs.add(d.seconds);
        });
        const std::pair<const Moments*, double> checks[] = {
            {&spins, want.spins},     {&normal, want.normalSpins}, {&rights, want.rights},
            {&first, want.firstHits}, {&secs, want.seconds},
        };
        for (const auto& [m, exact] : checks) {
            const Estimate e = meanEstimate(*m);
            EXPECT_LT(std::fabs(e.mean - exact), 4 * e.se) << exact << " vs " << e.mean;
            EXPECT_GT(e.se, 0);
        }
        EXPECT_GT(want.rights, 0.2);
    }
}

}  // namespace
}  // namespace zelbo::analysis
