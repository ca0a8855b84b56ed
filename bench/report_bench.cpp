#include <benchmark/benchmark.h>

#include "analysis/markov.h"
#include "analysis/rate_days.h"
#include "analysis/report.h"
#include "bench/floor_ratio.h"

namespace {

using namespace zelbo;
using namespace zelbo::analysis;

ReportOptions defaults(unsigned threads) {
    ReportOptions o;
    o.seed = 42;
    o.runs = 1000;
    o.days = 30;
    o.threads = threads;
    return o;
}

// The whole report at the defaults (1000 runs × 30 days, the check run
// without give-up and the border search) on 1 and 2 threads, wall time.
void BM_ReportDefaults(benchmark::State& state) {
    const ReportOptions o = defaults(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        const ReportData d = buildReport(o, ReportBudget{}, {});
        benchmark::DoNotOptimize(d.hourly.mean);
        state.counters["borderDays"] = static_cast<double>(d.border.days);
    }
}
BENCHMARK(BM_ReportDefaults)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The report's runs alone, playRun at the defaults: spins per second, and
// days per second beside.
void BM_RunDays(benchmark::State& state) {
    const Zentei z;
    std::uint64_t k = 0;
    std::uint64_t spins = 0;
    for (auto _ : state) {
        SpinTally tally;
        double sum = 0;
        playRun(z, runSeed(42, ++k), 30, tally, [&](const DayRecord& d) { sum += d.balance; });
        benchmark::DoNotOptimize(sum);
        for (std::uint64_t n : tally.spins) {
            spins += n;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(spins));
    state.counters["days"] = benchmark::Counter(static_cast<double>(state.iterations() * 30),
                                                benchmark::Counter::kIsRate);
    state.SetLabel(bench::kSpins);
}
BENCHMARK(BM_RunDays)->Unit(benchmark::kMillisecond);
BENCHMARK(bench::BM_Floor)->Name("BM_Floor");

// Days played once for the exchange-rate table's six rates (the common ones
// and the defaults' 2.27), beside BM_RunDays: the price of one day that
// serves every rate, against one day at one rate.
void BM_RateDays(benchmark::State& state) {
    const Zentei z;
    std::vector<float> rates;
    for (const CommonRate& c : z.tariff().commonRates()) {
        rates.push_back(c.kankin);
    }
    rates.push_back(z.kankin);
    std::uint64_t k = 0;
    for (auto _ : state) {
        double sum = 0;
        playRunAtRates(z, rates, runSeed(42, ++k), 30,
                       [&](std::span<const DayRecord> d) { sum += d[0].balance; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_RateDays)->Unit(benchmark::kMillisecond);

// The day chain at the longest day the premises allow (14 hours).
void BM_DayChain(benchmark::State& state) {
    Zentei z;
    z.playjikan = 14;
    const SpinModel m = spinModel(z);
    for (auto _ : state) {
        benchmark::DoNotOptimize(expectedDay(m).spins);
    }
}
BENCHMARK(BM_DayChain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zelbo::bench::runWithFloorRatio(argc, argv);
}
