#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/simulation.h"
#include "simulation_test_seam.h"

namespace zelbo {
namespace {

// A simulation whose lottery step can be run again and again in a chosen mode.
struct LotteryFixture : ::testing::Test {
    Zentei zentei;
    HistoryStore store;
    Simulation sim{store};

    void draw(int modeNo) {
        DigiState& s = SimulationTestSeam::edit(sim);
        s.modeNo = static_cast<std::int16_t>(modeNo);
        s.phase = kPhaseLottery;
        sim.lotteryStep();
    }
};

TEST(Generator, SeedingAndFirstOutputsArePinned) {
    std::uint64_t x = 0;
    EXPECT_EQ(Rng::splitMix64(x), 0xe220a8397b1dcdafULL);  // SplitMix64's published first output
    Rng a(42);
    Rng b(42);
    const std::array<std::uint64_t, 3> first = {a.next(), a.next(), a.next()};
    EXPECT_EQ(first[0], b.next());
    Rng c(42);
    for (int i = 0; i < 1000; ++i) {
        const double r = c.rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    // Golden values: changing them changes every seeded run.
    Rng g(1);
    EXPECT_EQ(g.next(), 0xb3f2af6d0fc710c5ULL);
    EXPECT_EQ(g.next(), 0x853b559647364ceaULL);
}

// Int(Rnd * k) taken on the draw's top bits, and the thresholds that decide
// the reel outcomes, agree with the formula as written: Rnd = bits * 2^-53,
// then times k.
TEST(Generator, ThresholdsSplitTheDrawsExactly) {
    auto formula = [](std::uint64_t bits, int k) {
        const double rnd = static_cast<double>(bits) * 0x1.0p-53;
        return static_cast<int>(rnd * k);
    };
    Rng g(9);
    for (int k : {2, 3, 9, 10, 742, 1000, 3944}) {
        for (int j = 1; j <= k; ++j) {
            const std::uint64_t t = Rng::threshold(k, j);
            ASSERT_GT(t, 0u);
            for (std::uint64_t bits : {t - 1, t, t + 1}) {
                ASSERT_EQ(Rng::belowOf(bits, k), formula(bits, k)) << k << " " << bits;
            }
            ASSERT_EQ(Rng::belowOf(t, k), j) << k;
            ASSERT_EQ(Rng::belowOf(t - 1, k), j - 1) << k;
        }
        EXPECT_EQ(Rng::threshold(k, k + 1), std::uint64_t{1} << 53);
        EXPECT_EQ(Rng::belowOf((std::uint64_t{1} << 53) - 1, k), k - 1);
        for (int i = 0; i < 20000; ++i) {
            const std::uint64_t bits = g.bits53();
            ASSERT_EQ(Rng::belowOf(bits, k), formula(bits, k)) << k << " " << bits;
        }
    }
}

// The jackpot is tested as "the draw's bits below a threshold": for any N,
// normal or high mode, the threshold splits the draws exactly as the
// formula does, both next to it and anywhere else.
TEST(Generator, JackpotThresholdSplitsTheDrawsAsTheFormula) {
    constexpr std::uint64_t kTop = std::uint64_t{1} << 53;
    const float values[] = {199.0f, 1.0f,    0.5f,  1e-30f,   1e-45f,    0.0f, -0.0f,
                            -1.0f,  -1e-40f, 3e38f, INFINITY, -INFINITY, NAN};
    Rng g(5);
    for (const float n : values) {
        for (const bool high : {false, true}) {
            const std::uint64_t t = jackpotBelow(n, high);
            ASSERT_LE(t, kTop);
            std::vector<std::uint64_t> probes = {0, 1, kTop - 1, kTop / 2};
            for (std::uint64_t d = 0; d < 3; ++d) {
                if (t >= d + 1) {
                    probes.push_back(t - 1 - d);
                }
                if (t + d < kTop) {
                    probes.push_back(t + d);
                }
            }
            for (int i = 0; i < 5000; ++i) {
                probes.push_back(g.bits53());
            }
            for (const std::uint64_t bits : probes) {
                ASSERT_EQ(jackpotDrawn(bits, n, high), bits < t) << n << " " << high << " " << bits;
            }
        }
    }
    // The formula itself, on the machine's numbers: 1 in 199 and 1 in 19.9.
    EXPECT_EQ(jackpotBelow(199.0f, false), Rng::leastBits([](std::uint64_t b) {
                  return std::floor(static_cast<double>(b) * 0x1.0p-53 * 199.0 * 10.0 + 1.0) > 10;
              }));
    EXPECT_NEAR(static_cast<double>(jackpotBelow(199.0f, true)) / kTop, 10.0 / 199.0, 1e-12);
    EXPECT_EQ(jackpotBelow(NAN, false), 0u);
    EXPECT_EQ(jackpotBelow(0.0f, true), kTop);
}

TEST_F(LotteryFixture, ReelOutcomeInvariants) {
    sim.seed(2024);
    std::array<int, 6> kindsOnHit{};
    std::array<int, 10> hitDigits{};
    int plainLeftSix = 0, plain = 0, missReach = 0, missReachBeside = 0;
    for (int i = 0; i < 400000; ++i) {
        draw(i % 3);
        const DigiState& s = SimulationTestSeam::edit(sim);
        const auto& r = s.reelNo;
        ASSERT_EQ(s.phase, kPhaseDisplay);
        if (s.hitFlag == 1) {
            ASSERT_EQ(s.reachFlag, 1);
            ASSERT_TRUE(r[0] == r[1] && r[1] == r[2]);
            ASSERT_EQ(s.luckyNo, r[0]);
            ASSERT_GE(s.reachKind, 1);
            ++kindsOnHit[static_cast<std::size_t>(s.reachKind)];
            ++hitDigits[static_cast<std::size_t>(r[0])];
        } else if (s.reachFlag == 1) {
            ++missReach;
            ASSERT_EQ(r[0], r[1]);
            ASSERT_NE(r[0], 5);
            ASSERT_NE(r[2], r[0]);
            ASSERT_TRUE(s.reachKind >= 1 && s.reachKind <= 4);
            if ((r[2] + 10 - r[0]) % 10 == 1 || (r[0] + 10 - r[2]) % 10 == 1) {
                ++missReachBeside;
            }
        } else {
            ++plain;
            ASSERT_NE(r[0], r[1]);
            ASSERT_EQ(s.reachKind, 0);
            ASSERT_EQ(s.luckyNo, 0);
            if (r[0] == 5) {
                ASSERT_EQ(r[1], 0);
            }
            plainLeftSix += r[0] == 6;
        }
    }
    EXPECT_GT(kindsOnHit[5], 0);  // only a jackpot shows kind 5
    EXPECT_GT(hitDigits[5], 0);   // a jackpot can be on 5
    EXPECT_NEAR(static_cast<double>(plainLeftSix) / plain, 0.23, 0.01);
    EXPECT_NEAR(static_cast<double>(missReach) / (missReach + plain), 0.1, 0.005);
    EXPECT_GT(static_cast<double>(missReachBeside) / missReach, 0.99);
}

TEST_F(LotteryFixture, JackpotProbabilityByMode) {
    sim.seed(7);
    zentei.digiritu = 20;  // 1/20 normal, 1/2 high
    sim.setPremises(zentei);
    int normalHits = 0, highHits = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        draw(0);
        normalHits += sim.state().hitFlag == 1;
        draw(1 + i % 2);
        highHits += sim.state().hitFlag == 1;
    }
    EXPECT_NEAR(normalHits / double(n), 0.05, 0.003);
    EXPECT_NEAR(highHits / double(n), 0.5, 0.005);

    zentei.digiritu = 9.5f;  // below 10: every high-mode spin hits
    sim.setPremises(zentei);
    for (int i = 0; i < 1000; ++i) {
        draw(1);
        ASSERT_EQ(sim.state().hitFlag, 1);
    }
}

// Every drawn jackpot moves the rights cycle by its winning balls.
TEST_F(LotteryFixture, CroonTableAndRightsCycle) {
    sim.seed(99);
    zentei.digiritu = 1;  // every spin is a jackpot
    zentei.crunsu = {6.5f, 1, 11};
    sim.setPremises(zentei);
    const int expectedBalls[3] = {7, 1, 11};
    int wins = 0, balls = 0;
    for (int i = 0; i < 30000; ++i) {
        const int mode = i % 3;
        draw(mode);
        const DigiState& s = SimulationTestSeam::edit(sim);
        ASSERT_EQ(s.hitFlag, 1);
        int entered = 0, won = 0;
        for (int row = 0; row <= 10; ++row) {
            const auto& t = s.crunTable[static_cast<std::size_t>(row)];
            if (t[0] == 0) {
                ASSERT_EQ(t[1], 0);
                ASSERT_EQ(t[2], 0);
                continue;
            }
            ++entered;
            if (t[1] == 1) {
                ++won;
                ASSERT_TRUE(t[2] == 3 || t[2] == 6);
            } else {
                ASSERT_TRUE(t[2] == 1 || t[2] == 2 || t[2] == 4 || t[2] == 5);
            }
        }
        ASSERT_EQ(entered, expectedBalls[mode]);
        ASSERT_EQ(s.modeStep, (mode * 2 + won) % 6);
        ASSERT_EQ(s.kenriFlag, s.modeStep % 2);
        wins += won;
        balls += entered;
    }
    EXPECT_NEAR(wins / double(balls), 0.333, 0.01);
}

TEST_F(LotteryFixture, CroonRateExtremes) {
    sim.seed(5);
    zentei.digiritu = 1;
    zentei.crunritu = 100;  // every ball wins
    sim.setPremises(zentei);
    draw(0);
    EXPECT_EQ(sim.state().modeStep, 0);  // six wins in normal mode come round to 0: a punk
    EXPECT_EQ(sim.state().kenriFlag, 0);
    draw(2);
    EXPECT_EQ(sim.state().modeStep, (4 + 6) % 6);

    zentei.crunritu = 0;  // Single(0) > d never holds
    sim.setPremises(zentei);
    for (int i = 0; i < 2000; ++i) {
        draw(1);
        ASSERT_EQ(sim.state().modeStep, 2);
        ASSERT_EQ(sim.state().kenriFlag, 0);
    }
}

TEST_F(LotteryFixture, NonJackpotKeepsTheLastCroon) {
    sim.seed(11);
    zentei.digiritu = 1;
    sim.setPremises(zentei);
    draw(0);
    const auto table = sim.state().crunTable;
    const auto step = sim.state().modeStep;
    zentei.digiritu = 1e30f;  // never a jackpot
    sim.setPremises(zentei);
    draw(0);
    EXPECT_EQ(sim.state().hitFlag, 0);
    EXPECT_EQ(sim.state().crunTable, table);
    EXPECT_EQ(sim.state().modeStep, step);
}

TEST_F(LotteryFixture, HiddenDisplayHandsStraightToAccounting) {
    sim.seed(1);
    sim.setDigiMode(1);
    draw(0);
    EXPECT_EQ(sim.state().phase, kPhaseAccounting);
    sim.lotteryStep();  // wrong phase: nothing changes
    EXPECT_EQ(sim.state().phase, kPhaseAccounting);
    // A mode the menus cannot set is not taken.
    for (int mode : {-1, 5, 0x10001}) {
        sim.setDigiMode(mode);
        EXPECT_EQ(sim.state().digiMode, kDigiHideAll) << mode;
    }
    // Every other mode hands the spin to the display step, which tells
    // whether it is shown.
    for (int mode : {kDigiShowAll, kDigiShowReaches, kDigiShowHits, kDigiShowRights}) {
        sim.setDigiMode(mode);
        draw(0);
        EXPECT_EQ(sim.state().phase, kPhaseDisplay) << mode;
    }
}

}  // namespace
}  // namespace zelbo
