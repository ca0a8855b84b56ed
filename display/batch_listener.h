#pragma once

#include "digi_state.h"
#include "listener.h"

namespace zelbo {

// Stands between the engine and the window while hidden spins are booked back
// to back: every call goes through at once (see RelayListener), except that today's panel is
// refreshed only with the last state of a batch. The panel then shows what it
// would have shown after the last spin, without being redrawn thousands of
// times in one frame. A call that touches the same controls first brings the
// panel up to date, so the order of what is seen stays that of the steps.
class BatchListener : public RelayListener {
public:
    explicit BatchListener(DigiListener& target) : RelayListener(target) {}
    ~BatchListener() override { flush(); }

    // Refreshes today's panel with the last state held back, if any.
    void flush() {
        if (m_pending) {
            m_pending = false;
            target().toujituHyouji(m_state);
        }
    }

    void toujituHyouji(const DigiState& s) override {
        m_state = s;
        m_pending = true;
    }

    // The calls that touch today's panel or cover it bring it up to date
    // first; every other call goes through as it comes (RelayListener).
    void timeServiceNotice(bool shown) override {
        flush();
        RelayListener::timeServiceNotice(shown);
    }
    void resetPanels(const DigiState& s) override {
        flush();
        RelayListener::resetPanels(s);
    }
    void hideAnnouncements() override {
        flush();
        RelayListener::hideAnnouncements();
    }
    void errorHyouji(const ErrorReport& report, int form) override {
        flush();
        RelayListener::errorHyouji(report, form);
    }

private:
    DigiState m_state;
    bool m_pending = false;
};

}  // namespace zelbo
