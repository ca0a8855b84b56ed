#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include "../display/recording_sink.h"
#include "display/digi_face.h"
#include "form_fixture.h"
#include "modal.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "results/panel_texts.h"
#include "results/review_panel.h"
#include "results/rireki_panel.h"
#include "results/status_panel.h"
#include "results/value_panel.h"
#include "results/zentei_panel.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"
#include "ui/help_viewer.h"
#include "ui/salesf.h"
#include "ui/setumeif.h"
#include "ui/siyouf.h"
#include "ui/versionf.h"
#include "widgets/zenteis.h"

namespace zelbo {
namespace {

class FormDigiCommands : public FormFixture {
protected:
    void SetUp() override { showForm(20261212); }

    bool enabled(const char* item) { return form.menu()->action(item)->isEnabled(); }

    // Ticks the three timers in turn, as their events would come, until a
    // condition holds (a shown spin takes many display ticks).
    template <class Pred>
    void tickUntil(Pred done, int limit = 2000000) {
        for (int i = 0; i < limit && !done(); ++i) {
            form.run().Timer1_Timer();
            form.run().Timer2_Timer();
            form.run().Timer3_Timer();
        }
        ASSERT_TRUE(done()) << "the run did not get there";
    }
    // Books at least one more spin.
    void spin() {
        const float n = state().spinsToday;
        const float day = state().dayNo;
        tickUntil([&] { return state().spinsToday != n || state().dayNo != day; });
    }
    const DigiState& state() { return form.simulation().state(); }
    QString text(const char* control) { return form.findChild<QLineEdit*>(control)->text(); }
};

TEST_F(FormDigiCommands, StartRunsTheTimersAndFillsThePremisesAndNotices) {
    click("a3");
    EXPECT_EQ(RunController::interval(form.run().timer1()), 1);
    EXPECT_EQ(RunController::interval(form.run().timer2()), 10);
    EXPECT_EQ(RunController::interval(form.run().timer3()), 1);
    EXPECT_FALSE(enabled("a2"));
    EXPECT_FALSE(enabled("a3"));
    EXPECT_TRUE(enabled("a4"));
    const QStringList premises = {"20", "20",   "199",   "33.3",       "6-1-6",
                                  "10", "2.27", "30000", "初回7無制限"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(form.zenteiPanel()->text(i), premises[i]) << i;
    }
    EXPECT_TRUE(form.statusPanel()->hakokiseiShown());
    EXPECT_EQ(form.statusPanel()->hakokiseiText(), "４箱");
    EXPECT_TRUE(form.statusPanel()->timeServiceShown());
    EXPECT_EQ(state().dayNo, 1);
}

TEST_F(FormDigiCommands, UnderAllUnlimitedStartShowsTheTagAndNoLuckyTime) {
    zentei.eigyo = 2;
    zentei.hakokisei = 1;
    form.simulation().setPremises(zentei);
    click("a3");
    EXPECT_TRUE(form.statusPanel()->fudaShown(0));
    EXPECT_FALSE(form.statusPanel()->timeServiceShown());
    EXPECT_FALSE(form.statusPanel()->hakokiseiShown());
    EXPECT_EQ(form.zenteiPanel()->text(8), "オール無制限");
    // The premises record keeps "なし" until the dialog replaces it.
    EXPECT_EQ(zentei.timeservice, kTimeserviceNone);
}

// Panels after a number of spins agree with the run state they show.
TEST_F(FormDigiCommands, PanelsFollowEveryBookedSpin) {
    click("b4(1)");  // only reaches are played on the reels
    click("a3");
    tickUntil([&] { return state().spinsToday >= 400; });
    const DigiState& s = state();
    expectPanelsShow(s);
    EXPECT_EQ(form.rirekiPanel()->list()->currentRow(), -1);
    const int boxes = static_cast<int>((s.mochidama + 500) / 2500);
    for (int k = 1; k <= std::min(boxes + 1, 40); ++k) {
        EXPECT_EQ(form.statusPanel()->boxShown(k), k <= boxes) << k;
    }
    EXPECT_EQ(form.statusPanel()->timeServiceShown(), s.playSec < 3600);
}

TEST_F(FormDigiCommands, DayEndFillsTheCumulativePanelAndResetsTheDisplay) {
    click("b4(2)");  // only digital jackpots are played on the reels
    click("a3");
    tickUntil([&] { return state().dayNo >= 2; });
    ASSERT_EQ(state().dayNo, 2);
    ASSERT_EQ(state().spinsToday, 0) << "checked right after the day end";
    const auto ruikei = ruikeiTexts(state());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(form.ruikeiPanel()->valueText(i).toStdString(), ruikei[i]) << i;
    }
    const QColor row10 = form.ruikeiPanel()->value(10)->palette().color(QPalette::Text);
    EXPECT_EQ(row10, state().ruiShushi >= 0 ? QColor(Qt::blue) : QColor(Qt::red));
    EXPECT_EQ(form.rirekiPanel()->list()->count(), 0);
    EXPECT_EQ(form.face()->reelDigit(0), 0);
    EXPECT_EQ(form.face()->reelDigit(1), 1);
    EXPECT_EQ(form.face()->reelDigit(2), 0);
    EXPECT_TRUE(form.face()->luckyNo().isEmpty());
    EXPECT_FALSE(form.statusPanel()->textModeShown());
    // The day list of the review holds the finished day once it is looked
    // at.
    DayCombo* combo = form.reviewPanel()->combo();
    EXPECT_TRUE(form.reviewPanel()->daysStale());
    combo->showPopup();
    EXPECT_EQ(combo->count(), 1);
    combo->hidePopup();
}

TEST_F(FormDigiCommands, ResetStopsTheRunAndWritesZeros) {
    click("b4(1)");
    click("a3");
    tickUntil([&] { return state().spinsToday >= 200; });
    click("b2");
    click("e2");
    click("c2");
    form.run().Timer1_Timer();  // a spin drawn and not booked
    ASSERT_EQ(state().phase, kPhaseDisplay);
    click("a4");
    for (QTimer* t : {form.run().timer1(), form.run().timer2(), form.run().timer3()}) {
        EXPECT_EQ(RunController::interval(t), 0);
    }
    EXPECT_TRUE(enabled("a2"));
    EXPECT_TRUE(enabled("a3"));
    EXPECT_FALSE(enabled("a4"));
    EXPECT_TRUE(enabled("e2"));
    EXPECT_FALSE(enabled("e3"));
    EXPECT_TRUE(form.reviewPanel()->isHidden());
    EXPECT_TRUE(form.graphFrame()->review()->isHidden());
    EXPECT_EQ(form.reviewPanel()->combo()->count(), 0);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(form.todayPanel()->valueText(i), "0") << i;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(form.ruikeiPanel()->valueText(i), "0") << i;
    }
    // The clock is written as it stands: day 1, hour 0, minute 0.
    EXPECT_EQ(form.rirekiPanel()->clockText(0), "1");
    EXPECT_EQ(form.rirekiPanel()->clockText(1), "0");
    EXPECT_EQ(form.rirekiPanel()->clockText(2), "0");
    EXPECT_EQ(form.rirekiPanel()->list()->count(), 0);
    EXPECT_EQ(form.face()->reelDigit(1), 1);
    for (int k = 1; k <= 40; ++k) {
        EXPECT_FALSE(form.statusPanel()->boxShown(k));
    }
    // A later Start begins day 1 afresh.
    click("a3");
    spin();
    EXPECT_EQ(state().dayNo, 1);
    EXPECT_EQ(state().spinsToday, 1);
}

TEST_F(FormDigiCommands, CumulativePanelCoversTodaysAndComesBack) {
    EXPECT_TRUE(form.ruikeiPanel()->isHidden());
    click("c2");
    EXPECT_FALSE(form.ruikeiPanel()->isHidden());
    EXPECT_FALSE(enabled("c2"));
    EXPECT_TRUE(enabled("c3"));
    // It lies above today's panel at the same place.
    EXPECT_EQ(form.ruikeiPanel()->geometry(), form.todayPanel()->geometry());
    QWidget* top = form.client()->childAt(550, 300);
    bool insideRuikei = false;
    for (QWidget* w = top; w != nullptr; w = w->parentWidget()) {
        insideRuikei = insideRuikei || w == form.ruikeiPanel();
    }
    EXPECT_TRUE(insideRuikei);
    click("c3");
    EXPECT_TRUE(form.ruikeiPanel()->isHidden());
    EXPECT_TRUE(enabled("c2"));
    EXPECT_FALSE(enabled("c3"));
}

// The window's cues go through its own sound player, here on a sink that
// records them in place of the speaker.
class WindowSound : public FormDigiCommands {
protected:
    void SetUp() override {
        form.sound().setSink(&sink);
        FormDigiCommands::SetUp();
    }
    void TearDown() override {
        FormDigiCommands::TearDown();
        form.sound().setSink(nullptr);
    }
    std::vector<std::string> plays() const {
        std::vector<std::string> p;
        for (const std::string& call : sink.calls) {
            if (call != "stop") {
                p.push_back(call.substr(call.rfind('/') + 1));
            }
        }
        return p;
    }
    RecordingSink sink;
};

TEST_F(WindowSound, SoundOffSilencesTheSpinsUntilSoundOn) {
    click("f3");
    EXPECT_EQ(sink.calls, std::vector<std::string>{"stop"});  // silence at once
    click("a3");
    spin();
    EXPECT_TRUE(plays().empty());
    click("f2");
    EXPECT_TRUE(plays().empty());  // nothing starts until the next cue
    spin();
    ASSERT_FALSE(plays().empty());
    EXPECT_EQ(plays().front(), "digi_1.wav loop");
}

TEST_F(FormDigiCommands, SoundAndDisplayMenus) {
    click("f3");
    EXPECT_EQ(form.sound().soundOff(), 1);
    EXPECT_TRUE(enabled("f2"));
    EXPECT_FALSE(enabled("f3"));
    click("f2");
    EXPECT_EQ(form.sound().soundOff(), 0);
    EXPECT_FALSE(enabled("f2"));

    click("b4(1)");
    EXPECT_EQ(state().digiMode, 2);
    EXPECT_TRUE(enabled("b2"));
    EXPECT_FALSE(enabled("b4(1)"));
    EXPECT_TRUE(enabled("b4(0)"));
    // A stopped run stays stopped.
    EXPECT_EQ(RunController::interval(form.run().timer1()), 0);
    click("b2");
    EXPECT_EQ(state().digiMode, 0);
    EXPECT_FALSE(enabled("b2"));
    // The mode survives Start and Reset.
    click("b4(0)");
    click("a3");
    click("a4");
    EXPECT_EQ(state().digiMode, 1);
}

TEST_F(FormDigiCommands, QuitAsksWithNoAsDefaultAndNoChangesNothing) {
    click("a3");
    QString title, message;
    bool noIsDefault = false;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList captions;
    bool buttonIcons = false;
    test::answerNextBox(QMessageBox::No, [&](QMessageBox* box) {
        for (auto b : {QMessageBox::Yes, QMessageBox::No}) {
            captions << box->button(b)->text();
            buttonIcons = buttonIcons || !box->button(b)->icon().isNull();
        }
        title = box->windowTitle();
        message = box->text();
        noIsDefault =
            static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
        buttons = box->standardButtons();
        icon = box->icon();
    });
    click("a5");
    EXPECT_EQ(title, "ゼルボシミュレーション終了");
    EXPECT_EQ(message, "終了しますか。\r\n");
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(captions, QStringList({"はい(&Y)", "いいえ(&N)"}));
    EXPECT_FALSE(buttonIcons);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(RunController::interval(form.run().timer1()), 1);

    test::answerNextBox(QMessageBox::Yes);
    click("a5");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(RunController::interval(form.run().timer1()), 0);
}

TEST_F(FormDigiCommands, InformationWindowsOpenOnceAndGoWithTheMainWindow) {
    click("d3");
    QPointer<siyouf> first = form.usageWindow();
    ASSERT_FALSE(first.isNull());
    click("d3");
    EXPECT_EQ(form.usageWindow(), first.data());
    int usage = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        usage += w->objectName() == "siyouf" && w->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(usage, 1);
    // OK closes it; the next click builds it anew.
    first->findChild<QPushButton*>("okbutton")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    click("d3");
    EXPECT_NE(form.usageWindow(), nullptr);

    click("d4");
    click("d6");
    click("d7");
    QPointer<QWidget> windows[] = {form.usageWindow(), form.machineWindow(), form.versionWindow(),
                                   form.softwareWindow()};
    for (auto& w : windows) {
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
    }
    form.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto& w : windows) {
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(FormDigiCommands, HelpShowsOurHelpFileAndNothingWhenItIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setAppPath(dir.path());
    click("d2");
    EXPECT_EQ(form.helpWindow(), nullptr);

    QFile f(QDir(dir.path()).filePath("ZELBO.HLP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>ゼルボシミュレーション</h1><p>目次</p></body></html>");
    f.close();
    click("d2");
    ASSERT_NE(form.helpWindow(), nullptr);
    EXPECT_TRUE(form.helpWindow()->isVisible());
    EXPECT_TRUE(form.helpWindow()->browser()->toPlainText().contains("目次"));
    QPointer<HelpViewer> viewer = form.helpWindow();
    click("d2");
    EXPECT_EQ(form.helpWindow(), viewer.data());
    // Esc, with the focus in the text, closes the viewer; Ctrl+Esc does not.
    QKeyEvent ctrlEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier);
    QCoreApplication::sendEvent(viewer->browser(), &ctrlEsc);
    EXPECT_TRUE(viewer->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer->browser(), &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(form.helpWindow(), nullptr);
    click("d2");
    viewer = form.helpWindow();
    ASSERT_FALSE(viewer.isNull());
    form.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

// The help opens over the main window wherever that stands, inside the
// screen; once open it stays where the user put it.
TEST_F(FormDigiCommands, HelpOpensCentredOverTheMainWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setAppPath(dir.path());
    QFile f(QDir(dir.path()).filePath("ZELBO.HLP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>目次</p></body></html>");
    f.close();
    const QRect screen = form.screen()->availableGeometry();
    // Off the screen's centre, then in its top-left corner, where the help
    // would stand above the screen's edge if only centred.
    for (const QPoint mainAt : {screen.topLeft() + QPoint(100, 70), screen.topLeft()}) {
        form.move(mainAt);
        click("d2");
        HelpViewer* viewer = form.helpWindow();
        ASSERT_NE(viewer, nullptr);
        const QRect main = form.frameGeometry();
        const QRect help = viewer->frameGeometry();
        const QRect want(centredOver(main, help.size(), screen), help.size());
        EXPECT_EQ(help, want) << "main at " << mainAt.x() << "," << mainAt.y();
        EXPECT_TRUE(screen.contains(help));
        viewer->move(help.topLeft() + QPoint(7, 9));
        click("d2");
        EXPECT_EQ(viewer->frameGeometry().topLeft(), help.topLeft() + QPoint(7, 9));
        delete viewer;
    }
}

// clang-format off
TEST(CentredOver, CentresAndKeepsOnTheScreen) {
    const QRect area(0, 0, 800, 600);
    struct Case { QRect over; QSize size; QPoint want; };
    const Case cases[] = {
        {{100, 70, 632, 450}, {560, 480}, {136, 55}},    // centred
        {{0, 0, 632, 450}, {560, 480}, {36, 0}},         // not above the top
        {{300, 300, 632, 450}, {560, 480}, {240, 120}},  // not past the right and bottom
        {{0, 0, 100, 100}, {900, 700}, {0, 0}},          // larger than the screen: top-left
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(centredOver(c.over, c.size, area), c.want)
            << c.over.x() << "," << c.over.y() << " " << c.size.width();
    }
}

TEST_F(FormDigiCommands, ErrorBoxHoldsTheSpinCycleUntilItIsClosed) {
    click("a3");
    ErrorReport r;
    r.number = 6;
    r.source = "Timer3";
    r.description = "オーバーフローしました。";
    r.helpFile = "ZELBO.HLP";
    r.helpContext = 1006;
    QString shown;
    int phaseDuringBox = -1;
    test::answerNextBox(QMessageBox::Ok, [&](QMessageBox* box) {
        shown = box->text();
        // Ticks that come while the box is up do nothing.
        form.run().Timer1_Timer();
        phaseDuringBox = state().phase;
    });
    static_cast<DigiListener&>(form.run()).errorHyouji(r, 2);
    EXPECT_EQ(shown.toStdString(), errorMessage(r, 2));
    EXPECT_EQ(phaseDuringBox, kPhaseLottery);
    form.run().Timer1_Timer();
    EXPECT_NE(state().phase, kPhaseLottery);
}

}  // namespace
}  // namespace zelbo
