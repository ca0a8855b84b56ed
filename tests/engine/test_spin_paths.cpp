#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/simulation.h"
#include "recording_listener.h"
#include "run_fingerprint.h"
#include "simulation_test_seam.h"

namespace zelbo {
namespace {

// Fingerprints of 60,000 spins under each row of fingerprintPremises, seed
// 700 + row, with the state folded in every 997 spins and at the end
// together with the store. Changing the bookkeeping changes them.
struct Golden {
    int row;
    double dayNo;
    std::uint64_t fingerprint;
};
// clang-format off
constexpr Golden kGolden[kFingerprintRows] = {
    {0, 24, 0x86c428372db1010aULL},
    {1, 27, 0x0ea5fa0cfd8e78d1ULL},
    {2, 15, 0xfc686fac689108e9ULL},
    {3, 21, 0x95b7ff8770edb04eULL},
    {4, 23, 0xff42401126e85bfeULL},
    {5, 159, 0x3812259b1a2f02dbULL},
    {6, 55, 0x5697a4fea28b4ab3ULL},
    {7, 24, 0x89f946a64560ce1fULL},
    {8, 1132, 0x1f857a2e66ea724aULL},
    {9, 59840, 0xd44cd149c9b5f2e2ULL},
    {10, 21, 0x2e83ccdad81cafc1ULL},
    {11, 22, 0x88b0ae7a467eaa7fULL},
};
// clang-format on

// Hears every call and cannot fail: the steps run one by one, calls made.
class HearsAll : public NullListener {
public:
    bool spinNotices() const override { return true; }
};

// Hears every call and may fail: a copy is kept during each step.
class HearsAllMayFail : public HearsAll {
public:
    bool mayFail() const override { return true; }
};

// Needs only the day ends; `mayFail` chooses whether steps keep a copy.
class DayEndsOnly : public RecordingListener {
public:
    explicit DayEndsOnly(bool mayFail) : m_mayFail(mayFail) {}
    bool mayFail() const override { return m_mayFail; }
    bool spinNotices() const override { return false; }

private:
    bool m_mayFail;
};

Golden runFingerprint(int row, DigiListener& listener) {
    Zentei z = fingerprintPremises(row);
    HistoryStore store;
    Simulation sim(store, listener);
    sim.setPremises(z);
    sim.seed(700 + static_cast<std::uint64_t>(row));
    sim.start();
    RunFingerprint fp;
    for (int i = 0; i < 60000; ++i) {
        sim.spin();
        if (i % 997 == 0) {
            fp.mixState(settled(sim));
        }
    }
    fp.mixState(settled(sim));
    fp.mixStore(store);
    return {row, settled(sim).dayNo, fp.value()};
}

// However the run is heard (not at all, only at day ends, or every call;
// with or without a copy to roll back to), it takes the same course.
TEST(SpinPaths, EveryListenerSeesTheSameRun) {
    HearsAll hearsAll;
    HearsAllMayFail mayFail;
    DayEndsOnly dayEnds(true);
    for (const Golden& g : kGolden) {
        const std::pair<const char*, DigiListener*> listeners[] = {
            {"none", &nullListener()},
            {"all", &hearsAll},
            {"all, may fail", &mayFail},
            {"day ends, may fail", &dayEnds},
        };
        for (const auto& [name, listener] : listeners) {
            const Golden got = runFingerprint(g.row, *listener);
            EXPECT_EQ(got.dayNo, g.dayNo) << "row " << g.row << ", " << name;
            EXPECT_EQ(got.fingerprint, g.fingerprint) << "row " << g.row << ", " << name;
        }
    }
}

// The quick path's budget against the give-up rests on how far a spin can
// lower the balance; premises drawn at random within the premises check's
// ranges (fractional croon counts and rates, small give-ups, every exchange
// rate) take the same course on it as step by step.
TEST(SpinPaths, RandomPremisesTakeTheSameCourseOnTheQuickPath) {
    Rng g(2024);
    auto between = [&](double lo, double hi) {
        return static_cast<float>(lo + g.rnd() * (hi - lo));
    };
    HearsAll hearsAll;
    for (int k = 0; k < 30; ++k) {
        Zentei z;
        z.kaitensu = between(3, 100);
        z.syoritu = between(0, 100);
        z.digiritu = between(20, 400);
        z.crunritu = between(1, 100);
        z.crunsu = {between(0.5, 11), between(0.5, 11), between(0.5, 11)};
        z.playjikan = between(0.5, 14);
        z.kankin = between(0.5, 4);
        z.giveup = k % 3 == 0 ? kGiveupUnlimited : between(100, 40000);
        z.eigyo = static_cast<std::int16_t>(1 + k % 10);
        z.hakokisei = static_cast<std::int16_t>(1 + k % 6);
        RunFingerprint prints[2];
        double days[2];
        for (int path = 0; path < 2; ++path) {
            HistoryStore store;
            Simulation sim(store,
                           path == 0 ? nullListener() : static_cast<DigiListener&>(hearsAll));
            sim.setPremises(z);
            sim.seed(900 + static_cast<std::uint64_t>(k));
            sim.start();
            for (int i = 0; i < 20000; ++i) {
                sim.spin();
                if (i % 1999 == 0) {
                    prints[path].mixState(settled(sim));
                }
            }
            prints[path].mixState(settled(sim));
            prints[path].mixStore(store);
            days[path] = settled(sim).dayNo;
        }
        EXPECT_EQ(prints[0].value(), prints[1].value()) << "premises " << k;
        EXPECT_EQ(days[0], days[1]) << "premises " << k;
    }
}

// A spin that shows what the lottery drew takes the same course as spin(),
// and shows the same draws on the quick path as step by step, and the same
// counts and balance at every jackpot.
TEST(SpinPaths, DrawnSpinsShowTheSameDrawsOnEveryPath) {
    HearsAll hearsAll;
    HearsAllMayFail mayFail;
    for (const Golden& g : kGolden) {
        std::uint64_t drawnPrint = 0;
        const std::pair<const char*, DigiListener*> listeners[] = {
            {"none", &nullListener()},
            {"all", &hearsAll},
            {"all, may fail", &mayFail},
        };
        for (const auto& [name, listener] : listeners) {
            Zentei z = fingerprintPremises(g.row);
            HistoryStore store;
            Simulation sim(store, *listener);
            sim.setPremises(z);
            sim.seed(700 + static_cast<std::uint64_t>(g.row));
            sim.start();
            RunFingerprint fp;
            RunFingerprint drawn;
            for (int i = 0; i < 60000; ++i) {
                sim.spin([&](const DigiState& s) {
                    drawn.mix(s.modeNo);
                    drawn.mix(s.modeStep);
                    drawn.mix(s.hitFlag);
                    drawn.mix(s.kenriFlag);
                    drawn.mix(s.reachFlag);
                    drawn.mix(s.luckyNo);
                    drawn.mix(s.reelNo);
                    if (s.hitFlag == 1) {  // the counts and balance may lag at a miss
                        drawn.mix(s.spinsToday);
                        drawn.mix(s.hamari);
                        drawn.mix(s.shushi);
                    }
                });
                if (i % 997 == 0) {
                    fp.mixState(settled(sim));
                }
            }
            fp.mixState(settled(sim));
            fp.mixStore(store);
            EXPECT_EQ(fp.value(), g.fingerprint) << "row " << g.row << ", " << name;
            if (drawnPrint == 0) {
                drawnPrint = drawn.value();
            }
            EXPECT_EQ(drawn.value(), drawnPrint) << "row " << g.row << ", " << name;
        }
    }
}

TEST(SpinPaths, QuietListenerHearsOnlyTheDayEnds) {
    for (bool mayFail : {false, true}) {
        Zentei z;
        z.playjikan = 2;
        HistoryStore store;
        DayEndsOnly ui(mayFail);
        Simulation sim(store, ui);
        sim.setPremises(z);
        sim.seed(3);
        sim.start();
        ui.log.clear();
        while (settled(sim).dayNo < 4) {
            sim.spin();
        }
        EXPECT_EQ(ui.log, std::vector<std::string>(3, "ruikei")) << mayFail;
        // Taken step by step, as the window does, the same holds.
        ui.log.clear();
        while (settled(sim).dayNo < 5) {
            sim.lotteryStep();
            sim.skipDisplay();
            sim.accountingStep();
        }
        EXPECT_EQ(ui.log, std::vector<std::string>(1, "ruikei")) << mayFail;
    }
}

// Quick spins leave the clock, the balance and today's graph pen to
// settle(), and hold the give-up off by a budget of misses;
// the state must then show what spins heard step by step show: at day ends,
// at the give-up, after the premises change (hours, exchange rate, give-up,
// spins per 1000 yen), after a piece of a step run from outside, with steps
// taken one by one in between, and after a new Start.
TEST(SpinPaths, WhatQuickSpinsLeaveIsWorkedOutWhenSettled) {
    struct Setup {
        float giveup;
        float kankin;
    };
    for (const Setup setup :
         {Setup{30000, 2.27f}, Setup{1200, 4.0f}, Setup{kGiveupUnlimited, 2.5f}}) {
        SCOPED_TRACE(setup.giveup);
        Zentei z;  // handed to both again whenever it changes
        z.playjikan = 2;
        z.giveup = setup.giveup;
        z.kankin = setup.kankin;
        HistoryStore quickStore;
        HistoryStore stepStore;
        HearsAll hearsAll;
        Simulation quick(quickStore);
        quick.setPremises(z);
        Simulation stepped(stepStore, hearsAll);
        stepped.setPremises(z);
        quick.seed(21);
        stepped.seed(21);
        quick.start();
        stepped.start();
        auto same = [&](int i) {
            const DigiState& a = settled(quick);
            const DigiState& b = settled(stepped);
            EXPECT_EQ(a.dayNo, b.dayNo) << i;
            EXPECT_EQ(a.spinsToday, b.spinsToday) << i;
            EXPECT_EQ(a.spinsNormal, b.spinsNormal) << i;
            EXPECT_EQ(a.hamari, b.hamari) << i;
            EXPECT_EQ(a.maxHamari, b.maxHamari) << i;
            EXPECT_EQ(a.playSec, b.playSec) << i;
            EXPECT_EQ(a.clockHour, b.clockHour) << i;
            EXPECT_EQ(a.clockMinute, b.clockMinute) << i;
            EXPECT_EQ(a.mochidama, b.mochidama) << i;
            EXPECT_EQ(a.tounyu, b.tounyu) << i;
            EXPECT_EQ(a.kankinGaku, b.kankinGaku) << i;
            EXPECT_EQ(a.shishutsu, b.shishutsu) << i;
            EXPECT_EQ(a.shushi, b.shushi) << i;
            EXPECT_EQ(a.todayPenX, b.todayPenX) << i;
            EXPECT_EQ(a.todayPenY, b.todayPenY) << i;
            EXPECT_EQ(a.hibetsuSlot, b.hibetsuSlot) << i;
            EXPECT_EQ(a.ruiShushi, b.ruiShushi) << i;
            return !::testing::Test::HasFailure();
        };
        for (int i = 0; i < 30000; ++i) {
            if (i % 1000 == 3) {
                z.playjikan = z.playjikan == 2 ? 3.5f : 2;
                quick.setPremises(z);
                stepped.setPremises(z);
            }
            if (i % 1300 == 650) {
                z.kankin = z.kankin == setup.kankin ? 3.03f : setup.kankin;
                z.giveup = z.giveup == setup.giveup ? 800 : setup.giveup;
                quick.setPremises(z);
                stepped.setPremises(z);
            }
            if (i % 2900 == 100) {
                z.kaitensu = z.kaitensu == 20 ? 7.3f : 20;
                quick.setPremises(z);
                stepped.setPremises(z);
            }
            if (i % 500 < 5) {
                quick.lotteryStep();
                quick.skipDisplay();
                quick.accountingStep();
            } else {
                quick.spin();
            }
            stepped.spin();
            if (i % 911 == 17) {
                // A piece of a step run from outside reads the balance as
                // it stands: a history row records it.
                SimulationTestSeam{quick}.rireki_count(0);
                SimulationTestSeam{stepped}.rireki_count(0);
            }
            if (i % 7 == 0 || i % 1000 == 4) {
                ASSERT_TRUE(same(i));
            }
            if (i == 20000 || i == 25000) {
                // Five more spins unseen, one of them a fifth spin, then a
                // new run: after a Reset too at the second time.
                for (int k = 0; k < 5; ++k) {
                    quick.spin();
                    stepped.spin();
                }
                if (i == 25000) {
                    quick.reset();
                    stepped.reset();
                    ASSERT_TRUE(same(i));
                }
                quick.start();
                stepped.start();
                ASSERT_TRUE(same(i));
            }
        }
        EXPECT_GT(settled(quick).dayNo, 5);
        RunFingerprint a;
        RunFingerprint b;
        a.mixState(settled(quick));
        a.mixStore(quickStore);
        b.mixState(settled(stepped));
        b.mixStore(stepStore);
        EXPECT_EQ(a.value(), b.value());
    }
}

// A miss is booked in one place (SpinCosts::pay) and bounded in another
// (SpinCost::dropPerMiss and dropOnce), and the quick path's budget rests on
// the bound: no miss may lower the balance by more than dropPerSpin, and the
// one where the balls in hand run out by more than dropOnce on top.
TEST(SpinPaths, NoMissCostsMoreThanTheBudgetAllows) {
    struct Row {
        float kaitensu, syoritu, kankin;
        float kasidama = kStandardKasidama;
    };
    for (const Row r : {Row{20, 20, 2.27f}, Row{17.3f, 33.3f, 3.57f}, Row{7.3f, 0, 4},
                        Row{100, 100, 0.01f}, Row{1, 50, 2.5f}, Row{0.37f, 5, 4},
                        Row{72, 20, 0.893f, 1}, Row{131, 20, 0.5f, 0.5f}, Row{3, 0, 2, 2}}) {
        SCOPED_TRACE(::testing::Message() << r.kaitensu << " " << r.syoritu << " " << r.kankin
                                          << " at " << r.kasidama << " yen");
        Zentei z;
        z.kaitensu = r.kaitensu;
        z.syoritu = r.syoritu;
        z.kankin = r.kankin;
        z.kasidama = r.kasidama;
        HistoryStore store;
        Simulation sim(store);
        sim.setPremises(z);
        SimulationTestSeam seam{sim};
        const auto& cost = seam.costs();
        ASSERT_TRUE(cost.quickMisses);
        const float b = cost.ballsF;
        for (const float balls :
             {0.0f, 1.0f, b - 1, b, b + 1, 2 * b - 1, 37.0f, 2500.0f, 54321.0f}) {
            for (const float paid : {0.0f, 50.0f, 99.0f, 100.0f, 149.0f, 1234.0f, 99999.0f}) {
                if (balls < 0) {
                    continue;
                }
                TodayRecord t;
                t.mochidama = balls;
                t.tounyu = paid;
                const float before = seam.shushiOf(t);
                cost.pay(t);
                const bool ranOut = balls > 0 && balls < b;
                if (ranOut) {
                    // The balls missing are rented at the parlour's price.
                    EXPECT_EQ(t.tounyu, paid + (b - balls) * r.kasidama) << balls << " balls";
                }
                const double allowed = cost.dropPerSpin + (ranOut ? cost.dropOnce : 0.0);
                EXPECT_LE(before - seam.shushiOf(t), allowed)
                    << balls << " balls, " << paid << " yen";
            }
        }
    }
}

// spinDay plays exactly one day a call, on the quick path and step by step
// alike: it counts the spins and the reaches without a jackpot as spin(drawn)
// shows them, and hands over the same jackpots.
TEST(SpinPaths, SpinDayCountsTheDayAsItIsDrawn) {
    HearsAll hearsAll;
    HearsAllMayFail mayFail;
    for (DigiListener* listener : {&nullListener(), static_cast<DigiListener*>(&mayFail)}) {
        Zentei z;
        z.giveup = 3000;
        HistoryStore store;
        HistoryStore refStore;
        Simulation sim(store, *listener);
        sim.setPremises(z);
        Simulation ref(refStore, hearsAll);
        ref.setPremises(z);
        sim.seed(5);
        ref.seed(5);
        sim.start();
        ref.start();
        for (int day = 1; day <= 40; ++day) {
            DayDraws draws;
            RunFingerprint jackpots;
            sim.spinDay(
                [&](const DigiState& s) {
                    jackpots.mix(draws.spins);
                    jackpots.mix(s.reelNo);
                    jackpots.mix(s.spinsToday);
                    jackpots.mix(s.shushi);
                },
                draws);
            DayDraws counted;
            RunFingerprint refJackpots;
            while (settled(ref).dayNo == day) {
                ref.spin([&](const DigiState& s) {
                    ++counted.spins;
                    if (s.hitFlag == 1) {
                        refJackpots.mix(counted.spins);
                        refJackpots.mix(s.reelNo);
                        refJackpots.mix(s.spinsToday);
                        refJackpots.mix(s.shushi);
                    } else if (s.reachFlag != 0) {
                        ++counted.reachMisses;
                    }
                });
            }
            ASSERT_EQ(settled(sim).dayNo, day + 1);
            ASSERT_GT(draws.spins, 0u);
            ASSERT_EQ(draws.spins, counted.spins) << day;
            ASSERT_EQ(draws.reachMisses, counted.reachMisses) << day;
            ASSERT_EQ(jackpots.value(), refJackpots.value()) << day;
        }
        EXPECT_EQ(settled(sim).ruiShushi, settled(ref).ruiShushi);
    }
}

// A listener set during a run takes effect at the next spin, both ways.
TEST(SpinPaths, ChangingTheListenerMidRun) {
    Zentei z;
    HistoryStore store;
    RecordingListener ui;
    Simulation sim(store);
    sim.setPremises(z);
    sim.seed(11);
    sim.start();
    for (int i = 0; i < 1000; ++i) {
        sim.spin();
    }
    sim.setListener(ui);
    sim.spin();
    EXPECT_EQ(ui.count("toujitu"), 1);
    sim.setListener(nullListener());
    sim.spin();
    EXPECT_EQ(ui.count("toujitu"), 1);
}

}  // namespace
}  // namespace zelbo
