#pragma once

// The floor of a spin, and a console report that sets every benchmark's
// time per item beside it, as measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
// median over median). Repeated with interleaving, a round runs every
// benchmark once in a random order, so a spin's time is also set over the
// floor's of its own round: the median of those ratios over all rounds, and
// over the rounds of the floor's fast phase (a floor within 15% of its
// fastest round), since the floor moves between two speeds for minutes at
// a time while the engine hardly does.
class FloorRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const auto it = r.counters.find("items_per_second");
            const bool floor = r.run_name.function_name == "BM_Floor";
            const bool spins = r.report_label == kSpins || floor;
            if (!spins || it == r.counters.end() || !(it->second.value > 0) ||
                r.aggregate_name == "stddev" || r.aggregate_name == "cv") {
                continue;
            }
            const double ns = 1e9 / it->second.value;
            if (r.run_type == Run::RT_Iteration) {
                auto& rounds = floor ? m_floorRounds : m_rounds[r.benchmark_name()];
                rounds[r.repetition_index] = ns;
            }
            if (r.run_type == Run::RT_Iteration && r.repetitions > 1) {
                continue;  // the rounds, shown below
            }
            if (floor) {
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
        if (m_floorRounds.size() < 2) {
            return;
        }
        double fastest = m_floorRounds.begin()->second;
        double slowest = fastest;
        for (const auto& [round, ns] : m_floorRounds) {
            fastest = std::min(fastest, ns);
            slowest = std::max(slowest, ns);
        }
        std::printf(
            "\nBy round (%zu rounds; BM_Floor %.2f to %.2f ns; fast phase: up to %.2f ns):\n",
            m_floorRounds.size(), fastest, slowest, fastest * kFastPhase);
        std::printf("  %-40s %14s %14s %16s\n", "", "median ratio", "fast phase", "fast rounds");
        for (const auto& [name, rounds] : m_rounds) {
            std::vector<double> all;
            std::vector<double> fast;
            for (const auto& [round, ns] : rounds) {
                const auto f = m_floorRounds.find(round);
                if (f == m_floorRounds.end()) {
                    continue;
                }
                all.push_back(ns / f->second);
                if (f->second <= fastest * kFastPhase) {
                    fast.push_back(ns / f->second);
                }
            }
            std::printf("  %-40s %12.2f x %12.2f x %10zu of %zu\n", name.c_str(), median(all),
                        median(fast), fast.size(), all.size());
        }
    }

private:
    static constexpr double kFastPhase = 1.15;

    static double median(std::vector<double> v) {
        if (v.empty()) {
            return std::nan("");
        }
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::map<std::string, double> m_floor;  // by aggregate ("" for a single run)
    std::vector<std::pair<std::string, std::pair<std::string, double>>> m_items;
    std::map<std::int64_t, double> m_floorRounds;  // BM_Floor's time by round
    std::map<std::string, std::map<std::int64_t, double>> m_rounds;
};

// Runs the benchmarks with the floor ratio report. With `rounds` above 0
// they are repeated that many times, interleaved at random, unless the
// command line says otherwise (its flags come after these and win).
inline int runWithFloorRatio(int argc, char** argv, int rounds = 0) {
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(rounds);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    if (rounds > 0 && !args.empty()) {
        args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    }
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) {
        return 1;
    }
    FloorRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zelbo::bench
