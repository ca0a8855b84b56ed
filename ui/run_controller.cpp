#include "ui/run_controller.h"

#include <QTimer>
#include <QWidget>
#include <chrono>

#include "display/digi_face.h"
#include "display/digi_modes.h"
#include "display/face_surface.h"
#include "display/sequencer.h"
#include "display/sound.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "results/panel_texts.h"
#include "results/review_panel.h"
#include "results/rireki_panel.h"
#include "results/status_panel.h"
#include "results/value_panel.h"
#include "results/zentei_panel.h"
#include "ui/error_box.h"

namespace zelbo {

namespace {

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RunController::RunController(HistoryStore& store, const RunPanels& panels, QObject* parent)
    : QObject(parent),
      m_panels(panels),
      m_sim(store),
      m_frame(*this, m_sim.premises()),
      m_clock(steadyNs) {
    setObjectName("RunController");
    m_sim.setListener(*this);
    m_timer1 = new QTimer(this);
    m_timer2 = new QTimer(this);
    m_timer3 = new QTimer(this);
    m_timer1->setObjectName("Timer1");
    m_timer2->setObjectName("Timer2");
    m_timer3->setObjectName("Timer3");
    for (QTimer* t : {m_timer1, m_timer2, m_timer3}) {
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(m_timer1, &QTimer::timeout, this, &RunController::Timer1_Timer);
    connect(m_timer2, &QTimer::timeout, this, &RunController::Timer2_Timer);
    connect(m_timer3, &QTimer::timeout, this, &RunController::Timer3_Timer);
    m_surface = std::make_unique<FaceSurface>(*m_panels.face, *m_panels.sound, [this](int ms) {
        // The animation sets its own pace, but never wakes a stopped run.
        if (m_timer2->isActive()) {
            setInterval(m_timer2, ms);
        }
    });
    m_sequencer = std::make_unique<Sequencer>(*m_surface);
}

RunController::~RunController() {
    // The engine must not call into panels that are being taken apart.
    m_sim.setListener(nullListener());
}

template <class Body>
void RunController::guarded(const char* source, int form, Body body) {
    try {
        body();
    } catch (...) {
        showError(reportCurrentException(source), form);
    }
}

void RunController::setInterval(QTimer* timer, int ms) {
    if (ms <= 0) {
        timer->stop();
        return;
    }
    if (timer->interval() != ms || !timer->isActive()) {
        timer->start(ms);
    }
}

int RunController::interval(const QTimer* timer) {
    return timer->isActive() ? timer->interval() : 0;
}

// ---- The spin cycle --------------------------------------------------------

void RunController::Timer1_Timer() {
    if (m_errorShowing) {
        return;
    }
    if (m_sim.state().digiMode == kDigiHideAll) {
        runHiddenSpins();
        return;
    }
    writeFrame();
    m_sim.lotteryStep();
}

// A hidden spin needs nothing of the timers but their turn: the lottery and
// the accounting follow one another at once, spin after spin, until the
// slice is used; then the window gets back to its other events. The spins
// go as the driver plays them, on the engine's quick path with a listener
// that needs nothing: no call, no copy to roll back to, nothing worked out
// for the screen. When the slice is used, the rest of the day is played
// step by step through m_frame, and its day end writes every control of the
// run anew (today's list and graph, the tags, the boxes, the lamps, the
// lucky number, the reels, the cumulative panel, the review's day list).
// From the day end on m_frame has heard every call, so what it writes is
// what writes at every spin would leave; it writes when a screen frame is
// due, so no control is written more often than the screen can show it.
// The spins and their order are those of the timers either way.
void RunController::runHiddenSpins() {
    if (!m_timer1->isActive()) {
        return;  // a stopped run books nothing
    }
    const std::int64_t start = m_clock();
    std::int64_t now = start;
    m_sim.setListener(nullListener());
    do {
        for (int i = 0; i < kSpinsPerLook; ++i) {
            m_sim.spin();
        }
        now = m_clock();
    } while (now - start < kSliceNs);
    m_sim.setListener(m_frame);
    // A step that fails shows its box and ends the slice.
    const std::uint64_t errors = m_errorsShown;
    const double day = m_sim.state().dayNo;
    while (m_sim.state().dayNo == day && m_errorsShown == errors) {
        m_sim.lotteryStep();
        m_sim.accountingStep();
    }
    m_sim.setListener(*this);
    if (!m_framed || now - m_lastFrameNs >= kFrameNs) {
        writeFrameAt(now);
    }
}

void RunController::writeFrame() {
    if (m_frame.pending()) {
        writeFrameAt(m_clock());
    }
}

void RunController::writeFrameAt(std::int64_t now) {
    if (!m_frame.pending()) {
        return;
    }
    m_framed = true;
    m_lastFrameNs = now;
    guarded("FormDigi", 2, [this] { m_frame.flush(); });
}

void RunController::setPaceClock(PaceClock clock) {
    m_clock = clock ? std::move(clock) : PaceClock(steadyNs);
    m_framed = false;
}

// The display step: the spin animation, at the pace it sets itself; when it
// is over the spin goes to the accounting step.
void RunController::Timer2_Timer() {
    if (m_errorShowing || m_sim.state().phase != kPhaseDisplay) {
        return;
    }
    writeFrame();
    guarded("Timer2", 2, [this] {
        if (m_sequencer->tick(m_sim.state(), m_sim.premises())) {
            m_sim.skipDisplay();
        }
    });
}

void RunController::Timer3_Timer() {
    if (m_errorShowing || m_sim.state().phase != kPhaseAccounting) {
        return;
    }
    writeFrame();
    m_sim.accountingStep();
}

// ---- Commands --------------------------------------------------------------

void RunController::start() {
    setInterval(m_timer1, 1);
    setInterval(m_timer2, 10);
    setInterval(m_timer3, 1);
    m_going = true;
    m_paused = false;
    if (m_sim.start()) {
        m_sequencer->rewind();
    }
}

void RunController::reset() {
    stop();
    m_going = false;
    m_paused = false;
    m_sim.reset();
}

void RunController::stop() {
    setInterval(m_timer1, 0);
    setInterval(m_timer2, 0);
    setInterval(m_timer3, 0);
}

void RunController::pause() {
    if (!m_going || m_paused) {
        return;
    }
    writeFrame();
    const std::array<QTimer*, 3> timers{m_timer1, m_timer2, m_timer3};
    for (std::size_t i = 0; i < timers.size(); ++i) {
        m_pausedIntervals[i] = interval(timers[i]);
        setInterval(timers[i], 0);
    }
    m_paused = true;
}

void RunController::resume() {
    if (!m_going || !m_paused) {
        return;
    }
    m_paused = false;
    const std::array<QTimer*, 3> timers{m_timer1, m_timer2, m_timer3};
    for (std::size_t i = 0; i < timers.size(); ++i) {
        setInterval(timers[i], m_pausedIntervals[i]);
    }
}

void RunController::showDisplay() {
    const DigiModeChange change = showSpins(m_sim.state(), *m_surface);
    m_sim.setDigiMode(change.digiMode);
    if (interval(m_timer1) != 0) {
        setInterval(m_timer1, 1);
    }
}

void RunController::hideDisplay(int index) {
    if (const auto change = hideSpins(m_sim.state(), m_sequencer->anim(), index, *m_surface)) {
        m_sim.setDigiMode(change->digiMode);
        if (change->displayEnded) {
            m_sim.skipDisplay();
        }
    }
    if (interval(m_timer1) != 0) {
        setInterval(m_timer1, 1);
    }
}

void RunController::showError(const ErrorReport& report, int form) {
    if (report.number == 0) {
        return;
    }
    // The spin cycle waits while the box is shown, so that a failing step
    // does not stack one box on another.
    const bool was = m_errorShowing;
    m_errorShowing = true;
    ++m_errorsShown;
    Error_Hyouji(report, form, m_panels.owner);
    m_errorShowing = was;
}

// ---- DigiListener ----------------------------------------------------------

void RunController::zenteiHyouji(const std::array<std::string, 9>& texts) {
    m_panels.zentei->setTexts(texts);
    // The panel shows the premises Start played: the engine's own.
    m_panels.zentei->setBallPrice(m_sim.premises().kasidama);
}

void RunController::hakokiseiNotice(int code) {
    m_panels.status->setHakokisei(code);
}

void RunController::timeServiceNotice(bool shown) {
    m_panels.status->setTimeService(shown);
}

void RunController::toujituHyouji(const DigiState& s) {
    writeToday(s, m_sim.premises().timeservice);
}

void RunController::writeToday(const DigiState& s, int timeservice) {
    m_panels.today->setTexts(toujituTexts(s));
    m_panels.rireki->setClock(clockTexts(s));
    m_panels.status->setTimeService(timeServiceShown(timeservice, s.playSec));
    m_panels.status->setTextMode(s.modeNo != kModeNormal);
}

void RunController::ruikeiHyouji(const DigiState& s) {
    m_panels.ruikei->setTexts(ruikeiTexts(s));
    m_panels.ruikei->setRowColour(10, ruikeiRow10Blue(s) ? Qt::blue : Qt::red);
}

void RunController::resetPanels(const DigiState& s) {
    m_panels.today->setTexts(toujituPlainTexts(s));
    m_panels.rireki->setClock(clockPlainTexts(s));
    m_panels.ruikei->setTexts(ruikeiPlainTexts(s));
}

void RunController::graphSegment(GraphPoint from, GraphPoint to) {
    m_panels.graphs->today()->drawLine(from, to, kGraphBlue);
}

void RunController::graphNewDay(const DigiState& s) {
    ::zelbo::graphNewDay(*m_panels.graphs->today(), s);
}

void RunController::graphClear() {
    m_panels.graphs->today()->Graph_Clear();
}

// A day end leaves the day list to be refilled when it is next looked at;
// what the user has typed or picked stays.
void RunController::storeDaysChanged() {
    m_panels.review->markDaysStale();
}

void RunController::rirekiAdd(std::string_view text) {
    m_panels.rireki->add(text);
}

void RunController::rirekiSelect(int index) {
    m_panels.rireki->select(index);
}

void RunController::rirekiClear() {
    m_panels.rireki->clear();
}

void RunController::modeLamp(int k) {
    showLamp(*m_panels.face, k);
}

void RunController::textLuckyNo(std::string_view text) {
    m_panels.face->setLuckyNo(text);
}

void RunController::hideAnnouncements() {
    m_panels.face->hideInformation();
    m_panels.status->setTextMode(false);
}

void RunController::fuda(int i, bool shown) {
    m_panels.status->setFuda(i, shown);
}

void RunController::dorubakoCount(int n) {
    m_panels.status->showBoxes(n);
}

void RunController::dorubakoHideAll() {
    m_panels.status->hideAllBoxes();
}

void RunController::reelsReset() {
    m_panels.face->resetReels();
}

void RunController::croonReset() {
    m_panels.face->croonReset();
}

void RunController::soundStop() {
    m_panels.sound->Sound_Stop();
}

void RunController::errorHyouji(const ErrorReport& report, int form) {
    showError(report, form);
}

}  // namespace zelbo
