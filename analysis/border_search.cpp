#include "analysis/border_search.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "analysis/parallel.h"
#include "analysis/rate_days.h"
#include "engine/rng.h"

namespace zelbo::analysis {

namespace {

constexpr std::uint64_t kBorderStream = 0x626f726465723031ULL;

float floatFromBits(std::uint32_t b) {
    return std::bit_cast<float>(b);
}
std::uint32_t bitsOf(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

}  // namespace

std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t k) {
    std::uint64_t x = seed ^ stream;
    const std::uint64_t base = Rng::splitMix64(x);
    return runSeed(base, k);
}

BorderPoint plateauOf(float k, float syoritu, const Tariff& tariff) {
    // The plateaus are looked for up to the most spins per 1000 yen the
    // premises let in and down to a ten-thousandth of that.
    const auto plateauMax = static_cast<float>(tariff.maxKaitensu());
    const float plateauMin = plateauMax / 10000.0f;
    BorderPoint p;
    p.k = k;
    p.cost = spinCost(k, syoritu, tariff);
    auto same = [&](std::uint32_t b) {
        return spinCost(floatFromBits(b), syoritu, tariff) == p.cost;
    };
    // Largest bits with the same cost (positive floats order as their bits).
    std::uint32_t good = bitsOf(k);
    std::uint32_t bad = bitsOf(plateauMax);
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
    bad = bitsOf(plateauMin);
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

namespace {

class BorderSearch {
public:
    // With no rates, the premises' own rate and its days; otherwise one day
    // played per seed serves every rate (playRunAtRates).
    BorderSearch(const ReportOptions& o, const ReportBudget& c, unsigned threads,
                 const ProgressFn& progress, std::vector<float> rates = {})
        : m_options(o),
          m_config(c),
          m_threads(threads),
          m_progress(progress),
          m_rates(std::move(rates)),
          m_shared(!m_rates.empty()) {
        if (m_rates.empty()) {
            m_rates.push_back(o.zentei.kankin);
        }
    }

    // The border at rate number q.
    BorderResult run(std::size_t q);
    // The hourly result at each rate where the premises' kaitensu lies,
    // from at least `days` days.
    std::vector<Estimate> hourlyAt(float k, std::uint64_t days);
    std::uint64_t days() const { return m_days; }

private:
    struct Plateau {
        BorderPoint point;
        // One per chunk of days, in order, and in each one per rate.
        std::vector<std::vector<ControlledMoments>> chunks;
    };

    // The plateau holding k, created on first use.
    std::size_t plateauIndex(float k);
    // Brings each listed plateau to at least `days` days, all in one batch.
    void simulate(const std::vector<std::size_t>& which, std::uint64_t days);
    Estimate estimate(std::size_t i, std::size_t q) const;
    // +1 or −1 when the plateau's hourly result at rate q is clearly
    // positive or negative, 0 when it stays undecided at the most days
    // allowed.
    int decide(std::size_t i, std::size_t q);

    const ReportOptions& m_options;
    ReportBudget m_config;
    unsigned m_threads;
    const ProgressFn& m_progress;
    std::vector<float> m_rates;
    bool m_shared;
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
    p.point = plateauOf(k, m_options.zentei.syoritu, m_options.zentei.tariff());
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
    std::vector<std::vector<ControlledMoments>> results(jobs.size());
    auto add = [](ControlledMoments& r, const DayRecord& d, const SpinModel& model) {
        const auto c = dayControls(d, model);
        r.add({d.balance, d.seconds / 3600.0, c[0], c[1], c[2], c[3], c[4], c[5]});
    };
    parallelFor(
        jobs.size(), m_threads, "ボーダー探索", m_progress, m_options.cancel, [&](std::uint64_t j) {
            const Job& job = jobs[j];
            Zentei z = m_options.zentei;
            z.kaitensu = m_plateaus[job.plateau].point.k;
            const SpinModel model = spinModel(z);
            auto& r = results[j];
            r.resize(m_rates.size());
            // The same seeds at every kaitensu: the points differ by the costs
            // alone, not by luck.
            const std::uint64_t seed = streamSeed(m_options.seed, kBorderStream, job.chunk + 1);
            if (m_shared) {
                playRunAtRates(z, m_rates, seed, chunk, [&](std::span<const DayRecord> played) {
                    for (std::size_t q = 0; q < played.size(); ++q) {
                        add(r[q], played[q], model);
                    }
                });
            } else {
                SpinTally tally;
                playRun(z, seed, chunk, tally, [&](const DayRecord& d) { add(r[0], d, model); });
            }
        });
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        auto& chunks = m_plateaus[jobs[j].plateau].chunks;
        chunks.push_back(results[j]);  // jobs of one plateau are in chunk order
    }
    m_days += jobs.size() * chunk;
}

Estimate BorderSearch::estimate(std::size_t i, std::size_t q) const {
    ControlledMoments all;
    for (const auto& c : m_plateaus[i].chunks) {
        all.merge(c[q]);
    }
    return controlledRatioEstimate(all);
}

std::vector<Estimate> BorderSearch::hourlyAt(float k, std::uint64_t days) {
    const std::size_t i = plateauIndex(k);
    simulate({i}, days);
    std::vector<Estimate> out;
    for (std::size_t q = 0; q < m_rates.size(); ++q) {
        out.push_back(estimate(i, q));
    }
    return out;
}

int BorderSearch::decide(std::size_t i, std::size_t q) {
    const std::uint64_t first = std::max(m_config.refineDays, m_config.chunkDays);
    const std::uint64_t most =
        std::max(first, m_rates[q] == m_options.zentei.kankin
                            ? m_config.maxDays
                            : std::min(m_config.maxDays, m_config.tableMaxDays));
    int looks = 1;
    for (std::uint64_t d = first; d < most; d = std::min(d * 2, most)) {
        ++looks;
    }
    const double z = normalQuantile(1.0 - m_config.endRisk / looks);
    std::uint64_t days = first;
    for (;;) {
        simulate({i}, days);
        const Estimate e = estimate(i, q);
        if (std::fabs(e.mean) > z * e.se) {
            return e.mean > 0 ? 1 : -1;
        }
        if (days >= most) {
            return 0;
        }
        days = std::min(days * 2, most);
    }
}

BorderResult BorderSearch::run(std::size_t q) {
    BorderResult result;
    std::vector<std::size_t> grid;
    const Tariff::SweepRange sweep = m_config.sweep(m_options.zentei.tariff());
    for (int i = 0;; ++i) {
        const float k = sweep.from + static_cast<float>(i) * sweep.step;
        if (k > sweep.to + 1e-4f) {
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
    while (b < grid.size() && estimate(grid[b], q).mean <= 0) {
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
            p.hourly = estimate(i, q);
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
    while (a >= 0 && decide(grid[static_cast<std::size_t>(a)], q) >= 0) {
        --a;
    }
    if (a < 0) {
        result.kind = BorderResult::Kind::BelowRange;
        result.estimate = result.lo = result.hi = m_plateaus[grid[0]].point.kLo;
        return finish();
    }
    b = static_cast<std::size_t>(a) + 1;
    while (b < grid.size() && decide(grid[b], q) <= 0) {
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
            (decide(list[mid], q) > 0 ? hi : lo) = mid;
        }
        pos = hi;
        lo = 0;
        hi = pos;  // lo is negative
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (decide(list[mid], q) < 0 ? lo : hi) = mid;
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
        const Estimate en = estimate(list[neg], q);
        const Estimate ep = estimate(list[pos], q);
        const double t = en.mean / (en.mean - ep.mean);
        result.estimate = std::clamp(n.k + t * (p.k - n.k), result.lo, result.hi);
    }
    result.decided = result.hi - result.lo <= 0.1 + 1e-9;
    return finish();
}

}  // namespace

BorderResult findBorder(const ReportOptions& options, const ReportBudget& budget, unsigned threads,
                        const ProgressFn& progress) {
    BorderSearch search(options, budget, threads, progress);
    return search.run(0);
}

RateBorders findRateBorders(const ReportOptions& options, std::span<const float> rates,
                            const ReportBudget& budget, unsigned threads,
                            const ProgressFn& progress) {
    RateBorders out;
    if (rates.empty()) {
        return out;
    }
    BorderSearch search(options, budget, threads, progress,
                        std::vector<float>(rates.begin(), rates.end()));
    for (std::size_t q = 0; q < rates.size(); ++q) {
        out.borders.push_back(search.run(q));
    }
    out.hourly = search.hourlyAt(options.zentei.kaitensu, budget.hourlyDays);
    out.days = search.days();
    for (auto& b : out.borders) {
        b.days = out.days;
    }
    return out;
}

}  // namespace zelbo::analysis
