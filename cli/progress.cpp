#include "progress.h"

#include <algorithm>
#include <cmath>

namespace zelbo::cli {

std::string progressBar(std::uint64_t done, std::uint64_t total) {
    const int width = 30;
    const double frac =
        total ? std::min(1.0, static_cast<double>(done) / static_cast<double>(total)) : 1.0;
    const int filled = static_cast<int>(std::floor(frac * width));
    std::string bar(static_cast<std::size_t>(width + 2), '.');
    bar.front() = '[';
    bar.back() = ']';
    bar.replace(1, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
    return bar;
}

ProgressPace::ProgressPace(bool firstAtOnce)
    : m_start(std::chrono::steady_clock::now()),
      m_last(firstAtOnce ? m_start - std::chrono::seconds(1) : m_start) {}

bool ProgressPace::due(std::uint64_t done, std::uint64_t total) {
    const auto now = std::chrono::steady_clock::now();
    if (done != total && now - m_last < std::chrono::milliseconds(100)) {
        return false;
    }
    m_last = now;
    return true;
}

double ProgressPace::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace zelbo::cli
