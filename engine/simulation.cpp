#include "engine/simulation.h"
#include "engine/simulation_steps.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/day_end_relay.h"

namespace zelbo {

Simulation::Simulation(HistoryStore& store, DigiListener& listener)
    : m_store(&store),
      m_listener(&listener),
      m_transactional(listener.mayFail()),
      m_quiet(!listener.spinNotices()),
      m_quick(std::make_unique<QuickPath>()) {
    workOutCosts();
}

Simulation::~Simulation() = default;

void Simulation::setPremises(const Zentei& zentei) {
    // What quick spins left is settled under the old premises before the
    // new ones are in place.
    touched();
    m_zentei = zentei;
    workOutCosts();
}

void Simulation::setListener(DigiListener& listener) {
    touched();  // a listener is handed the state up to date
    m_listener = &listener;
    m_transactional = listener.mayFail();
    m_quiet = !listener.spinNotices();
}

void Simulation::setDigiMode(int mode) {
    if (mode < kDigiShowAll || mode > kDigiShowRights) {
        return;
    }
    touched();
    m_state.digiMode = static_cast<std::int16_t>(mode);
}

// Runs one step as a whole: when it throws, the run state and the store are
// put back as they were, the failure is reported in form 2 and the phase is
// kept, so the step runs again at its next tick.
//
// Every step and command comes through here, and so past the guard of the
// state (touched()) first.
//
// With a listener that cannot fail nothing in a step can (the step code
// neither allocates nor throws), so no copy is taken.
template <class Body>
bool Simulation::runStep(const char* source, Body body) {
    touched();
    if (!m_transactional) {
        body();
        return true;
    }
    const DigiState saved = m_state;
    const std::uint64_t daysEnded = m_daysEnded;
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
        m_daysEnded = daysEnded;
        for (auto it = undo.rows.rbegin(); it != undo.rows.rend(); ++it) {
            m_store->row(it->first) = it->second;
        }
        m_store->rirekiCount = undo.count;
        m_store->rirekiFull = undo.full;
        m_listener->errorHyouji(reportCurrentException(source), 2);
        return false;
    }
}

bool Simulation::start() {
    // Start blanks the whole store; a failed Start puts it back.
    std::vector<JackpotRecord> savedRows;
    const bool done = runStep("a3", [&] {
        DigiState& s = m_state;
        Zentei& z = m_zentei;
        s.dayNo = 1;
        s.phase = kPhaseLottery;
        s.todayPenX = 0;
        s.todayPenY = 1500;
        if (z.eigyo == kEigyoAllMuseigen) {
            s.museigenFlag = 1;
            m_listener->fuda(kTagMuseigen, true);
        }
        m_listener->zenteiHyouji(Zentei_Hyouji(z));
        m_listener->hakokiseiNotice(z.hakokisei);
        // Under オール無制限 there is no lucky time: Start puts that into the
        // engine's premises, where it stays until premises are handed in again.
        z.timeservice = timeserviceInForce(z);
        if (z.timeservice != kTimeserviceNone) {
            m_listener->timeServiceNotice(true);
        }
        if (m_transactional) {  // otherwise nothing here can fail
            savedRows = m_store->rirekiTable;
        }
        m_store->blankRows();
        m_listener->modeLamp(restLamp(kModeNormal));
        m_listener->hideAnnouncements();
        m_listener->textLuckyNo("");
    });
    if (!done && !savedRows.empty()) {
        m_store->restoreRows(std::move(savedRows));
    }
    return done;
}

void Simulation::reset() {
    runStep("a4", [&] {
        m_listener->soundStop();
        DigiState& s = m_state;
        // Reset clears today's, the cumulative and the run's records; the
        // spin drawn, the display mode and the day's slot stay.
        s.today() = {};
        s.ruikei() = {};
        s.run() = {};
        s.pay() = {};
        s.dayNo = 1;
        m_listener->resetPanels(s);
        m_listener->textLuckyNo("");
        m_listener->reelsReset();
        m_listener->modeLamp(restLamp(kModeNormal));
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
        lottery(spinCosts());
        m_state.phase = m_state.digiMode == kDigiHideAll ? kPhaseAccounting : kPhaseDisplay;
    });
}

[[gnu::flatten]] void Simulation::accountingStep() {
    if (m_state.phase != kPhaseAccounting) {
        return;
    }
    if (m_quiet) {
        DayEndRelay relay(*m_listener);
        runStep("Timer3", [&] { accounting(relay); });
    } else {
        runStep("Timer3", [&] { accounting(*m_listener); });
    }
}

}  // namespace zelbo
