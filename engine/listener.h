#pragma once

#include <array>
#include <string>
#include <string_view>

#include "digi_state.h"
#include "error_report.h"

namespace zelbo {

// A point of a balance graph, in twips.
struct GraphPoint {
    float x = 0;
    float y = 0;
    bool operator==(const GraphPoint&) const = default;
};

// Everything the engine asks of the presentation goes through this
// interface. The window implements it; the driver and most tests use the
// do-nothing version. Calls arrive in the order the steps make them; the
// state passed is the run state as it stands at that moment.
class DigiListener {
public:
    virtual ~DigiListener() = default;

    // The premises panel rows 0..8 (at Start).
    virtual void zenteiHyouji(const std::array<std::string, 9>& /*texts*/) {}
    // Start: the box-regulation notice for a code (1 hides it) and the lucky
    // time notice shown when the service applies.
    virtual void hakokiseiNotice(int /*code*/) {}
    virtual void timeServiceNotice(bool /*shown*/) {}

    // Today's panel, the day and clock, the lucky time bar and "確変中".
    virtual void toujituHyouji(const DigiState& /*s*/) {}
    // The cumulative panel after a day end (twelve values of ruikeiValues).
    virtual void ruikeiHyouji(const DigiState& /*s*/) {}
    // Reset writes the cleared values into both panels and the clock.
    virtual void resetPanels(const DigiState& /*s*/) {}

    // Today's graph: the next blue segment (every fifth spin).
    virtual void graphSegment(GraphPoint /*from*/, GraphPoint /*to*/) {}
    // Today's graph for a new day: cleared, then the red per-day line of the
    // block through hibetsuShushi(0 .. hibetsuSlot - 1).
    virtual void graphNewDay(const DigiState& /*s*/) {}
    // Today's graph cleared (Reset).
    virtual void graphClear() {}
    // The day list of the review rebuilt from the store (day end).
    virtual void comboTouroku() {}

    // Today's history list: add a line, select an index (-1 clears the
    // selection), clear.
    virtual void rirekiAdd(std::string_view /*text*/) {}
    virtual void rirekiSelect(int /*index*/) {}
    virtual void rirekiClear() {}

    // Mode lamps: all six hidden, then lamp k shown.
    virtual void modeLamp(int /*k*/) {}
    virtual void textLuckyNo(std::string_view /*text*/) {}
    // TextInformation and TextMode hidden.
    virtual void hideAnnouncements() {}

    // Status tags fuda(0..2).
    virtual void fuda(int /*i*/, bool /*shown*/) {}
    // Box update every fifth spin: boxes 1..n shown, box n + 1 hidden, the
    // boxes above left as they are.
    virtual void dorubakoCount(int /*n*/) {}
    // All forty boxes hidden.
    virtual void dorubakoHideAll() {}

    // Reels back to 0, 1, 0.
    virtual void reelsReset() {}
    // Reset: the wing and the croon balls hidden.
    virtual void croonReset() {}
    virtual void soundStop() {}

    // A failed step or command, in message form 1 or 2.
    virtual void errorHyouji(const ErrorReport& /*report*/, int /*form*/) {}

    // False for a listener none of whose calls can throw: the engine then
    // runs its steps without keeping a copy to roll back to.
    virtual bool mayFail() const { return true; }

    // False for a listener that needs nothing but the day ends
    // (ruikeiHyouji): the engine then runs its steps without any other call
    // and without the work done only for those calls.
    virtual bool spinNotices() const { return true; }
};

// The listener that does nothing.
class NullListener final : public DigiListener {
public:
    bool mayFail() const override { return false; }
    bool spinNotices() const override { return false; }
};

DigiListener& nullListener();

}  // namespace zelbo
