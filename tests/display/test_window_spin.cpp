// The spin animation on the real main window: Timer2 plays the spin on the
// face, the display menus hide and show it, and hidden spins are booked in
// batches.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <algorithm>

#include "digi_face.h"
#include "digi_menu.h"
#include "form_digi.h"
#include "form_fixture.h"
#include "lamps.h"
#include "panel_texts.h"
#include "rireki_panel.h"
#include "sound.h"
#include "value_panel.h"
#include "zenteis.h"

namespace zelbo {
namespace {

class WindowSpin : public FormFixture {
protected:
    void SetUp() override {
        soundOff = 1;  // the window's cues need no speaker here
        showForm(4242);
    }

    const DigiState& state() { return form.simulation().state(); }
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
            form.Timer2_Timer();
        }
    }
    // The lamp the accounting step leaves after a jackpot.
    static int lampAfter(int modeStep) {
        return modeStep == 0 || modeStep == 5 ? 0 : modeStep < 3 ? 2 : 4;
    }
};

TEST_F(WindowSpin, AJackpotPlaysOnTheFaceAndIsBookedAfterwards) {
    zentei.digiritu = 1;  // every spin a digital jackpot
    click("a3");
    form.Timer1_Timer();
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
    EXPECT_EQ(state().animTick, 0);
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
    EXPECT_EQ(FormDigi::interval(form.timer2()), 10);

    form.Timer3_Timer();
    EXPECT_EQ(state().phase, kPhaseLottery);
    EXPECT_EQ(state().spinsToday, 1);
    EXPECT_EQ(state().hitsToday, drawn.kenriFlag);
    EXPECT_TRUE(face().lampShown(lampAfter(drawn.modeStep)));
}

TEST_F(WindowSpin, HidingMidCroonAbortsAndTheSpinIsStillBookedInFull) {
    zentei.digiritu = 1;
    click("a3");
    form.Timer1_Timer();
    ASSERT_EQ(state().hitFlag, 1);
    const DigiState drawn = state();
    playUntil([&] { return state().animTick >= 2060; });
    ASSERT_EQ(state().animTick, 2060);
    ASSERT_GT(ballsShown(), 0);
    ASSERT_FALSE(face().wing()->isHidden());

    click("b4(0)");
    EXPECT_EQ(state().digiMode, 1);
    EXPECT_EQ(state().phase, kPhaseAccounting);
    EXPECT_EQ(state().animTick, 0);
    EXPECT_EQ(ballsShown(), 0);
    for (int j = 0; j < DigiFace::kBalls; ++j) {
        EXPECT_EQ(face().ballPicture(j), 0) << j;
    }
    EXPECT_TRUE(face().wing()->isHidden());
    EXPECT_FALSE(face().informationShown());
    EXPECT_EQ(FormDigi::interval(form.timer2()), 10);
    EXPECT_EQ(FormDigi::interval(form.timer1()), 1);

    form.Timer3_Timer();
    EXPECT_EQ(state().spinsToday, 1);
    EXPECT_EQ(state().hitsToday, drawn.kenriFlag);
    EXPECT_TRUE(face().lampShown(lampAfter(drawn.modeStep)));
    EXPECT_EQ(form.rirekiPanel()->list()->count(), static_cast<int>(drawn.kenriFlag));
}

TEST_F(WindowSpin, ShowingDuringASpinResetsLampsAndAnnouncementWithoutStoppingIt) {
    click("b4(2)");  // digital jackpots only: every spin here
    zentei.digiritu = 1;
    click("a3");
    form.Timer1_Timer();
    ASSERT_EQ(state().phase, kPhaseDisplay);
    playUntil([&] { return face().informationShown(); });
    ASSERT_TRUE(face().informationShown());
    const int animTick = state().animTick;

    click("b2");
    EXPECT_EQ(state().digiMode, 0);
    EXPECT_FALSE(face().informationShown());
    EXPECT_TRUE(face().lampShown(2 * state().modeNo));
    EXPECT_EQ(state().phase, kPhaseDisplay);
    EXPECT_EQ(state().animTick, animTick);

    playUntil([] { return false; });
    EXPECT_EQ(state().phase, kPhaseAccounting);
}

// With the display wholly hidden one tick of Timer1 books many spins, and
// the panels show the last of them.
TEST_F(WindowSpin, HiddenSpinsAreBookedInBatchesWithLivePanels) {
    click("b4(0)");
    click("a3");
    form.Timer1_Timer();
    const DigiState& s = state();
    // How many spins one tick books depends on the machine's speed; at
    // least one is booked, and the panels show the last.
    EXPECT_GE(s.spinsToday, 1);
    // The batch ends with a spin drawn and waiting for its booking.
    EXPECT_EQ(s.phase, kPhaseAccounting);
    form.Timer3_Timer();
    expectPanelsShow(s);

    // Days go by; a stopped run books nothing more.
    for (int i = 0; i < 1000000 && s.dayNo < 3; ++i) {
        form.Timer1_Timer();
    }
    EXPECT_GE(s.dayNo, 3);
    click("a4");
    const float spins = s.spinsToday;
    form.Timer1_Timer();
    EXPECT_EQ(s.spinsToday, spins);
}

}  // namespace
}  // namespace zelbo
