#include "ui/form_digi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <cstdio>

#include "cli/parlour_store.h"
#include "display/digi_face.h"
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

}  // namespace

FormDigi::FormDigi(Zentei& zentei, HistoryStore& store, QWidget* parent)
    : QMainWindow(parent), m_premises(&zentei), m_store(&store) {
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
    buildControls();
    buildMenu();
    Form_Load();
}

FormDigi::~FormDigi() {
    // The run goes before the panels it writes.
    delete m_run;
}

template <class Body>
void FormDigi::guarded(const char* source, int form, Body body) {
    try {
        body();
    } catch (...) {
        m_run->showError(reportCurrentException(source), form);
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
    m_review->bind(*m_store, *m_graphs->review());
    m_run = new RunController(*m_store,
                              RunPanels{this, m_face, m_rireki, m_review, m_status, m_zentei,
                                        m_graphs, m_today, m_ruikei, &m_sound},
                              this);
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
        m_run->stop();
        Zentei_Default(*m_premises);
        m_parlourFile = cli::parlourFilePath();
        StartPremises start = readLastPremises(m_parlourFile);
        *m_premises = start.zentei;
        m_startNotice = std::move(start.notice);
        m_noticeDue = !m_startNotice.empty();
        simulation().setPremises(*m_premises);
        m_graphs->today()->setTwipsPerPixel(twipsPerPixelX(), twipsPerPixelY());
        m_graphs->review()->setTwipsPerPixel(twipsPerPixelX(), twipsPerPixelY());
        m_graphs->today()->Graph_Clear();
        setAppPath(QCoreApplication::applicationDirPath());
        m_sound.setDirectory(appPath().toStdString());
    });
}

// ---- Run commands ----------------------------------------------------------

void FormDigi::startRun() {
    m_run->writeFrame();
    guarded("FormDigi", 2, [this] {
        m_menu->after(MenuEvent::Start);
        m_run->start();
        // The premises record keeps what Start put in force (no lucky time
        // under オール無制限) until the dialog replaces it.
        m_premises->timeservice = simulation().premises().timeservice;
        if (!m_answer.isNull()) {
            m_answer->setRunGoing(true);
        }
    });
}

void FormDigi::resetRun() {
    // What the spins showed is on the screen before Reset clears it.
    m_run->writeFrame();
    guarded("FormDigi", 2, [this] {
        m_menu->after(MenuEvent::Reset);
        m_review->resetReview();
        m_run->reset();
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
    if (!m_run->going()) {
        return;
    }
    if (m_run->paused()) {
        m_menu->after(MenuEvent::Resume);
        m_run->resume();
    } else {
        m_run->pause();
        m_menu->after(MenuEvent::Pause);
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
    m_run->stop();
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
    m_run->writeFrame();
    m_menu->after(MenuEvent::ShowDisplay);
    m_run->showDisplay();
}

void FormDigi::hideDisplay(int index) {
    if (index < 0 || index > 3) {
        return;
    }
    m_run->writeFrame();
    m_menu->after(MenuEvent::HideDisplay, index);
    m_run->hideDisplay(index);
}

void FormDigi::showRuikei() {
    m_run->writeFrame();
    m_ruikei->setRowColour(10, ruikeiRow10Blue(simulation().state()) ? Qt::blue : Qt::red);
    m_ruikei->show();
    m_ruikei->raise();
    m_menu->after(MenuEvent::ShowRuikei);
}

void FormDigi::hideRuikei() {
    m_run->writeFrame();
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

}  // namespace zelbo
