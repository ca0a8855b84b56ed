#include "engine/block_rng.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define ZELBO_BLOCK_X86 1
#endif

namespace zelbo {
namespace {

constexpr int kLanes = BlockRng::kLanes;
constexpr int kLaneDraws = BlockRng::kLaneDraws;
constexpr int kStateBits = 256;

// A polynomial over GF(2) of degree below 256, coefficient i at bit i % 64
// of word i / 64. Applied to a state it stands for the sum of the states
// i steps on for every coefficient i that is set.
using Poly = std::array<std::uint64_t, 4>;

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// One step of xoshiro256's state (without the output).
constexpr void step(std::uint64_t* s) {
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
}

// The characteristic polynomial of the step, without its x^256 term: the
// step is a linear map of 256 bits, and Berlekamp-Massey finds the shortest
// recurrence of one bit of the state over 512 steps, which for this full
// period generator is the whole polynomial.
constexpr Poly characteristic() {
    constexpr int kSeen = 2 * kStateBits;
    std::array<std::uint8_t, kSeen> bits{};
    std::uint64_t x = 1;
    std::uint64_t s[4] = {Rng::splitMix64(x), Rng::splitMix64(x), Rng::splitMix64(x),
                          Rng::splitMix64(x)};
    for (auto& b : bits) {
        b = static_cast<std::uint8_t>(s[0] & 1);
        step(s);
    }
    // c: the connection polynomial 1 + c1 x + ... + cL x^L of the recurrence
    // bits[n] = c1 bits[n-1] + ... + cL bits[n-L].
    std::array<std::uint8_t, kSeen + 1> c{};
    std::array<std::uint8_t, kSeen + 1> b{};
    c[0] = b[0] = 1;
    int length = 0;
    int shift = 1;
    for (int n = 0; n < kSeen; ++n) {
        int d = bits[n];
        for (int i = 1; i <= length; ++i) {
            d ^= c[i] & bits[n - i];
        }
        if (d == 0) {
            ++shift;
            continue;
        }
        const auto before = c;
        for (int i = 0; i + shift <= kSeen; ++i) {
            c[i + shift] ^= b[i];
        }
        if (2 * length <= n) {
            length = n + 1 - length;
            b = before;
            shift = 1;
        } else {
            ++shift;
        }
    }
    // x^L + c1 x^(L-1) + ... + cL, the x^L term left out.
    Poly p{};
    for (int i = 1; i <= length; ++i) {
        const int degree = length - i;
        p[degree / 64] |= static_cast<std::uint64_t>(c[i]) << (degree % 64);
    }
    return length == kStateBits ? p : Poly{};
}

constexpr Poly kCharacteristic = characteristic();
static_assert(kCharacteristic != Poly{}, "the step has a recurrence of 256 bits");

// x^n modulo the characteristic polynomial: the jump of n steps.
constexpr Poly jumpOf(int n) {
    Poly r{1, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const bool carry = (r[3] >> 63) != 0;
        r[3] = (r[3] << 1) | (r[2] >> 63);
        r[2] = (r[2] << 1) | (r[1] >> 63);
        r[1] = (r[1] << 1) | (r[0] >> 63);
        r[0] <<= 1;
        if (carry) {
            for (int w = 0; w < 4; ++w) {
                r[w] ^= kCharacteristic[w];
            }
        }
    }
    return r;
}

constexpr bool coefficient(const Poly& p, int i) {
    return ((p[i / 64] >> (i % 64)) & 1) != 0;
}

// The jump of a whole block, as one mask a step: all ones where the state
// passed at that step goes into the state a block ahead.
constexpr std::array<std::uint64_t, kStateBits> blockJumpMasks() {
    constexpr Poly jump = jumpOf(BlockRng::kBlock);
    std::array<std::uint64_t, kStateBits> m{};
    for (int i = 0; i < kStateBits; ++i) {
        m[i] = coefficient(jump, i) ? ~std::uint64_t{0} : 0;
    }
    return m;
}

// The jump of run j's start from the seeded state, for every run: lane j
// of mask i is all ones where coefficient i of the jump is set.
constexpr std::array<std::array<std::uint64_t, kLanes>, kStateBits> laneStartMasks() {
    std::array<std::array<std::uint64_t, kLanes>, kStateBits> m{};
    for (int j = 0; j < kLanes; ++j) {
        const Poly jump = jumpOf(j * kLaneDraws);
        for (int i = 0; i < kStateBits; ++i) {
            m[i][j] = coefficient(jump, i) ? ~std::uint64_t{0} : 0;
        }
    }
    return m;
}

static_assert(kLaneDraws >= kStateBits, "a run passes every state its jump takes");

alignas(64) constexpr std::array<std::uint64_t, kStateBits> kBlockJump = blockJumpMasks();
alignas(64) constexpr auto kLaneStart = laneStartMasks();

// All lanes of a word of the state, as one vector; the compiler works it
// with whatever vector units the function is compiled for.
typedef std::uint64_t Lanes __attribute__((vector_size(kLanes * sizeof(std::uint64_t))));

// Makes a block: the draws of every run into `block` and the states where
// they start in the next block into `lanes` (both laid out as BlockRng's).
// The multiplications of the output are shifts and adds (x * 5 = x +
// (x << 2), x * 9 = x + (x << 3)), which every vector unit has.
[[gnu::always_inline]] inline void fillBlock(std::uint64_t* block, std::uint64_t* lanes) {
    Lanes s[4];
    Lanes a[4] = {};
    std::memcpy(s, lanes, sizeof s);
    for (int k = 0; k < kLaneDraws; ++k) {
        const Lanes x = s[1] + (s[1] << 2);
        const Lanes r = (x << 7) | (x >> 57);
        const Lanes out = r + (r << 3);
        std::memcpy(block + k * kLanes, &out, sizeof out);
        if (k < kStateBits) {
            const std::uint64_t m = kBlockJump[k];
            for (auto w = 0; w < 4; ++w) {
                a[w] ^= s[w] & m;
            }
        }
        const Lanes t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = (s[3] << 45) | (s[3] >> 19);
    }
    std::memcpy(lanes, a, sizeof a);
}

using FillFn = void (*)(std::uint64_t* block, std::uint64_t* lanes);

void fillPortable(std::uint64_t* block, std::uint64_t* lanes) {
    fillBlock(block, lanes);
}

#ifdef ZELBO_BLOCK_X86
__attribute__((target("avx2"))) void fillAvx2(std::uint64_t* block, std::uint64_t* lanes) {
    fillBlock(block, lanes);
}

__attribute__((target("avx512f"))) void fillAvx512(std::uint64_t* block, std::uint64_t* lanes) {
    fillBlock(block, lanes);
}
#endif

bool available(BlockPath path) {
#ifdef ZELBO_BLOCK_X86
    __builtin_cpu_init();  // may be asked before the start-up code has run
#endif
    switch (path) {
        case BlockPath::Portable:
            return true;
#ifdef ZELBO_BLOCK_X86
        case BlockPath::Avx2:
            return __builtin_cpu_supports("avx2");
        case BlockPath::Avx512:
            return __builtin_cpu_supports("avx512f");
#else
        case BlockPath::Avx2:
        case BlockPath::Avx512:
            return false;
#endif
    }
    return false;
}

FillFn fillOf(BlockPath path) {
    switch (path) {
#ifdef ZELBO_BLOCK_X86
        case BlockPath::Avx2:
            return fillAvx2;
        case BlockPath::Avx512:
            return fillAvx512;
#endif
        default:
            return fillPortable;
    }
}

BlockPath fastest() {
    const std::vector<BlockPath> all = BlockRng::paths();
    return all.back();
}

// The way every generator makes its blocks, chosen once, at first use.
std::atomic<BlockPath>& chosenPath() {
    static std::atomic<BlockPath> path{fastest()};
    return path;
}

}  // namespace

std::vector<BlockPath> BlockRng::paths() {
    std::vector<BlockPath> all;
    for (BlockPath p : {BlockPath::Portable, BlockPath::Avx2, BlockPath::Avx512}) {
        if (available(p)) {
            all.push_back(p);
        }
    }
    return all;
}

bool BlockRng::usePath(BlockPath path) {
    if (!available(path)) {
        return false;
    }
    chosenPath().store(path, std::memory_order_relaxed);
    return true;
}

BlockPath BlockRng::path() {
    return chosenPath().load(std::memory_order_relaxed);
}

void BlockRng::seed(std::uint64_t s) {
    std::uint64_t st[4];
    for (auto& w : st) {
        w = Rng::splitMix64(s);
    }
    // Run j starts j * kLaneDraws steps on: the jumps of every run are
    // gathered along one pass over the first 256 states.
    std::uint64_t a[4][kLanes] = {};
    for (int i = 0; i < kStateBits; ++i) {
        for (int w = 0; w < 4; ++w) {
            for (int j = 0; j < kLanes; ++j) {
                a[w][j] ^= st[w] & kLaneStart[i][j];
            }
        }
        step(st);
    }
    for (int w = 0; w < 4; ++w) {
        for (int j = 0; j < kLanes; ++j) {
            m_lanes[w * kLanes + j] = a[w][j];
        }
    }
    // Past the end of the last run: the next draw makes a block.
    m_at = m_laneEnd = kBlock + kLanes - 1;
}

void BlockRng::nextLane() {
    const std::uint32_t lane = m_at - kBlock + 1;
    if (lane < kLanes) {
        m_at = lane;
        m_laneEnd = lane + kBlock;
        return;
    }
    fillOf(path())(m_block, m_lanes);
    m_at = 0;
    m_laneEnd = kBlock;
}

}  // namespace zelbo
