#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "clock_seed.h"
#include "progress.h"

namespace zelbo::cli {
namespace {

TEST(Progress, BarFillsTheShareDoneRoundedDown) {
    struct Row {
        std::uint64_t done, total;
        int filled;
    };
    // clang-format off
    const Row rows[] = {
        {0, 10, 0}, {1, 3, 10}, {2, 3, 20}, {29, 30, 29}, {30, 30, 30},
        {1, 20, 1}, {19, 20, 28}, {1, 1000000, 0}, {0, 0, 30}, {12, 10, 30},
    };
    // clang-format on
    for (const Row& r : rows) {
        std::string expected = "[";
        expected.append(static_cast<std::size_t>(r.filled), '#');
        expected.append(static_cast<std::size_t>(30 - r.filled), '.');
        expected += ']';
        EXPECT_EQ(progressBar(r.done, r.total), expected) << r.done << '/' << r.total;
    }
}

TEST(Progress, PaceDrawsTheLastLineHoweverSoon) {
    for (bool firstAtOnce : {true, false}) {
        ProgressPace pace(firstAtOnce);
        EXPECT_EQ(pace.due(0, 1000), firstAtOnce);
        EXPECT_TRUE(pace.due(1000, 1000));
        EXPECT_TRUE(pace.due(1000, 1000));
        EXPECT_GE(pace.seconds(), 0.0);
    }
}

TEST(Progress, ClockSeedIsAnnouncedForAReplay) {
    std::ostringstream err;
    const std::uint64_t seed = clockSeed(err);
    EXPECT_EQ(err.str(), "seed=" + std::to_string(seed) + "\n");
}

}  // namespace
}  // namespace zelbo::cli
