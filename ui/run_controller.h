#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "display/frame_listener.h"
#include "engine/listener.h"
#include "engine/simulation.h"

class QTimer;
class QWidget;

namespace zelbo {

class DigiFace;
class FaceSurface;
class GraphFrame;
class ReviewPanel;
class RirekiPanel;
class Sequencer;
class SoundPlayer;
class StatusPanel;
class ValuePanel;
class ZenteiPanel;

// The controls of the main window that show the run.
struct RunPanels {
    QWidget* owner = nullptr;  // the window; the error box stands over it
    DigiFace* face = nullptr;
    RirekiPanel* rireki = nullptr;
    ReviewPanel* review = nullptr;
    StatusPanel* status = nullptr;
    ZenteiPanel* zentei = nullptr;
    GraphFrame* graphs = nullptr;
    ValuePanel* today = nullptr;
    ValuePanel* ruikei = nullptr;
    SoundPlayer* sound = nullptr;
};

// The run of the main window: the simulation, the three timers of the spin
// cycle (`Timer1` … `Timer3`), the pause, the pace of hidden spins, and the
// engine's listener that hands each call to the panel it writes. The window
// keeps the menus and says what the user asked for.
//
// With the display wholly hidden, spins are booked back to back in slices of
// a few milliseconds on the engine's quick path, between which the window
// handles its other events; each slice ends with the rest of a day written
// through FrameListener, which writes the screen once a frame.
class RunController : public QObject, public FrameTarget {
    Q_OBJECT
public:
    // A monotonic clock in nanoseconds: the pace of hidden spins.
    using PaceClock = std::function<std::int64_t()>;
    // How long one slice of hidden spins lasts at most, give or take a few
    // spins and the rest of the day it ends in, and how long a screen frame
    // lasts.
    static constexpr std::int64_t kSliceNs = 4'000'000;
    static constexpr std::int64_t kFrameNs = 16'666'667;
    // Spins booked between two looks at the clock.
    static constexpr int kSpinsPerLook = 32;

    // The panels outlive the controller.
    RunController(HistoryStore& store, const RunPanels& panels, QObject* parent = nullptr);
    ~RunController() override;

    Simulation& simulation() { return m_sim; }
    const Simulation& simulation() const { return m_sim; }
    QTimer* timer1() const { return m_timer1; }
    QTimer* timer2() const { return m_timer2; }
    QTimer* timer3() const { return m_timer3; }
    Sequencer& sequencer() const { return *m_sequencer; }

    // The clock hidden spins are paced by (the system's steady clock unless
    // set); it must move on, or a slice never ends.
    void setPaceClock(PaceClock clock);
    // Writes what hidden spins left waiting for the next screen frame now.
    void writeFrame();
    bool frameWaiting() const { return m_frame.pending(); }

    // Whether a run goes (started and not reset), paused or not.
    bool going() const { return m_going; }
    bool paused() const { return m_paused; }

    // Start: the timers run and the engine begins a run.
    void start();
    // Reset: the timers stop and the run is cleared.
    void reset();
    // The timers stand where they are and start again with the intervals
    // they had: the spin in progress, its animation and the run's clock go
    // on as if never stopped. Nothing happens without a run, or when it is
    // already so.
    void pause();
    void resume();
    // The timers stop for good (the window closes).
    void stop();
    // The digital display shown, or hidden in mode `index` (0..3).
    void showDisplay();
    void hideDisplay(int index);

    // Shows a failure in the error box's form; the spin cycle waits for it.
    void showError(const ErrorReport& report, int form);

    // A timer's interval in milliseconds, 0 stopping it.
    static void setInterval(QTimer* timer, int ms);
    static int interval(const QTimer* timer);

public slots:
    // The spin cycle: lottery, display and accounting.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

protected:
    // DigiListener: what the engine shows, each call handed to its panel.
    void zenteiHyouji(const std::array<std::string, 9>& texts) override;
    void hakokiseiNotice(int code) override;
    void timeServiceNotice(bool shown) override;
    void toujituHyouji(const DigiState& s) override;
    void writeToday(const DigiState& s, int timeservice) override;
    void ruikeiHyouji(const DigiState& s) override;
    void resetPanels(const DigiState& s) override;
    void graphSegment(GraphPoint from, GraphPoint to) override;
    void graphNewDay(const DigiState& s) override;
    void graphClear() override;
    void storeDaysChanged() override;
    void rirekiAdd(std::string_view text) override;
    void rirekiSelect(int index) override;
    void rirekiClear() override;
    void modeLamp(int k) override;
    void textLuckyNo(std::string_view text) override;
    void hideAnnouncements() override;
    void fuda(int i, bool shown) override;
    void dorubakoCount(int n) override;
    void dorubakoHideAll() override;
    void reelsReset() override;
    void croonReset() override;
    void soundStop() override;
    void errorHyouji(const ErrorReport& report, int form) override;
    // The window hears every call, and its calls may fail.
    bool mayFail() const override { return true; }
    bool spinNotices() const override { return true; }

private:
    // With the display wholly hidden, books spins back to back for one
    // slice and the rest of its last day, then writes them when a screen
    // frame is due.
    void runHiddenSpins();
    // Writes what waits for a screen frame, the pace clock standing at `now`.
    void writeFrameAt(std::int64_t now);
    // Runs a command or step; a failure is shown in the error box's form.
    template <class Body>
    void guarded(const char* source, int form, Body body);

    RunPanels m_panels;
    Simulation m_sim;
    // What hidden spins show, until the next screen frame.
    FrameListener m_frame;
    PaceClock m_clock;
    std::int64_t m_lastFrameNs = 0;
    bool m_framed = false;  // a frame was written since the load or the clock was set
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timer3 = nullptr;
    bool m_going = false;
    bool m_paused = false;
    // The timers' intervals when the run was paused.
    std::array<int, 3> m_pausedIntervals{};
    // Set while the error box is shown: the spin cycle waits for it.
    bool m_errorShowing = false;
    std::uint64_t m_errorsShown = 0;
    // The spin animation on the face (Timer2).
    std::unique_ptr<FaceSurface> m_surface;
    std::unique_ptr<Sequencer> m_sequencer;
};

}  // namespace zelbo
