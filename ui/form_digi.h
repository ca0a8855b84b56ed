#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/frame_listener.h"
#include "display/sound.h"
#include "engine/listener.h"
#include "engine/simulation.h"
#include "ui/digi_menu.h"

class QTimer;

namespace zelbo {

class AnswerWindow;
class DigiFace;
class FaceSurface;
class Sequencer;
class GraphFrame;
class HelpViewer;
class ReviewPanel;
class RirekiPanel;
class StatusPanel;
class ValuePanel;
class ZenteiPanel;
class salesf;
class setumeif;
class siyouf;
class versionf;
class zenteif;

// The main window "ｾﾞﾙﾎﾞｼﾐｭﾚｰｼｮﾝ": the machine face, today's history, the
// status panel, the premises, today's and the cumulative results and the
// balance graphs, the menu bar and the three timers of the spin cycle. It
// owns the run and shows what the engine tells it.
//
// With the display wholly hidden, spins are booked back to back in slices of
// a few milliseconds, between which the window handles its other events,
// and what they show is written once a screen frame (FrameListener).
class FormDigi : public QMainWindow, public FrameTarget {
    Q_OBJECT
public:
    // Shows a box with a title and a text and waits for the user.
    using MessageBoxFn = std::function<void(const QString& title, const QString& text)>;
    // A monotonic clock in nanoseconds: the pace of hidden spins.
    using PaceClock = std::function<std::int64_t()>;
    // How long one slice of hidden spins lasts at most, give or take a few
    // spins, and how long a screen frame lasts.
    static constexpr std::int64_t kSliceNs = 4'000'000;
    static constexpr std::int64_t kFrameNs = 16'666'667;
    // Spins booked between two looks at the clock.
    static constexpr int kSpinsPerLook = 32;

    FormDigi(Zentei& zentei, HistoryStore& store, QWidget* parent = nullptr);
    ~FormDigi() override;

    // The clock hidden spins are paced by (the system's steady clock unless
    // set); it must move on, or a slice never ends.
    void setPaceClock(PaceClock clock);
    // The box that tells, once the window is first shown, what could not be
    // read of the premises it last closed with.
    void setMessageBox(MessageBoxFn fn) { m_messageBox = std::move(fn); }
    // That notice; empty when the premises were read whole (or not there).
    const std::string& startNotice() const { return m_startNotice; }
    // The file of the saved parlours, taken by the load.
    const std::string& parlourFile() const { return m_parlourFile; }

    // Writes what hidden spins left waiting for the next screen frame now.
    void writeFrame();
    bool frameWaiting() const { return m_frame.pending(); }

    Simulation& simulation() { return m_sim; }
    DigiMenu* menu() const { return m_menu; }
    QWidget* client() const { return m_client; }
    DigiFace* face() const { return m_face; }
    RirekiPanel* rirekiPanel() const { return m_rireki; }
    ReviewPanel* reviewPanel() const { return m_review; }
    StatusPanel* statusPanel() const { return m_status; }
    ZenteiPanel* zenteiPanel() const { return m_zentei; }
    GraphFrame* graphFrame() const { return m_graphs; }
    ValuePanel* todayPanel() const { return m_today; }
    ValuePanel* ruikeiPanel() const { return m_ruikei; }
    QTimer* timer1() const { return m_timer1; }
    QTimer* timer2() const { return m_timer2; }
    QTimer* timer3() const { return m_timer3; }
    Sequencer& sequencer() const { return *m_sequencer; }
    // The window's sound: the sound switch and the cues of the spin.
    SoundPlayer& sound() { return m_sound; }

    // The secondary windows while they are open.
    zenteif* premisesDialog() const;
    siyouf* usageWindow() const;
    setumeif* machineWindow() const;
    versionf* versionWindow() const;
    salesf* softwareWindow() const;
    HelpViewer* helpWindow() const;
    AnswerWindow* answerWindow() const;

    // Whether the run is paused (a6): the timers stand, a hidden run books
    // nothing, and resuming goes on where it stood.
    bool paused() const { return m_menu->state().paused; }

    // A timer's interval in milliseconds, 0 stopping it.
    static void setInterval(QTimer* timer, int ms);
    static int interval(const QTimer* timer);

public slots:
    // The spin cycle: lottery, display and accounting.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // Menu commands.
    void openZenteif();           // a2
    void startRun();              // a3
    void resetRun();              // a4
    void pauseOrResume();         // a6
    void quit();                  // a5
    void showDisplay();           // b2
    void hideDisplay(int index);  // b4(index)
    void showRuikei();            // c2
    void hideRuikei();            // c3
    void showReview();            // e2
    void hideReview();            // e3
    void switchSoundOn();         // f2
    void switchSoundOff();        // f3
    void openHelp();              // d2
    void openSiyouf();            // d3
    void openSetumeif();          // d4
    void openVersionf();          // d6
    void openSalesf();            // d7
    void openAnswerWindow();      // g2

    // The day review's show button.
    void Command_Disp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // DigiListener: what the engine shows.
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
    void buildControls();
    void buildMenu();
    void Form_Load();
    // The premises dialog has replaced the premises.
    void premisesReplaced();
    // With the display wholly hidden, books spins back to back for one
    // slice, then writes them when a screen frame is due.
    void runHiddenSpins();
    // Writes what waits for a screen frame, the pace clock standing at `now`.
    void writeFrameAt(std::int64_t now);
    // Runs a command or step; a failure is shown in the error box's form.
    template <class Body>
    void guarded(const char* source, int form, Body body);

    // The premises as the dialog edits them; the dialog's OK hands them to
    // the engine. The load takes those the window last closed with, and
    // closing keeps them for the next start.
    Zentei* m_premises;
    std::string m_parlourFile;
    std::string m_startNotice;
    bool m_noticeDue = false;
    MessageBoxFn m_messageBox;
    Simulation m_sim;
    // What hidden spins show, until the next screen frame.
    FrameListener m_frame;
    PaceClock m_clock;
    std::int64_t m_lastFrameNs = 0;
    bool m_framed = false;  // a frame was written since the load or the clock was set
    SoundPlayer m_sound;
    DigiMenu* m_menu = nullptr;
    QWidget* m_client = nullptr;
    DigiFace* m_face = nullptr;
    RirekiPanel* m_rireki = nullptr;
    ReviewPanel* m_review = nullptr;
    StatusPanel* m_status = nullptr;
    ZenteiPanel* m_zentei = nullptr;
    GraphFrame* m_graphs = nullptr;
    ValuePanel* m_today = nullptr;
    ValuePanel* m_ruikei = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timer3 = nullptr;
    // The timers' intervals when the run was paused.
    std::array<int, 3> m_pausedIntervals{};
    // Set while the error box is shown: the spin cycle waits for it.
    bool m_errorShowing = false;
    // The spin animation on the face (Timer2).
    std::unique_ptr<FaceSurface> m_surface;
    std::unique_ptr<Sequencer> m_sequencer;

    QPointer<zenteif> m_zenteif;
    QPointer<siyouf> m_siyouf;
    QPointer<setumeif> m_setumeif;
    QPointer<versionf> m_versionf;
    QPointer<salesf> m_salesf;
    QPointer<AnswerWindow> m_answer;
};

}  // namespace zelbo
