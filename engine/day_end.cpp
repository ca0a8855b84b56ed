// The day end and the jackpot records: history rows, the store, the per-day
// series, the cumulative results and today's graph.

#include <algorithm>
#include <cstdint>

#include "engine/day_end_relay.h"
#include "engine/graph_math.h"
#include "engine/numbers.h"
#include "engine/simulation.h"
#include "engine/simulation_steps.h"

namespace zelbo {

namespace {

// The balance series holds day balances limited to -100,000 .. 100,000 yen.
float limitBalance(float v) {
    return std::clamp(v, -100000.0f, 100000.0f);
}

ShortText col0Text(float h) {
    ShortText t;
    if (h < 10) {
        return t.add("  ").str(h);
    }
    if (h < 100) {
        return t.add(" ").num(h);
    }
    return t.num(h);
}

ShortText col1Text(float clockHour) {
    const float hour = Sng(static_cast<double>(clockHour) + 9.0);
    return ShortText().add(clockHour < 1 ? "  " : " ").str(hour);
}

ShortText col2Text(float minute) {
    return ShortText().add(minute < 10 ? ":0" : ":").num(minute);
}

ShortText col3Text(float spins) {
    ShortText t;
    if (spins < 10) {
        t.add("   ");
    } else if (spins < 100) {
        t.add("  ");
    } else if (spins < 1000) {
        t.add(" ");
    }
    return t.str(spins);
}

}  // namespace

void Simulation::buildRowTimeAndSpins() {
    DigiState& s = m_state;
    setClock();
    s.spinsSinceHit = Sng(static_cast<double>(s.spinsToday) - s.spinsAtHit);
    s.spinsAtHit = s.spinsToday;
    s.rirekiRow[1] = col1Text(s.clockHour).view();
    s.rirekiRow[2] = col2Text(s.clockMinute).view();
    s.rirekiRow[3] = col3Text(s.spinsSinceHit).view();
}

void Simulation::buildRow() {
    DigiState& s = m_state;
    s.rirekiRow[0] = col0Text(s.hitsToday).view();
    buildRowTimeAndSpins();
    s.rirekiRow[4] = ShortText().add(" ").str(s.luckyNo).add("-").num(s.renchan).view();
}

void Simulation::rireki_count(int a) {
    DigiState& s = m_state;
    HistoryStore& st = *m_store;
    StoreUndo* undo = m_undo;
    st.rirekiCount = Sng(st.rirekiCount + 1.0);
    if (!(st.rirekiCount >= 1 && st.rirekiCount <= HistoryStore::kRows)) {
        st.rirekiFull = 1;
        const double day = st.row(HistoryStore::kRows).day;
        for (int i = 1; i <= HistoryStore::kRows; ++i) {
            if (st.row(i).day == day) {
                if (undo) {
                    undo->rows.emplace_back(i, st.row(i));
                }
                st.row(i) = JackpotRecord{};
            }
        }
        st.rirekiCount = 1;
    }
    const int i = static_cast<int>(st.rirekiCount);
    if (undo) {
        undo->rows.emplace_back(i, st.row(i));
    }
    JackpotRecord& row = st.row(i);
    row.day = s.dayNo;
    row.playSec = s.playSec;
    row.shushi = s.shushi;
    ShortText text;
    if (a == 0) {
        for (const auto& col : s.rirekiRow) {
            text.add(col.view());
        }
    } else {
        text.add("END");
        for (int c = 1; c <= 3; ++c) {
            text.add(s.rirekiRow[c].view());
        }
    }
    row.text = text.view();
}

std::int16_t Simulation::daySlot() {
    if (m_state.dayNo != m_slotDay) {
        m_slotDay = m_state.dayNo;
        m_slot = hibetsuSlotOf(m_state.dayNo);
    }
    return m_slot;
}

template <class L>
void Simulation::Graph_Hyouji(L& out, int m) {
    DigiState& s = m_state;
    if (m == 0) {
        const GraphPoint from{s.todayPenX, s.todayPenY};
        movePen(s.playSec, s.shushi, m_zentei.playjikan);
        out.graphSegment(from, GraphPoint{s.todayPenX, s.todayPenY});
    } else {
        s.hibetsuSlot = daySlot();
        out.graphNewDay(s);
        s.todayPenX = 0;
        s.todayPenY = 1500;
    }
}

template void Simulation::Graph_Hyouji(DigiListener&, int);
template void Simulation::Graph_Hyouji(DayEndRelay&, int);

// Today's slot, and the pen to the balance point at `seconds` with
// `balance` yen in a day of `hours` (the graph step of a fifth spin).
void Simulation::movePen(float seconds, float balance, float hours) {
    DigiState& s = m_state;
    s.hibetsuSlot = daySlot();
    const GraphPoint p = balancePoint(seconds, balance, hours);
    s.todayPenX = p.x;
    s.todayPenY = p.y;
}

template <class L>
void Simulation::dayEnd(L& out) {
    settle();  // the listener is handed the state
    DigiState& s = m_state;
    const Zentei& z = m_zentei;
    buildRowTimeAndSpins();
    rireki_count(1);
    s.ruiHours += Int(s.playSec / 3600.0 * 10.0 + 0.5) / 10.0;

    const double d = s.dayNo;
    s.hibetsuSlot = CInt(Int((d / 30.0 - Int(d / 30.0)) * 30.0 + 0.9));
    if (s.hibetsuSlot == 0) {
        s.hibetsuShushi[0] = limitBalance(s.shushi);
        s.hibetsuSlot = 30;
    }
    s.hibetsuShushi[static_cast<std::size_t>(s.hibetsuSlot)] = limitBalance(s.shushi);
    s.dayNo = s.dayNo + 1.0;
    ++m_daysEnded;

    s.ruiSpinsNormal += s.spinsNormal;
    s.ruiHits += s.hitsToday;
    s.ruiFirstHits += s.firstHitsToday;
    s.ruiMaxHamari = std::max<double>(s.ruiMaxHamari, s.maxHamari);
    s.ruiMaxRenchan = std::max<double>(s.ruiMaxRenchan, s.maxRenchan);
    s.ruiKankinGaku += s.kankinGaku;
    s.ruiShishutsu += s.shishutsu;
    s.ruiShushi = s.ruiKankinGaku - s.ruiShishutsu;
    if (s.shushi > s.ruiMaxShushi) {
        s.ruiMaxShushi = s.shushi;
    }
    s.payTotal.add(s.payToday);
    s.closedIn[static_cast<std::size_t>(std::clamp<int>(s.modeNo, 0, 2))] += 1.0;
    s.ballsAtClose += s.mochidama;
    s.tounyuAtClose += s.tounyu;
    out.ruikeiHyouji(s);
    out.rirekiClear();

    // Today's record starts afresh; the run's and the cumulative go on.
    s.today() = {};
    s.payToday = {};

    for (int i = 0; i < 3; ++i) {
        out.fuda(i, false);
    }
    out.dorubakoHideAll();
    out.modeLamp(restLamp(kModeNormal));
    out.hideAnnouncements();
    if (z.eigyo == kEigyoAllMuseigen) {
        out.fuda(kTagMuseigen, true);
    }
    Graph_Hyouji(out, 1);
    endBudget();  // the next spin books the new day in full
    out.storeDaysChanged();
    out.reelsReset();
    out.textLuckyNo("");
}

template void Simulation::dayEnd(DigiListener&);
template void Simulation::dayEnd(DayEndRelay&);

}  // namespace zelbo
