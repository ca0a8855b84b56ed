#pragma once

#include "digi_state.h"
#include "listener.h"

namespace zelbo {

// Stands between the engine and the window while hidden spins are booked back
// to back: every call goes through at once, except that today's panel is
// refreshed only with the last state of a batch. The panel then shows what it
// would have shown after the last spin, without being redrawn thousands of
// times in one frame. A call that touches the same controls first brings the
// panel up to date, so the order of what is seen stays that of the steps.
class BatchListener : public DigiListener {
public:
    explicit BatchListener(DigiListener& target) : m_target(target) {}
    ~BatchListener() override { flush(); }

    // Refreshes today's panel with the last state held back, if any.
    void flush() {
        if (m_pending) {
            m_pending = false;
            m_target.toujituHyouji(m_state);
        }
    }

    void toujituHyouji(const DigiState& s) override {
        m_state = s;
        m_pending = true;
    }

    void zenteiHyouji(const std::array<std::string, 9>& texts) override {
        m_target.zenteiHyouji(texts);
    }
    void hakokiseiNotice(int code) override { m_target.hakokiseiNotice(code); }
    void timeServiceNotice(bool shown) override {
        flush();
        m_target.timeServiceNotice(shown);
    }
    void ruikeiHyouji(const DigiState& s) override { m_target.ruikeiHyouji(s); }
    void resetPanels(const DigiState& s) override {
        flush();
        m_target.resetPanels(s);
    }
    void graphSegment(GraphPoint from, GraphPoint to) override { m_target.graphSegment(from, to); }
    void graphNewDay(const DigiState& s) override { m_target.graphNewDay(s); }
    void graphClear() override { m_target.graphClear(); }
    void comboTouroku() override { m_target.comboTouroku(); }
    void rirekiAdd(std::string_view text) override { m_target.rirekiAdd(text); }
    void rirekiSelect(int index) override { m_target.rirekiSelect(index); }
    void rirekiClear() override { m_target.rirekiClear(); }
    void modeLamp(int k) override { m_target.modeLamp(k); }
    void textLuckyNo(std::string_view text) override { m_target.textLuckyNo(text); }
    void hideAnnouncements() override {
        flush();
        m_target.hideAnnouncements();
    }
    void fuda(int i, bool shown) override { m_target.fuda(i, shown); }
    void dorubakoCount(int n) override { m_target.dorubakoCount(n); }
    void dorubakoHideAll() override { m_target.dorubakoHideAll(); }
    void reelsReset() override { m_target.reelsReset(); }
    void croonReset() override { m_target.croonReset(); }
    void soundStop() override { m_target.soundStop(); }
    void errorHyouji(const ErrorReport& report, int form) override {
        flush();
        m_target.errorHyouji(report, form);
    }
    bool mayFail() const override { return m_target.mayFail(); }

private:
    DigiListener& m_target;
    DigiState m_state;
    bool m_pending = false;
};

}  // namespace zelbo
