#pragma once

#include <cstdint>
#include <vector>

#include "engine/rng.h"

namespace zelbo {

// The ways a block of draws can be made: with the processor's 512-bit or
// 256-bit vector units, or in plain code any processor runs. Every way
// makes the same draws.
enum class BlockPath { Portable, Avx2, Avx512 };

// The engine's generator: exactly the draws of Rng seeded alike, one by one
// in the same order, made a block at a time.
//
// xoshiro256** moves its state linearly, so a state any number of steps
// ahead is a fixed combination of the states passed on the way (a jump).
// A block is kLanes runs of kLaneDraws draws each, run side by side in the
// vector units: run j makes draws j * kLaneDraws onwards of the block. Each
// run starts where the one before ends, and on the way through its first
// 256 states it gathers the state where it starts in the next block, a
// whole block ahead, so the runs never wait on each other.
class BlockRng {
public:
    static constexpr int kLanes = 8;
    static constexpr int kLaneDraws = 256;
    static constexpr int kBlock = kLanes * kLaneDraws;

    explicit BlockRng(std::uint64_t seed = 0) { this->seed(seed); }

    // Starts over from `s` as Rng(s) starts; the draws left in the block are
    // dropped.
    void seed(std::uint64_t s);

    std::uint64_t next() {
        if (m_at >= m_laneEnd) [[unlikely]] {
            nextLane();
        }
        const std::uint64_t r = m_block[m_at];
        m_at += kLanes;
        return r;
    }

    // As Rng's namesakes.
    std::uint64_t bits53() { return next() >> 11; }
    double rnd() { return static_cast<double>(bits53()) * 0x1.0p-53; }
    int below(int k) { return Rng::belowOf(bits53(), k); }

    // Whether the next n draws (n >= 1) can be looked at with ahead() before
    // they are taken: they lie in the run being read.
    bool canLookAhead(int n) const {
        return m_at + static_cast<std::uint32_t>(n - 1) * kLanes < m_laneEnd;
    }
    // Draw i from now (0: the one next() gives), not taken; see canLookAhead.
    std::uint64_t ahead(int i) const {
        return m_block[m_at + static_cast<std::uint32_t>(i) * kLanes];
    }
    // Takes n draws looked at with ahead().
    void take(int n) { m_at += static_cast<std::uint32_t>(n) * kLanes; }

    // The ways this build and processor can make a block, Portable first.
    static std::vector<BlockPath> paths();
    // Makes every block from now on, in every generator, the given way;
    // false (and nothing changed) when it is not one of paths().
    static bool usePath(BlockPath path);
    // The way blocks are made now: at first the fastest of paths().
    static BlockPath path();

private:
    // Moves on to the next run of the block, or makes the next block.
    void nextLane();

    // Draw k of run j at [k * kLanes + j]: the runs are read down their
    // columns.
    alignas(64) std::uint64_t m_block[kBlock];
    // Word w of the state where run j starts in the next block at
    // [w * kLanes + j].
    alignas(64) std::uint64_t m_lanes[4 * kLanes];
    std::uint32_t m_at = 0;       // the next draw in m_block
    std::uint32_t m_laneEnd = 0;  // past the last draw of the run being read
};

}  // namespace zelbo
