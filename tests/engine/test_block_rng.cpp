#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/block_rng.h"

namespace zelbo {
namespace {

std::string pathName(BlockPath p) {
    switch (p) {
        case BlockPath::Portable:
            return "Portable";
        case BlockPath::Avx2:
            return "Avx2";
        case BlockPath::Avx512:
            return "Avx512";
    }
    return "Unknown";
}

// Every test runs once for each way this build and processor can make a
// block, and puts the way chosen at start back afterwards.
class BlockRngPath : public ::testing::TestWithParam<BlockPath> {
protected:
    void SetUp() override {
        m_before = BlockRng::path();
        ASSERT_TRUE(BlockRng::usePath(GetParam()));
    }
    void TearDown() override { BlockRng::usePath(m_before); }

private:
    BlockPath m_before = BlockPath::Portable;
};

constexpr int kBlock = BlockRng::kBlock;
constexpr int kRun = BlockRng::kLaneDraws;

TEST_P(BlockRngPath, GivesTheSerialStreamForEverySeed) {
    const std::uint64_t seeds[] = {0, 1, 42, 0x9e3779b97f4a7c15ULL, ~std::uint64_t{0}, 777, 12345};
    for (const std::uint64_t seed : seeds) {
        Rng serial(seed);
        BlockRng block(seed);
        for (int i = 0; i < 3 * kBlock + 17; ++i) {
            ASSERT_EQ(block.next(), serial.next()) << "seed " << seed << ", draw " << i;
        }
    }
}

// Reseeding drops what is left of the block wherever the reading stands:
// inside a run, at the end of a run, at the end of a block.
TEST_P(BlockRngPath, ReseedingAnywhereStartsTheSerialStreamAfresh) {
    const int drawnBefore[] = {
        0, 1, kRun - 1, kRun, kRun + 1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 3 * kRun + 5};
    for (const int n : drawnBefore) {
        BlockRng block(99);
        for (int i = 0; i < n; ++i) {
            block.next();
        }
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(n);
        block.seed(seed);
        Rng serial(seed);
        for (int i = 0; i < kBlock + kRun + 3; ++i) {
            ASSERT_EQ(block.next(), serial.next()) << "reseeded after " << n << ", draw " << i;
        }
    }
}

// The helpers that cut a draw read the same draws as Rng's, and a copy
// goes on from where the original stood.
TEST_P(BlockRngPath, CutDrawsAndCopiesFollowTheStream) {
    Rng serial(5);
    BlockRng block(5);
    for (int i = 0; i < kBlock + 300; ++i) {
        switch (i % 3) {
            case 0:
                ASSERT_EQ(block.below(10), serial.below(10)) << i;
                break;
            case 1:
                ASSERT_EQ(block.bits53(), serial.bits53()) << i;
                break;
            default:
                ASSERT_EQ(block.rnd(), serial.rnd()) << i;
        }
    }
    BlockRng copy = block;
    for (int i = 0; i < kBlock; ++i) {
        const std::uint64_t expected = serial.next();
        ASSERT_EQ(copy.next(), expected) << i;
        ASSERT_EQ(block.next(), expected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, BlockRngPath, ::testing::ValuesIn(BlockRng::paths()),
                         [](const ::testing::TestParamInfo<BlockPath>& p) {
                             return pathName(p.param);
                         });

TEST(BlockRngPaths, PortableIsAlwaysThereAndOthersOnlyWhenListed) {
    const std::vector<BlockPath> paths = BlockRng::paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), BlockPath::Portable);
    EXPECT_EQ(BlockRng::path(), paths.back());  // the fastest, chosen at start
    for (const BlockPath p : {BlockPath::Avx2, BlockPath::Avx512}) {
        bool listed = false;
        for (const BlockPath q : paths) {
            listed = listed || q == p;
        }
        if (!listed) {
            EXPECT_FALSE(BlockRng::usePath(p)) << pathName(p);
            EXPECT_EQ(BlockRng::path(), paths.back());
        }
    }
}

}  // namespace
}  // namespace zelbo
