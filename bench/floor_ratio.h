#pragma once

// The floor of a spin, and a console report that sets every benchmark's
// time per item beside it, as measured in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/rng.h"
#include "engine/zentei.h"

namespace zelbo::bench {

// The floor of a spin as the lottery draws it: one draw held against the
// jackpot chance with a floor, as the normal mode's draw, and five draws cut
// to a digit 0..9 for the reels.
inline void BM_Floor(benchmark::State& state) {
    Rng rng(1);
    const double range = Zentei{}.digiritu * 10.0;
    int sum = 0;
    for (auto _ : state) {
        const double b = std::floor(rng.rnd() * range + 1.0);
        sum += b <= 10.0 ? 1 : 0;
        for (int i = 0; i < 5; ++i) {
            sum += rng.below(10);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

// The label of a benchmark whose items are spins.
inline constexpr const char* kSpins = "spins";

// The console report, then the time per spin of each benchmark labelled
// "spins" over BM_Floor's (per aggregate when repeated: mean over mean,
// median over median).
class FloorRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const auto it = r.counters.find("items_per_second");
            const bool spins = r.report_label == kSpins || r.run_name.function_name == "BM_Floor";
            if (!spins || it == r.counters.end() || !(it->second.value > 0) ||
                r.aggregate_name == "stddev" || r.aggregate_name == "cv") {
                continue;
            }
            const double ns = 1e9 / it->second.value;
            if (r.run_name.function_name == "BM_Floor") {
                m_floor[r.aggregate_name] = ns;
            } else {
                m_items.emplace_back(r.benchmark_name(), std::make_pair(r.aggregate_name, ns));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nTime per spin over BM_Floor's, measured in this run:\n");
        for (const auto& [floorKind, floorNs] : m_floor) {
            std::printf("  %-40s %10.2f ns\n",
                        floorKind.empty() ? "BM_Floor" : ("BM_Floor_" + floorKind).c_str(),
                        floorNs);
        }
        for (const auto& [name, item] : m_items) {
            const auto f = m_floor.find(item.first);
            if (f == m_floor.end()) {
                continue;
            }
            std::printf("  %-40s %10.2f ns  %5.2f x\n", name.c_str(), item.second,
                        item.second / f->second);
        }
    }

private:
    std::map<std::string, double> m_floor;  // by aggregate ("" for a single run)
    std::vector<std::pair<std::string, std::pair<std::string, double>>> m_items;
};

inline int runWithFloorRatio(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FloorRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zelbo::bench
