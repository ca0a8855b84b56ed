#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/simulation.h"
#include "recording_listener.h"
#include "simulation_test_seam.h"

namespace zelbo {
namespace {

// Runs whole spins until `days` days have ended (a stuck run fails, not hangs).
void runDays(Simulation& sim, float days) {
    const float last = settled(sim).dayNo + days;
    for (long spins = 0; settled(sim).dayNo < last; ++spins) {
        ASSERT_LT(spins, 10000000L) << "the run no longer ends its days";
        sim.spin();
    }
}

TEST(Run, StartShowsThePremisesAndSetsUpTheDay) {
    Zentei zentei;
    zentei.eigyo = 2;
    zentei.hakokisei = 6;
    HistoryStore store;
    store.row(5).day = 9;
    store.rirekiCount = 5;
    RecordingListener ui;
    Simulation sim(store, ui);
    sim.setPremises(zentei);
    sim.start();
    EXPECT_EQ(sim.state().dayNo, 1);
    EXPECT_EQ(sim.state().museigenFlag, 1);
    EXPECT_EQ(sim.state().todayPenY, 1500);
    // Start puts "no lucky time" into the engine's own premises under
    // オール無制限; the caller's premises stay as they were handed in.
    EXPECT_EQ(sim.premises().timeservice, kTimeserviceNone);
    EXPECT_EQ(zentei.timeservice, 2);
    Zentei inForce = zentei;
    inForce.timeservice = kTimeserviceNone;
    EXPECT_EQ(sim.premises(), inForce);
    EXPECT_EQ(store.row(5).day, 0);   // rows blanked
    EXPECT_EQ(store.rirekiCount, 5);  // the count goes on
    const std::vector<std::string> expected = {"fuda 0 show",       "zentei 20 オール無制限",
                                               "hakokisei 6",       "lamp 0",
                                               "hideAnnouncements", "lucky "};
    EXPECT_EQ(ui.log, expected);
}

// Premises handed in during a run act from the next step, but the lucky time
// that Start put in force stays until the next Start: a switch to オール無制限
// keeps it, and the next Start ends it.
TEST(Run, LuckyTimeUnderAllUnlimitedIsSettledAtStart) {
    Zentei zentei;
    zentei.timeservice = 4;  // 9:00-12:00
    HistoryStore store;
    RecordingListener ui;
    Simulation sim(store, ui);
    sim.setPremises(zentei);
    sim.start();
    zentei.eigyo = kEigyoAllMuseigen;
    sim.setPremises(zentei);
    EXPECT_EQ(sim.premises().timeservice, 4);
    sim.start();
    EXPECT_EQ(sim.premises().timeservice, kTimeserviceNone);
    EXPECT_EQ(zentei.timeservice, 4);
}

TEST(Run, ResetClearsTheRunButKeepsStoreAndDisplayMode) {
    Zentei zentei;
    HistoryStore store;
    RecordingListener ui;
    Simulation sim(store, ui);
    sim.setPremises(zentei);
    sim.seed(3);
    sim.setDigiMode(3);
    sim.start();
    runDays(sim, 2);
    const float rows = store.rirekiCount;
    ASSERT_GT(rows, 0);
    sim.lotteryStep();  // a spin in progress is dropped
    ui.log.clear();
    sim.reset();
    const DigiState& s = SimulationTestSeam::edit(sim);
    EXPECT_EQ(s.dayNo, 1);
    EXPECT_EQ(s.ruiShushi, 0);
    EXPECT_EQ(s.spinsToday, 0);
    EXPECT_EQ(s.hibetsuShushi[1], 0);
    EXPECT_EQ(s.digiMode, 3);
    EXPECT_EQ(store.rirekiCount, rows);
    EXPECT_EQ(ui.log.front(), "soundStop");
    EXPECT_TRUE(ui.has("reels"));
    EXPECT_TRUE(ui.has("graphClear"));
    EXPECT_EQ(ui.log.back(), "graphClear");

    sim.start();
    EXPECT_EQ(sim.state().phase, kPhaseLottery);
    runDays(sim, 1);
    EXPECT_EQ(store.row(static_cast<int>(rows) + 1).day, 1);  // next row after the old run's
}

// Every day of a long run keeps the books straight.
TEST(Run, DaysKeepTheirBooksStraight) {
    Zentei zentei;
    zentei.hakokisei = 2;
    zentei.eigyo = 8;
    HistoryStore store;
    Simulation sim(store);
    sim.setPremises(zentei);
    sim.seed(8);
    sim.start();
    double hits = 0;
    for (int day = 0; day < 200; ++day) {
        const float today = sim.state().dayNo;
        while (sim.state().dayNo == today) {
            sim.spin();
            const DigiState& s = SimulationTestSeam::edit(sim);
            if (s.dayNo != today) {
                break;
            }
            ASSERT_GE(s.mochidama, 0);
            ASSERT_LE(s.mochidama, 7500 + 2000 + 66);
            ASSERT_EQ(s.shushi, s.kankinGaku - s.shishutsu);
            ASSERT_EQ(std::fmod(s.shishutsu, 100), 0);
            ASSERT_LE(s.firstHitsToday, s.hitsToday);
            ASSERT_TRUE(s.modeNo >= 0 && s.modeNo <= 2);
        }
        hits = sim.state().ruiHits;
    }
    EXPECT_GT(hits, 0);
}

// A seeded run is the same whatever drives it; these figures pin it.
TEST(Run, SeededRunIsReproducible) {
    auto run = [](std::uint64_t seed) {
        Zentei zentei;
        HistoryStore store;
        Simulation sim(store);
        sim.setPremises(zentei);
        sim.seed(seed);
        sim.start();
        runDays(sim, 30);
        return std::make_pair(sim.state().ruiShushi, sim.state().ruiSpinsNormal);
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
    const auto golden = run(1);
    EXPECT_EQ(golden.first, -297100);
    EXPECT_EQ(golden.second, 41758);
}

TEST(Run, ShownAndHiddenDisplayGiveTheSameResults) {
    auto run = [](int digiMode) {
        Zentei zentei;
        HistoryStore store;
        Simulation sim(store);
        sim.setPremises(zentei);
        sim.seed(5);
        sim.setDigiMode(digiMode);
        sim.start();
        runDays(sim, 5);
        return sim.state().ruiShushi;
    };
    EXPECT_EQ(run(0), run(1));
}

// Premises at the edges of what the dialog lets in still run day after day.
TEST(Run, ExtremePremisesRunWithoutFault) {
    struct Row {
        float kaitensu, syoritu, digiritu, crunritu, crunsu, playjikan, kankin, giveup;
    };
    // clang-format off
    const Row rows[] = {
        {1e-30f, 0, 1, 100, 11, 14, 4, 9999999},
        {100, 100, 3.4e38f, 0.1f, 1e-30f, 1e-30f, 1e-30f, 1e-30f},
        {0.001f, 50, 0.5f, 50, 0.5f, 0.01f, 0.01f, 1},
        {20, 20, 1, 100, 11, 14, 4, 9999999},
    };
    // clang-format on
    for (const Row& r : rows) {
        Zentei z;
        z.kaitensu = r.kaitensu;
        z.syoritu = r.syoritu;
        z.digiritu = r.digiritu;
        z.crunritu = r.crunritu;
        z.crunsu = {r.crunsu, r.crunsu, r.crunsu};
        z.playjikan = r.playjikan;
        z.kankin = r.kankin;
        z.giveup = r.giveup;
        for (std::int16_t eigyo : {1, 2, 7, 10}) {
            z.eigyo = eigyo;
            z.hakokisei = static_cast<std::int16_t>(eigyo % 6 + 1);
            HistoryStore store;
            RecordingListener ui;
            Simulation sim(store, ui);
            sim.setPremises(z);
            sim.seed(static_cast<std::uint64_t>(eigyo));
            sim.start();
            int spins = 0;
            while (sim.state().dayNo < 4 && spins < 200000) {
                sim.spin();
                ++spins;
            }
            EXPECT_EQ(ui.count("error"), 0) << r.kaitensu << " " << eigyo;
            EXPECT_EQ(sim.state().phase, kPhaseLottery);
        }
    }
}

// A listener that fails on the n-th call of one kind.
class FailingListener : public RecordingListener {
public:
    int failOnToujitu = -1;
    int failOnNewDay = -1;
    void toujituHyouji(const DigiState& s) override {
        if (failOnToujitu-- == 0) {
            throw std::runtime_error("panel");
        }
        RecordingListener::toujituHyouji(s);
    }
    void graphNewDay(const DigiState& s) override {
        if (failOnNewDay-- == 0) {
            throw std::out_of_range("graph");
        }
        RecordingListener::graphNewDay(s);
    }
};

TEST(Run, AFailedStepChangesNothingAndRunsAgain) {
    Zentei zentei;
    HistoryStore store;
    FailingListener ui;
    Simulation sim(store, ui);
    sim.setPremises(zentei);
    sim.seed(17);
    sim.start();
    sim.lotteryStep();
    sim.skipDisplay();
    const DigiState before = sim.state();
    ui.failOnToujitu = 0;
    sim.accountingStep();
    const DigiState& after = SimulationTestSeam::edit(sim);
    EXPECT_EQ(after.phase, kPhaseAccounting);
    EXPECT_EQ(after.spinsToday, before.spinsToday);
    EXPECT_EQ(after.playSec, before.playSec);
    EXPECT_EQ(after.tounyu, before.tounyu);
    EXPECT_EQ(ui.count("error 2 エラー番号  5Timer3"), 1);
    sim.accountingStep();  // the retry books the spin once
    EXPECT_EQ(sim.state().spinsToday, before.spinsToday + 1);
    EXPECT_EQ(sim.state().phase, kPhaseLottery);
}

TEST(Run, AFailedDayEndLeavesTheStoreAsItWas) {
    Zentei zentei;
    zentei.playjikan = 0.5f;
    HistoryStore store;
    FailingListener ui;
    Simulation sim(store, ui);
    sim.setPremises(zentei);
    sim.seed(4);
    sim.start();
    ui.failOnNewDay = 0;
    float countBefore = 0;
    int guard = 0;
    while (ui.count("error") == 0 && guard++ < 100000) {
        countBefore = store.rirekiCount;
        sim.spin();
    }
    ASSERT_EQ(ui.count("error 2"), 1);
    EXPECT_EQ(store.rirekiCount, countBefore);  // the closing row was taken back
    EXPECT_EQ(sim.state().dayNo, 1);
    EXPECT_EQ(sim.state().phase, kPhaseAccounting);
    sim.accountingStep();
    EXPECT_EQ(sim.state().dayNo, 2);
    EXPECT_EQ(store.rirekiCount, countBefore + 1);
}

}  // namespace
}  // namespace zelbo
