// The quick path of the spin cycle: a whole spin in one piece for a quiet
// listener that cannot fail (see spin()). No copy to roll back to, no call
// but the day ends, and no work done only for what the presentation shows
// until something reads it. Most spins miss the jackpot,
// and a miss changes little: the counts, the clock, the balls or the yen,
// and so the balance, and at every fifth spin today's graph pen. Working the
// clock, the balance, the pen and the counts out at every spin would cost a
// good share of a spin that is otherwise a handful of draws and sums, so a
// miss on the quick path (quietMiss) books only what the next spin needs
// (the seconds, the balls and the yen, through the same SpinCosts booking as
// the accounting step) and leaves the rest for settle(), which knows how
// many misses there were since it last ran (granted less budget):
//
// - the counts (spinsToday, spinsNormal, hamari, maxHamari) go up by one a
//   miss, in a mode that only a jackpot changes;
// - the clock follows from playSec;
// - the balance follows from the balls in hand and the yen put in, as long
//   as today's exchanges and the exchange rate stay as they are, which only
//   a jackpot or new premises change, and both settle first;
// - the pen follows from the balls, yen and seconds of the last fifth spin,
//   kept in the mark of place 0 of the rhythm of five. Every place writes
//   its mark, so the rhythm needs no branch, which the branch predictor
//   would lose among the coin tosses of the reels.
//
// The day end tests the balance against the give-up at every spin. A miss
// only lowers the balance, by a bounded amount, so after a spin booked in
// full a known number of misses can follow before the give-up can be
// reached: that number (the budget) of misses may follow on the quick path,
// and the next is booked in full again. The budget is 0 whenever the quick
// path may not take a miss: premises whose costs are not exact in float,
// counts or yen too large to be whole and exact, a balance near the give-up,
// and after anything that may change the state from outside. Counts and yen
// stay below 2^22 within the budget, where adding n at once is the same as
// adding one n times.
//
// settle() brings the state up to date before anything can read it (a
// jackpot, a day end, through touched() every call from outside the steps,
// and the caller of state(), who calls it), so the course of the run is the
// same either way.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/day_end_relay.h"
#include "engine/numbers.h"
#include "engine/simulation.h"
#include "engine/simulation_steps.h"

namespace zelbo {

// The do-nothing listener cannot fail, so the spin needs no copy to roll
// back to; the display step is skipped, so accounting follows at once.
[[gnu::flatten]] void Simulation::quietSpin() {
    const SpinCosts& cost = spinCosts();
    const bool hit = lottery(cost);
    quietBook(hit, cost);
}

// A quick spin shown to `drawn` once drawn: a jackpot with the state up to
// date, a miss as the misses before it left the state.
[[gnu::flatten]] void Simulation::quietSpin(DrawnFn drawn, const void* context) {
    const SpinCosts& cost = spinCosts();
    const bool hit = lottery(cost);
    if (hit) [[unlikely]] {
        settle();
    }
    drawn(context, m_state);
    quietBook(hit, cost);
}

// The loop of quick spins stays in here: one call for the day, and one
// call out for each jackpot.
[[gnu::flatten]] void Simulation::quietDay(DrawnFn jackpot, const void* context, DayDraws& draws) {
    const std::uint64_t day = m_daysEnded;
    // Counted here and handed to `draws` before a jackpot is shown and at
    // the end, so that the counts need not go through memory at every spin.
    std::uint32_t spins = draws.spins;
    std::uint32_t reachMisses = draws.reachMisses;
    do {
        const SpinCosts& cost = spinCosts();
        const bool hit = lottery(cost);
        ++spins;
        if (hit) [[unlikely]] {
            draws.spins = spins;
            draws.reachMisses = reachMisses;
            settle();
            jackpot(context, m_state);
        } else {
            reachMisses += m_state.reachFlag != 0 ? 1 : 0;
        }
        quietBook(hit, cost);
    } while (m_daysEnded == day);
    draws.spins = spins;
    draws.reachMisses = reachMisses;
}

void Simulation::quietBook(bool hit, const SpinCosts& cost) {
    if (!hit && m_quick->budget != 0) [[likely]] {
        quietMiss(cost);
        return;
    }
    quietBookInFull();
}

// Any other spin, out of the way of the misses.
[[gnu::noinline]] void Simulation::quietBookInFull() {
    touched();  // booked in full, with no budget left over
    DayEndRelay relay(*m_listener);
    accounting<true>(relay);
}

// A spin without a jackpot within the budget: the accounting step as it
// goes for such a spin, less what settle() works out.
inline void Simulation::quietMiss(const SpinCosts& cost) {
    QuickPath& q = *m_quick;
    DigiState& s = m_state;
    --q.budget;
    cost.bookSeconds(s);
    cost.pay(s);
    static constexpr std::uint8_t kNext[5] = {1, 2, 3, 4, 0};
    const std::uint8_t place = q.place;
    q.penMarks[place] = {s.playSec, s.mochidama, s.tounyu};
    q.place = kNext[place];
    // Within the budget the give-up cannot end the day; the hours can.
    if (s.playSec > cost.dayLimit) [[unlikely]] {
        quietDayEnd();
    }
}

[[gnu::noinline]] void Simulation::quietDayEnd() {
    DayEndRelay relay(*m_listener);
    dayEnd(relay);
}

bool Simulation::settled() const {
    return m_quick->granted == m_quick->budget;
}

[[gnu::noinline]] void Simulation::settle() {
    QuickPath& q = *m_quick;
    const std::uint32_t n = q.granted - q.budget;
    if (n == 0) {
        return;
    }
    q.granted = q.budget;
    DigiState& s = m_state;
    // The budget was granted with these counts whole and small.
    std::uint32_t from = 0;
    wholeU32(s.spinsToday, from);
    const auto added = static_cast<float>(n);
    s.spinsToday += added;
    if (s.modeNo == kModeNormal) {
        s.spinsNormal += added;
    }
    s.hamari += added;
    s.maxHamari = std::max(s.maxHamari, s.hamari);
    countQuickPay(n);
    bookBalance(m_zentei.kankin);
    setClock();
    if ((from + n) / 5 != from / 5) {
        // As the graph step of the last fifth spin.
        const QuickPath::PenMark& p = q.penMarks[0];
        movePen(p.seconds, dayBalance(s.kankinDone, p.balls, p.paid, m_zentei.kankin).shushi,
                m_zentei.playjikan);
    }
}

// How the n quick misses since the state was last settled were paid, all
// drawn in the mode in force and starting from the balls in hand then
// (handMark): from the hand while it holds a spin's balls, then one spin
// that finds it short if balls are left, then the rest in cash, as pay()
// books them one by one.
void Simulation::countQuickPay(std::uint32_t n) {
    QuickPath& q = *m_quick;
    const SpinCosts& cost = q.costs;
    DigiState& s = m_state;
    const auto mode = static_cast<std::size_t>(std::clamp<int>(s.modeNo, 0, 2));
    double hand = q.handMark;
    double left = n;
    if (hand > 0) {
        if (cost.balls > 0) {
            const double whole = std::min(left, std::floor(hand / cost.balls));
            left -= whole;
            hand -= whole * cost.balls;
        } else {
            left = 0;  // the hand never runs out
        }
        if (left > 0 && hand > 0) {
            cost.countPay(s.payToday, mode, hand, 1.0);
            left -= 1;
        }
    }
    if (left > 0) {
        cost.countPay(s.payToday, mode, 0.0, left);
    }
    q.handMark = s.mochidama;
}

// After a spin booked in full that did not end the day: as many misses as
// cannot reach the give-up may follow on the quick path, the first of them
// at the place in the rhythm of five that follows this spin's count.
void Simulation::grantBudget(const SpinCosts& cost) {
    QuickPath& q = *m_quick;
    q.budget = q.granted = balanceBudget(cost);
    q.handMark = m_state.mochidama;
    std::uint32_t spins;
    if (q.budget != 0 && wholeU32(m_state.spinsToday, spins)) {
        q.place = static_cast<std::uint8_t>((spins + 1) % 5);
    }
}

void Simulation::endBudget() {
    m_quick->budget = m_quick->granted = 0;
}

const Simulation::SpinCosts& Simulation::spinCosts() const {
    return m_quick->costs;
}

// Misses in a row after this spin that cannot reach the give-up: the
// balance may fall by dropPerSpin at each and by dropOnce more at the one
// spin where the balls in hand run out (see SpinCost). Every amount
// involved stays below 2^22, where floats hold whole yen exactly and
// anything else to within a quarter, so a margin of 2 yen covers the
// rounding; the counts stay there too, whole, so that they count exactly and
// the spins fall on every fifth exactly.
std::uint32_t Simulation::balanceBudget(const SpinCosts& cost) const {
    constexpr double kSure = 4194304.0;  // 2^22
    const DigiState& s = m_state;
    std::uint32_t spins, normal, hamari;
    if (!cost.quickMisses || !wholeU32(s.spinsToday, spins) || !wholeU32(s.spinsNormal, normal) ||
        !wholeU32(s.hamari, hamari)) {
        return 0;
    }
    const std::uint32_t most = std::max({spins, normal, hamari});
    if (most >= kSure) {
        return 0;
    }
    const double give = m_zentei.giveup;
    const double room =
        std::min<double>(s.shushi + give, kSure - s.shishutsu) - 2.0 - cost.dropOnce;
    const bool small = std::fabs(s.kankinDone) < kSure && std::fabs(s.kankinGaku) < kSure &&
                       s.shishutsu >= 0 && std::fabs(s.mochidama) < kSure && s.tounyu >= 0 &&
                       s.tounyu < kSure;
    if (!small || !(room >= cost.dropPerSpin)) {  // false for NaN too
        return 0;
    }
    return static_cast<std::uint32_t>(std::min(room / cost.dropPerSpin, kSure - most));
}

}  // namespace zelbo
