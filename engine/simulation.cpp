#include "simulation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "graph_math.h"
#include "numbers.h"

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

// Undo log of the history store for the step in progress.
struct Simulation::StoreUndo {
    float count = 0;
    std::int16_t full = 0;
    std::vector<std::pair<int, JackpotRecord>> rows;
};

Simulation::Simulation(Zentei& zentei, HistoryStore& store, DigiListener& listener)
    : m_zentei(&zentei),
      m_store(&store),
      m_listener(&listener),
      m_transactional(listener.mayFail()) {}

// Runs one step as a whole: when it throws, the run state and the store are
// put back as they were, the failure is reported in form 2 and the phase is
// kept, so the step runs again at its next tick.
//
// With a listener that cannot fail nothing in a step can (the step code
// neither allocates nor throws), so no copy is taken.
template <class Body>
bool Simulation::runStep(const char* source, Body body) {
    if (!m_transactional) {
        body();
        return true;
    }
    const DigiState saved = m_state;
    StoreUndo undo;
    undo.count = m_store->rirekiCount;
    undo.full = m_store->rirekiFull;
    StoreUndo* outer = m_undo;
    m_undo = &undo;
    try {
        body();
        m_undo = outer;
        return true;
    } catch (...) {
        m_undo = outer;
        m_state = saved;
        for (auto it = undo.rows.rbegin(); it != undo.rows.rend(); ++it) {
            m_store->row(it->first) = it->second;
        }
        m_store->rirekiCount = undo.count;
        m_store->rirekiFull = undo.full;
        m_listener->errorHyouji(reportCurrentException(source), 2);
        return false;
    }
}

void Simulation::start() {
    // Start blanks the whole store; a failed Start puts it back.
    std::vector<JackpotRecord> savedRows;
    const bool done = runStep("a3", [&] {
        DigiState& s = m_state;
        Zentei& z = *m_zentei;
        s.dayNo = 1;
        s.phase = kPhaseLottery;
        s.animTick = 0;
        s.todayPenX = 0;
        s.todayPenY = 1500;
        if (z.eigyo == 2) {
            s.museigenFlag = 1;
            m_listener->fuda(0, true);
        }
        m_listener->zenteiHyouji(Zentei_Hyouji(z));
        if (z.eigyo == 2) {
            z.timeservice = 1;
        }
        m_listener->hakokiseiNotice(z.hakokisei);
        if (z.timeservice != 1) {
            m_listener->timeServiceNotice(true);
        }
        savedRows = m_store->rirekiTable;
        m_store->blankRows();
        m_listener->modeLamp(0);
        m_listener->hideAnnouncements();
        m_listener->textLuckyNo("");
    });
    if (!done && !savedRows.empty()) {
        m_store->rirekiTable = std::move(savedRows);
    }
}

void Simulation::reset() {
    runStep("a4", [&] {
        m_listener->soundStop();
        DigiState& s = m_state;
        DigiState r;
        // Fields that Reset leaves as they are.
        r.rirekiRow = s.rirekiRow;
        r.hibetsuSlot = s.hibetsuSlot;
        r.historyPenX = s.historyPenX;
        r.historyPenY = s.historyPenY;
        r.crunTable = s.crunTable;
        r.crunDone = s.crunDone;
        r.animTick = s.animTick;
        r.leftStopTick = s.leftStopTick;
        r.midStopTick = s.midStopTick;
        r.reachStartTick = s.reachStartTick;
        r.reachEndTick = s.reachEndTick;
        r.settleTick = s.settleTick;
        r.judgeTick = s.judgeTick;
        r.reachKind = s.reachKind;
        r.reachSub = s.reachSub;
        r.digiMode = s.digiMode;
        r.phase = s.phase;
        r.reelNo = s.reelNo;
        r.dayNo = 1;
        s = r;
        m_listener->resetPanels(s);
        m_listener->textLuckyNo("");
        m_listener->reelsReset();
        m_listener->modeLamp(0);
        m_listener->hideAnnouncements();
        m_listener->croonReset();
        for (int i = 0; i < 3; ++i) {
            m_listener->fuda(i, false);
        }
        m_listener->dorubakoHideAll();
        m_listener->rirekiClear();
        m_listener->graphClear();
    });
}

[[gnu::flatten]] void Simulation::lotteryStep() {
    if (m_state.phase != kPhaseLottery) {
        return;
    }
    runStep("Timer1", [&] {
        DigiState& s = m_state;
        const Zentei& z = *m_zentei;
        s.hitFlag = 0;
        s.kenriFlag = 0;
        s.luckyNo = 0;
        s.crunDone = 0;
        s.reachFlag = 0;

        const double n = z.digiritu;
        const double a = s.modeNo != 0 ? m_rng.rnd() * n + 1.0 : m_rng.rnd() * n * 10.0 + 1.0;
        // b = Int(a) hits when Int(b / 10 + 0.9) = 1, that is for b = 1..10,
        // which is a in [1, 11).
        s.hitFlag = a >= 1.0 && a < 11.0 ? 1.0f : 0.0f;

        Set_Sreach();

        if (s.hitFlag == 1) {
            const int mode = std::clamp<int>(s.modeNo, 0, 2);
            s.modeStep = static_cast<std::int16_t>(mode * 2);
            const double entries = z.crunsu[mode];
            const float winBelow = Sng(static_cast<double>(z.crunritu) * 10.0);
            for (int i = 0; i <= 10; ++i) {
                auto& row = s.crunTable[i];
                row = {0, 0, 0};
                if (i < entries) {
                    row[0] = 1;
                    const int d = m_rng.below(1000);
                    if (winBelow > d) {
                        row[1] = 1;
                        row[2] = static_cast<std::int16_t>((m_rng.below(2) + 1) * 3);
                        ++s.modeStep;
                        if (s.modeStep > 5) {
                            s.modeStep = 0;
                        }
                        s.kenriFlag = s.kenriFlag == 0 ? 1.0f : 0.0f;
                    } else {
                        int hole = m_rng.below(4) + 1;
                        row[2] = static_cast<std::int16_t>(hole == 3 ? 5 : hole);
                    }
                }
            }
        }
        s.phase = s.digiMode == 1 ? kPhaseAccounting : kPhaseDisplay;
    });
}

void Simulation::Set_Sreach() {
    DigiState& s = m_state;
    auto wrap = [](int d) {
        return static_cast<std::int16_t>(d > 9 ? d - 10 : (d < 0 ? d + 10 : d));
    };
    if (s.hitFlag == 1) {
        s.reachFlag = 1;
        s.reachSub = m_rng.below(10) != 0 ? 1 : 0;
        const int b = m_rng.below(3944);
        s.reachKind = b <= 454 ? 1 : b <= 1114 ? 2 : b <= 1984 ? 3 : b <= 2943 ? 4 : 5;
        const int lucky = m_rng.below(10);
        s.luckyNo = static_cast<float>(lucky);
        s.reelNo = {static_cast<std::int16_t>(lucky), static_cast<std::int16_t>(lucky),
                    static_cast<std::int16_t>(lucky)};
        return;
    }
    if (m_rng.below(10) != 0) {
        // A plain miss: left and middle never equal.
        s.reachFlag = 0;
        s.reachKind = 0;
        s.reachSub = 0;
        s.luckyNo = 0;
        int left = m_rng.below(10);
        // One more draw either way: a 5 turns into 6 one time in two, any
        // other digit one time in ten.
        const double r = m_rng.rnd();
        if (left == 5) {
            left = static_cast<int>(r * 2) != 0 ? 6 : 5;
        } else if (static_cast<int>(r * 10) == 0) {
            left = 6;
        }
        int mid = left != 5 ? m_rng.below(10) : 0;
        if (mid == left) {
            mid = wrap(mid + m_rng.below(9) + 1);
        }
        s.reelNo[0] = static_cast<std::int16_t>(left);
        s.reelNo[1] = static_cast<std::int16_t>(mid);
        s.reelNo[2] = static_cast<std::int16_t>(m_rng.below(10));
        return;
    }
    // A reach that misses: never on 5, never three equal digits.
    s.reachFlag = 1;
    s.reachSub = m_rng.below(3) != 0 ? 1 : 0;
    int lucky = m_rng.below(10);
    if (lucky == 5) {
        lucky = 6;
    }
    s.luckyNo = static_cast<float>(lucky);
    s.reelNo[0] = s.reelNo[1] = static_cast<std::int16_t>(lucky);
    int right = m_rng.below(10);
    if (right == lucky) {
        right = m_rng.below(2) != 0 ? wrap(right + 1) : wrap(right - 1);
    }
    s.reelNo[2] = static_cast<std::int16_t>(right);
    const int f = m_rng.below(742);
    s.reachKind = f <= 344 ? 1 : f <= 637 ? 2 : f <= 728 ? 3 : 4;
    if (f < 2) {
        return;
    }
    s.reelNo[2] = m_rng.below(2) != 0 ? wrap(lucky + 1) : wrap(lucky - 1);
}

bool Simulation::luckyTime() const {
    return static_cast<int>(m_zentei->timeservice) * 3600 - 3600 > m_state.playSec;
}

[[gnu::flatten]] void Simulation::accountingStep() {
    if (m_state.phase != kPhaseAccounting) {
        return;
    }
    runStep("Timer3", [&] {
        DigiState& s = m_state;
        const Zentei& z = *m_zentei;
        const SpinCosts& cost = spinCosts();
        const int mode = std::clamp<int>(s.modeNo, 0, 2);

        s.spinsToday = Sng(s.spinsToday + 1.0);
        if (s.modeNo == 0) {
            s.spinsNormal = Sng(s.spinsNormal + 1.0);
        }
        if (s.reachFlag != 0) {
            s.playSec = Sng(s.playSec + 12.0);
        } else {
            s.playSec = Sng(s.playSec + cost.plainSeconds);
        }
        if (s.hitFlag == 1) {
            s.playSec = Sng(s.playSec + 30.0);
            s.mochidama = Sng(s.mochidama + static_cast<double>(z.crunsu[mode]) * 6.0);
            ShortText digits;
            digits.num(s.reelNo[0]).add(" ").num(s.reelNo[0]).add(" ").num(s.reelNo[0]);
            m_listener->textLuckyNo(digits.view());
            const int step = s.modeStep;
            m_listener->modeLamp(step == 0 || step == 5 ? 0 : (step <= 2 ? 2 : 4));
        }
        if (s.kenriFlag != 1) {
            s.hamari = Sng(s.hamari + 1.0);
            if (s.hamari >= s.maxHamari) {
                s.maxHamari = s.hamari;
            }
            if (s.mochidama <= 0) {
                s.tounyu = Sng(s.tounyu + cost.cashYen);
            } else {
                s.mochidama = Sng(s.mochidama - cost.balls);
                if (s.mochidama < 0) {
                    s.tounyu = Sng(s.tounyu + -static_cast<double>(s.mochidama) * 4.0);
                    s.mochidama = 0;
                }
            }
            if (s.hitFlag == 1) {
                Eigyo();
            }
        } else {
            if (s.modeNo != 0) {
                s.renchan = Sng(s.renchan + 1.0);
            } else {
                s.firstHitsToday = Sng(s.firstHitsToday + 1.0);
                s.renchan = 1;
            }
            s.hitsToday = Sng(s.hitsToday + 1.0);
            buildRow();
            ShortText text;
            for (const auto& col : s.rirekiRow) {
                text.add(col.view());
            }
            m_listener->rirekiAdd(text.view());
            const double index = s.hitsToday - 1.0;
            m_listener->rirekiSelect(index < 32767 ? static_cast<int>(index) : 32767);
            m_listener->rirekiSelect(-1);
            if (s.renchan >= s.maxRenchan) {
                s.maxRenchan = s.renchan;
            }
            s.mochidama = Sng(s.mochidama + 2000.0);
            s.playSec = Sng(s.playSec + 300.0);
            s.hamari = 0;
            Eigyo();
            boxRegulation();
            rireki_count(0);
        }
        s.kankinGaku = s.mochidama == 0 ? s.kankinDone
                                        : Sng(s.kankinDone + kankinValue(s.mochidama, z.kankin));
        s.shishutsu = Sng(hundreds(s.tounyu) * 100.0);
        s.shushi = Sng(static_cast<double>(s.kankinGaku) - s.shishutsu);

        setClock();
        m_listener->toujituHyouji(s);

        s.modeNo = static_cast<std::int16_t>((s.modeStep + 1) / 2);
        if (s.modeNo > 2) {
            s.modeNo = 0;
            s.renchan = 0;
        }
        if (multipleOf5(s.spinsToday)) {
            Graph_Hyouji(0);
            const double n = Int((s.mochidama + 500.0) / 2500.0);
            m_listener->dorubakoCount(n <= 0 ? 0 : (n < 41 ? static_cast<int>(n) : 41));
        }
        if (s.playSec > Sng(z.playjikan * 3600.0) ||
            Sng(-static_cast<double>(z.giveup)) > s.shushi) {
            dayEnd();
        }
        s.phase = kPhaseLottery;
    });
}

void Simulation::Eigyo() {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    const int l = static_cast<int>(s.luckyNo);
    const bool first = s.modeNo == 0;
    const bool high = s.modeStep > 0 && s.modeStep < 5;
    const bool lucky = luckyTime();
    auto is = [l](int a, int b = -1) { return l == a || l == b; };

    switch (z.eigyo) {
        case 1:
            s.fudaState = high ? 2 : (lucky ? 1 : 0);
            break;
        case 2:
            s.museigenFlag = 1;
            break;
        case 3:
        case 4:
        case 7:
        case 8: {
            if (s.museigenFlag != 0) {
                break;
            }
            const bool digits = (z.eigyo == 3 || z.eigyo == 7) ? is(7) : is(3, 7);
            const bool needsFirst = z.eigyo >= 7;
            if (digits && (first || !needsFirst)) {
                s.museigenFlag = 1;
            } else {
                s.fudaState = lucky ? 1 : 0;
            }
            break;
        }
        default: {
            // 5, 6, 9 and 10 (any other code behaves as 10).
            const bool wide = z.eigyo == 6 || (z.eigyo != 5 && z.eigyo != 9);
            const bool needsFirst = z.eigyo >= 9 || z.eigyo < 1;
            const bool counts = first || !needsFirst;
            const bool exchangeDigit = wide ? is(4, 9) : is(4);
            const bool luckyDigit = wide ? is(3, 7) : is(7);
            if (lucky) {
                s.fudaState = 1;
            } else if (counts && exchangeDigit) {
                s.fudaState = high ? 2 : 0;
            } else if (counts && luckyDigit) {
                s.fudaState = 1;
            }
            break;
        }
    }
    if (s.museigenFlag == 0) {
        if (s.fudaState == 0 && high) {
            s.fudaState = 2;
        } else if (s.fudaState == 2 && !high) {
            s.fudaState = 0;
        }
    }
    if (s.museigenFlag == 1) {
        m_listener->fuda(0, true);
        m_listener->fuda(1, false);
        m_listener->fuda(2, false);
    } else {
        m_listener->fuda(0, false);
        switch (s.fudaState) {
            case 0:
                s.kankinDone = Sng(s.kankinDone + kankinValue(s.mochidama, z.kankin));
                s.mochidama = 0;
                m_listener->fuda(1, false);
                m_listener->fuda(2, false);
                break;
            case 1:
                m_listener->fuda(1, true);
                m_listener->fuda(2, false);
                break;
            default:
                m_listener->fuda(1, false);
                m_listener->fuda(2, true);
                break;
        }
    }
    if (s.mochidama == 0) {
        m_listener->dorubakoHideAll();
    }
}

void Simulation::boxRegulation() {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    if (z.hakokisei > 1) {
        const double limit = z.hakokisei * 2500.0 + 2500.0;
        if (s.mochidama > limit) {
            s.kankinDone = Sng(s.kankinDone + kankinValue(s.mochidama - limit, z.kankin));
            s.mochidama = Sng(limit);
        }
    }
}

inline void Simulation::setClock() {
    DigiState& s = m_state;
    s.clockHour = Sng(intDiv<3600>(s.playSec));
    s.clockMinute = Sng(intDiv<60>(s.playSec) - 60.0 * s.clockHour);
}

inline const Simulation::SpinCosts& Simulation::spinCosts() {
    const Zentei& z = *m_zentei;
    if (z.kaitensu != m_costs.kaitensu || z.syoritu != m_costs.syoritu) {
        const double k = z.kaitensu;
        const float c = Sng((250.0 + k * z.syoritu / 100.0 * 6.0) * 0.6 / k);
        m_costs.kaitensu = z.kaitensu;
        m_costs.syoritu = z.syoritu;
        m_costs.plainSeconds = c < 8 ? 8.0 : Int(c + 0.5);
        m_costs.cashYen = Int(1000.0 / k + 0.5);
        m_costs.balls = Int(250.0 / k + 0.5);
    }
    return m_costs;
}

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
        const float day = st.row(HistoryStore::kRows).day;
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

void Simulation::Graph_Hyouji(int m) {
    DigiState& s = m_state;
    if (s.dayNo != m_slotDay) {
        m_slotDay = s.dayNo;
        m_slot = hibetsuSlotOf(s.dayNo);
    }
    s.hibetsuSlot = m_slot;
    const GraphPoint pen{s.todayPenX, s.todayPenY};
    if (m == 0) {
        const GraphPoint p = balancePoint(s.playSec, s.shushi, m_zentei->playjikan);
        m_listener->graphSegment(pen, p);
        s.todayPenX = p.x;
        s.todayPenY = p.y;
    } else {
        m_listener->graphNewDay(s);
        s.todayPenX = 0;
        s.todayPenY = 1500;
    }
}

void Simulation::dayEnd() {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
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
    s.dayNo = Sng(s.dayNo + 1.0);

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
    m_listener->ruikeiHyouji(s);
    m_listener->rirekiClear();

    s.playSec = 0;
    s.modeNo = 0;
    s.modeStep = 0;
    s.museigenFlag = 0;
    s.fudaState = 0;
    s.hitFlag = 0;
    s.kenriFlag = 0;
    s.luckyNo = 0;
    s.crunDone = 0;
    s.reachFlag = 0;
    s.mochidama = 0;
    s.spinsToday = 0;
    s.spinsSinceHit = 0;
    s.spinsAtHit = 0;
    s.spinsNormal = 0;
    s.hitsToday = 0;
    s.firstHitsToday = 0;
    s.hamari = 0;
    s.maxHamari = 0;
    s.renchan = 0;
    s.maxRenchan = 0;
    s.kankinDone = 0;
    s.tounyu = 0;
    s.shushi = 0;

    for (int i = 0; i < 3; ++i) {
        m_listener->fuda(i, false);
    }
    m_listener->dorubakoHideAll();
    m_listener->modeLamp(0);
    m_listener->hideAnnouncements();
    if (z.eigyo == 2) {
        m_listener->fuda(0, true);
    }
    Graph_Hyouji(1);
    m_listener->comboTouroku();
    m_listener->reelsReset();
    m_listener->textLuckyNo("");
}

}  // namespace zelbo
