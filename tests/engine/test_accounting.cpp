#include <gtest/gtest.h>

#include "engine/simulation.h"
#include "recording_listener.h"
#include "simulation_test_seam.h"

namespace zelbo {
namespace {

// Books hand-made spins: the state is set as the lottery would leave it.
struct AccountingFixture : ::testing::Test {
    Zentei zentei;
    HistoryStore store;
    RecordingListener ui;
    Simulation sim{store, ui};
    DigiState& s = SimulationTestSeam::edit(sim);

    void SetUp() override { s.dayNo = 1; }

    void book(float hit, float kenri, int reach, int modeStep = 0, int digit = 0) {
        s.hitFlag = hit;
        s.kenriFlag = kenri;
        s.reachFlag = static_cast<std::int16_t>(reach);
        if (hit == 1) {
            s.modeStep = static_cast<std::int16_t>(modeStep);
            s.luckyNo = static_cast<float>(digit);
            s.reelNo = {std::int16_t(digit), std::int16_t(digit), std::int16_t(digit)};
        }
        s.phase = kPhaseAccounting;
        sim.accountingStep();
        ASSERT_EQ(s.phase, kPhaseLottery);
    }
};

TEST_F(AccountingFixture, PlainSpinsPaidInCashOrBalls) {
    book(0, 0, 0);  // first spin of the day: cash
    EXPECT_EQ(s.playSec, 8);
    EXPECT_EQ(s.tounyu, 50);
    EXPECT_EQ(s.shishutsu, 100);  // rounded to 100 yen, halves up
    EXPECT_EQ(s.shushi, -100);
    EXPECT_EQ(s.spinsToday, 1);
    EXPECT_EQ(s.spinsNormal, 1);
    EXPECT_EQ(s.hamari, 1);
    EXPECT_EQ(s.maxHamari, 1);

    s.mochidama = 5;  // fewer balls than a spin costs: the rest is bought
    book(0, 0, 1);
    EXPECT_EQ(s.playSec, 20);  // a reach takes 12 seconds
    EXPECT_EQ(s.mochidama, 0);
    EXPECT_EQ(s.tounyu, 50 + 8 * 4);
    EXPECT_EQ(s.shishutsu, 100);

    s.mochidama = 100;
    book(0, 0, 0);
    EXPECT_EQ(s.mochidama, 87);    // 13 balls at 20 spins per 1000 yen
    EXPECT_EQ(s.kankinGaku, 200);  // 87 balls at 2.27 yen: 197.49 -> 200
}

TEST_F(AccountingFixture, SpinTimeFollowsThePremises) {
    struct Row {
        float kaitensu;
        float syoritu;
        float seconds;
    };
    // clang-format off
    const Row rows[] = {
        {20, 20, 8},   // c = 8.22 rounds to 8
        {10, 20, 16},  // c = 15.72
        {100, 20, 8},  // c below 8: the minimum
        {1, 0, 150},
        {15, 50, 14},  // c = 10 + 1.8 = 11.8 -> 12? see below
    };
    // clang-format on
    for (const Row& r : rows) {
        zentei.kaitensu = r.kaitensu;
        zentei.syoritu = r.syoritu;
        sim.setPremises(zentei);
        s.playSec = 0;
        book(0, 0, 0);
        const double c = static_cast<float>((250.0 + double(r.kaitensu) * r.syoritu / 100 * 6) *
                                            0.6 / r.kaitensu);
        EXPECT_EQ(s.playSec, c < 8 ? 8 : std::floor(c + 0.5)) << r.kaitensu;
        if (r.kaitensu != 15) {
            EXPECT_EQ(s.playSec, r.seconds) << r.kaitensu;
        }
        s.playSec = 0;
        book(0, 0, 1);
        EXPECT_EQ(s.playSec, 12);
    }
}

TEST_F(AccountingFixture, PunkPaysCroonBallsThenTheSpin) {
    zentei.eigyo = 1;  // balls stay in hand while high mode lasts
    sim.setPremises(zentei);
    book(1, 0, 1, 2, 3);  // normal mode, two winning balls: punk into high mode
    EXPECT_EQ(s.playSec, 42);
    EXPECT_EQ(s.mochidama, 36 - 13);
    EXPECT_EQ(s.hitsToday, 0);
    EXPECT_EQ(s.hamari, 1);
    EXPECT_EQ(s.modeNo, 1);
    EXPECT_EQ(s.fudaState, 2);
    EXPECT_TRUE(ui.has("lucky 3 3 3"));
    EXPECT_TRUE(ui.has("lamp 2"));
}

TEST_F(AccountingFixture, RightsCycleCountsFirstHitsAndStreaks) {
    zentei.eigyo = 1;
    sim.setPremises(zentei);
    s.playSec = 5000;     // after the lucky time
    book(1, 1, 1, 1, 7);  // first hit
    EXPECT_EQ(s.firstHitsToday, 1);
    EXPECT_EQ(s.renchan, 1);
    EXPECT_EQ(s.hitsToday, 1);
    EXPECT_EQ(s.hamari, 0);
    EXPECT_EQ(s.playSec, 5000 + 342);
    EXPECT_EQ(s.mochidama, 36 + 2000);
    EXPECT_EQ(s.modeNo, 1);
    EXPECT_EQ(store.rirekiCount, 1);
    EXPECT_EQ(store.row(1).shushi, 0);  // the balance of the spin before
    EXPECT_EQ(store.row(1).playSec, 5342);
    EXPECT_EQ(std::string(store.row(1).text.view()), "   1   10 :24      1  7-1");

    book(1, 1, 1, 3, 4);  // second rights, drawn in high mode 1
    EXPECT_EQ(s.renchan, 2);
    EXPECT_EQ(s.firstHitsToday, 1);
    EXPECT_EQ(s.modeNo, 2);
    book(1, 1, 1, 5, 2);  // third rights end the cycle
    EXPECT_EQ(s.renchan, 0);
    EXPECT_EQ(s.maxRenchan, 3);
    EXPECT_EQ(s.modeNo, 0);
    EXPECT_EQ(s.hitsToday, 3);
    EXPECT_TRUE(ui.has("select 2"));
    EXPECT_TRUE(ui.has("select -1"));
    EXPECT_TRUE(ui.has("lamp 0"));
}

TEST_F(AccountingFixture, EveryFifthSpinDrawsTheGraphAndTheBoxes) {
    s.todayPenX = 0;
    s.todayPenY = 1500;
    s.mochidama = 2000 + 13 * 5;
    for (int i = 0; i < 10; ++i) {
        book(0, 0, 0);
    }
    EXPECT_EQ(ui.count("segment"), 2);
    EXPECT_TRUE(ui.has("boxes 1"));  // 2000 balls show the first box
    EXPECT_TRUE(ui.has("segment 0,1500 5.8,1432.5"));
    EXPECT_EQ(s.hibetsuSlot, 1);
}

TEST_F(AccountingFixture, DayEndsAfterTheHoursOrAtTheGiveUp) {
    zentei.playjikan = 1;
    sim.setPremises(zentei);
    s.playSec = 3592;
    book(0, 0, 0);  // 3600 is not over the hours
    EXPECT_EQ(s.dayNo, 1);
    book(0, 0, 0);
    EXPECT_EQ(s.dayNo, 2);
    EXPECT_EQ(s.playSec, 0);

    zentei.playjikan = 10;
    zentei.giveup = 100;
    sim.setPremises(zentei);
    book(0, 0, 0);  // -100 is not below -100
    EXPECT_EQ(s.dayNo, 2);
    book(0, 0, 0);  // -100 still (50 + 50 yen)
    book(0, 0, 0);  // -200
    EXPECT_EQ(s.dayNo, 3);
    EXPECT_EQ(sim.state().ruiShishutsu, 100 + 200);
}

}  // namespace
}  // namespace zelbo
