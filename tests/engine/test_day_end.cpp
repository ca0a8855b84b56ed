#include <gtest/gtest.h>

#include <cmath>

#include "engine/graph_math.h"
#include "engine/simulation.h"
#include "recording_listener.h"
#include "simulation_test_seam.h"

namespace zelbo {
namespace {

struct DayFixture : ::testing::Test {
    Zentei zentei;
    HistoryStore store;
    RecordingListener ui;
    Simulation sim{store, ui};
    DigiState& s = SimulationTestSeam::edit(sim);

    std::string rowText() {
        std::string t;
        for (const auto& c : s.rirekiRow) {
            t += c.view();
        }
        return t;
    }
};

TEST_F(DayFixture, HistoryRowTexts) {
    struct Row {
        float hits, playSec, spins, lucky, renchan;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {1, 2460, 123, 7, 1,    "   1    9 :41    123  7-1"},
        {9, 300, 5, 0, 2,       "   9    9 :05      5  0-2"},
        {10, 3660, 55, 3, 10,   " 10    10 :01     55  3-1"},
        {100, 35940, 1234, 9, 3, "100    18 :59   1234  9-3"},
        {15, 3900, 12345, 5, 12, " 15    10 :05   1234  5-1"},
    };
    // clang-format on
    for (const Row& r : rows) {
        s.hitsToday = r.hits;
        s.playSec = r.playSec;
        s.spinsToday = r.spins;
        s.spinsAtHit = 0;
        s.luckyNo = r.lucky;
        s.renchan = r.renchan;
        SimulationTestSeam{sim}.buildRow();
        EXPECT_EQ(rowText(), r.text);
        EXPECT_EQ(s.spinsAtHit, r.spins);
    }
}

TEST_F(DayFixture, DayEndStoresTheClosingRowAndTotals) {
    zentei.eigyo = 2;
    sim.setPremises(zentei);
    s.dayNo = 3;
    s.playSec = 36005;
    s.spinsToday = 2000;
    s.spinsAtHit = 1500;
    s.spinsNormal = 1800;
    s.hitsToday = 4;
    s.firstHitsToday = 2;
    s.maxHamari = 700;
    s.maxRenchan = 3;
    s.kankinGaku = 150000;
    s.shishutsu = 30000;
    s.shushi = 120000;
    s.mochidama = 500;
    SimulationTestSeam{sim}.dayEnd();
    EXPECT_EQ(store.rirekiCount, 1);
    EXPECT_EQ(std::string(store.row(1).text.view()), "END  19 :00    500       ");
    EXPECT_EQ(store.row(1).day, 3);
    EXPECT_EQ(store.row(1).shushi, 120000);  // in full in the store
    EXPECT_EQ(s.hibetsuShushi[3], 100000);   // limited in the series
    EXPECT_EQ(s.ruiHours, 10);
    EXPECT_EQ(s.ruiShushi, 120000);
    EXPECT_EQ(s.ruiMaxShushi, 120000);
    EXPECT_EQ(s.dayNo, 4);
    EXPECT_EQ(s.mochidama, 0);
    EXPECT_EQ(s.kankinGaku, 150000);  // kept until the next spin
    EXPECT_EQ(s.todayPenY, 1500);
    // Order of the calls that the window relies on.
    const std::vector<std::string> tail(ui.log.end() - 13, ui.log.end());
    const std::vector<std::string> expected = {
        "ruikei", "rirekiClear",       "fuda 0 hide", "fuda 1 hide", "fuda 2 hide", "boxes hide",
        "lamp 0", "hideAnnouncements", "fuda 0 show", "newDay 4",    "combo",       "reels",
        "lucky "};
    EXPECT_EQ(tail, expected);
}

TEST_F(DayFixture, LossesLeaveTheBestDayAtZero) {
    s.dayNo = 1;
    s.shushi = -5000;
    s.shishutsu = 5000;
    SimulationTestSeam{sim}.dayEnd();
    EXPECT_EQ(s.ruiMaxShushi, 0);
    EXPECT_EQ(s.ruiShushi, -5000);
}

TEST(GraphMath, SlotsPointsAndClamps) {
    struct SlotRow {
        float day;
        int slot;
    };
    for (SlotRow r : {SlotRow{1, 1},
                      {29, 29},
                      {30, 30},
                      {31, 1},
                      {32, 2},
                      {60, 30},
                      {61, 1},
                      {400000, 10},
                      {399990, 30}}) {
        EXPECT_EQ(hibetsuSlotOf(r.day), r.slot) << r.day;
    }
    EXPECT_EQ(balancePoint(0, 0, 10), (GraphPoint{0, 1500}));
    EXPECT_EQ(balancePoint(36000, -100000, 10), (GraphPoint{5200, 3000}));
    EXPECT_EQ(balancePoint(18000, -150000, 10).y, 3000);
    EXPECT_EQ(balancePoint(0, 100000, 10).y, 50);
    EXPECT_EQ(perDayPoint(0, 100000).y, 0);
    EXPECT_FLOAT_EQ(perDayPoint(1, 0).x, 5200.0f / 30);
}

TEST_F(DayFixture, BlockOfThirtyDays) {
    auto endDay = [&](float day, float shushi) {
        s.dayNo = day;
        s.shushi = shushi;
        SimulationTestSeam{sim}.dayEnd();
    };
    endDay(29, -1000);
    EXPECT_TRUE(ui.has("newDay 30"));
    endDay(30, 250000);
    EXPECT_EQ(s.hibetsuShushi[0], 100000);
    EXPECT_EQ(s.hibetsuShushi[30], 100000);
    EXPECT_TRUE(ui.has("newDay 1"));  // day 31 begins with no red segment
    endDay(31, -7000);
    EXPECT_EQ(s.hibetsuShushi[1], -7000);
    EXPECT_TRUE(ui.has("newDay 2"));
}

TEST_F(DayFixture, StoreWrapsAfterTenThousandRows) {
    s.dayNo = 7;
    store.rirekiCount = 9998;
    for (int i = 9990; i <= 10000; ++i) {
        store.row(i).day = i < 9995 ? 6 : 7;
    }
    SimulationTestSeam{sim}.rireki_count(0);  // row 9999
    SimulationTestSeam{sim}.rireki_count(0);  // row 10000
    EXPECT_EQ(store.rirekiFull, 0);
    SimulationTestSeam{sim}.rireki_count(0);  // the 10001st row wraps
    EXPECT_EQ(store.rirekiFull, 1);
    EXPECT_EQ(store.rirekiCount, 1);
    EXPECT_EQ(store.row(1).day, 7);
    EXPECT_EQ(store.row(9994).day, 6);  // older day kept
    for (int i = 9995; i <= 10000; ++i) {
        EXPECT_EQ(store.row(i).day, 0) << i;  // the day in progress is removed
        EXPECT_EQ(std::string(store.row(i).text.view()), std::string(25, ' '));
    }
}

// Start blanks whatever rows were written since the last blanking, be it
// by the run, by hand or by rows put back after a failed Start.
TEST(HistoryStoreBlanking, EveryWrittenRowComesBackBlank) {
    const HistoryStore fresh;
    HistoryStore store;
    Simulation sim(store);
    sim.seed(5);
    sim.start();
    for (int i = 0; i < 20000; ++i) {
        sim.spin();
    }
    ASSERT_NE(store.row(1).day, 0);
    store.row(HistoryStore::kRows).day = 4;
    sim.start();
    EXPECT_TRUE(store.rirekiTable == fresh.rirekiTable);

    std::vector<JackpotRecord> kept = fresh.rirekiTable;
    kept[9000].day = 2;
    store.restoreRows(std::move(kept));
    store.blankRows();
    EXPECT_TRUE(store.rirekiTable == fresh.rirekiTable);
}

}  // namespace
}  // namespace zelbo

namespace zelbo {
namespace {

// A fast run passes 2^24 days: every day keeps its own number, in the state,
// in the stored rows and in the slot of the per-day line.
TEST(LongRuns, DayNumbersStayExactPastTwoToTheTwentyFour) {
    Zentei zentei;
    zentei.playjikan = 0.001f;  // one spin a day
    HistoryStore store;
    Simulation sim(store);
    sim.setPremises(zentei);
    sim.seed(3);
    sim.start();
    const double first = 16777214;
    SimulationTestSeam::edit(sim).dayNo = first;
    for (int d = 0; d < 5; ++d) {
        const double day = sim.state().dayNo;
        for (int i = 0; i < 100 && sim.state().dayNo == day; ++i) {
            sim.spin();
        }
        ASSERT_EQ(sim.state().dayNo, day + 1);
        EXPECT_EQ(sim.state().hibetsuSlot, hibetsuSlotOf(day + 1));  // the new day's slot
        EXPECT_EQ(sim.state().hibetsuSlot, static_cast<int>(std::fmod(day + 1, 30.0)));
    }
    std::vector<double> ends;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        const JackpotRecord& r = store.row(i);
        if (r.day != 0 && std::string(r.text.data(), 3) == "END") {
            ends.push_back(r.day);
        }
    }
    EXPECT_EQ(ends, (std::vector<double>{first, first + 1, first + 2, first + 3, first + 4}));
    EXPECT_EQ(hibetsuSlotOf(16777217), 16777217 % 30);
}

}  // namespace
}  // namespace zelbo
