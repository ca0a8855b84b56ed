#include "analysis/report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/border_search.h"
#include "analysis/parallel.h"
#include "analysis/rate_days.h"
#include "engine/simulation.h"

namespace zelbo::analysis {

namespace {

// The check run without give-up is played in chunks of this many days.
constexpr std::uint64_t kControlChunk = 250;
// The independent seed stream of the check run.
constexpr std::uint64_t kControlStream = 0x636f6e74726f6c31ULL;
// Longest curve drawn; longer runs are sampled evenly.
constexpr std::uint64_t kMaxCurvePoints = 400;

struct KeptDay {
    float balance;
    float seconds;
    std::uint32_t spins;
    std::uint32_t normalSpins;
    std::uint16_t rights;
    std::uint16_t firstHits;
    WorkFigures work;
};

struct DaySums {
    Moments spins, normalSpins, rights, firstHits, hours;
    void add(const DayRecord& d) {
        spins.add(d.spins);
        normalSpins.add(d.normalSpins);
        rights.add(d.rights);
        firstHits.add(d.firstHits);
        hours.add(d.seconds / 3600.0);
    }
    void merge(const DaySums& o) {
        spins.merge(o.spins);
        normalSpins.merge(o.normalSpins);
        rights.merge(o.rights);
        firstHits.merge(o.firstHits);
        hours.merge(o.hours);
    }
    DayMeans means() const {
        return {meanEstimate(spins), meanEstimate(normalSpins), meanEstimate(rights),
                meanEstimate(firstHits), meanEstimate(hours)};
    }
};

DayMeans controlMeans(const Zentei& base, std::uint64_t seed, std::uint64_t days, unsigned threads,
                      const ProgressFn& progress, const std::atomic<bool>* cancel,
                      SpinTally& tally) {
    Zentei z = base;
    z.giveup = kGiveupUnlimited;
    const std::uint64_t chunks = (days + kControlChunk - 1) / kControlChunk;
    std::vector<DaySums> sums(chunks);
    std::vector<SpinTally> tallies(chunks);
    parallelFor(chunks, threads, "検証走行", progress, cancel, [&](std::uint64_t c) {
        const std::uint64_t n = std::min(kControlChunk, days - c * kControlChunk);
        playRun(z, streamSeed(seed, kControlStream, c + 1), n, tallies[c],
                [&](const DayRecord& d) { sums[c].add(d); });
    });
    DaySums all;
    for (std::uint64_t c = 0; c < chunks; ++c) {
        all.merge(sums[c]);
        tally.merge(tallies[c]);
    }
    return all.means();
}

// The rates of the table: the ones common at the premises' ball price and
// the premises' own, by falling rate.
std::vector<RateRow> tableRates(const Tariff& tariff) {
    const float own = tariff.kankin;
    std::vector<RateRow> rows;
    bool ownListed = false;
    for (const CommonRate& c : tariff.commonRates()) {
        RateRow row;
        row.kankin = c.kankin;
        row.name = c.name();
        row.own = c.kankin == own;
        ownListed = ownListed || row.own;
        rows.push_back(row);
    }
    if (!ownListed) {
        RateRow row;
        row.kankin = own;
        row.own = true;
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RateRow& a, const RateRow& b) { return a.kankin > b.kankin; });
    return rows;
}

std::vector<std::uint64_t> curveDays(std::uint64_t n) {
    std::vector<std::uint64_t> d;
    if (n <= kMaxCurvePoints) {
        for (std::uint64_t i = 0; i <= n; ++i) {
            d.push_back(i);
        }
        return d;
    }
    for (std::uint64_t i = 0; i <= kMaxCurvePoints; ++i) {
        d.push_back(i * n / kMaxCurvePoints);
    }
    for (std::uint64_t extra : {1, 7, 30}) {
        if (extra < n) {
            d.push_back(extra);
        }
    }
    std::sort(d.begin(), d.end());
    d.erase(std::unique(d.begin(), d.end()), d.end());
    return d;
}

// The spread (sample standard deviation) of a sample; 0 below two values.
double spread(const Moments& m) {
    if (m.n < 2) {
        return 0;
    }
    const double n = static_cast<double>(m.n);
    const double mean = m.sum / n;
    return std::sqrt(std::max(0.0, (m.sumSq - n * mean * mean) / (n - 1)));
}

// 仕事量, 余剰 and 持ち玉比率 of the kept days, in run order.
WorkSummary summariseWork(const std::vector<KeptDay>& kept) {
    WorkSummary w;
    Moments shigoto, yojo, result, share;
    double fromHand = 0;
    for (const KeptDay& d : kept) {
        shigoto.add(d.work.shigoto);
        yojo.add(d.work.yojo);
        result.add(d.balance);
        w.totalRounding += d.work.rounding;
        w.totalChainCut += d.work.chainCut;
        if (d.normalSpins > 0) {
            share.add(d.work.handShare);
            fromHand += d.work.handShare * d.normalSpins;
            w.totalNormalSpins += d.normalSpins;
        }
    }
    w.shigoto = meanEstimate(shigoto);
    w.yojo = meanEstimate(yojo);
    w.result = meanEstimate(result);
    w.sdShigoto = spread(shigoto);
    w.sdYojo = spread(yojo);
    w.handShare = meanEstimate(share);
    w.sdHandShare = spread(share);
    w.handDays = share.n;
    w.totalShigoto = shigoto.sum;
    w.totalYojo = yojo.sum;
    w.totalResult = result.sum;
    w.totalHandShare = w.totalNormalSpins > 0 ? fromHand / w.totalNormalSpins
                                              : std::numeric_limits<double>::quiet_NaN();
    return w;
}

}  // namespace

Tariff::SweepRange ReportBudget::sweep(const Tariff& tariff) const {
    const Tariff::SweepRange own = tariff.borderSweep();
    return {kFrom.value_or(own.from), kTo.value_or(own.to), kStep.value_or(own.step)};
}

void SpinTally::merge(const SpinTally& o) {
    for (std::size_t m = 0; m < 3; ++m) {
        spins[m] += o.spins[m];
        hits[m] += o.hits[m];
        reachMisses[m] += o.reachMisses[m];
        for (std::size_t s = 0; s < 6; ++s) {
            croon[m][s] += o.croon[m][s];
        }
    }
}

std::array<double, 6> dayControls(const DayRecord& d, const SpinModel& m) {
    std::array<double, 3> rightsProb{};
    for (std::size_t i = 0; i < 3; ++i) {
        rightsProb[i] = m.hitProb[i] * (m.croon[i][1] + m.croon[i][3] + m.croon[i][5]);
    }
    const double n0 = d.normalSpins, n1 = d.highSpins1, n2 = d.highSpins2;
    const double rightsHigh = static_cast<double>(d.rights) - d.firstHits;
    return {
        d.firstHits - rightsProb[0] * n0,
        rightsHigh - rightsProb[1] * n1 - rightsProb[2] * n2,
        d.hitsNormal - m.hitProb[0] * n0,
        d.hitsHigh - m.hitProb[1] * n1 - m.hitProb[2] * n2,
        // The jackpot digit is drawn uniformly from 0..9, apart from the croon.
        d.firstHits3 - 0.1 * rightsProb[0] * n0,
        d.firstHits7 - 0.1 * rightsProb[0] * n0,
    };
}

std::pair<std::uint64_t, std::uint64_t> quantileRanks(std::uint64_t n, double p, double level) {
    // The rank of the quantile among n values is below r with chance
    // P(B >= r), B ~ Binomial(n, p): it lies in [lo, hi) with chance
    // P(lo <= B < hi). Each tail is cut at (1 − level) / 2.
    const double tail = (1.0 - level) / 2.0;
    const double nd = static_cast<double>(n);
    std::vector<double> pmf(n + 1);
    for (std::uint64_t k = 0; k <= n; ++k) {
        const double kd = static_cast<double>(k);
        const double logP = std::lgamma(nd + 1) - std::lgamma(kd + 1) - std::lgamma(nd - kd + 1) +
                            (k > 0 ? kd * std::log(p) : 0.0) +
                            (k < n ? (nd - kd) * std::log1p(-p) : 0.0);
        pmf[k] = std::exp(logP);
    }
    // lo: the largest rank with P(B < lo) <= tail.
    std::uint64_t lo = 0;
    double below = 0;
    while (lo < n && below + pmf[lo] <= tail) {
        below += pmf[lo];
        ++lo;
    }
    // hi: the smallest rank with P(B >= hi) <= tail.
    std::uint64_t hi = n + 1;
    double above = 0;
    while (hi > lo + 1 && above + pmf[hi - 1] <= tail) {
        above += pmf[hi - 1];
        --hi;
    }
    return {std::max<std::uint64_t>(lo, 1), hi};
}

N0Estimate n0Estimate(double variance, const Estimate& mean) {
    N0Estimate e;
    const double rate = mean.mean;
    if (rate == 0 || !std::isfinite(variance)) {
        return e;
    }
    e.given = true;
    e.value.mean = variance / (rate * rate);
    e.value.n = mean.n;
    const bool holdsZero = mean.lo <= 0 && mean.hi >= 0;
    const double nearest = std::min(std::fabs(mean.lo), std::fabs(mean.hi));
    const double farthest = std::max(std::fabs(mean.lo), std::fabs(mean.hi));
    e.value.lo = variance / (farthest * farthest);
    e.hiOpen = holdsZero || nearest == 0;
    e.value.hi = e.hiOpen ? e.value.mean : variance / (nearest * nearest);
    e.given = std::isfinite(e.value.mean);
    return e;
}

QuantileEstimate quantileEstimate(std::vector<double> values, double p) {
    QuantileEstimate q;
    if (values.empty()) {
        return q;
    }
    std::sort(values.begin(), values.end());
    q.value = quantileSorted(values, p);
    const std::uint64_t n = values.size();
    if (n < 2) {
        q.lo = q.hi = q.value;
        return q;
    }
    const auto [lo, hi] = quantileRanks(n, p, 0.95);
    q.hasInterval = true;
    q.lo = values[lo - 1];
    q.hiOpen = hi > n;
    q.hi = values[std::min(hi, n) - 1];
    return q;
}

std::uint64_t runSeed(std::uint64_t seed, std::uint64_t k) {
    std::uint64_t x = seed + (k - 1) * 0x9e3779b97f4a7c15ULL;
    return Rng::splitMix64(x);
}

namespace {

// Counts the spins of a day from what the engine counts as it draws them
// and the jackpots it hands over (see Simulation::spinDay). The spin counts
// by mode are taken by the stretch: the machine mode changes only at a
// jackpot, so every spin from one jackpot up to the next is drawn in the
// mode that the first left. The balance is read at the jackpots alone: a
// spin without a jackpot pays and wins nothing, so between two jackpots the
// balance only falls, and its lowest point of the day is the one just
// before a jackpot or at the close.
class DayCount {
public:
    DayCount(DayRecord& rec, SpinTally& tally) : m_rec(rec), m_tally(tally) {}

    // The spins drawn so far, counted by the engine.
    DayDraws draws;

    void jackpot(const DigiState& s) {
        // The mode the spin was drawn in: the accounting moves it on.
        const int mode = std::clamp<int>(s.modeNo, 0, 2);
        const auto mi = static_cast<std::size_t>(mode);
        stretch(mode);
        m_rec.minBalance = std::min<double>(m_rec.minBalance, s.shushi);
        ++m_tally.hits[mi];
        ++m_tally.croon[mi][static_cast<std::size_t>(std::clamp<int>(s.modeStep, 0, 5))];
        countJackpot(m_rec, s, mode);
        m_mode = modeAfterStep(s.modeStep);
    }

    // The day is over: counts the last stretch.
    void close() { stretch(m_mode); }

private:
    // Counts the spins since the last stretch, drawn in `mode`.
    void stretch(int mode) {
        const std::uint32_t n = draws.spins - m_counted;
        m_counted = draws.spins;
        const auto mi = static_cast<std::size_t>(mode);
        m_rec.spins += n;
        m_tally.spins[mi] += n;
        m_tally.reachMisses[mi] += draws.reachMisses - m_reachMisses;
        m_reachMisses = draws.reachMisses;
        if (mode == 0) {
            m_rec.normalSpins += n;
        } else {
            (mode == 1 ? m_rec.highSpins1 : m_rec.highSpins2) += n;
        }
    }

    DayRecord& m_rec;
    SpinTally& m_tally;
    std::uint32_t m_counted = 0;      // the spins counted by mode
    std::uint32_t m_reachMisses = 0;  // the reach misses counted by mode
    int m_mode = kModeNormal;         // the mode since the last jackpot
};

// Hears the day ends alone, so the run takes the engine's quick path, and
// keeps the day's closing balance and clock.
class DayEnds final : public NullListener {
public:
    void ruikeiHyouji(const DigiState& s) override {
        balance = s.shushi;
        seconds = s.playSec;
        work = todayWork(s);
    }
    float balance = 0;
    float seconds = 0;
    PlayedWork work;
};

}  // namespace

HistoryStore& runStore() {
    // A new store each run would cost more than a short run's spins: Start
    // blanks the rows, and the count and wrap flag start as a new store's.
    thread_local HistoryStore store;
    store.rirekiCount = 0;
    store.rirekiFull = 0;
    return store;
}

void countJackpot(DayRecord& d, const DigiState& s, int mode) {
    ++(mode == 0 ? d.hitsNormal : d.hitsHigh);
    if (s.kenriFlag == 1) {
        ++d.rights;
        if (mode == 0) {
            ++d.firstHits;
            d.firstHits3 += s.luckyNo == 3 ? 1 : 0;
            d.firstHits7 += s.luckyNo == 7 ? 1 : 0;
        }
    }
}

void playRun(const Zentei& premises, std::uint64_t seed, std::uint64_t days, SpinTally& tally,
             const std::function<void(const DayRecord&)>& onDay) {
    DayEnds dayEnds;
    Simulation sim(runStore(), dayEnds);
    sim.setPremises(premises);
    sim.seed(seed);
    sim.start();
    for (std::uint64_t day = 0; day < days; ++day) {
        DayRecord rec;
        DayCount count(rec, tally);
        sim.spinDay([&](const DigiState& s) { count.jackpot(s); }, count.draws);
        count.close();
        rec.balance = dayEnds.balance;
        rec.seconds = dayEnds.seconds;
        rec.work = dayEnds.work;
        rec.minBalance = std::min(rec.minBalance, rec.balance);
        onDay(rec);
    }
}

namespace {

// One count of the days played over a whole report. Each batch of jobs
// (parallelFor) adds its jobs' days as they are done.
class ReportProgress {
public:
    ReportProgress(const ProgressFn& out, std::uint64_t planned) : m_out(out), m_planned(planned) {}

    // A progress for a batch whose jobs play `daysPerJob` days each.
    ProgressFn batch(std::uint64_t daysPerJob) {
        if (!m_out) {
            return {};
        }
        return [this, daysPerJob](const char* label, std::uint64_t done, std::uint64_t count) {
            const std::uint64_t now = m_base + done * daysPerJob;
            if (done == count) {
                m_base = now;
            }
            // A stage that plays more than foreseen holds the bar where it
            // stands, short of full, until the report is done: the plan grows
            // with the days so that the share never goes back.
            if (now + now / 20 > m_planned && m_shown > 0) {
                const double grown =
                    std::floor(static_cast<double>(now) * static_cast<double>(m_planned) /
                               static_cast<double>(m_shown));
                m_planned = std::max(m_planned, static_cast<std::uint64_t>(std::min(grown, 1e18)));
            }
            m_planned = std::max(m_planned, now + 1);
            m_shown = now;
            m_out(label, now, m_planned);
        };
    }

private:
    const ProgressFn& m_out;
    std::uint64_t m_planned;
    std::uint64_t m_base = 0;
    std::uint64_t m_shown = 0;  // the days shown by the last call
};

// The days the border search is foreseen to play: the sweep and, beyond
// it, what a bracket's refinement usually takes.
std::uint64_t foreseenBorderDays(const ReportBudget& b, const Tariff& tariff) {
    const Tariff::SweepRange sweep = b.sweep(tariff);
    double points = std::floor((static_cast<double>(sweep.to) - sweep.from) / sweep.step) + 1;
    if (!(points >= 1)) {
        points = 1;  // a NaN too
    }
    const double days = std::min(points, 1000.0) * static_cast<double>(b.sweepDays) +
                        16.0 * static_cast<double>(b.refineDays);
    return static_cast<std::uint64_t>(std::min(days, 1e18));
}

}  // namespace

ReportData buildReport(const ReportOptions& options, const ReportBudget& budget,
                       const ProgressFn& progress) {
    ReportData r;
    r.options = options;
    r.budget = budget;
    unsigned threads = options.threads;
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    Zentei z = options.zentei;
    r.zenteiTexts = Zentei_Hyouji(z);
    r.timeserviceText = std::string(timeserviceText(z.timeservice));
    r.hakokiseiText = std::string(hakokiseiText(z.hakokisei));
    z.timeservice = timeserviceInForce(z);  // as Start puts it in force

    r.model = spinModel(z);
    r.exact = expectedDay(r.model);
    r.giveupMatters = giveupCanTrigger(z);
    r.maxDayLoss = maxDayLoss(r.model);
    r.worth = worthModel(z, z.kankin);

    // The runs.
    const std::uint64_t runs = options.runs;
    const std::uint64_t days = options.days;
    // The runs, in blocks of consecutive runs; each run's days go to their
    // own slots, so the figures below do not depend on the threads. The
    // spin counts are whole numbers, summed per block.
    std::vector<KeptDay> kept(runs * days);
    std::vector<double> minCumulative(runs, 0.0);
    std::vector<double> drawdown(runs, 0.0);
    const std::uint64_t block = std::max<std::uint64_t>(1, runs / 2000);
    const std::uint64_t blocks = (runs + block - 1) / block;
    std::vector<SpinTally> tallies(blocks);
    const std::uint64_t controlChunks =
        r.giveupMatters
            ? (std::min(budget.controlDays, runs * days) + kControlChunk - 1) / kControlChunk
            : 0;
    ReportProgress count(progress, blocks * block * days + controlChunks * kControlChunk +
                                       foreseenBorderDays(budget, z.tariff()));
    parallelFor(
        blocks, threads, "走行", count.batch(block * days), options.cancel, [&](std::uint64_t b) {
            for (std::uint64_t i = b * block; i < std::min(runs, (b + 1) * block); ++i) {
                double cumulative = 0;
                double best = 0;
                KeptDay* out = kept.data() + i * days;
                playRun(z, runSeed(options.seed, i + 1), days, tallies[b], [&](const DayRecord& d) {
                    minCumulative[i] = std::min(minCumulative[i], cumulative + d.minBalance);
                    drawdown[i] = std::max(drawdown[i], best - (cumulative + d.minBalance));
                    cumulative += d.balance;
                    best = std::max(best, cumulative);
                    *out++ = {static_cast<float>(d.balance),
                              static_cast<float>(d.seconds),
                              d.spins,
                              d.normalSpins,
                              static_cast<std::uint16_t>(d.rights),
                              static_cast<std::uint16_t>(d.firstHits),
                              workFigures(r.worth, d.work)};
                });
            }
        });
    auto dayOf = [&](std::uint64_t run, std::uint64_t day) -> const KeptDay& {
        return kept[run * days + day];
    };

    // Everything below runs in run order.
    DaySums sums;
    Moments balance;
    RatioMoments hourly;
    std::vector<double> allBalances;
    allBalances.reserve(runs * days);
    std::uint64_t endedByGiveup = 0;
    for (const SpinTally& t : tallies) {
        r.tally.merge(t);
    }
    {
        for (const KeptDay& d : kept) {
            DayRecord rec;
            rec.balance = d.balance;
            rec.seconds = d.seconds;
            rec.spins = d.spins;
            rec.normalSpins = d.normalSpins;
            rec.rights = d.rights;
            rec.firstHits = d.firstHits;
            sums.add(rec);
            balance.add(d.balance);
            hourly.add(d.balance, d.seconds / 3600.0);
            allBalances.push_back(d.balance);
            // A day that ends within its hours was ended by the give-up.
            endedByGiveup += d.seconds <= r.model.dayLimit ? 1 : 0;
        }
    }
    r.work = summariseWork(kept);
    r.simulated = sums.means();
    r.dayHours = r.simulated.hours;
    r.dayBalance = meanEstimate(allBalances);
    r.hourly = ratioEstimate(hourly);
    {
        const double n = static_cast<double>(balance.n);
        r.spreadGiven = balance.n >= 2;
        if (r.spreadGiven) {
            const double mean = balance.sum / n;
            r.sdDay = std::sqrt(std::max(0.0, (balance.sumSq - n * mean * mean) / (n - 1)));
        }
        // The cumulative balance after many days grows by the hourly result
        // an hour, with variance Σ(x − r·y)² / Σy an hour.
        const double rate = r.hourly.mean;
        const double resid = hourly.sxx - 2 * rate * hourly.sxy + rate * rate * hourly.syy;
        if (hourly.sy > 0 && r.spreadGiven) {
            r.sdHour = std::sqrt(std::max(0.0, resid / hourly.sy * n / (n - 1)));
        }
        if (r.spreadGiven) {
            r.n0 = n0Estimate(r.sdHour * r.sdHour, r.hourly);
            r.n0Days = n0Estimate(r.sdDay * r.sdDay, r.dayBalance);
        }
    }
    r.bankroll = quantileEstimate(drawdown, 0.95);
    r.giveupDays = proportionEstimate(endedByGiveup, runs * days);
    r.balanceHistogram = makeHistogram(allBalances, 40);

    // Cumulative balance by day across runs.
    r.curveDays = curveDays(days);
    {
        std::vector<std::vector<double>> at(r.curveDays.size(), std::vector<double>(runs));
        for (std::uint64_t i = 0; i < runs; ++i) {
            double cum = 0;
            std::size_t c = 0;
            for (std::uint64_t d = 0; d <= days && c < r.curveDays.size(); ++d) {
                if (d > 0) {
                    cum += dayOf(i, d - 1).balance;
                }
                if (r.curveDays[c] == d) {
                    at[c][i] = cum;
                    ++c;
                }
            }
        }
        for (auto& v : at) {
            r.curveMean.push_back(meanEstimate(v).mean);
            std::sort(v.begin(), v.end());
            r.curveMedian.push_back(quantileSorted(v, 0.5));
            r.curveP5.push_back(quantileSorted(v, 0.05));
            r.curveP95.push_back(quantileSorted(v, 0.95));
        }
    }
    std::vector<std::uint64_t> aheadDays;
    for (std::uint64_t d : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{30}, days}) {
        if (d <= days && std::find(aheadDays.begin(), aheadDays.end(), d) == aheadDays.end()) {
            aheadDays.push_back(d);
        }
    }
    std::sort(aheadDays.begin(), aheadDays.end());
    for (std::uint64_t d : aheadDays) {
        std::uint64_t k = 0;
        if (d == 1) {
            // Every day starts afresh, so each day of each run is a sample
            // of the balance after one day.
            for (const KeptDay& day : kept) {
                k += day.balance > 0 ? 1 : 0;
            }
            r.ahead.push_back({d, proportionEstimate(k, runs * days)});
            continue;
        }
        for (std::uint64_t i = 0; i < runs; ++i) {
            double cum = 0;
            for (std::uint64_t j = 0; j < d; ++j) {
                cum += dayOf(i, j).balance;
            }
            k += cum > 0 ? 1 : 0;
        }
        r.ahead.push_back({d, proportionEstimate(k, runs)});
    }
    for (double loss : options.ruinLosses) {
        std::uint64_t k = 0;
        for (double m : minCumulative) {
            k += m < -loss ? 1 : 0;
        }
        r.ruin.push_back({loss, proportionEstimate(k, runs)});
    }
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(runs, 5); ++i) {
        double cum = 0;
        for (std::uint64_t j = 0; j < days; ++j) {
            cum += dayOf(i, j).balance;
        }
        r.firstRuns.push_back({i + 1, runSeed(options.seed, i + 1), cum, dayOf(i, 0).balance});
    }
    kept.clear();
    kept.shrink_to_fit();

    if (r.giveupMatters) {
        r.control = true;
        r.controlDays = std::min(budget.controlDays, runs * days);
        r.controlMeans = controlMeans(z, options.seed, r.controlDays, threads,
                                      count.batch(kControlChunk), options.cancel, r.controlTally);
    }

    // The border at every rate of the table, the premises' own among them,
    // from days that serve every rate at once.
    ReportOptions borderOptions = options;
    borderOptions.zentei = z;
    r.rates = tableRates(z.tariff());
    std::vector<float> kankin;
    for (const RateRow& row : r.rates) {
        kankin.push_back(row.kankin);
    }
    RateBorders table = findRateBorders(borderOptions, kankin, budget, threads,
                                        count.batch(std::max<std::uint64_t>(1, budget.chunkDays)));
    for (std::size_t q = 0; q < r.rates.size(); ++q) {
        r.rates[q].border = table.borders[q];
        r.rates[q].hourly = table.hourly[q];
        r.rates[q].worth = worthModel(z, r.rates[q].kankin);
        if (r.rates[q].own) {
            r.border = table.borders[q];
        }
    }
    r.rateDays = table.days;
    return r;
}

}  // namespace zelbo::analysis
