#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zelbo::cli {

// The bar of a progress line, 30 marks wide: "[" then '#' for the share
// done, '.' for the rest, then "]".
std::string progressBar(std::uint64_t done, std::uint64_t total);

// Paces the redraws of a progress line: at most one every tenth of a second,
// and always the last. The first comes at once, or when a tenth of a second
// has passed, so that a rate shown with it means something.
class ProgressPace {
public:
    explicit ProgressPace(bool firstAtOnce);
    // True when a line showing `done` of `total` should be drawn now; it is
    // then counted as drawn.
    bool due(std::uint64_t done, std::uint64_t total);
    // Seconds since the pace was started.
    double seconds() const;

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
};

}  // namespace zelbo::cli
