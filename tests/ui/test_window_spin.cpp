// The spin animation on the real main window: Timer2 plays the spin on the
// face and the display menus hide and show it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>

#include "display/digi_face.h"
#include "display/face_surface.h"
#include "display/lamps.h"
#include "display/sequencer.h"
#include "display/sound.h"
#include "form_fixture.h"
#include "results/panel_texts.h"
#include "results/rireki_panel.h"
#include "results/value_panel.h"
#include "tests/engine/simulation_test_seam.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"
#include "widgets/zenteis.h"

namespace zelbo {
namespace {

class WindowSpin : public FormFixture {
protected:
    void SetUp() override {
        form.sound().Sound_Off();  // the window's cues need no speaker here
        showForm(4242);
    }

    const DigiState& state() { return form.simulation().state(); }
    const AnimRecord& anim() { return form.run().sequencer().anim(); }
    DigiFace& face() { return *form.face(); }
    int ballsShown() {
        int n = 0;
        for (int j = 0; j < DigiFace::kBalls; ++j) {
            n += face().ball(j)->isHidden() ? 0 : 1;
        }
        return n;
    }
    // Ticks Timer2 while the spin plays, until a condition holds.
    template <class Pred>
    void playUntil(Pred done) {
        for (int i = 0; i < 10000 && state().phase == kPhaseDisplay && !done(); ++i) {
            form.run().Timer2_Timer();
        }
    }
    // The lamp the accounting step leaves after a jackpot.
    static int lampAfter(int modeStep) {
        return modeStep == 0 || modeStep == 5 ? 0 : modeStep < 3 ? 2 : 4;
    }
};

TEST_F(WindowSpin, AJackpotPlaysOnTheFaceAndIsBookedAfterwards) {
    zentei.digiritu = 1;  // every spin a digital jackpot
    form.simulation().setPremises(zentei);
    click("a3");
    form.run().Timer1_Timer();
    ASSERT_EQ(state().phase, kPhaseDisplay);
    ASSERT_EQ(state().hitFlag, 1);
    const DigiState drawn = state();

    int mostBalls = 0;
    QString announced;
    playUntil([&] {
        mostBalls = std::max(mostBalls, ballsShown());
        if (face().informationShown()) {
            announced = face().informationText();
        }
        return false;
    });
    EXPECT_EQ(state().phase, kPhaseAccounting);
    EXPECT_EQ(anim().animTick, 0);
    EXPECT_EQ(mostBalls, 6);
    const Announcement a = informationFor(drawn.modeStep, drawn.modeNo);
    EXPECT_EQ(announced.toStdString(), std::string(a.text));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(face().reelDigit(i), drawn.reelNo[i]) << i;
    }
    const std::string d = std::to_string(drawn.reelNo[0]);
    EXPECT_EQ(face().luckyNo().toStdString(), d + " " + d + " " + d);
    EXPECT_EQ(ballsShown(), 0);
    EXPECT_TRUE(face().wing()->isHidden());
    EXPECT_FALSE(face().informationShown());
    EXPECT_EQ(RunController::interval(form.run().timer2()), 10);

    form.run().Timer3_Timer();
    EXPECT_EQ(state().phase, kPhaseLottery);
    EXPECT_EQ(state().spinsToday, 1);
    EXPECT_EQ(state().hitsToday, drawn.kenriFlag);
    EXPECT_TRUE(face().lampShown(lampAfter(drawn.modeStep)));
}

TEST_F(WindowSpin, HidingMidCroonAbortsAndTheSpinIsStillBookedInFull) {
    zentei.digiritu = 1;
    form.simulation().setPremises(zentei);
    click("a3");
    form.run().Timer1_Timer();
    ASSERT_EQ(state().hitFlag, 1);
    const DigiState drawn = state();
    playUntil([&] { return anim().animTick >= 2060; });
    ASSERT_EQ(anim().animTick, 2060);
    ASSERT_GT(ballsShown(), 0);
    ASSERT_FALSE(face().wing()->isHidden());

    click("b4(0)");
    EXPECT_EQ(state().digiMode, 1);
    EXPECT_EQ(state().phase, kPhaseAccounting);
    EXPECT_EQ(anim().animTick, 0);
    EXPECT_EQ(ballsShown(), 0);
    for (int j = 0; j < DigiFace::kBalls; ++j) {
        EXPECT_EQ(face().ballPicture(j), 0) << j;
    }
    EXPECT_TRUE(face().wing()->isHidden());
    EXPECT_FALSE(face().informationShown());
    EXPECT_EQ(RunController::interval(form.run().timer2()), 10);
    EXPECT_EQ(RunController::interval(form.run().timer1()), 1);

    form.run().Timer3_Timer();
    EXPECT_EQ(state().spinsToday, 1);
    EXPECT_EQ(state().hitsToday, drawn.kenriFlag);
    EXPECT_TRUE(face().lampShown(lampAfter(drawn.modeStep)));
    EXPECT_EQ(form.rirekiPanel()->list()->count(), static_cast<int>(drawn.kenriFlag));
}

// Reset in the middle of a croon, then Start: the spin that was playing is
// dropped, and the next one plays from its first tick.
TEST_F(WindowSpin, StartAfterResetMidSpinPlaysTheNextSpinFromItsStart) {
    zentei.digiritu = 1;
    form.simulation().setPremises(zentei);
    click("a3");
    form.run().Timer1_Timer();
    playUntil([&] { return anim().animTick >= 2060; });
    ASSERT_EQ(anim().animTick, 2060);

    click("a4");
    click("a3");
    EXPECT_EQ(state().phase, kPhaseLottery);
    EXPECT_EQ(anim().animTick, 0);
    form.run().Timer1_Timer();
    ASSERT_EQ(state().phase, kPhaseDisplay);
    const DigiState drawn = state();
    form.run().Timer2_Timer();
    EXPECT_EQ(anim().animTick, 1);
    playUntil([] { return false; });
    EXPECT_EQ(state().phase, kPhaseAccounting);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(face().reelDigit(i), drawn.reelNo[i]) << i;
    }
}

TEST_F(WindowSpin, ShowingDuringASpinResetsLampsAndAnnouncementWithoutStoppingIt) {
    click("b4(2)");  // digital jackpots only: every spin here
    zentei.digiritu = 1;
    form.simulation().setPremises(zentei);
    click("a3");
    form.run().Timer1_Timer();
    ASSERT_EQ(state().phase, kPhaseDisplay);
    playUntil([&] { return face().informationShown(); });
    ASSERT_TRUE(face().informationShown());
    const int animTick = anim().animTick;

    click("b2");
    EXPECT_EQ(state().digiMode, 0);
    EXPECT_FALSE(face().informationShown());
    EXPECT_TRUE(face().lampShown(2 * state().modeNo));
    EXPECT_EQ(state().phase, kPhaseDisplay);
    EXPECT_EQ(anim().animTick, animTick);

    playUntil([] { return false; });
    EXPECT_EQ(state().phase, kPhaseAccounting);
}

// The kind-5 revival: its steps are as many as ever, but none passes faster
// than a screen frame, so the reel is seen spinning back onto its digit.
TEST_F(WindowSpin, RevivalGivesEveryStepAScreenFrame) {
    zentei.digiritu = 1;
    form.simulation().setPremises(zentei);
    click("a3");
    form.run().Timer1_Timer();
    ASSERT_EQ(state().hitFlag, 1);
    DigiState& s = SimulationTestSeam::edit(form.simulation());
    s.reachFlag = 1;
    s.reachKind = 5;
    const AnimRecord& a = anim();
    int steps = 0;
    int wallMs = 0;
    for (int i = 0; i < 10000 && s.phase == kPhaseDisplay && a.animTick < 1899; ++i) {
        const int ms = RunController::interval(form.run().timer2());
        const int t = a.animTick + 1;
        form.run().Timer2_Timer();
        if (i > 0 && t > a.reachEndTick && t <= a.settleTick) {
            ++steps;
            wallMs += ms;
        }
    }
    ASSERT_EQ(a.animTick, 1899);
    EXPECT_EQ(face().reelDigit(2), s.reelNo[2]);
    // Between 90 and 100 steps, each one frame long: about 1.6 s.
    EXPECT_GE(steps, 90);
    EXPECT_LE(steps, 100);
    EXPECT_EQ(wallMs, steps * FaceSurface::kRevivalStepMs);
    EXPECT_GE(wallMs, 1400);
    EXPECT_EQ(RunController::interval(form.run().timer2()), 10);
}

// Back to front: lamps, wing, balls, the display window, the jackpot digits
// and the announcement. A ball over the display window is hidden by it and
// shows below its lower edge.
TEST_F(WindowSpin, BallsRollOutFromUnderTheDisplayWindow) {
    QWidget* window = face().displayWindow();
    const QObjectList order = window->parentWidget()->children();
    const auto at = [&](const QObject* o) { return order.indexOf(const_cast<QObject*>(o)); };
    for (int j = 0; j < DigiFace::kBalls; ++j) {
        EXPECT_LT(at(face().ball(j)), at(window)) << j;
        EXPECT_GT(at(face().ball(j)), at(face().wing())) << j;
    }
    EXPECT_LT(at(window), at(face().informationBox()));
    EXPECT_LT(at(window), at(face().luckyNoBox()));

    // As drawn: a ball at the entry path's start, half over the window.
    const QPoint origin = window->parentWidget()->mapTo(&face(), QPoint(0, 0));
    const QImage bare = face().grab().toImage();
    face().setBallPicture(0, 0);
    face().moveBall(0, 40, 80);
    face().setBallShown(0, true);
    const QImage withBall = face().grab().toImage();
    bool coveredByWindow = true;
    bool belowWindowShown = false;
    for (int x = 42; x < 70; ++x) {
        for (int y = 82; y < 94; ++y) {  // inside the window (top 50, height 46)
            coveredByWindow = coveredByWindow && withBall.pixel(origin + QPoint(x, y)) ==
                                                     bare.pixel(origin + QPoint(x, y));
        }
        for (int y = 97; y < 110; ++y) {
            belowWindowShown = belowWindowShown || withBall.pixel(origin + QPoint(x, y)) !=
                                                       bare.pixel(origin + QPoint(x, y));
        }
    }
    EXPECT_TRUE(coveredByWindow);
    EXPECT_TRUE(belowWindowShown);
}

}  // namespace
}  // namespace zelbo
