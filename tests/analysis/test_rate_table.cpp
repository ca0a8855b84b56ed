#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/border_search.h"
#include "analysis/rate_days.h"
#include "analysis/report.h"

namespace zelbo::analysis {
namespace {

struct SharedDaysCase {
    const char* name;
    float giveup;
    float crunsu0;
    float kasidama = kStandardKasidama;
};

void PrintTo(const SharedDaysCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedDays : public ::testing::TestWithParam<SharedDaysCase> {};

// A day played once for every rate must be, at each rate, the day that a
// run at that rate plays from the same generator state: its balance, clock
// and counts, also where the give-up ends it early at one rate only. The
// first day of a run starts from the seed, so the first days must agree
// exactly; without a give-up every day must.
TEST_P(SharedDays, EachRateSeesTheDayItsOwnRunPlays) {
    const SharedDaysCase& c = GetParam();
    Zentei z;
    z.playjikan = 4;
    z.giveup = c.giveup;
    z.crunsu[0] = c.crunsu0;
    // The same parlour at another ball price: the spins that the money buys
    // at 4 yen, the rates and the give-up scaled to the price.
    z.kasidama = c.kasidama;
    const double scale = z.tariff().spinScale();
    z.kaitensu = static_cast<float>(z.kaitensu * scale);
    z.kankin = static_cast<float>(z.kankin / scale);
    if (z.giveup != kGiveupUnlimited) {
        z.giveup = static_cast<float>(z.giveup / scale);
    }
    std::vector<float> rates;
    for (const CommonRate& r : z.tariff().commonRates()) {
        rates.push_back(r.kankin);
    }
    rates.push_back(z.kankin);
    const bool unlimited = c.giveup == kGiveupUnlimited;
    const std::uint64_t days = unlimited ? 6 : 1;
    int endedEarlyAtSomeRatesOnly = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::vector<std::vector<DayRecord>> shared(rates.size());
        playRunAtRates(z, rates, seed, days, [&](std::span<const DayRecord> d) {
            for (std::size_t q = 0; q < rates.size(); ++q) {
                shared[q].push_back(d[q]);
            }
        });
        int early = 0;
        for (std::size_t q = 0; q < rates.size(); ++q) {
            Zentei at = z;
            at.kankin = rates[q];
            std::vector<DayRecord> own;
            SpinTally tally;
            playRun(at, seed, days, tally, [&](const DayRecord& d) { own.push_back(d); });
            ASSERT_EQ(shared[q].size(), own.size());
            for (std::size_t d = 0; d < own.size(); ++d) {
                const DayRecord& a = shared[q][d];
                const DayRecord& b = own[d];
                SCOPED_TRACE(testing::Message()
                             << "seed " << seed << " rate " << rates[q] << " day " << d + 1);
                EXPECT_EQ(a.balance, b.balance);
                EXPECT_EQ(a.seconds, b.seconds);
                EXPECT_EQ(a.spins, b.spins);
                EXPECT_EQ(a.normalSpins, b.normalSpins);
                EXPECT_EQ(a.highSpins1, b.highSpins1);
                EXPECT_EQ(a.hitsNormal, b.hitsNormal);
                EXPECT_EQ(a.hitsHigh, b.hitsHigh);
                EXPECT_EQ(a.rights, b.rights);
                EXPECT_EQ(a.firstHits, b.firstHits);
                EXPECT_EQ(a.firstHits7, b.firstHits7);
            }
            early += own[0].seconds <= 4 * 3600 ? 1 : 0;
        }
        endedEarlyAtSomeRatesOnly += early > 0 && early < static_cast<int>(rates.size()) ? 1 : 0;
    }
    if (!unlimited && c.crunsu0 == 6) {
        // The fixture must show the give-up ending a day at some rates only.
        EXPECT_GT(endedEarlyAtSomeRatesOnly, 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rates, SharedDays, ::testing::Values(
    SharedDaysCase{"GiveupSet", 12000, 6},
    SharedDaysCase{"GiveupUnlimited", kGiveupUnlimited, 6},
    SharedDaysCase{"BallsNotWhole", 12000, 5.5f},
    SharedDaysCase{"GiveupSetOneYen", 12000, 6, 1},
    SharedDaysCase{"GiveupSetHalfYen", 12000, 6, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// Days shared by every rate under a give-up that ends most days early at
// every rate: the played day ends at the spin after the last rate's, and the
// next day goes on from there. These figures pin that course.
TEST(SharedDaysGolden, AGiveUpAtEveryRateEndsThePlayedDay) {
    Zentei z;
    z.playjikan = 4;
    z.giveup = 1500;
    const std::vector<float> rates{4.0f, 2.27f};
    std::uint64_t spins = 0;
    double balance = 0;
    int allEarly = 0;
    playRunAtRates(z, rates, 11, 8, [&](std::span<const DayRecord> d) {
        int early = 0;
        for (const DayRecord& r : d) {
            spins += r.spins;
            balance += r.balance;
            early += r.seconds < 4 * 3600 ? 1 : 0;
        }
        allEarly += early == static_cast<int>(d.size()) ? 1 : 0;
    });
    ASSERT_GT(allEarly, 1);  // the fixture must show days over at every rate
    EXPECT_EQ(spins, 2520u);
    EXPECT_EQ(balance, 91000);
}

// The table's borders, found on days shared by every rate, against a
// separate search at each rate on days of its own: the two intervals must
// meet, under a give-up that ends many days and without one.
TEST(RateTable, BordersAgreeWithSingleRateSearches) {
    ReportBudget budget;
    budget.kFrom = 12;
    budget.kTo = 30;
    budget.kStep = 3;
    budget.chunkDays = 100;
    budget.sweepDays = 200;
    budget.refineDays = 200;
    budget.maxDays = 1600;
    budget.tableMaxDays = 1600;
    budget.hourlyDays = 400;
    const std::vector<float> rates{4.0f, 3.03f, 2.5f};
    for (float giveup : {15000.0f, kGiveupUnlimited}) {
        ReportOptions o;
        o.seed = 77;
        o.zentei.playjikan = 5;
        o.zentei.giveup = giveup;
        o.zentei.kankin = rates[1];
        const RateBorders table = findRateBorders(o, rates, budget, 2, {});
        ASSERT_EQ(table.borders.size(), rates.size());
        for (std::size_t q = 0; q < rates.size(); ++q) {
            ReportOptions single = o;
            single.zentei.kankin = rates[q];
            single.seed = 1000 + q;  // days of its own
            const BorderResult b = findBorder(single, budget, 2, {});
            const BorderResult& t = table.borders[q];
            SCOPED_TRACE(testing::Message() << "give-up " << giveup << " rate " << rates[q]);
            ASSERT_EQ(t.kind, BorderResult::Kind::Found);
            ASSERT_EQ(b.kind, BorderResult::Kind::Found);
            EXPECT_LE(t.lo, b.hi + 1e-6);
            EXPECT_LE(b.lo, t.hi + 1e-6);
            // Narrow enough to tell the rates apart.
            EXPECT_LT(t.hi - t.lo, 1.5);
            if (q > 0) {
                EXPECT_GT(t.estimate, table.borders[q - 1].estimate);
            }
            // The hourly result at the premises' kaitensu against the
            // single search's plateau holding it, when it has one.
            for (const BorderPoint& p : b.points) {
                if (o.zentei.kaitensu >= p.kLo && o.zentei.kaitensu <= p.kHi) {
                    const Estimate& h = table.hourly[q];
                    const double gap = std::fabs(h.mean - p.hourly.mean);
                    EXPECT_LT(gap, 3 * std::hypot(h.se, p.hourly.se));
                }
            }
        }
    }
}

// A 1-yen parlour's report, its border search over the sweep of its own
// price (32 to 160 spins per 1000 yen): the border lies near 70 at the
// 120玉 rate, the borders at the common rates of that price are those of
// the 4-yen rates scaled to the spins the money buys, and the table names
// them as a 1-yen parlour does.
TEST(RateTable, OneYenParlourHasItsOwnSweepBorderAndRates) {
    ReportOptions o;
    o.seed = 42;
    o.runs = 100;
    o.days = 10;
    o.threads = 2;
    o.zentei.kasidama = 1;
    o.zentei.kankin = 0.833f;
    const ReportData d = buildReport(o, ReportBudget{}, {});

    ASSERT_EQ(d.border.kind, BorderResult::Kind::Found);
    EXPECT_GT(d.border.estimate, 64);
    EXPECT_LT(d.border.estimate, 75);
    float sweepLo = 1e9f, sweepHi = 0;
    for (const BorderPoint& p : d.border.points) {
        if (p.sweep) {
            sweepLo = std::min(sweepLo, p.k);
            sweepHi = std::max(sweepHi, p.k);
        }
        EXPECT_EQ(p.cost.kasidama, 1.0f);
    }
    EXPECT_EQ(sweepLo, 32.0f);
    EXPECT_EQ(sweepHi, 160.0f);

    // The premises' rate is 120玉: five rows, best first.
    const char* const names[] = {"等価", "112玉", "120玉", "132玉", "160玉"};
    // The borders at 4 yen for 等価, 28玉, 30玉, 33玉 and 40玉 are about
    // 15.7, 16.7, 17.2, 18.4 and 20.0: four times those, give or take the
    // 1-yen plateaus' width (about 4 spins here).
    const double atFourYen[] = {15.7, 16.7, 17.2, 18.4, 20.0};
    ASSERT_EQ(d.rates.size(), 5u);
    for (std::size_t q = 0; q < d.rates.size(); ++q) {
        const RateRow& r = d.rates[q];
        SCOPED_TRACE(names[q]);
        EXPECT_EQ(r.name, names[q]);
        EXPECT_EQ(r.own, q == 2);
        EXPECT_NEAR(r.border.estimate, 4 * atFourYen[q], 5.0);
        if (q > 0) {
            EXPECT_LT(r.kankin, d.rates[q - 1].kankin);
            EXPECT_GE(r.border.estimate, d.rates[q - 1].border.estimate);
        }
    }
    EXPECT_EQ(d.rates[2].border.estimate, d.border.estimate);
}

// The sweep follows the ball price unless the budget narrows it.
TEST(RateTable, BudgetNarrowsTheSweepOfThePrice) {
    ReportBudget b;
    const Tariff one{1, 1};
    const auto own = b.sweep(one);
    EXPECT_EQ(own.from, 32);
    EXPECT_EQ(own.to, 160);
    EXPECT_EQ(own.step, 8);
    b.kFrom = 60;
    b.kTo = 80;
    const auto narrow = b.sweep(one);
    EXPECT_EQ(narrow.from, 60);
    EXPECT_EQ(narrow.to, 80);
    EXPECT_EQ(narrow.step, 8);
    EXPECT_EQ(b.sweep(Tariff{}).step, 2);
}

// The order statistics that bound a quantile hold it with at least 95%,
// each tail at most 2.5%, by the binomial law summed here term by term.
TEST(RateTable, QuantileRanksCoverTheQuantile) {
    struct Row {
        std::uint64_t n;
        double p;
    };
    for (const Row r : {Row{20, 0.95}, Row{59, 0.95}, Row{100, 0.95}, Row{1000, 0.95},
                        Row{1000, 0.5}, Row{7, 0.5}}) {
        const auto [lo, hi] = quantileRanks(r.n, r.p, 0.95);
        std::vector<double> pmf(r.n + 1);
        double logP = static_cast<double>(r.n) * std::log1p(-r.p);
        for (std::uint64_t k = 0; k <= r.n; ++k) {
            if (k > 0) {
                logP += std::log(static_cast<double>(r.n - k + 1) / static_cast<double>(k) * r.p /
                                 (1 - r.p));
            }
            pmf[k] = std::exp(logP);
        }
        double below = 0, above = 0;
        for (std::uint64_t k = 0; k < lo; ++k) {
            below += pmf[k];
        }
        for (std::uint64_t k = hi; k <= r.n; ++k) {
            above += pmf[k];
        }
        SCOPED_TRACE(testing::Message() << "n " << r.n << " p " << r.p);
        EXPECT_GE(lo, 1u);
        EXPECT_LT(lo, hi);
        EXPECT_LE(below, 0.025 + 1e-12);
        EXPECT_LE(above, 0.025 + 1e-12);
        // One rank further in would break a tail: the interval is tight.
        EXPECT_GT(below + pmf[lo], 0.025);
        if (hi <= r.n) {
            EXPECT_GT(above + pmf[hi - 1], 0.025);
        }
    }
    // 20 values cannot bound the 95th percentile from above.
    EXPECT_EQ(quantileRanks(20, 0.95, 0.95).second, 21u);
}

// The money to bring is a drawdown from the best level so far, which is
// never less than the loss from the start: the ruin chance at that loss is
// at most 5%. The day's spread agrees with the day mean's error.
TEST(RateTable, MoneyToBringAgreesWithTheRuinTable) {
    ReportOptions o;
    o.seed = 5;
    o.runs = 300;
    o.days = 6;
    o.threads = 2;
    o.zentei.playjikan = 4;
    ReportBudget budget;
    budget.kFrom = 18;
    budget.kTo = 22;
    budget.chunkDays = 50;
    budget.sweepDays = 50;
    budget.refineDays = 50;
    budget.maxDays = 100;
    budget.controlDays = 50;
    budget.hourlyDays = 50;
    const ReportData first = buildReport(o, budget, {});
    ASSERT_TRUE(first.bankroll.hasInterval);
    EXPECT_GT(first.bankroll.value, 0);
    EXPECT_LE(first.bankroll.lo, first.bankroll.value);
    EXPECT_GE(first.bankroll.hi, first.bankroll.value);
    o.ruinLosses = {first.bankroll.value, first.bankroll.lo};
    const ReportData again = buildReport(o, budget, {});
    ASSERT_EQ(again.ruin.size(), 2u);
    EXPECT_LE(again.ruin[0].p.mean, 0.05);
    EXPECT_GT(again.ruin[1].p.mean, again.ruin[0].p.mean);
    EXPECT_EQ(again.bankroll.value, first.bankroll.value);

    const double n = static_cast<double>(o.runs * o.days);
    EXPECT_NEAR(first.sdDay / std::sqrt(n), first.dayBalance.se, 1e-6 * first.dayBalance.se);
    ASSERT_TRUE(first.n0.given);
    EXPECT_NEAR(first.n0.value.mean * first.hourly.mean * first.hourly.mean,
                first.sdHour * first.sdHour, 1e-6 * first.sdHour * first.sdHour);
}

// A window stops the work by a flag: set before, or set part way by the
// progress it hears, the report ends with ReportCancelled, at every stage.
TEST(RateTable, WorkStopsWhenCancelled) {
    ReportOptions o;
    o.seed = 3;
    o.runs = 50;
    o.days = 4;
    o.threads = 2;
    ReportBudget budget;
    budget.chunkDays = 20;
    budget.sweepDays = 20;
    budget.refineDays = 20;
    budget.maxDays = 40;
    budget.controlDays = 40;
    budget.hourlyDays = 20;
    std::atomic<bool> cancel{true};
    o.cancel = &cancel;
    EXPECT_THROW(buildReport(o, budget, {}), ReportCancelled);
    for (const std::string stage : {"走行", "検証走行", "ボーダー探索"}) {
        cancel = false;
        std::atomic<int> calls{0};
        const ProgressFn progress = [&](const char* label, std::uint64_t, std::uint64_t) {
            if (label == stage) {
                ++calls;
                cancel = true;
            }
        };
        EXPECT_THROW(buildReport(o, budget, progress), ReportCancelled) << stage;
        EXPECT_GT(calls.load(), 0) << stage;
    }
    cancel = false;
    EXPECT_NO_THROW(buildReport(o, budget, {}));
}

}  // namespace
}  // namespace zelbo::analysis
