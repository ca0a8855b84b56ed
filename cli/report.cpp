#include "report.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iomanip>
#include <mutex>
#include <ostream>
#include <thread>

#include "driver.h"
#include "html_report.h"
#include "numbers.h"
#include "report_format.h"
#include "report_json.h"
#include "simulation.h"
#include "zentei_check.h"

namespace zelbo::cli {

namespace {

// The most days a report keeps (runs × days); each takes 20 bytes.
constexpr std::uint64_t kMaxReportDays = 5'000'000;
constexpr std::uint64_t kMaxThreads = 256;
// The check run without give-up is played in chunks of this many days.
constexpr std::uint64_t kControlChunk = 250;
// Independent seed streams for the check run and the border search.
constexpr std::uint64_t kControlStream = 0x636f6e74726f6c31ULL;
constexpr std::uint64_t kBorderStream = 0x626f726465723031ULL;
// Longest curve drawn; longer runs are sampled evenly.
constexpr std::uint64_t kMaxCurvePoints = 400;

std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t k) {
    std::uint64_t x = seed ^ stream;
    const std::uint64_t base = Rng::splitMix64(x);
    return runSeed(base, k);
}

// Runs fn(i) for i = 0 .. count − 1 on `threads` threads (the calling one
// among them). Each index is done exactly once; results go to slots that fn
// owns, so their order never depends on the threads.
template <class Fn>
void parallelFor(std::uint64_t count, unsigned threads, const char* label,
                 const ProgressFn& progress, Fn fn) {
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> done{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&](bool reports) {
        for (;;) {
            const std::uint64_t i = next.fetch_add(1);
            if (i >= count) {
                return;
            }
            try {
                fn(i);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                next.store(count);
            }
            const std::uint64_t d = done.fetch_add(1) + 1;
            if (reports && progress) {
                progress(label, d, count);
            }
        }
    };
    const unsigned extra = static_cast<unsigned>(
        std::min<std::uint64_t>(threads > 0 ? threads - 1 : 0, count > 0 ? count - 1 : 0));
    std::vector<std::thread> pool;
    pool.reserve(extra);
    for (unsigned t = 0; t < extra; ++t) {
        pool.emplace_back(work, false);
    }
    work(true);
    for (auto& t : pool) {
        t.join();
    }
    if (progress) {
        progress(label, count, count);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The compact day kept for the report's figures.
struct KeptDay {
    float balance;
    float seconds;
    std::uint32_t spins;
    std::uint32_t normalSpins;
    std::uint16_t rights;
    std::uint16_t firstHits;
};

struct RunResult {
    std::vector<KeptDay> days;
    SpinTally tally;
    double minCumulative = 0;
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

// ---- Border search -------------------------------------------------------

float floatFromBits(std::uint32_t b) {
    return std::bit_cast<float>(b);
}
std::uint32_t bitsOf(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

constexpr float kPlateauMin = 0.01f;
constexpr float kPlateauMax = 100.0f;

// The kaitensu values around k whose spin costs and times equal those at k.
// The costs only fall as kaitensu grows, so the plateau is one interval.
BorderPoint plateauOf(float k, float syoritu) {
    BorderPoint p;
    p.k = k;
    p.cost = spinCost(k, syoritu);
    auto same = [&](std::uint32_t b) { return spinCost(floatFromBits(b), syoritu) == p.cost; };
    // Largest bits with the same cost (positive floats order as their bits).
    std::uint32_t good = bitsOf(k);
    std::uint32_t bad = bitsOf(kPlateauMax);
    if (same(bad)) {
        good = bad;
    } else {
        while (bad - good > 1) {
            const std::uint32_t mid = good + (bad - good) / 2;
            (same(mid) ? good : bad) = mid;
        }
    }
    p.kHi = floatFromBits(good);
    good = bitsOf(k);
    bad = bitsOf(kPlateauMin);
    if (same(bad)) {
        good = bad;
    } else {
        while (good - bad > 1) {
            const std::uint32_t mid = bad + (good - bad) / 2;
            (same(mid) ? good : bad) = mid;
        }
    }
    p.kLo = floatFromBits(good);
    return p;
}

class BorderSearch {
public:
    BorderSearch(const ReportOptions& o, const ReportBudget& c, unsigned threads,
                 const ProgressFn& progress)
        : m_options(o), m_config(c), m_threads(threads), m_progress(progress) {}

    BorderResult run();

private:
    struct Plateau {
        BorderPoint point;
        std::vector<ControlledMoments> chunks;  // one per chunk of days, in order
    };

    // The plateau holding k, created on first use.
    std::size_t plateauIndex(float k);
    // Brings each listed plateau to at least `days` days, all in one batch.
    void simulate(const std::vector<std::size_t>& which, std::uint64_t days);
    Estimate estimate(std::size_t i) const;
    // +1 or −1 when the plateau's hourly result is clearly positive or
    // negative, 0 when it stays undecided at the most days allowed.
    int decide(std::size_t i);

    const ReportOptions& m_options;
    ReportBudget m_config;
    unsigned m_threads;
    const ProgressFn& m_progress;
    std::vector<Plateau> m_plateaus;
    std::uint64_t m_days = 0;
};

std::size_t BorderSearch::plateauIndex(float k) {
    for (std::size_t i = 0; i < m_plateaus.size(); ++i) {
        const auto& p = m_plateaus[i].point;
        if (k >= p.kLo && k <= p.kHi) {
            return i;
        }
    }
    Plateau p;
    p.point = plateauOf(k, m_options.zentei.syoritu);
    m_plateaus.push_back(std::move(p));
    return m_plateaus.size() - 1;
}

void BorderSearch::simulate(const std::vector<std::size_t>& which, std::uint64_t days) {
    const std::uint64_t chunk = std::max<std::uint64_t>(1, m_config.chunkDays);
    const std::uint64_t want = (days + chunk - 1) / chunk;
    struct Job {
        std::size_t plateau;
        std::uint64_t chunk;
    };
    std::vector<Job> jobs;
    for (std::size_t i : which) {
        auto& chunks = m_plateaus[i].chunks;
        for (std::uint64_t c = chunks.size(); c < want; ++c) {
            jobs.push_back({i, c});
        }
    }
    if (jobs.empty()) {
        return;
    }
    std::vector<ControlledMoments> results(jobs.size());
    parallelFor(jobs.size(), m_threads, "ボーダー探索", m_progress, [&](std::uint64_t j) {
        const Job& job = jobs[j];
        Zentei z = m_options.zentei;
        z.kaitensu = m_plateaus[job.plateau].point.k;
        const SpinModel model = spinModel(z);
        SpinTally tally;
        ControlledMoments& r = results[j];
        // The same seeds at every kaitensu: the points differ by the costs
        // alone, not by luck.
        playRun(z, streamSeed(m_options.seed, kBorderStream, job.chunk + 1), chunk, tally,
                [&](const DayRecord& d) {
                    const auto c = dayControls(d, model);
                    r.add({d.balance, d.seconds / 3600.0, c[0], c[1], c[2], c[3], c[4], c[5]});
                });
    });
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        auto& chunks = m_plateaus[jobs[j].plateau].chunks;
        chunks.push_back(results[j]);  // jobs of one plateau are in chunk order
    }
    m_days += jobs.size() * chunk;
}

Estimate BorderSearch::estimate(std::size_t i) const {
    ControlledMoments all;
    for (const auto& c : m_plateaus[i].chunks) {
        all.merge(c);
    }
    return controlledRatioEstimate(all);
}

int BorderSearch::decide(std::size_t i) {
    std::uint64_t days = std::max(m_config.refineDays, m_config.chunkDays);
    for (;;) {
        simulate({i}, days);
        const Estimate e = estimate(i);
        if (std::fabs(e.mean) > m_config.decideZ * e.se) {
            return e.mean > 0 ? 1 : -1;
        }
        if (days >= m_config.maxDays) {
            return 0;
        }
        days = std::min(days * 2, m_config.maxDays);
    }
}

BorderResult BorderSearch::run() {
    BorderResult result;
    std::vector<std::size_t> grid;
    for (int i = 0;; ++i) {
        const float k = m_config.kFrom + static_cast<float>(i) * m_config.kStep;
        if (k > m_config.kTo + 1e-4f) {
            break;
        }
        const std::size_t p = plateauIndex(k);
        if (grid.empty() || grid.back() != p) {
            grid.push_back(p);
            m_plateaus[p].point.sweep = true;
        }
    }
    simulate(grid, m_config.sweepDays);

    // The first step of the sweep from a loss to a gain brackets the border.
    std::size_t b = 0;
    while (b < grid.size() && estimate(grid[b]).mean <= 0) {
        ++b;
    }
    auto finish = [&] {
        result.days = m_days;
        std::vector<std::size_t> order(m_plateaus.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return m_plateaus[x].point.kLo < m_plateaus[y].point.kLo;
        });
        for (std::size_t i : order) {
            if (m_plateaus[i].chunks.empty()) {
                continue;  // passed over by the bisection
            }
            BorderPoint p = m_plateaus[i].point;
            p.hourly = estimate(i);
            result.points.push_back(p);
        }
        return result;
    };
    if (grid.empty() || b == grid.size()) {
        result.kind = BorderResult::Kind::AboveRange;
        result.estimate = result.lo = result.hi = m_plateaus[grid.back()].point.kHi;
        return finish();
    }

    // The last clearly negative sweep point before the step, then the first
    // clearly positive one after it.
    std::ptrdiff_t a = static_cast<std::ptrdiff_t>(b) - 1;
    while (a >= 0 && decide(grid[static_cast<std::size_t>(a)]) >= 0) {
        --a;
    }
    if (a < 0) {
        result.kind = BorderResult::Kind::BelowRange;
        result.estimate = result.lo = result.hi = m_plateaus[grid[0]].point.kLo;
        return finish();
    }
    b = static_cast<std::size_t>(a) + 1;
    while (b < grid.size() && decide(grid[b]) <= 0) {
        ++b;
    }
    if (b == grid.size()) {
        result.kind = BorderResult::Kind::AboveRange;
        result.estimate = result.lo = result.hi = m_plateaus[grid.back()].point.kHi;
        return finish();
    }
    const std::size_t first = grid[static_cast<std::size_t>(a)];

    // Every plateau between the two ends, in order.
    std::vector<std::size_t> list;
    const float kB = m_plateaus[grid[b]].point.kLo;
    for (float k = m_plateaus[first].point.kLo;;) {
        const std::size_t p = plateauIndex(k);
        list.push_back(p);
        if (p == grid[b] || m_plateaus[p].point.kHi >= kB) {
            break;
        }
        k = std::nextafter(m_plateaus[p].point.kHi, 1e9f);
    }
    // A representative kaitensu inside each new plateau: its middle.
    for (std::size_t p : list) {
        auto& pt = m_plateaus[p].point;
        if (!pt.sweep) {
            pt.k = pt.kLo + (pt.kHi - pt.kLo) / 2;
        }
    }
    // The last clearly negative and the first clearly positive plateau, by
    // bisection; undecided plateaus count as neither.
    std::size_t neg = 0;
    std::size_t pos = list.size() - 1;
    {
        std::size_t lo = 0, hi = list.size() - 1;  // hi is positive
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (decide(list[mid]) > 0 ? hi : lo) = mid;
        }
        pos = hi;
        lo = 0;
        hi = pos;  // lo is negative
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (decide(list[mid]) < 0 ? lo : hi) = mid;
        }
        neg = lo;
    }
    const BorderPoint& n = m_plateaus[list[neg]].point;
    const BorderPoint& p = m_plateaus[list[pos]].point;
    result.kind = BorderResult::Kind::Found;
    result.lo = n.kHi;
    result.hi = p.kLo;
    if (pos == neg + 1) {
        result.estimate = p.kLo;
    } else {
        // Undecided plateaus between: the zero of the line through the two
        // decided neighbours, kept inside the interval.
        const Estimate en = estimate(list[neg]);
        const Estimate ep = estimate(list[pos]);
        const double t = en.mean / (en.mean - ep.mean);
        result.estimate = std::clamp(n.k + t * (p.k - n.k), result.lo, result.hi);
    }
    result.decided = result.hi - result.lo <= 0.1 + 1e-9;
    return finish();
}

// ---- Runs ------------------------------------------------------------------

DayMeans controlMeans(const Zentei& base, std::uint64_t seed, std::uint64_t days, unsigned threads,
                      const ProgressFn& progress, SpinTally& tally) {
    Zentei z = base;
    z.giveup = kGiveupUnlimited;
    const std::uint64_t chunks = (days + kControlChunk - 1) / kControlChunk;
    std::vector<DaySums> sums(chunks);
    std::vector<SpinTally> tallies(chunks);
    parallelFor(chunks, threads, "検証走行", progress, [&](std::uint64_t c) {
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

}  // namespace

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

std::uint64_t runSeed(std::uint64_t seed, std::uint64_t k) {
    std::uint64_t x = seed + (k - 1) * 0x9e3779b97f4a7c15ULL;
    return Rng::splitMix64(x);
}

void playRun(const Zentei& premises, std::uint64_t seed, std::uint64_t days, SpinTally& tally,
             const std::function<void(const DayRecord&)>& onDay) {
    Zentei z = premises;
    HistoryStore store;
    Simulation sim(z, store);
    sim.seed(seed);
    sim.start();
    const DigiState& s = sim.state();
    for (std::uint64_t day = 0; day < days; ++day) {
        const float dayNo = s.dayNo;
        DayRecord rec;
        for (;;) {
            // The steps one by one, to see the spin between lottery and
            // accounting: the day end clears what the lottery drew.
            const int mode = std::clamp<int>(s.modeNo, 0, 2);
            const auto mi = static_cast<std::size_t>(mode);
            sim.lotteryStep();
            ++rec.spins;
            ++tally.spins[mi];
            if (mode == 0) {
                ++rec.normalSpins;
            } else {
                ++(mode == 1 ? rec.highSpins1 : rec.highSpins2);
            }
            if (s.hitFlag == 1) {
                ++tally.hits[mi];
                ++tally.croon[mi][static_cast<std::size_t>(std::clamp<int>(s.modeStep, 0, 5))];
                ++(mode == 0 ? rec.hitsNormal : rec.hitsHigh);
                if (s.kenriFlag == 1) {
                    ++rec.rights;
                    if (mode == 0) {
                        ++rec.firstHits;
                        rec.firstHits3 += s.luckyNo == 3 ? 1 : 0;
                        rec.firstHits7 += s.luckyNo == 7 ? 1 : 0;
                    }
                }
            } else if (s.reachFlag != 0) {
                ++tally.reachMisses[mi];
            }
            sim.skipDisplay();
            sim.accountingStep();
            if (s.dayNo != dayNo) {
                break;
            }
            rec.minBalance = std::min<double>(rec.minBalance, s.shushi);
        }
        // The day's closing row holds its final clock and balance.
        const JackpotRecord& end = store.row(static_cast<int>(store.rirekiCount));
        rec.balance = end.shushi;
        rec.seconds = end.playSec;
        rec.minBalance = std::min(rec.minBalance, rec.balance);
        onDay(rec);
    }
}

ReportData buildReport(const ReportOptions& options, const ReportBudget& budget,
                       const ProgressFn& progress) {
    ReportData r;
    r.options = options;
    unsigned threads = options.threads;
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    Zentei z = options.zentei;
    r.zenteiTexts = Zentei_Hyouji(z);
    r.timeserviceText = std::string(timeserviceText(z.timeservice));
    r.hakokiseiText = std::string(hakokiseiText(z.hakokisei));
    if (z.eigyo == 2) {
        z.timeservice = 1;  // as Start does: no lucky time under オール無制限
    }

    r.model = spinModel(z);
    r.exact = expectedDay(r.model);
    r.giveupMatters = giveupCanTrigger(z);
    r.maxDayLoss = maxDayLoss(r.model);

    // The runs.
    const std::uint64_t runs = options.runs;
    const std::uint64_t days = options.days;
    std::vector<RunResult> results(runs);
    parallelFor(runs, threads, "走行", progress, [&](std::uint64_t i) {
        RunResult& res = results[i];
        res.days.reserve(days);
        double cumulative = 0;
        playRun(z, runSeed(options.seed, i + 1), days, res.tally, [&](const DayRecord& d) {
            res.minCumulative = std::min(res.minCumulative, cumulative + d.minBalance);
            cumulative += d.balance;
            res.days.push_back({static_cast<float>(d.balance), static_cast<float>(d.seconds),
                                d.spins, d.normalSpins, static_cast<std::uint16_t>(d.rights),
                                static_cast<std::uint16_t>(d.firstHits)});
        });
    });

    // Everything below runs in run order.
    DaySums sums;
    Moments balance;
    RatioMoments hourly;
    std::vector<double> allBalances;
    allBalances.reserve(runs * days);
    std::uint64_t endedByGiveup = 0;
    for (const RunResult& res : results) {
        r.tally.merge(res.tally);
        for (const KeptDay& d : res.days) {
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
    r.simulated = sums.means();
    r.dayHours = r.simulated.hours;
    r.dayBalance = meanEstimate(allBalances);
    r.hourly = ratioEstimate(hourly);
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
                    cum += results[i].days[d - 1].balance;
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
        for (const RunResult& res : results) {
            double cum = 0;
            for (std::uint64_t j = 0; j < d; ++j) {
                cum += res.days[j].balance;
            }
            k += cum > 0 ? 1 : 0;
        }
        r.ahead.push_back({d, proportionEstimate(k, runs)});
    }
    for (double loss : {100000.0, 300000.0}) {
        std::uint64_t k = 0;
        for (const RunResult& res : results) {
            k += res.minCumulative < -loss ? 1 : 0;
        }
        r.ruin.push_back({loss, proportionEstimate(k, runs)});
    }
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(runs, 5); ++i) {
        double cum = 0;
        for (const KeptDay& d : results[i].days) {
            cum += d.balance;
        }
        r.firstRuns.push_back({i + 1, runSeed(options.seed, i + 1), cum,
                               results[i].days.empty() ? 0.0 : results[i].days[0].balance});
    }
    results.clear();
    results.shrink_to_fit();

    if (r.giveupMatters) {
        r.control = true;
        r.controlDays = std::min(budget.controlDays, runs * days);
        r.controlMeans =
            controlMeans(z, options.seed, r.controlDays, threads, progress, r.controlTally);
    }

    ReportOptions borderOptions = options;
    borderOptions.zentei = z;
    BorderSearch search(borderOptions, budget, threads, progress);
    r.border = search.run();
    return r;
}

// ---- Command line ----------------------------------------------------------

std::string reportUsageText() {
    return "使い方: zelbo-sim report [--seed S] [--runs R] [--days N] [--threads T]\n"
           "                         [前提オプション] --out FILE.html [--json FILE]\n"
           "\n"
           "  --seed S     乱数の種 (符号なし64ビット整数)。省略時は時計から取り、\n"
           "               標準エラーに seed=S と表示します\n"
           "  --runs R     独立な走行の数 (既定 1000)\n"
           "  --days N     一走行の日数 (既定 30)\n"
           "  --threads T  使うスレッド数 (既定 全コア)。結果はスレッド数によりません\n"
           "  --out FILE   レポート (HTML) の書き出し先\n"
           "  --json FILE  同じ数値を JSON でも書き出します\n"
           "  --quiet      進行状況を表示しません\n"
           "\n"
           "前提オプションは zelbo-sim と同じです (zelbo-sim --help)。\n"
           "走行 k (1 から数えます) の種は、S から SplitMix64 を k 回進めた k 番目の出力です。\n"
           "zelbo-sim --seed <その種> --days N [同じ前提] で走行 k をそのまま再現できます。\n"
           "\n"
           "例: zelbo-sim report --seed 42 --out report.html --json report.json\n";
}

ReportParse parseReportArgs(const std::vector<std::string>& args) {
    ReportParse r;
    ReportOptions& o = r.options;
    std::vector<std::string> rest;
    bool outGiven = false;
    auto fail = [&](std::string message) {
        r.errors.push_back(std::move(message));
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool ours = a == "--runs" || a == "--threads" || a == "--out" || a == "--json";
        if (a == "--days-csv" || a == "--history-csv") {
            return fail(a + " は report では使えません。");
        }
        if (!ours) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            return fail(a + " には値が必要です。");
        }
        const std::string& v = args[++i];
        if (a == "--runs") {
            const auto n = parseUnsigned(v);
            if (!n || *n == 0) {
                return fail("--runs の値が正しくありません (1 以上の整数): " + v);
            }
            o.runs = *n;
        } else if (a == "--threads") {
            const auto n = parseUnsigned(v);
            if (!n || *n == 0 || *n > kMaxThreads) {
                return fail("--threads の値が正しくありません (1〜256 の整数): " + v);
            }
            o.threads = static_cast<unsigned>(*n);
        } else if (a == "--out") {
            if (v.empty()) {
                return fail("--out のファイル名が空です。");
            }
            o.out = v;
            outGiven = true;
        } else {
            if (v.empty()) {
                return fail("--json のファイル名が空です。");
            }
            o.json = v;
        }
    }
    const ParseResult plain = parseArgs(rest);
    if (!plain.error.empty()) {
        return fail(plain.error);
    }
    o.help = plain.options.help;
    if (o.help) {
        return r;
    }
    o.quiet = plain.options.quiet;
    o.days = plain.options.days;
    if (plain.options.seed) {
        o.seed = *plain.options.seed;
        o.seedGiven = true;
    }
    if (!outGiven) {
        return fail("--out でレポートの書き出し先を指定して下さい。");
    }
    if (!o.json.empty() && o.json == o.out) {
        return fail("--out と --json に同じファイルは指定できません。");
    }
    if (o.runs > kMaxReportDays / o.days) {
        return fail("走行数×日数が多すぎます (最大 " + std::to_string(kMaxReportDays) + " 日)。");
    }
    const ZenteiCheckResult check = Zentei_Check(plain.options.premiseTexts);
    if (check.error.number != 0) {
        return fail(errorMessage(check.error, 1));
    }
    if (!check.messages.empty()) {
        r.errors = check.messages;
        return r;
    }
    o.zentei = check.zentei;
    return r;
}

namespace {

// Writes a whole file or nothing: a temporary beside it, renamed over it.
bool writeWhole(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            return false;
        }
        f << text;
        f.close();
        if (f.fail()) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool canWrite(const std::string& path) {
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    const bool ok = static_cast<bool>(f);
    f.close();
    std::remove(tmp.c_str());
    return ok;
}

}  // namespace

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool stderrIsTerminal) {
    ReportParse parsed = parseReportArgs(args);
    if (!parsed.errors.empty()) {
        for (const auto& e : parsed.errors) {
            err << "zelbo-sim report: " << e << '\n';
        }
        err << "使い方は zelbo-sim report --help を見て下さい。\n";
        return 2;
    }
    ReportOptions& o = parsed.options;
    if (o.help) {
        out << reportUsageText();
        return 0;
    }
    // Refuse an unwritable target before the long work, not after it.
    for (const std::string* path : {&o.out, &o.json}) {
        if (!path->empty() && !canWrite(*path)) {
            err << "zelbo-sim report: ファイルに書き込めません: " << *path << '\n';
            return 2;
        }
    }
    if (!o.seedGiven) {
        std::uint64_t clock = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        o.seed = Rng::splitMix64(clock);
        o.seedGiven = true;
        err << "seed=" << o.seed << '\n';
    }

    const bool showProgress = stderrIsTerminal && !o.quiet;
    const auto t0 = std::chrono::steady_clock::now();
    auto last = t0 - std::chrono::seconds(1);
    std::mutex progressLock;
    ProgressFn progress;
    if (showProgress) {
        progress = [&](const char* label, std::uint64_t done, std::uint64_t total) {
            std::lock_guard lock(progressLock);
            const auto now = std::chrono::steady_clock::now();
            if (done != total && now - last < std::chrono::milliseconds(100)) {
                return;
            }
            last = now;
            const int width = 30;
            const double frac = total ? static_cast<double>(done) / static_cast<double>(total) : 1;
            const int filled = static_cast<int>(std::floor(frac * width));
            err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << label
                << ' ' << done << '/' << total << "        " << std::flush;
        };
    }

    ReportData data;
    try {
        data = buildReport(o, ReportBudget{}, progress);
    } catch (const std::exception& e) {
        if (showProgress) {
            err << '\n';
        }
        err << "zelbo-sim report: 計算できませんでした: " << e.what() << '\n';
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (showProgress) {
        err << "\r" << std::string(70, ' ') << "\r";
        err << std::fixed << std::setprecision(1) << seconds << " 秒\n";
    }

    if (!writeWhole(o.out, htmlReport(data))) {
        err << "zelbo-sim report: ファイルに書き込めません: " << o.out << '\n';
        return 2;
    }
    if (!o.json.empty() && !writeWhole(o.json, jsonReport(data))) {
        err << "zelbo-sim report: ファイルに書き込めません: " << o.json << '\n';
        return 2;
    }
    out << summaryText(data);
    return 0;
}

}  // namespace zelbo::cli
