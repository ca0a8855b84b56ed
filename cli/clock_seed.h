#pragma once

#include <cstdint>
#include <iosfwd>

namespace zelbo::cli {

// Returns a seed drawn from the clock, for a run without --seed, and writes
// it to err as "seed=N" so that the run can be replayed.
std::uint64_t clockSeed(std::ostream& err);

}  // namespace zelbo::cli
