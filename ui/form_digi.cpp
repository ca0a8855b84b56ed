#include "ui/form_digi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "cli/parlour_store.h"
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
#include "ui/answer_window.h"
#include "ui/error_box.h"
#include "ui/form_digi_layout.h"
#include "ui/help_viewer.h"
#include "ui/salesf.h"
#include "ui/saved_premises.h"
#include "ui/setumeif.h"
#include "ui/siyouf.h"
#include "ui/versionf.h"
#include "ui/zenteif.h"
#include "widgets/zenteis.h"

namespace zelbo {

namespace {

inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 430;
// The title of the box that tells what could not be read of the premises
// last closed with.
inline constexpr const char* kLastPremisesTitle = "前回の前提";

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

FormDigi::FormDigi(Zentei& zentei, HistoryStore& store, QWidget* parent)
    : QMainWindow(parent),
      m_premises(&zentei),
      m_sim(store),
      m_frame(*this, m_sim.premises()),
      m_clock(steadyNs) {
    m_sim.setListener(*this);
    m_messageBox = [this](const QString& title, const QString& text) {
        // Kept on the heap: if the window goes while the box waits, the box goes with it.
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        setJapaneseButtons(*box);
        box->exec();
    };
    setObjectName("FormDigi");
    setWindowTitle("ｾﾞﾙﾎﾞｼﾐｭﾚｰｼｮﾝ");
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_timer1 = new QTimer(this);
    m_timer2 = new QTimer(this);
    m_timer3 = new QTimer(this);
    m_timer1->setObjectName("Timer1");
    m_timer2->setObjectName("Timer2");
    m_timer3->setObjectName("Timer3");
    for (QTimer* t : {m_timer1, m_timer2, m_timer3}) {
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(m_timer1, &QTimer::timeout, this, &FormDigi::Timer1_Timer);
    connect(m_timer2, &QTimer::timeout, this, &FormDigi::Timer2_Timer);
    connect(m_timer3, &QTimer::timeout, this, &FormDigi::Timer3_Timer);
    buildControls();
    m_surface = std::make_unique<FaceSurface>(*m_face, m_sound, [this](int ms) {
        // The animation sets its own pace, but never wakes a stopped run.
        if (m_timer2->isActive()) {
            setInterval(m_timer2, ms);
        }
    });
    m_sequencer = std::make_unique<Sequencer>(*m_surface);
    buildMenu();
    Form_Load();
}

FormDigi::~FormDigi() {
    // The engine must not call into a window that is being taken apart.
    m_sim.setListener(nullListener());
}

template <class Body>
void FormDigi::guarded(const char* source, int form, Body body) {
    try {
        body();
    } catch (...) {
        errorHyouji(reportCurrentException(source), form);
    }
}

void FormDigi::buildControls() {
    m_client = new QWidget(this);
    m_client->setObjectName("FormDigiClient");
    setBackground(m_client, kFormColour);
    setCentralWidget(m_client);

    m_face = new DigiFace(m_client);
    m_rireki = new RirekiPanel(m_client);
    m_review = new ReviewPanel(m_client);
    m_status = new StatusPanel(m_client);
    m_zentei = new ZenteiPanel(m_client);
    m_graphs = new GraphFrame(m_client);
    const auto captions = [](const auto& arr) {
        return std::vector<const char*>(arr.begin(), arr.end());
    };
    m_today = new ValuePanel(m_client, "pichyouji", "Picture4", "hyoujimei(13)", "（当日成績）",
                             kFontPGothic, "hyoujimei", "hyouji", captions(kHyoujimei));
    m_ruikei =
        new ValuePanel(m_client, "picruikei", "Picture5", "rhyoujimei(14)", "（前日までの累計）",
                       kFontPMincho, "rhyoujimei", "rhyouji", captions(kRhyoujimei));
    m_review->bind(m_sim.store(), *m_graphs->review());
    connect(m_review->showButton(), &QPushButton::clicked, this, &FormDigi::Command_Disp_Click);
}

void FormDigi::buildMenu() {
    m_menu = new DigiMenu(menuBar(), this);
    const auto on = [this](const char* name, auto slot) {
        connect(m_menu->action(name), &QAction::triggered, this, slot);
    };
    on("a2", &FormDigi::openZenteif);
    on("a3", &FormDigi::startRun);
    on("a4", &FormDigi::resetRun);
    on("a6", &FormDigi::pauseOrResume);
    on("a5", &FormDigi::quit);
    on("b2", &FormDigi::showDisplay);
    for (int i = 0; i < 4; ++i) {
        connect(m_menu->action(QString("b4(%1)").arg(i)), &QAction::triggered, this,
                [this, i] { hideDisplay(i); });
    }
    on("c2", &FormDigi::showRuikei);
    on("c3", &FormDigi::hideRuikei);
    on("e2", &FormDigi::showReview);
    on("e3", &FormDigi::hideReview);
    on("f2", &FormDigi::switchSoundOn);
    on("f3", &FormDigi::switchSoundOff);
    on("d2", &FormDigi::openHelp);
    on("d3", &FormDigi::openSiyouf);
    on("d4", &FormDigi::openSetumeif);
    on("d6", &FormDigi::openVersionf);
    on("d7", &FormDigi::openSalesf);
    on("g2", &FormDigi::openAnswerWindow);
}

// The load: the window and every control in fixed pixels, the menus, the
// timers stopped (the engine begins at the lottery's turn), the premises the
// window last closed with (the defaults at the first start), the empty
// graph, the program's directory.
void FormDigi::Form_Load() {
    guarded("FormDigi", 1, [this] {
        takeTwipsFromScreen();
        sizeWindow(this, m_client, kClientWidth, kClientHeight);
        applyLayout(m_client, formDigiLayout());
        fitCaptions(m_client);
        keepEditTextWhole(m_review->combo());
        m_menu->after(MenuEvent::Load);
        setInterval(m_timer1, 0);
        setInterval(m_timer2, 0);
        setInterval(m_timer3, 0);
        Zentei_Default(*m_premises);
        m_parlourFile = cli::parlourFilePath();
        StartPremises start = readLastPremises(m_parlourFile);
        *m_premises = start.zentei;
        m_startNotice = std::move(start.notice);
        m_noticeDue = !m_startNotice.empty();
        m_sim.setPremises(*m_premises);
        m_graphs->today()->setTwipsPerPixel(twipsPerPixelX(), twipsPerPixelY());
        m_graphs->review()->setTwipsPerPixel(twipsPerPixelX(), twipsPerPixelY());
        m_graphs->today()->Graph_Clear();
        setAppPath(QCoreApplication::applicationDirPath());
        m_sound.setDirectory(appPath().toStdString());
    });
}

void FormDigi::setInterval(QTimer* timer, int ms) {
    if (ms <= 0) {
        timer->stop();
        return;
    }
    if (timer->interval() != ms || !timer->isActive()) {
        timer->start(ms);
    }
}

int FormDigi::interval(const QTimer* timer) {
    return timer->isActive() ? timer->interval() : 0;
}

// ---- The spin cycle --------------------------------------------------------

void FormDigi::Timer1_Timer() {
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
// slice is used; then the window gets back to its other events. The steps
// and their order are those of the timers. What the spins show waits in
// m_frame and is written when a screen frame is due, so no control is
// written more often than the screen can show it.
void FormDigi::runHiddenSpins() {
    if (!m_timer1->isActive()) {
        return;  // a stopped run books nothing
    }
    const std::int64_t start = m_clock();
    std::int64_t now = start;
    m_sim.setListener(m_frame);
    do {
        for (int i = 0; i < kSpinsPerLook; ++i) {
            m_sim.lotteryStep();
            m_sim.accountingStep();
        }
        now = m_clock();
    } while (now - start < kSliceNs);
    m_sim.setListener(*this);
    if (!m_framed || now - m_lastFrameNs >= kFrameNs) {
        writeFrameAt(now);
    }
}

void FormDigi::writeFrame() {
    if (m_frame.pending()) {
        writeFrameAt(m_clock());
    }
}

void FormDigi::writeFrameAt(std::int64_t now) {
    if (!m_frame.pending()) {
        return;
    }
    m_framed = true;
    m_lastFrameNs = now;
    guarded("FormDigi", 2, [this] { m_frame.flush(); });
}

void FormDigi::setPaceClock(PaceClock clock) {
    m_clock = clock ? std::move(clock) : PaceClock(steadyNs);
    m_framed = false;
}

// The display step: the spin animation, at the pace it sets itself; when it
// is over the spin goes to the accounting step.
void FormDigi::Timer2_Timer() {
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

void FormDigi::Timer3_Timer() {
    if (m_errorShowing || m_sim.state().phase != kPhaseAccounting) {
        return;
    }
    writeFrame();
    m_sim.accountingStep();
}

// ---- Run commands ----------------------------------------------------------

void FormDigi::startRun() {
    writeFrame();
    guarded("FormDigi", 2, [this] {
        setInterval(m_timer1, 1);
        setInterval(m_timer2, 10);
        setInterval(m_timer3, 1);
        m_menu->after(MenuEvent::Start);
        if (m_sim.start()) {
            m_sequencer->rewind();
        }
        // The premises record keeps what Start put in force (no lucky time
        // under オール無制限) until the dialog replaces it.
        m_premises->timeservice = m_sim.premises().timeservice;
        if (!m_answer.isNull()) {
            m_answer->setRunGoing(true);
        }
    });
}

void FormDigi::resetRun() {
    // What the spins showed is on the screen before Reset clears it.
    writeFrame();
    guarded("FormDigi", 2, [this] {
        setInterval(m_timer1, 0);
        setInterval(m_timer2, 0);
        setInterval(m_timer3, 0);
        m_menu->after(MenuEvent::Reset);
        m_review->resetReview();
        m_sim.reset();
        if (!m_answer.isNull()) {
            m_answer->setRunGoing(false);
        }
    });
}

// The timers stop where they stand and start again with the intervals they
// had: the spin in progress, its animation and the clock of the run go on as
// if never stopped. While paused the premises dialog opens as between runs;
// premises it hands over act from the first step after resuming.
void FormDigi::pauseOrResume() {
    if (!m_menu->state().a6) {
        return;
    }
    writeFrame();
    std::array<QTimer*, 3> timers{m_timer1, m_timer2, m_timer3};
    if (!paused()) {
        for (std::size_t i = 0; i < timers.size(); ++i) {
            m_pausedIntervals[i] = interval(timers[i]);
            setInterval(timers[i], 0);
        }
        m_menu->after(MenuEvent::Pause);
    } else {
        m_menu->after(MenuEvent::Resume);
        for (std::size_t i = 0; i < timers.size(); ++i) {
            setInterval(timers[i], m_pausedIntervals[i]);
        }
    }
}

void FormDigi::quit() {
    guarded("FormDigi", 1, [this] {
        QMessageBox box(QMessageBox::Question, "ゼルボシミュレーション終了", "終了しますか。\r\n",
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName("QuitBox");
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        setJapaneseButtons(box);
        if (box.exec() == QMessageBox::Yes) {
            close();
            m_sound.Sound_Stop();
        }
    });
}

void FormDigi::closeEvent(QCloseEvent* event) {
    // The unload: every other window goes with the main window, and the
    // sound stops. Closing cannot be refused.
    for (QWidget* w : std::initializer_list<QWidget*>{m_zenteif, m_setumeif, m_siyouf, m_versionf,
                                                      m_salesf, helpWindow(), m_answer}) {
        if (w != nullptr) {
            w->close();
        }
    }
    m_sound.Sound_Stop();
    setInterval(m_timer1, 0);
    setInterval(m_timer2, 0);
    setInterval(m_timer3, 0);
    // The premises in force are the next start's; a file that cannot be
    // written is told on the terminal and holds nothing up.
    if (const std::string error = saveLastPremises(m_parlourFile, *m_premises); !error.empty()) {
        std::fputs(("zelbo: 前回の前提を保存できません: " + error + "\n").c_str(), stderr);
    }
    event->accept();
}

void FormDigi::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // What could not be read of the last premises is told once the window
    // stands on the screen.
    if (m_noticeDue) {
        m_noticeDue = false;
        QTimer::singleShot(0, this, [this] {
            m_messageBox(QString::fromUtf8(kLastPremisesTitle),
                         QString::fromStdString(m_startNotice));
        });
    }
}

// ---- Display, cumulative and sound menus -----------------------------------

void FormDigi::showDisplay() {
    writeFrame();
    m_menu->after(MenuEvent::ShowDisplay);
    const DigiModeChange change = showSpins(m_sim.state(), *m_surface);
    m_sim.setDigiMode(change.digiMode);
    if (interval(m_timer1) != 0) {
        setInterval(m_timer1, 1);
    }
}

void FormDigi::hideDisplay(int index) {
    if (index < 0 || index > 3) {
        return;
    }
    writeFrame();
    m_menu->after(MenuEvent::HideDisplay, index);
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

void FormDigi::showRuikei() {
    writeFrame();
    m_ruikei->setRowColour(10, ruikeiRow10Blue(m_sim.state()) ? Qt::blue : Qt::red);
    m_ruikei->show();
    m_ruikei->raise();
    m_menu->after(MenuEvent::ShowRuikei);
}

void FormDigi::hideRuikei() {
    writeFrame();
    m_ruikei->hide();
    m_menu->after(MenuEvent::HideRuikei);
}

void FormDigi::switchSoundOn() {
    m_menu->after(MenuEvent::SoundOn);
    m_sound.Sound_On();
}

void FormDigi::switchSoundOff() {
    m_menu->after(MenuEvent::SoundOff);
    m_sound.Sound_Off();
}

// ---- DigiListener ----------------------------------------------------------

void FormDigi::zenteiHyouji(const std::array<std::string, 9>& texts) {
    m_zentei->setTexts(texts);
    // The panel shows the premises Start played: the engine's own.
    m_zentei->setBallPrice(m_sim.premises().kasidama);
}

void FormDigi::hakokiseiNotice(int code) {
    m_status->setHakokisei(code);
}

void FormDigi::timeServiceNotice(bool shown) {
    m_status->setTimeService(shown);
}

void FormDigi::toujituHyouji(const DigiState& s) {
    writeToday(s, m_sim.premises().timeservice);
}

void FormDigi::writeToday(const DigiState& s, int timeservice) {
    m_today->setTexts(toujituTexts(s));
    m_rireki->setClock(clockTexts(s));
    m_status->setTimeService(timeServiceShown(timeservice, s.playSec));
    m_status->setTextMode(s.modeNo != kModeNormal);
}

void FormDigi::ruikeiHyouji(const DigiState& s) {
    m_ruikei->setTexts(ruikeiTexts(s));
    m_ruikei->setRowColour(10, ruikeiRow10Blue(s) ? Qt::blue : Qt::red);
}

void FormDigi::resetPanels(const DigiState& s) {
    m_today->setTexts(toujituPlainTexts(s));
    m_rireki->setClock(clockPlainTexts(s));
    m_ruikei->setTexts(ruikeiPlainTexts(s));
}

void FormDigi::rirekiAdd(std::string_view text) {
    m_rireki->add(text);
}

void FormDigi::rirekiSelect(int index) {
    m_rireki->select(index);
}

void FormDigi::rirekiClear() {
    m_rireki->clear();
}

void FormDigi::modeLamp(int k) {
    showLamp(*m_face, k);
}

void FormDigi::textLuckyNo(std::string_view text) {
    m_face->setLuckyNo(text);
}

void FormDigi::hideAnnouncements() {
    m_face->hideInformation();
    m_status->setTextMode(false);
}

void FormDigi::fuda(int i, bool shown) {
    m_status->setFuda(i, shown);
}

void FormDigi::dorubakoCount(int n) {
    m_status->showBoxes(n);
}

void FormDigi::dorubakoHideAll() {
    m_status->hideAllBoxes();
}

void FormDigi::reelsReset() {
    m_face->resetReels();
}

void FormDigi::croonReset() {
    m_face->croonReset();
}

void FormDigi::soundStop() {
    m_sound.Sound_Stop();
}

void FormDigi::errorHyouji(const ErrorReport& report, int form) {
    if (report.number == 0) {
        return;
    }
    // The spin cycle waits while the box is shown, so that a failing step
    // does not stack one box on another.
    const bool was = m_errorShowing;
    m_errorShowing = true;
    Error_Hyouji(report, form, this);
    m_errorShowing = was;
}

}  // namespace zelbo
