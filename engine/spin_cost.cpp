#include "engine/spin_cost.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"

namespace zelbo {

SpinCost spinCost(float kaitensu, float syoritu, const Tariff& tariff) {
    const double k = kaitensu;
    const double rented = tariff.ballsPer1000Yen();
    const float c = Sng((rented + k * syoritu / 100.0 * 6.0) * 0.6 / k);
    SpinCost cost;
    cost.plainSeconds = c < 8 ? 8.0 : Int(c + 0.5);
    cost.cashYen = Int(1000.0 / k + 0.5);
    cost.balls = Int(rented / k + 0.5);
    cost.kasidama = tariff.kasidama;
    return cost;
}

bool SpinCost::fitsFloat() const {
    // Doubles from here on round to an infinite float.
    constexpr double kFloatOverflow = 0x1.ffffffp+127;
    for (double v : {plainSeconds, cashYen, balls}) {
        if (!(std::fabs(v) < kFloatOverflow)) {
            return false;
        }
    }
    return true;
}

// A miss paid in cash adds cashYen to the yen put in, which the rounding to
// 100 turns into at most 100 * Int(cashYen / 100) + 100 spent; one paid from
// the hand takes `balls` balls, worth at most balls * kankin + 100 after the
// rounding. The spin where the balls run out pays the rest in cash, at the
// ball price, once: later misses pay in cash, as no miss adds balls. A yen
// more each covers the rounding of the floats.
double SpinCost::dropPerMiss(float kankin) const {
    return std::max(100.0 * Int(cashYen / 100.0) + 101.0, balls * kankin + 101.0);
}

double SpinCost::dropOnce() const {
    return 100.0 * Int(rentedYen() / 100.0) + 101.0;
}

}  // namespace zelbo
