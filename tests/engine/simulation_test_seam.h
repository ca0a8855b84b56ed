#pragma once

#include "engine/simulation.h"
#include "engine/simulation_steps.h"

namespace zelbo {

// The run state of `sim` after settling what quick spins left of it.
inline const DigiState& settled(Simulation& sim) {
    sim.settle();
    return sim.state();
}

// The pieces of the engine's steps, run one at a time on `sim` by the tests
// that drive them directly: SimulationTestSeam{sim}.dayEnd(), and the run's
// record for a test to set up: SimulationTestSeam::edit(sim). Each settles
// the state first, as any call from outside the steps does.
struct SimulationTestSeam {
    Simulation& sim;

    void Eigyo() {
        Simulation& s = outside();
        s.Eigyo(*s.m_listener);
    }
    void boxRegulation() { outside().boxRegulation(); }
    void rireki_count(int a) { outside().rireki_count(a); }
    void dayEnd() {
        Simulation& s = outside();
        s.dayEnd(*s.m_listener);
    }
    void buildRow() { outside().buildRow(); }

    // The costs of a spin under the premises in force.
    const Simulation::SpinCosts& costs() { return outside().spinCosts(); }
    // The balance (shushi) of `t`'s balls in hand and yen put in at the
    // premises' exchange rate, with `t`'s exchanges today.
    float shushiOf(const TodayRecord& t) {
        return dayBalance(t.kankinDone, t.mochidama, t.tounyu, outside().premises().kankin).shushi;
    }

    // The run's record of `sim`, settled, for a test that sets a state up;
    // the next quick spin is booked in full, as after any outside change.
    static DigiState& edit(Simulation& sim) {
        sim.touched();
        return sim.m_state;
    }

private:
    Simulation& outside() {
        sim.touched();
        return sim;
    }
};

}  // namespace zelbo
