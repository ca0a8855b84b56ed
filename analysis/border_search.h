#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/report.h"

namespace zelbo::analysis {

// The seed of chunk k (1-based) of an independent stream of the report.
std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t k);

// The kaitensu values around k whose spin costs and times at the tariff's
// ball price equal those at k. The costs only fall as kaitensu grows, so the
// plateau is one interval.
BorderPoint plateauOf(float k, float syoritu, const Tariff& tariff);

// Finds the kaitensu from which the expected hourly result is positive.
BorderResult findBorder(const ReportOptions& options, const ReportBudget& budget, unsigned threads,
                        const ProgressFn& progress);

// The border and the hourly result at the premises' kaitensu for each
// exchange rate, from one set of played days shared by all of them (see
// playRunAtRates): the rates see the same luck, so their differences are
// sharper than separate searches would make them.
struct RateBorders {
    std::vector<BorderResult> borders;  // one per rate, in order
    std::vector<Estimate> hourly;       // one per rate, at options.zentei.kaitensu
    std::uint64_t days = 0;             // days played for all of them
};
RateBorders findRateBorders(const ReportOptions& options, std::span<const float> rates,
                            const ReportBudget& budget, unsigned threads,
                            const ProgressFn& progress);

}  // namespace zelbo::analysis
