#pragma once

#include <cstdint>

namespace zelbo {

// One reel strip shows the digits 0..9 and a second 0, 44 pixels each; a reel
// showing digit d stands at top -44 * d.
inline constexpr int kSymbolHeight = 44;

// Returns the top offset one symbol further: top - 44, or 0 when that would
// reach the second 0 at -440.
inline std::int16_t Egara_Ichi(std::int16_t top) {
    const int next = top - kSymbolHeight;
    return next > -10 * kSymbolHeight ? static_cast<std::int16_t>(next) : std::int16_t{0};
}

// Returns the top offset at which a reel shows digit d.
inline std::int16_t digitTop(int d) {
    return static_cast<std::int16_t>(-kSymbolHeight * d);
}

// Whether a reel standing at top shows digit d.
inline bool reelShows(int top, int d) {
    return top == -kSymbolHeight * d;
}

// The rest tops of the three reels after load, Reset and every day end: 0 1 0.
inline constexpr std::int16_t kReelRestTop[3] = {0, -44, 0};

}  // namespace zelbo
