#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/sound.h"
#include "engine/simulation.h"
#include "ui/digi_menu.h"
#include "ui/run_controller.h"

class QTimer;

namespace zelbo {

class AnswerWindow;
class DigiFace;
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
// balance graphs, and the menu bar. Its run (RunController) owns the
// simulation and the timers of the spin cycle and writes what the engine
// tells it into the window's panels.
class FormDigi : public QMainWindow {
    Q_OBJECT
public:
    // Shows a box with a title and a text and waits for the user.
    using MessageBoxFn = std::function<void(const QString& title, const QString& text)>;

    FormDigi(Zentei& zentei, HistoryStore& store, QWidget* parent = nullptr);
    ~FormDigi() override;

    // The box that tells, once the window is first shown, what could not be
    // read of the premises it last closed with.
    void setMessageBox(MessageBoxFn fn) { m_messageBox = std::move(fn); }
    // That notice; empty when the premises were read whole (or not there).
    const std::string& startNotice() const { return m_startNotice; }
    // The file of the saved parlours, taken by the load.
    const std::string& parlourFile() const { return m_parlourFile; }

    // The run: the simulation, the timers, the pause and the hidden pace.
    RunController& run() const { return *m_run; }
    Simulation& simulation() { return m_run->simulation(); }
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
    bool paused() const { return m_run->paused(); }

public slots:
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

private:
    void buildControls();
    void buildMenu();
    void Form_Load();
    // The premises dialog has replaced the premises.
    void premisesReplaced();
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
    HistoryStore* m_store;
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
    RunController* m_run = nullptr;

    QPointer<zenteif> m_zenteif;
    QPointer<siyouf> m_siyouf;
    QPointer<setumeif> m_setumeif;
    QPointer<versionf> m_versionf;
    QPointer<salesf> m_salesf;
    QPointer<AnswerWindow> m_answer;
};

}  // namespace zelbo
