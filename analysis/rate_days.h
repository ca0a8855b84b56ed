#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "analysis/report.h"

namespace zelbo::analysis {

// Whether one played day serves every exchange rate (see playRunAtRates):
// the balls a jackpot adds are whole, so the balls exchanged can be read
// back from the yen they fetched at 100 yen a ball.
bool ratesShareDays(const Zentei& z);

// Plays `days` days from `seed` and hands over, for each rate, a day as the
// premises at that exchange rate play it. The draws do not depend on the
// rate: it sets what the exchanged balls are worth and, through the give-up,
// where the day ends. So when ratesShareDays holds, the days are played once
// without give-up at 100 yen a ball, and each rate's day is that day up to
// the first spin after which its balance falls below the give-up, with every
// exchange valued at its rate; the day of every rate is then exactly the day
// a run at that rate plays from the same generator state. Otherwise each
// rate plays its own days from the same seed. Every day starts afresh, so
// each rate's days are days of that rate's runs either way.
void playRunAtRates(const Zentei& z, std::span<const float> rates, std::uint64_t seed,
                    std::uint64_t days,
                    const std::function<void(std::span<const DayRecord>)>& onDay);

}  // namespace zelbo::analysis
