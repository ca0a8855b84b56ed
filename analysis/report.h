#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/markov.h"
#include "analysis/stats.h"
#include "analysis/worth.h"
#include "engine/digi_state.h"
#include "engine/jackpot_record.h"
#include "engine/tariff.h"
#include "engine/zentei.h"

namespace zelbo::analysis {

// What a report is worked out for: the runs, their days and premises.
struct ReportOptions {
    std::uint64_t seed = 0;
    std::uint64_t runs = 1000;
    std::uint64_t days = 30;
    unsigned threads = 0;  // 0: every core
    Zentei zentei;
    // The losses of the ruin table: the chance that the cumulative loss
    // ever exceeds each, checked after every spin.
    std::vector<double> ruinLosses{100000.0, 300000.0};
    // When set, the work stops soon and buildReport throws ReportCancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// Thrown by the report's work when it was told to stop.
class ReportCancelled : public std::runtime_error {
public:
    ReportCancelled() : std::runtime_error("中止しました") {}
};

// The seed of run k (1-based): output number k of SplitMix64 started from
// the report's seed S, that is SplitMix64 stepped k times from S. The plain
// driver started with this seed plays the same days as run k.
std::uint64_t runSeed(std::uint64_t seed, std::uint64_t k);

// How much the check run and the border search may play; the defaults suit
// a report.
struct ReportBudget {
    // Days of the check run without give-up (when the give-up matters): as
    // many as the report's runs play, at most this.
    std::uint64_t controlDays = 8000;
    // The spins per 1000 yen the border search sweeps, kFrom to kTo by
    // kStep. Each one left unset follows the ball price (see
    // Tariff::borderSweep(): 8 to 40 by 2 at 4 yen, 32 to 160 by 8 at 1 yen).
    std::optional<float> kFrom;
    std::optional<float> kTo;
    std::optional<float> kStep;
    std::uint64_t chunkDays = 125;   // days played by one seeded simulation
    std::uint64_t sweepDays = 500;   // days per point of the sweep
    std::uint64_t refineDays = 500;  // first days at a point inside the bracket
    std::uint64_t maxDays = 8000;    // most days at one point, at the premises' rate
    // Most days at one point at the exchange-rate table's other rates: their
    // intervals may stay wider, for a table that costs little.
    std::uint64_t tableMaxDays = 2000;
    // Days for the exchange-rate table's hourly results at the premises'
    // kaitensu.
    std::uint64_t hourlyDays = 2000;
    // A plateau's sign is taken when |mean| > z·se, looked at with the days
    // doubled from refineDays to the most; each end of the border's interval
    // may be wrong with a chance of at most endRisk, spread evenly over the
    // looks: z = Φ⁻¹(1 − endRisk / looks).
    double endRisk = 0.025;

    // The sweep at the ball price of `tariff`, with the ends and the step
    // set here in place of its own.
    Tariff::SweepRange sweep(const Tariff& tariff) const;
};

// Counts of spins by the mode they were drawn in.
struct SpinTally {
    std::array<std::uint64_t, 3> spins{};
    std::array<std::uint64_t, 3> hits{};
    std::array<std::uint64_t, 3> reachMisses{};
    std::array<std::array<std::uint64_t, 6>, 3> croon{};
    void merge(const SpinTally& o);
};

// Per-day means of the simulated counts.
struct DayMeans {
    Estimate spins, normalSpins, rights, firstHits, hours;
};

// One point of the border sweep: every kaitensu from kLo to kHi (a plateau:
// the spin's cost in yen and balls and its time are the same over it).
struct BorderPoint {
    float k = 0;  // the kaitensu simulated
    float kLo = 0;
    float kHi = 0;
    SpinCost cost;
    Estimate hourly;
    bool sweep = false;  // a point of the coarse sweep
};

struct BorderResult {
    enum class Kind { Found, BelowRange, AboveRange };
    Kind kind = Kind::Found;
    double estimate = 0;  // the kaitensu from which the expectation is positive
    double lo = 0;        // the confidence interval of the border
    double hi = 0;
    bool decided = false;             // true when the interval is a tenth of a spin or narrower
    std::vector<BorderPoint> points;  // sorted by kaitensu
    std::uint64_t days = 0;           // days simulated for the search
};

struct AheadRow {
    std::uint64_t day = 0;
    Estimate p;
};
struct RuinRow {
    double loss = 0;
    Estimate p;
};
struct RunSummary {
    std::uint64_t run = 0;
    std::uint64_t seed = 0;
    double balance = 0;  // the cumulative balance after the last day
    double firstDay = 0;
};

// One row of the exchange-rate table.
struct RateRow {
    float kankin = 0;
    std::string name;  // the parlour's name of the rate (等価, 28玉 …); empty for none
    bool own = false;  // the premises' rate
    BorderResult border;
    Estimate hourly;     // at the premises' kaitensu
    WorthModel worth{};  // 回転単価 at this rate
};

// 仕事量, 余剰 and 持ち玉比率 of the report's days (see workFigures): per
// day, the mean with its interval and the spread; over all days of all
// runs, the sums and the share of the normal-mode spins' balls from the hand.
struct WorkSummary {
    Estimate shigoto;  // per day
    Estimate yojo;     // per day
    Estimate result;   // per day, the balance (as dayBalance)
    double sdShigoto = 0, sdYojo = 0;
    // 持ち玉比率 of a day, over the days with a normal-mode spin.
    Estimate handShare;
    double sdHandShare = 0;
    std::uint64_t handDays = 0;
    // Over all days.
    double totalShigoto = 0, totalYojo = 0, totalResult = 0;
    double totalNormalSpins = 0;
    double totalHandShare = 0;  // NaN without a normal-mode spin
    double totalRounding = 0;   // the exchange's rounding within totalShigoto
    double totalChainCut = 0;   // the chains cut by the close, taken off totalShigoto
};

// The money a player must bring: a quantile of the runs' largest drawdown
// with its distribution-free interval from the order statistics.
struct QuantileEstimate {
    double value = 0;
    double lo = 0;
    double hi = 0;
    bool hasInterval = false;  // at least two runs
    bool hiOpen = false;       // too few runs for an upper end: hi is the largest seen
};

// N0 in some unit of play: variance ÷ mean², with the interval that the
// mean's interval gives. Not given when the mean is zero or there are fewer
// than two samples.
struct N0Estimate {
    bool given = false;
    Estimate value;
    bool hiOpen = false;  // the mean's interval holds zero: no upper end
};

// Every figure of the report.
struct ReportData {
    ReportOptions options;
    ReportBudget budget;
    std::array<std::string, 9> zenteiTexts;
    std::string timeserviceText;
    std::string hakokiseiText;

    SpinModel model;
    DayExpectation exact;
    bool giveupMatters = false;  // the chain is approximate
    double maxDayLoss = 0;

    SpinTally tally;       // the report's runs
    DayMeans simulated;    // the report's runs
    bool control = false;  // a check run without give-up was made
    std::uint64_t controlDays = 0;
    SpinTally controlTally;
    DayMeans controlMeans;

    Estimate dayBalance;
    Estimate hourly;
    Estimate dayHours;
    Estimate giveupDays;  // share of days ended by the give-up
    Histogram balanceHistogram;
    std::vector<std::uint64_t> curveDays;  // day numbers of the curve, 0 first
    std::vector<double> curveMedian, curveP5, curveP95, curveMean;
    // P(ahead) after 1, 7, 30 and N days; after one day from every day of
    // every run (each starts afresh: runs × days samples), after more from
    // the runs.
    std::vector<AheadRow> ahead;
    std::vector<RuinRow> ruin;
    std::vector<RunSummary> firstRuns;  // the first few runs, for a replay

    // 必要資金: the 95th percentile over the runs of the largest drawdown,
    // the most the cumulative balance fell below its best day-end level so
    // far (0 at the start), checked after every spin.
    QuantileEstimate bankroll;
    // The spread of the result: the standard deviation of a day's balance,
    // and per hour of play (the long-run variance of the cumulative balance
    // per hour). N0 = variance per hour ÷ hourly², the hours after which the
    // expectation equals one standard deviation; its interval follows the
    // hourly result's. Not given when the hourly result is zero.
    // None of them rests on a single day: spreadGiven is false, and N0 is
    // not given, with fewer than two days.
    bool spreadGiven = false;
    double sdDay = 0;
    double sdHour = 0;
    N0Estimate n0;
    // N0 in days: the day balance's variance ÷ its mean², the days after
    // which the expectation equals one standard deviation; its interval
    // follows the mean day balance's.
    N0Estimate n0Days;

    // The worth of spins at the premises' rate, and what the report's days
    // came to by it.
    WorthModel worth;
    WorkSummary work;

    BorderResult border;
    std::vector<RateRow> rates;  // by falling rate
    std::uint64_t rateDays = 0;  // days played for the table
};

using ProgressFn = std::function<void(const char* label, std::uint64_t done, std::uint64_t total)>;

// The order statistics (1-based ranks) that bound the p-quantile of n values
// with at least `level` confidence: P(lo <= rank of the quantile < hi) by the
// binomial law. hi is n + 1 when n values cannot bound it from above.
std::pair<std::uint64_t, std::uint64_t> quantileRanks(std::uint64_t n, double p, double level);
// The quantile p of the values and its interval by quantileRanks.
QuantileEstimate quantileEstimate(std::vector<double> values, double p);
// N0 = variance ÷ mean² of a figure whose mean is `mean`; its interval ends
// from the ends of the mean's interval, the upper end open when that holds 0.
N0Estimate n0Estimate(double variance, const Estimate& mean);

// Works out the whole report. Threads share the runs; the result is the same
// for any number of threads. `progress` hears the days played so far out of
// the days planned for the whole report, the runs, the check run and the
// border search in one count, with the name of the stage at work. The
// border search's days are foreseen; when it plays more, the plan grows.
ReportData buildReport(const ReportOptions& options, const ReportBudget& border,
                       const ProgressFn& progress);

// One day of play as the report sees it.
struct DayRecord {
    double balance = 0;
    double seconds = 0;
    double minBalance = 0;  // the lowest balance after any spin of the day
    std::uint32_t spins = 0, normalSpins = 0, rights = 0, firstHits = 0;
    // Counts behind the control variates of the border search.
    std::uint32_t highSpins1 = 0, highSpins2 = 0;  // spins drawn in mode 1 and 2
    std::uint32_t hitsNormal = 0, hitsHigh = 0;    // jackpots by the mode drawn in
    std::uint32_t firstHits3 = 0, firstHits7 = 0;  // first hits on digit 3 and 7
    PlayedWork work;  // what the day came to, for 仕事量 (set by playRun)
};

// Control variates of a day: observed minus expected counts of jackpots
// and rights by mode, and of first hits on 3 and on 7, each expected count
// the per-spin chance times the spins played in that mode. Every spin's
// term has mean zero given the spins before it, so each sum has mean zero
// over a day, whatever ends it.
std::array<double, 6> dayControls(const DayRecord& d, const SpinModel& m);
// The history store of the calling thread, made ready for a new run: one
// store serves a thread's runs one after another.
HistoryStore& runStore();
// Counts a jackpot drawn in machine mode `mode` (0..2) into the day: by the
// mode, and when its croon gives rights, the rights and the first hits.
void countJackpot(DayRecord& d, const DigiState& s, int mode);
// Plays `days` days of a run started with `seed` (exactly as the plain driver
// with --seed does) and calls back after each day.
void playRun(const Zentei& z, std::uint64_t seed, std::uint64_t days, SpinTally& tally,
             const std::function<void(const DayRecord&)>& onDay);

}  // namespace zelbo::analysis
