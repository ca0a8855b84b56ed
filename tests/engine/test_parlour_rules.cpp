#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/simulation.h"
#include "recording_listener.h"
#include "simulation_test_seam.h"

namespace zelbo {
namespace {

// One jackpot under one business type: the situation before Eigyo runs and
// what it must leave.
struct RuleCase {
    int eigyo;
    int digit;
    int modeNo;    // mode the jackpot was drawn in (0: first hit)
    int modeStep;  // where the jackpot leaves the rights cycle
    bool lucky;    // inside the lucky time service
    int fudaBefore;
    int museigenBefore;
    int fudaAfter;
    int museigenAfter;
    bool exchanged;
};

// clang-format off
const RuleCase kCases[] = {
    // type 1: high keeps (regulated), lucky time keeps, else exchange
    {1, 3, 0, 1, false, 0, 0, 2, 0, false},
    {1, 3, 1, 0, false, 2, 0, 0, 0, true},   // punk ending high mode outside lucky time
    {1, 3, 2, 5, true, 2, 0, 1, 0, false},
    // type 2: always unlimited
    {2, 1, 0, 0, false, 0, 0, 0, 1, false},
    // type 3: a 7 makes play unlimited, also at a punk
    {3, 7, 0, 0, false, 0, 0, 0, 1, false},
    {3, 4, 0, 1, false, 0, 0, 2, 0, false},  // high: exchange turned into regulated
    {3, 4, 0, 0, false, 1, 0, 0, 0, true},
    {3, 4, 0, 0, false, 0, 1, 0, 1, false},  // unlimited holds for the day
    // type 4: 3 or 7
    {4, 3, 1, 3, false, 0, 0, 0, 1, false},
    {4, 5, 0, 0, true, 0, 0, 1, 0, false},
    // type 5: 7 -> lucky, 4 -> exchange (regulated while high), others keep
    {5, 7, 0, 1, false, 0, 0, 1, 0, false},
    {5, 2, 1, 3, false, 1, 0, 1, 0, false},
    {5, 4, 1, 3, false, 1, 0, 2, 0, false},
    {5, 4, 2, 5, false, 2, 0, 0, 0, true},
    {5, 9, 0, 0, false, 1, 0, 1, 0, false},
    // type 6: 3 or 7 lucky, 4 or 9 exchange
    {6, 9, 0, 0, false, 1, 0, 0, 0, true},
    {6, 3, 0, 0, false, 0, 0, 1, 0, false},
    // type 7: only a first hit on 7 makes play unlimited
    {7, 7, 0, 1, false, 0, 0, 0, 1, false},
    {7, 7, 1, 3, false, 0, 0, 2, 0, false},
    {7, 7, 2, 0, false, 2, 0, 0, 0, true},
    {7, 3, 0, 0, true, 0, 0, 1, 0, false},
    // type 8: first hit on 3 or 7
    {8, 3, 0, 1, false, 0, 0, 0, 1, false},
    {8, 3, 1, 3, false, 0, 0, 2, 0, false},
    // type 9: first hits only
    {9, 4, 0, 0, false, 1, 0, 0, 0, true},
    {9, 4, 1, 3, false, 1, 0, 1, 0, false},  // not first: keep
    {9, 7, 0, 1, false, 0, 0, 1, 0, false},
    {9, 2, 0, 0, true, 0, 0, 1, 0, false},
    // type 10: first hits, 3/7 and 4/9
    {10, 9, 0, 1, false, 1, 0, 2, 0, false},
    {10, 3, 1, 0, false, 2, 0, 0, 0, true},  // keep 2, then not high: exchange
};
// clang-format on

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << "eigyo " << c.eigyo << " digit " << c.digit << " mode " << c.modeNo << " step "
        << c.modeStep << (c.lucky ? " lucky" : "");
}

class ParlourRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ParlourRules, TagsAndExchange) {
    const RuleCase& c = GetParam();
    Zentei zentei;
    zentei.eigyo = static_cast<std::int16_t>(c.eigyo);
    zentei.timeservice = 2;
    HistoryStore store;
    RecordingListener ui;
    Simulation sim(store, ui);
    sim.setPremises(zentei);
    DigiState& s = SimulationTestSeam::edit(sim);
    s.luckyNo = static_cast<float>(c.digit);
    s.modeNo = static_cast<std::int16_t>(c.modeNo);
    s.modeStep = static_cast<std::int16_t>(c.modeStep);
    s.playSec = c.lucky ? 3599 : 3600;
    s.fudaState = static_cast<std::int16_t>(c.fudaBefore);
    s.museigenFlag = static_cast<std::int16_t>(c.museigenBefore);
    s.mochidama = 2013;
    s.kankinDone = 1000;
    SimulationTestSeam{sim}.Eigyo();
    EXPECT_EQ(s.fudaState, c.fudaAfter);
    EXPECT_EQ(s.museigenFlag, c.museigenAfter);
    if (c.exchanged) {
        EXPECT_EQ(s.mochidama, 0);
        EXPECT_EQ(s.kankinDone, 1000 + 4600);  // 2013 balls at 2.27 yen
        EXPECT_TRUE(ui.has("boxes hide"));
    } else {
        EXPECT_EQ(s.mochidama, 2013);
        EXPECT_EQ(s.kankinDone, 1000);
    }
    const int shown = c.museigenAfter ? 0 : c.fudaAfter;
    for (int i = 0; i < 3; ++i) {
        const bool expectShown = i == shown && (i != 0 || c.museigenAfter);
        EXPECT_TRUE(ui.has("fuda " + std::to_string(i) + (expectShown ? " show" : " hide")))
            << "fuda " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllBusinessTypes, ParlourRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RuleCase>& p) {
                             const RuleCase& c = p.param;
                             return "eigyo" + std::to_string(c.eigyo) + "_digit" +
                                    std::to_string(c.digit) + "_step" + std::to_string(c.modeStep) +
                                    "_" + std::to_string(p.index);
                         });

TEST(BoxRegulation, BallsAboveTheLimitAreExchanged) {
    Zentei zentei;
    HistoryStore store;
    Simulation sim(store);
    sim.setPremises(zentei);
    DigiState& s = SimulationTestSeam::edit(sim);
    s.mochidama = 12000;
    SimulationTestSeam{sim}.boxRegulation();  // four boxes
    EXPECT_EQ(s.mochidama, 10000);
    EXPECT_EQ(s.kankinDone, 4500);
    zentei.hakokisei = 6;
    sim.setPremises(zentei);
    s.mochidama = 17501;
    SimulationTestSeam{sim}.boxRegulation();
    EXPECT_EQ(s.mochidama, 17500);
    zentei.hakokisei = 1;
    sim.setPremises(zentei);
    s.mochidama = 99999;
    SimulationTestSeam{sim}.boxRegulation();
    EXPECT_EQ(s.mochidama, 99999);
}

TEST(LuckyTime, JudgedOnTheClockAfterTheJackpot) {
    // A jackpot with rights whose spin starts 342 seconds before the end of
    // the service is already outside it.
    Zentei zentei;
    zentei.eigyo = 5;
    HistoryStore store;
    Simulation sim(store);
    sim.setPremises(zentei);
    DigiState& s = SimulationTestSeam::edit(sim);
    for (float start : {3258.0f, 3257.0f}) {
        s = DigiState{};
        s.dayNo = 1;
        s.playSec = start;
        s.mochidama = 100;
        s.hitFlag = 1;
        s.kenriFlag = 1;
        s.reachFlag = 1;
        s.modeStep = 1;
        s.luckyNo = 2;
        s.phase = kPhaseAccounting;
        sim.accountingStep();
        EXPECT_EQ(s.fudaState, start == 3258 ? 2 : 1) << start;
    }
}

}  // namespace
}  // namespace zelbo
