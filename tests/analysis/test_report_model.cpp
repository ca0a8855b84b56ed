#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "markov.h"
#include "report.h"
#include "rng.h"
#include "stats.h"

namespace zelbo::analysis {
namespace {

TEST(ReportSeeds, RunKUsesOutputKOfSplitMix64) {
    for (std::uint64_t s : {0ULL, 42ULL, 18446744073709551615ULL}) {
        std::uint64_t x = s;
        for (std::uint64_t k = 1; k <= 6; ++k) {
            EXPECT_EQ(runSeed(s, k), Rng::splitMix64(x)) << s << " run " << k;
        }
    }
    EXPECT_NE(runSeed(42, 1), runSeed(43, 1));
}

// The border search subtracts luck measured by these controls; that is only
// sound if each has mean zero over a day, also when the give-up ends it.
TEST(ReportSeeds, DayControlsHaveMeanZero) {
    Zentei z;
    z.playjikan = 3;
    z.giveup = 10000;
    z.digiritu = 120;
    const SpinModel model = spinModel(z);
    std::array<Moments, 6> m;
    std::uint64_t endedByGiveup = 0;
    SpinTally tally;
    playRun(z, 31337, 5000, tally, [&](const DayRecord& d) {
        const auto c = dayControls(d, model);
        for (std::size_t i = 0; i < 6; ++i) {
            m[i].add(c[i]);
        }
        endedByGiveup += d.seconds <= model.dayLimit ? 1 : 0;
    });
    EXPECT_GT(endedByGiveup, 500u);
    for (std::size_t i = 0; i < 6; ++i) {
        const Estimate e = meanEstimate(m[i]);
        EXPECT_GT(e.se, 0) << "control " << i;
        EXPECT_LT(std::fabs(e.mean), 4 * e.se) << "control " << i << ": " << e.mean;
    }
}

}  // namespace
}  // namespace zelbo::analysis
