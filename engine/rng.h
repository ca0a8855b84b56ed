#pragma once

#include <cstdint>

namespace zelbo {

// The engine's uniform generator: xoshiro256** whose four state words are
// four successive outputs of SplitMix64 started from a 64-bit seed.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) { this->seed(seed); }

    void seed(std::uint64_t s) {
        for (auto& w : m_s) {
            w = splitMix64(s);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    // The top 53 bits of the next output; Rnd is these bits times 2^-53.
    std::uint64_t bits53() { return next() >> 11; }

    // Rnd: a double in [0, 1) from the top 53 bits.
    double rnd() { return static_cast<double>(bits53()) * 0x1.0p-53; }

    // Int(Rnd * k) for a small whole k > 0.
    int below(int k) { return belowOf(bits53(), k); }

    // Int(Rnd * k) for the Rnd of the given top bits. Scaling by 2^-53 is
    // exact, so one multiplication by k * 2^-53 rounds as Rnd * k does.
    static constexpr int belowOf(std::uint64_t bits, int k) {
        return static_cast<int>(static_cast<double>(bits) * (k * 0x1.0p-53));
    }

    // The least top bits for which Int(Rnd * k) is at least j (2^53 when
    // none is). Int(Rnd * k) grows with the bits, so "Int(Rnd * k) >= j" is
    // the same test as "bits >= threshold(k, j)", an integer comparison.
    static constexpr std::uint64_t threshold(int k, int j) {
        return leastBits([k, j](std::uint64_t b) { return belowOf(b, k) >= j; });
    }

    // The least top bits in [0, 2^53] for which `test` holds (2^53 when none
    // does), for a test that, once it holds, holds for all greater bits.
    template <class Test>
    static constexpr std::uint64_t leastBits(Test test) {
        std::uint64_t lo = 0;
        std::uint64_t hi = std::uint64_t{1} << 53;
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (test(mid)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }

    // SplitMix64: advances x and returns the next output.
    static constexpr std::uint64_t splitMix64(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_s[4];
};

}  // namespace zelbo
