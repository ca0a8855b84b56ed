#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/report.h"
#include "analysis/worth.h"
#include "engine/numbers.h"
#include "engine/simulation.h"

namespace zelbo::analysis {
namespace {

// A parlour for the tests: the defaults with some premises changed.
struct Parlour {
    const char* name;
    float kankin = 2.27f;
    float kaitensu = 20;
    float kasidama = kStandardKasidama;
    float giveup = kGiveupUnlimited;
    std::array<float, 3> crunsu{6, 1, 6};
    std::int16_t eigyo = 7;
    std::int16_t hakokisei = 3;
    float playjikan = 3;

    Zentei zentei() const {
        Zentei z;
        z.kankin = kankin;
        z.kaitensu = kaitensu;
        z.kasidama = kasidama;
        z.giveup = giveup;
        z.crunsu = crunsu;
        z.eigyo = eigyo;
        z.hakokisei = hakokisei;
        z.playjikan = playjikan;
        return z;
    }
};

void PrintTo(const Parlour& p, std::ostream* os) {
    *os << p.name;
}

// clang-format off
const Parlour kParlours[] = {
    {"Defaults"},
    {"Touka", 4.0f, 25},
    {"OneYen", 0.833f, 80, 1.0f},
    {"GiveupAndFourBoxes", 2.5f, 18, kStandardKasidama, 8000, {6, 1, 6}, 1, 3},
    {"ExchangeEveryJackpotSmallPayouts", 3.03f, 10, kStandardKasidama, kGiveupUnlimited, {1, 2, 1}, 5, 2},
    {"HalfYenUnlimited", 0.417f, 160, 0.5f, kGiveupUnlimited, {6, 1, 6}, 2, 1},
};
// clang-format on

// ---- The chain of a spin ---------------------------------------------------

// With every croon ball winning and one entry in each mode, a normal-mode
// jackpot gives rights, and so does each high-mode one, twice, back to
// normal mode: the chain is two geometric waits for a jackpot, each miss
// paid from the hand, each jackpot paying its croon ball and the rights.
TEST(WorthModel, ThreeRightsChainHasItsClosedForm) {
    for (const float kankin : {4.0f, 2.5f, 0.25f}) {
        Zentei z;
        z.crunritu = 100;
        z.crunsu = {1, 1, 1};
        z.kankin = kankin;
        const WorthModel w = worthModel(z, kankin);
        const double k = kankin;
        const double p0 = 1.0 / 199.0, p = 10.0 / 199.0;
        const double rights = (6.0 + 2000.0) * k;
        const double misses = 13.0 * k * (1 - p) / p;  // the hand's balls of the misses
        SCOPED_TRACE(kankin);
        ASSERT_TRUE(w.given);
        EXPECT_NEAR(w.chain[2], rights - misses, 1e-9);
        EXPECT_NEAR(w.chain[1], 2 * (rights - misses), 1e-9);
        EXPECT_NEAR(w.perSpinHand(), p0 * (rights + w.chain[1]) - (1 - p0) * 13.0 * k, 1e-9);
        EXPECT_NEAR(w.perSpinCash(), p0 * (rights + w.chain[1]) - (1 - p0) * 50.0, 1e-9);
    }
}

// A croon that never wins starts no chain: a spin brings its punks' balls.
// A chain that need never end (high mode 1 can only lead back to itself)
// has no worth.
TEST(WorthModel, ChainsThatNeverStartOrNeverEnd) {
    Zentei z;
    z.crunritu = 0;
    WorthModel w = worthModel(z, 2.5f);
    ASSERT_TRUE(w.given);
    const double p0 = 1.0 / 199.0;
    // A punk pays 36 balls, then the spin from them.
    EXPECT_NEAR(w.perSpinHand(), p0 * 36 * 2.5 - 13 * 2.5, 1e-9);
    EXPECT_NEAR(w.perSpinCash(), p0 * 36 * 2.5 - (1 - p0) * 50 - p0 * 13 * 2.5, 1e-9);

    z.crunritu = 100;
    z.crunsu = {1, 6, 1};
    w = worthModel(z, 2.5f);
    EXPECT_FALSE(w.given);
}

// At a rate below the ball price a spin from the hand is worth more than
// one paid in cash; at 等価 with a spin's balls costing exactly its yen the
// two are worth the same.
TEST(WorthModel, HandAgainstCash) {
    Zentei z;
    z.kaitensu = 25;  // 40 yen or 10 balls
    for (const CommonRate& r : z.tariff().commonRates()) {
        const WorthModel w = worthModel(z, r.kankin);
        if (r.ballsPer100Yen == 0) {
            EXPECT_NEAR(w.perSpinHand(), w.perSpinCash(), 1e-9);
        } else {
            EXPECT_GT(w.perSpinHand(), w.perSpinCash() + 1) << r.kankin;
        }
    }
}

// ---- Counting how spins were paid ------------------------------------------

// Keeps each finished day's pay counts; a listener that needs only the day
// ends lets the engine take its quick path, one that wants every call makes
// it book every spin in full.
class DayPay final : public NullListener {
public:
    explicit DayPay(bool everySpin) : m_everySpin(everySpin) {}
    void ruikeiHyouji(const DigiState& s) override {
        pay.push_back(s.payToday);
        normalSpins.push_back(s.spinsNormal);
        handShare.push_back(workFigures(w, todayWork(s)).handShare);
    }
    bool spinNotices() const override { return m_everySpin; }
    WorthModel w;
    std::vector<PayCounts> pay;
    std::vector<double> normalSpins;
    std::vector<double> handShare;

private:
    bool m_everySpin;
};

class PayCounting : public ::testing::TestWithParam<Parlour> {};

// The engine counts a quick path's misses by the stretch, when the state
// settles; here every spin is counted as it is drawn, from the balls in
// hand then, and both ways of booking must agree with it day by day, and
// 持ち玉比率 with the share of the normal-mode spins' balls from the hand.
TEST_P(PayCounting, EngineCountsAsEachSpinIsDrawn) {
    const Zentei z = GetParam().zentei();
    const SpinModel model = spinModel(z);
    const double balls = model.cost.balls;
    for (const bool everySpin : {false, true}) {
        SCOPED_TRACE(everySpin ? "every spin booked in full" : "quick path");
        HistoryStore store;
        DayPay days(everySpin);
        days.w = worthModel(z, z.kankin);
        Simulation sim(store, days);
        sim.setPremises(z);
        sim.seed(7);
        ASSERT_TRUE(sim.start());
        PayCounts seen;
        double normal = 0, fromHand = 0;
        int handSpins = 0, shortSpins = 0, cashSpins = 0;
        while (days.pay.size() < 60) {
            const std::size_t before = days.pay.size();
            sim.spin([&](const DigiState& s) {
                const auto m = static_cast<std::size_t>(s.modeNo);
                const double h = s.mochidama;
                const double croon = Sng(static_cast<double>(z.crunsu[m]) * 6.0);
                if (m == 0) {
                    normal += 1;
                    fromHand += std::clamp(h / balls, 0.0, 1.0);
                }
                if (h <= 0) {
                    ++cashSpins;
                    seen.spinsCash[m] += 1;
                    seen.punkShort[m] += croon > 0 ? std::max(0.0, balls - croon) : 0.0;
                } else if (h < balls) {
                    ++shortSpins;
                    seen.ballsShort[m] += balls - h;
                    seen.punkShort[m] += std::max(0.0, balls - h - croon);
                } else {
                    ++handSpins;
                }
            });
            if (days.pay.size() != before) {
                const std::size_t d = before;
                SCOPED_TRACE(d);
                seen.kankinTama = days.pay[d].kankinTama;  // not counted here
                ASSERT_EQ(days.pay[d], seen);
                ASSERT_EQ(days.normalSpins[d], normal);
                if (normal > 0) {
                    ASSERT_NEAR(days.handShare[d], fromHand / normal, 1e-12);
                }
                seen = {};
                normal = fromHand = 0;
            }
        }
        // The days went through every way of paying.
        EXPECT_GT(handSpins, 0);
        EXPECT_GT(cashSpins, 0);
        EXPECT_GT(shortSpins, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Parlours, PayCounting, ::testing::ValuesIn(kParlours),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- 余剰 is luck ----------------------------------------------------------

class YojoMean : public ::testing::TestWithParam<Parlour> {};

// Over many days the result less 仕事量 averages zero: its mean lies within
// 3.5 standard errors of 0. Short days leave many chains cut at the close,
// and a give-up ends days in any mode. The result itself is far from its
// 仕事量's spread of zero, so that a fault in the worth shows.
TEST_P(YojoMean, AveragesZeroOverManyDays) {
    const Zentei z = GetParam().zentei();
    const WorthModel w = worthModel(z, z.kankin);
    ASSERT_TRUE(w.given);
    Moments yojo, shigoto;
    double cut = 0;
    SpinTally tally;
    playRun(z, 2024, 20000, tally, [&](const DayRecord& d) {
        const WorkFigures f = workFigures(w, d.work);
        yojo.add(f.yojo);
        shigoto.add(f.shigoto);
        cut += f.chainCut;
        ASSERT_DOUBLE_EQ(d.work.result, d.balance);
    });
    const Estimate e = meanEstimate(yojo);
    const Estimate s = meanEstimate(shigoto);
    EXPECT_LT(std::fabs(e.mean), 3.5 * e.se) << "mean " << e.mean << " se " << e.se;
    // The chains cut at the close weigh more than the test can miss.
    EXPECT_GT(std::fabs(cut) / 20000.0, 5 * e.se) << GetParam().name;
    EXPECT_GT(s.se, 0);
}

INSTANTIATE_TEST_SUITE_P(Parlours, YojoMean, ::testing::ValuesIn(kParlours),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zelbo::analysis
