#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/floor_ratio.h"
#include "engine/simulation.h"

namespace {

using namespace zelbo;

// Spins per second of the engine alone, display skipped, with `listener`.
void spinLoop(benchmark::State& state, DigiListener& listener) {
    HistoryStore store;
    Simulation sim(store, listener);
    sim.seed(12345);
    sim.start();
    for (auto _ : state) {
        sim.spin();
    }
    sim.settle();
    benchmark::DoNotOptimize(sim.state().ruiShushi);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(bench::kSpins);
}

// The do-nothing listener.
void BM_Spins(benchmark::State& state) {
    spinLoop(state, nullListener());
}
BENCHMARK(BM_Spins);

// A listener that hears the day ends only, as the driver's.
void BM_SpinsDayEndsOnly(benchmark::State& state) {
    class DayEnds final : public NullListener {
    public:
        void ruikeiHyouji(const DigiState&) override { ++days; }
        long days = 0;
    } listener;
    spinLoop(state, listener);
    benchmark::DoNotOptimize(listener.days);
}
BENCHMARK(BM_SpinsDayEndsOnly);

// Days at the default premises, a day at a time as the driver and the
// report play them: spins per second, and days per second beside.
void BM_Days(benchmark::State& state) {
    HistoryStore store;
    Simulation sim(store);
    sim.seed(777);
    sim.start();
    std::uint64_t jackpots = 0;
    std::uint64_t spins = 0;
    for (auto _ : state) {
        DayDraws draws;
        sim.spinDay([&](const DigiState&) { ++jackpots; }, draws);
        spins += draws.spins;
    }
    benchmark::DoNotOptimize(jackpots);
    state.SetItemsProcessed(static_cast<std::int64_t>(spins));
    state.counters["days"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(bench::kSpins);
}
BENCHMARK(BM_Days);

// The bare generator: six draws cut to small integers, the cost floor of a spin.
void BM_SixDraws(benchmark::State& state) {
    Rng rng(1);
    int sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) {
            sum += rng.below(10);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SixDraws);

// The same six draws from the engine's block generator, as a spin reads
// them: what the draws of a spin cost once they come a block at a time.
void BM_SixBlockDraws(benchmark::State& state) {
    BlockRng rng(1);
    int sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) {
            sum += rng.below(10);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(bench::kSpins);
}
BENCHMARK(BM_SixBlockDraws);

BENCHMARK(bench::BM_Floor)->Name("BM_Floor");

}  // namespace

// Ten rounds, interleaved, unless the command line says otherwise.
int main(int argc, char** argv) {
    return zelbo::bench::runWithFloorRatio(argc, argv, 10);
}
