#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/block_rng.h"
#include "engine/digi_state.h"
#include "engine/jackpot_record.h"
#include "engine/listener.h"
#include "engine/zentei.h"

namespace zelbo {

// What Simulation::spinDay counts of the spins it plays.
struct DayDraws {
    std::uint32_t spins = 0;        // spins drawn
    std::uint32_t reachMisses = 0;  // of these, reaches without a jackpot
};

// The lottery's jackpot draw for the top 53 bits of its draw, N (digiritu)
// and whether the machine is in high mode.
bool jackpotDrawn(std::uint64_t bits, float digiritu, bool high);
// The least bits of the draw that miss the jackpot: every draw below them
// hits, none from them on does.
std::uint64_t jackpotBelow(float digiritu, bool high);

// The simulation of one machine: the run state and the steps of the spin
// cycle. The engine keeps its own copy of the premises, handed in by
// setPremises(); the history store is shared with the rest of the program
// and outlives the run.
//
// Every step acts only in its own phase and changes nothing otherwise. A step
// that fails part way (a listener that throws) leaves the run state and the
// store as they were before it, reports the failure in form 2 and keeps the
// phase, so the same step runs again at the next tick with fresh draws.
//
// With a quiet listener (one that needs only the day ends, see
// DigiListener::spinNotices) the steps make no other call and skip the work
// done only for the presentation; if it cannot fail either, spin() runs a
// whole spin in one piece. Either way the course of the run is the same.
class Simulation {
public:
    // A simulation under the default premises until setPremises() hands in
    // others.
    explicit Simulation(HistoryStore& store, DigiListener& listener = nullListener());
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Replaces the premises the engine plays under. Premises handed in
    // during a run take effect at the next step; what spins before played
    // under the old ones is worked out under the old ones.
    void setPremises(const Zentei& zentei);
    // The premises in force, as handed in.
    const Zentei& premises() const { return m_zentei; }

    void setListener(DigiListener& listener);

    // Reseeds the generator that serves every draw.
    void seed(std::uint64_t s) { m_rng.seed(s); }

    // The run's record. Every call here leaves it up to date except spin()
    // with a quiet listener that cannot fail: on that quick path a spin
    // without a jackpot leaves today's counts (spinsToday, spinsNormal,
    // hamari, maxHamari), the clock (clockHour, clockMinute), the balance
    // (kankinGaku, shishutsu, shushi) and today's graph pen (todayPenX,
    // todayPenY) to settle(). Call settle() before reading the state after
    // such spins; builds with assertions check it. What a listener is
    // handed, and a jackpot handed to spin(drawn) or spinDay, is always up
    // to date.
    const DigiState& state() const {
        assert(settled());
        return m_state;
    }
    // Works out what quick spins left of the state. It changes nothing of
    // the course of the run, which is the same whether or when it is
    // called, and costs nothing when the state is up to date.
    void settle();
    // Whether the state is up to date (see state()).
    bool settled() const;
    HistoryStore& store() { return *m_store; }

    // Begins a run (menu Start). Returns false when it failed: the failure
    // is reported and the run is as it was.
    bool start();
    // Ends a run and clears it (menu Reset); the store survives.
    void reset();
    // Lottery step (phase 0).
    void lotteryStep();
    // The display step is over: phase 1 becomes 2, and the spin drawn goes
    // to the accounting step. The window calls it when the display has
    // played the spin or let it go unseen; spin() when nothing is shown.
    // Nothing happens outside phase 1.
    void skipDisplay() {
        if (m_state.phase == kPhaseDisplay) {
            m_state.phase = kPhaseAccounting;
        }
    }
    // The display mode (kDigi*), which the lottery reads to tell whether a
    // spin goes to the display step; a mode outside 0..4 changes nothing.
    void setDigiMode(int mode);
    // Accounting step (phase 2); runs the day end when the day is over.
    void accountingStep();

    // One whole spin without display: lottery, display skipped, accounting.
    void spin() {
        if (quick()) {
            quietSpin();
            return;
        }
        lotteryStep();
        skipDisplay();
        accountingStep();
    }
    // One whole spin as spin(), that hands the run state to `drawn` between
    // the lottery and the accounting, when the spin is drawn but not yet
    // booked (the day end clears what the lottery drew). On the quick path
    // the phase stays at the lottery's turn, and at a spin without a
    // jackpot what settle() works out may lag; at a jackpot it is up to
    // date, and everything else is as the lottery left it.
    // `drawn` must not change the premises or the listener.
    template <class Drawn>
    void spin(Drawn&& drawn) {
        if (quick()) {
            quietSpin(&callDrawn<Drawn>, std::addressof(drawn));
            return;
        }
        const bool due = m_state.phase == kPhaseLottery;
        lotteryStep();
        if (due && m_state.phase != kPhaseLottery) {
            drawn(std::as_const(m_state));
        }
        skipDisplay();
        accountingStep();
    }
    // Whole spins until a day ends, the spin that ends it included, for a
    // caller that needs of a spin without a jackpot only whether it showed
    // a reach: each spin is counted in `draws` as the lottery draws it, and
    // a jackpot is handed to `jackpot` as spin(drawn) hands it (the state up
    // to date). On the quick path the day is played in one piece.
    template <class Jackpot>
    void spinDay(Jackpot&& jackpot, DayDraws& draws) {
        const std::uint64_t day = m_daysEnded;
        while (m_daysEnded == day) {
            if (quick()) {
                quietDay(&callDrawn<Jackpot>, std::addressof(jackpot), draws);
                continue;
            }
            spin([&](const DigiState& s) {
                ++draws.spins;
                if (s.hitFlag == 1) {
                    jackpot(s);
                } else if (s.reachFlag != 0) {
                    ++draws.reachMisses;
                }
            });
        }
    }

private:
    // The pieces of the steps, run one at a time by the tests through
    // SimulationTestSeam, which settles the state first (touched()).
    friend struct SimulationTestSeam;
    void boxRegulation();
    void rireki_count(int a);
    // Builds columns 1..3 of the history row from the clock and spin count.
    void buildRowTimeAndSpins();
    // Builds the whole history row of a jackpot with rights.
    void buildRow();

    // Defined with the steps, in simulation_steps.h: the undo log of the
    // history store for the step in progress, the costs of a spin under the
    // premises in force (worked out again by workOutCosts()), and the quick
    // path's own record.
    struct StoreUndo;
    struct SpinCosts;
    struct QuickPath;
    const SpinCosts& spinCosts() const;
    void workOutCosts();
    // clockHour and clockMinute from playSec.
    void setClock();

    // The bodies of the steps, for a listener type. A quiet listener is
    // reached through a relay that passes on the day ends alone, so every
    // other call, and the work done only for it, is compiled away.
    // The lottery draws the spin and tells whether it is a jackpot; the
    // phase is left to its caller.
    bool lottery(const SpinCosts& cost);
    void drawCroon();
    // The reach and the stop digits of the spin, drawn from `rng`.
    void Set_Sreach(BlockRng& rng, bool hit);
    void plainMiss(BlockRng& rng);
    // The accounting step; `Quick` sets the quick path up for the misses
    // that follow.
    template <bool Quick = false, class L>
    void accounting(L& out);
    // The slot of today in its block of 30 days (kept for the day).
    std::int16_t daySlot();
    void movePen(float seconds, float balance, float hours);
    // The parlour's rules after a jackpot, and the day end.
    template <class L>
    void Eigyo(L& out);
    template <class L>
    void dayEnd(L& out);
    // Graph step: 0 adds today's next segment, otherwise redraws for a new
    // day.
    template <class L>
    void Graph_Hyouji(L& out, int m);

    bool luckyTime() const;
    template <class Body>
    bool runStep(const char* source, Body body);

    Zentei m_zentei;
    HistoryStore* m_store;
    DigiListener* m_listener;
    bool m_transactional;  // keep a copy of the state during each step
    bool m_quiet;          // the listener needs only the day ends
    BlockRng m_rng;
    DigiState m_state;
    StoreUndo* m_undo = nullptr;
    std::unique_ptr<QuickPath> m_quick;  // never null
    double m_slotDay = -1;               // the day whose slot m_slot holds
    std::int16_t m_slot = 0;

    // ---- The quick path: see its comment in quick_path.cpp ----
    // Whether spin() takes it: a quiet listener that cannot fail, at the
    // lottery's turn.
    bool quick() const { return m_quiet && !m_transactional && m_state.phase == kPhaseLottery; }
    // A whole spin in one piece, for a quiet listener that cannot fail;
    // `drawn(context, state)` sees the spin drawn and not yet booked.
    using DrawnFn = void (*)(const void*, const DigiState&);
    template <class Drawn>
    static void callDrawn(const void* drawn, const DigiState& s) {
        using D = std::remove_reference_t<Drawn>;
        (*static_cast<D*>(const_cast<void*>(drawn)))(s);
    }
    void quietSpin();
    void quietSpin(DrawnFn drawn, const void* context);
    // Quick spins until a day ends (see spinDay).
    void quietDay(DrawnFn jackpot, const void* context, DayDraws& draws);
    // The booking of a quick spin; a miss within the budget is quietMiss.
    void quietBook(bool hit, const SpinCosts& cost);
    void quietBookInFull();
    void quietMiss(const SpinCosts& cost);
    void quietDayEnd();
    // Counts the pay of the quick misses since the last settle (PayCounts).
    void countQuickPay(std::uint32_t n);
    // Grants the quick path its budget after a spin booked in full.
    void grantBudget(const SpinCosts& cost);
    // Ends the budget: the next spin is booked in full.
    void endBudget();
    // The one guard of the state against what comes from outside the steps:
    // settles, and books the next quick spin in full, since the state may
    // then change. Every step and command passes it in runStep(); the other
    // public calls that change the state (setDigiMode, setListener,
    // setPremises) and the test seam pass it too; the pieces of the steps
    // and the quick path do not. skipDisplay() only hands the turn on, and
    // at the display's turn nothing lags.
    void touched() {
        settle();
        endBudget();
    }
    // kankinGaku, shishutsu and shushi of the balls in hand and the yen put
    // in at the exchange rate `kankin`, today's exchanges as they stand.
    void bookBalance(float kankin);
    // How many misses in a row may follow on the quick path (see there).
    std::uint32_t balanceBudget(const SpinCosts& cost) const;

    std::uint64_t m_daysEnded = 0;  // day ends since the simulation was made
};

}  // namespace zelbo
