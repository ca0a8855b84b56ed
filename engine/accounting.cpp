// The accounting step: the play clock, balls and money of a spin, then the
// parlour's rules on a jackpot and the day end when the day is over.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "day_end_relay.h"
#include "numbers.h"
#include "simulation.h"

namespace zelbo {

// ---- The quick path --------------------------------------------------------
//
// A whole spin for a quiet listener that cannot fail (see spin()): no copy to
// roll back to, no call but the day ends, and the clock and today's graph pen
// left for state() to work out. Both change only what the presentation
// shows, and a quiet listener shows nothing: working them out at every spin
// (the clock) or every fifth (the pen) would cost a good share of a spin
// that is otherwise a handful of draws and sums. What they need is kept in
// m_clockDue, m_penDue and m_pen*; settle() brings the state up to date
// before anything can read it (state(), a new listener, a day end, Start and
// Reset), so the course of the run is the same either way.

namespace {

// a when c holds, else b, chosen as data rather than by a branch.
float pick(bool c, float a, float b) {
    const std::uint32_t m = 0u - static_cast<std::uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & m) |
                                (std::bit_cast<std::uint32_t>(b) & ~m));
}

}  // namespace

// The do-nothing listener cannot fail, so the spin needs no copy to roll
// back to; the display step is skipped, so accounting follows at once.
[[gnu::flatten]] void Simulation::quietSpin() {
    lottery();
    quietAccounting();
}

[[gnu::flatten]] void Simulation::quietAccounting() {
    DayEndRelay relay(*m_listener);
    accounting<true>(relay);
}

void Simulation::settle() {
    if (m_clockDue) {
        setClock();
    }
    if (m_penDue) {
        // As the graph step of the last fifth spin.
        movePen(m_penSec, m_penBalance, m_penHours);
    }
}

// ---- The accounting step ---------------------------------------------------

// Whole-number counts below are added in float: for two floats, the sum
// rounded to float is the same whether or not it was first formed in double
// (double carries more than twice float's digits), so these match the
// double-then-store arithmetic of the machine exactly.
template <bool Quick, class L>
void Simulation::accounting(L& out) {
    constexpr bool shows = !std::is_same_v<L, DayEndRelay>;
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    const SpinCosts& cost = spinCosts();

    s.spinsToday += 1.0f;
    if (s.modeNo == kModeNormal) {
        s.spinsNormal += 1.0f;
    }
    if (s.reachFlag != 0) {
        s.playSec += 12.0f;
    } else {
        s.playSec =
            cost.plainExact ? s.playSec + cost.plainSecondsF : Sng(s.playSec + cost.plainSeconds);
    }
    if (s.hitFlag == 1) {
        const int mode = std::clamp<int>(s.modeNo, kModeNormal, kModeHigh2);
        s.playSec += 30.0f;
        s.mochidama = Sng(s.mochidama + static_cast<double>(z.crunsu[mode]) * 6.0);
        if constexpr (shows) {
            out.textLuckyNo(luckyNoText(s.reelNo[0]).view());
            out.modeLamp(restLamp(modeAfterStep(s.modeStep)));
        }
    }
    if (s.kenriFlag != 1) {
        s.hamari += 1.0f;
        s.maxHamari = std::max(s.maxHamari, s.hamari);
        if (s.mochidama <= 0) {
            s.tounyu = cost.cashExact ? s.tounyu + cost.cashYenF : Sng(s.tounyu + cost.cashYen);
        } else {
            s.mochidama =
                cost.ballsExact ? s.mochidama - cost.ballsF : Sng(s.mochidama - cost.balls);
            if (s.mochidama < 0) {
                s.tounyu = Sng(s.tounyu + -static_cast<double>(s.mochidama) * 4.0);
                s.mochidama = 0;
            }
        }
        if (s.hitFlag == 1) {
            eigyo(out);
        }
    } else {
        if (s.modeNo != kModeNormal) {
            s.renchan += 1.0f;
        } else {
            s.firstHitsToday += 1.0f;
            s.renchan = 1;
        }
        s.hitsToday += 1.0f;
        buildRow();
        if constexpr (shows) {
            ShortText text;
            for (const auto& col : s.rirekiRow) {
                text.add(col.view());
            }
            out.rirekiAdd(text.view());
            const double index = s.hitsToday - 1.0;
            out.rirekiSelect(index < 32767 ? static_cast<int>(index) : 32767);
            out.rirekiSelect(-1);
        }
        if (s.renchan >= s.maxRenchan) {
            s.maxRenchan = s.renchan;
        }
        s.mochidama += 2000.0f;
        s.playSec += 300.0f;
        s.hamari = 0;
        eigyo(out);
        boxRegulation();
        rireki_count(0);
    }
    s.kankinGaku =
        s.mochidama == 0 ? s.kankinDone : Sng(s.kankinDone + kankinValue(s.mochidama, z.kankin));
    s.shishutsu = Sng(hundreds(s.tounyu) * 100.0);
    s.shushi = s.kankinGaku - s.shishutsu;

    if constexpr (Quick) {
        m_clockDue = true;
    } else {
        setClock();
    }
    out.toujituHyouji(s);

    s.modeNo = static_cast<std::int16_t>((s.modeStep + 1) / 2);
    if (s.modeNo > kModeHigh2) {  // the third rights end the cycle, and the chain
        s.modeNo = kModeNormal;
        s.renchan = 0;
    }
    const bool fifth = multipleOf5(s.spinsToday);
    if constexpr (Quick) {
        // The graph step of a fifth spin moves the pen to today's balance
        // point, which state() works out later. The moment it belongs to is
        // kept by data selects, not a branch: the rhythm of five is lost to
        // the branch predictor among the coin tosses of the reels.
        m_penSec = pick(fifth, s.playSec, m_penSec);
        m_penBalance = pick(fifth, s.shushi, m_penBalance);
        m_penHours = pick(fifth, z.playjikan, m_penHours);
        m_penDue = m_penDue || fifth;
    } else if (fifth) {
        graphStep(out, 0);
        if constexpr (shows) {
            const double n = Int((s.mochidama + 500.0) / 2500.0);
            out.dorubakoCount(n <= 0 ? 0 : (n < 41 ? static_cast<int>(n) : 41));
        }
    }
    if (s.playSec > Sng(z.playjikan * 3600.0) || -z.giveup > s.shushi) {
        dayEnd(out);
    }
    s.phase = kPhaseLottery;
}

template void Simulation::accounting<false>(DigiListener&);
template void Simulation::accounting<false>(DayEndRelay&);

const Simulation::SpinCosts& Simulation::spinCosts() {
    const Zentei& z = *m_zentei;
    const std::uint64_t key = std::bit_cast<std::uint32_t>(z.kaitensu) |
                              static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(z.syoritu))
                                  << 32;
    if (key != m_costs.key) {
        const double k = z.kaitensu;
        const float c = Sng((250.0 + k * z.syoritu / 100.0 * 6.0) * 0.6 / k);
        SpinCosts& m = m_costs;
        m.key = key;
        m.plainSeconds = c < 8 ? 8.0 : Int(c + 0.5);
        m.cashYen = Int(1000.0 / k + 0.5);
        m.balls = Int(250.0 / k + 0.5);
        m.plainSecondsF = Sng(m.plainSeconds);
        m.cashYenF = Sng(m.cashYen);
        m.ballsF = Sng(m.balls);
        m.plainExact = m.plainSecondsF == m.plainSeconds;
        m.cashExact = m.cashYenF == m.cashYen;
        m.ballsExact = m.ballsF == m.balls;
    }
    return m_costs;
}

void Simulation::setClock() {
    DigiState& s = m_state;
    m_clockDue = false;
    s.clockHour = Sng(intDiv<3600>(s.playSec));
    s.clockMinute = Sng(intDiv<60>(s.playSec) - 60.0 * s.clockHour);
}

}  // namespace zelbo
