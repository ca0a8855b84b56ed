// The accounting step: the play clock, balls and money of a spin, then the
// parlour's rules on a jackpot and the day end when the day is over.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "engine/day_end_relay.h"
#include "engine/numbers.h"
#include "engine/simulation.h"
#include "engine/simulation_steps.h"
#include "engine/spin_cost.h"

namespace zelbo {

// ---- The accounting step ---------------------------------------------------

// Whole-number counts below are added in float: for two floats, the sum
// rounded to float is the same whether or not it was first formed in double
// (double carries more than twice float's digits), so these match the
// double-then-store arithmetic of the machine exactly.
template <bool Quick, class L>
void Simulation::accounting(L& out) {
    constexpr bool shows = !std::is_same_v<L, DayEndRelay>;
    DigiState& s = m_state;
    const Zentei& z = m_zentei;
    const SpinCosts& cost = spinCosts();

    s.spinsToday += 1.0f;
    if (s.modeNo == kModeNormal) {
        s.spinsNormal += 1.0f;
    }
    cost.countPay(s.payToday, static_cast<std::size_t>(std::clamp<int>(s.modeNo, 0, 2)),
                  s.mochidama, 1.0);
    cost.bookSeconds(s);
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
        cost.pay(s);
        if (s.hitFlag == 1) {
            Eigyo(out);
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
        Eigyo(out);
        boxRegulation();
        rireki_count(0);
    }
    bookBalance(z.kankin);
    setClock();
    out.toujituHyouji(s);

    s.modeNo = static_cast<std::int16_t>((s.modeStep + 1) / 2);
    if (s.modeNo > kModeHigh2) {  // the third rights end the cycle, and the chain
        s.modeNo = kModeNormal;
        s.renchan = 0;
    }
    if (multipleOf5(s.spinsToday)) {
        Graph_Hyouji(out, 0);
        if constexpr (shows) {
            const double n = Int((s.mochidama + 500.0) / 2500.0);
            out.dorubakoCount(n <= 0 ? 0 : (n < 41 ? static_cast<int>(n) : 41));
        }
    }
    if (s.playSec > cost.dayLimit || -z.giveup > s.shushi) {
        dayEnd(out);
    } else if constexpr (Quick) {
        grantBudget(cost);
    }
    s.phase = kPhaseLottery;
}

template void Simulation::accounting<false>(DigiListener&);
template void Simulation::accounting<false>(DayEndRelay&);
template void Simulation::accounting<true>(DayEndRelay&);

[[gnu::noinline]] void Simulation::workOutCosts() {
    const Zentei& z = m_zentei;
    const SpinCost spin = spinCost(z.kaitensu, z.syoritu, z.tariff());
    SpinCosts& m = m_quick->costs;
    m.tariff = z.tariff();
    m.plainSeconds = spin.plainSeconds;
    m.cashYen = spin.cashYen;
    m.balls = spin.balls;
    m.plainSecondsF = Sng(m.plainSeconds);
    m.cashYenF = Sng(m.cashYen);
    m.ballsF = Sng(m.balls);
    m.plainExact = m.plainSecondsF == m.plainSeconds;
    m.cashExact = m.cashYenF == m.cashYen;
    m.ballsExact = m.ballsF == m.balls;
    m.dropPerSpin = spin.dropPerMiss(z.kankin);
    m.dropOnce = spin.dropOnce();
    m.quickMisses = m.plainExact && m.cashExact && m.ballsExact && m.cashYen >= 0 && m.balls >= 0 &&
                    z.kankin >= 0 && std::isfinite(m.dropPerSpin) && std::isfinite(m.dropOnce);
    m.hitBelow[0] = jackpotBelow(z.digiritu, false);
    m.hitBelow[1] = jackpotBelow(z.digiritu, true);
    m.dayLimit = Sng(z.playjikan * 3600.0);
    for (std::size_t i = 0; i < 3; ++i) {
        m.croonBalls[i] = static_cast<double>(Sng(static_cast<double>(z.crunsu[i]) * 6.0));
    }
}

void Simulation::bookBalance(float kankin) {
    DigiState& s = m_state;
    const DayBalance b = dayBalance(s.kankinDone, s.mochidama, s.tounyu, kankin);
    s.kankinGaku = b.kankinGaku;
    s.shishutsu = b.shishutsu;
    s.shushi = b.shushi;
}

void Simulation::setClock() {
    DigiState& s = m_state;
    s.clockHour = Sng(intDiv<3600>(s.playSec));
    s.clockMinute = Sng(intDiv<60>(s.playSec) - 60.0 * s.clockHour);
}

}  // namespace zelbo
