#pragma once

#include <array>
#include <cstdint>

#include "engine/spin_cost.h"
#include "engine/zentei.h"

namespace zelbo::analysis {

// The machine's per-spin law, from the premises alone.
struct SpinModel {
    // Chance of a digital jackpot per spin in mode 0 (normal), 1 and 2 (high).
    std::array<double, 3> hitProb{};
    // Croon entries drawn at a jackpot in each mode, and the chance that one
    // entry wins.
    std::array<int, 3> entries{};
    double winProb = 0;
    // croon[m][s]: chance that a jackpot drawn in mode m leaves the rights
    // cycle at modeStep s (odd s: rights; next mode (s + 1) / 2, 3 being 0).
    std::array<std::array<double, 6>, 3> croon{};
    // Chance that a spin that is not a jackpot shows a reach (12 seconds).
    double reachMissProb = 0.1;
    // A spin's seconds and price at the premises' ball price.
    SpinCost cost;
    // The day ends once the seconds played exceed this.
    double dayLimit = 36000;
};
SpinModel spinModel(const Zentei& z);

// The mode after a jackpot that left the cycle at modeStep s.
inline int modeAfter(int s) {
    const int m = (s + 1) / 2;
    return m > 2 ? 0 : m;
}

// Expected counts of one day.
struct DayExpectation {
    double spins = 0;
    double normalSpins = 0;
    double rights = 0;     // jackpots with rights
    double firstHits = 0;  // rights drawn in normal mode
    double seconds = 0;    // seconds played
    double hours() const { return seconds / 3600.0; }
};

// The day as an absorbing Markov chain on (seconds played, mode): every
// state with seconds <= the day's limit plays one more spin; the chain is
// absorbed once the seconds exceed the limit. The give-up amount is not a
// state of the chain: the values are exact when the give-up cannot trigger
// (see giveupCanTrigger) and otherwise those of a day without give-up.
DayExpectation expectedDay(const SpinModel& model);

// The largest loss a day can reach: every spin that the day's hours allow,
// each paid at the dearer of cash and balls bought at the ball price,
// rounded as the balance is. The give-up can trigger only when it is below this.
double maxDayLoss(const SpinModel& model);
bool giveupCanTrigger(const Zentei& z);

}  // namespace zelbo::analysis
