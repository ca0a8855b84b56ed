#pragma once

#include <cstdint>
#include <vector>

#include "report.h"

namespace zelbo::analysis {

// The seed of chunk k (1-based) of an independent stream of the report.
std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t k);

// The kaitensu values around k whose spin costs and times equal those at k.
// The costs only fall as kaitensu grows, so the plateau is one interval.
BorderPoint plateauOf(float k, float syoritu);

// Finds the kaitensu from which the expected hourly result is positive.
BorderResult findBorder(const ReportOptions& options, const ReportBudget& budget, unsigned threads,
                        const ProgressFn& progress);

}  // namespace zelbo::analysis
