// Pausing a run (a6, or the Pause key): the timers stand, a hidden run books
// nothing, and the resumed run plays exactly the days a run never paused
// plays.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "results/review_panel.h"
#include "ui/zenteif.h"

namespace zelbo {
namespace {

// Everything a run leaves that later spins depend on or the window shows:
// the store, the run's panels and today's list.
struct RunPrint {
    std::vector<JackpotRecord> rows;
    std::vector<std::string> texts;
    bool operator==(const RunPrint&) const = default;
};

RunPrint printOf(FormDigi& form, const HistoryStore& store) {
    RunPrint p;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        p.rows.push_back(store.row(i));
    }
    Simulation& sim = form.simulation();
    sim.settle();
    const DigiState& s = sim.state();
    for (const auto& t : toujituTexts(s)) {
        p.texts.push_back(t);
    }
    for (const auto& t : ruikeiTexts(s)) {
        p.texts.push_back(t);
    }
    p.texts.push_back("phase " + std::to_string(s.phase));
    for (int i = 0; i < form.todayPanel()->rows(); ++i) {
        p.texts.push_back(form.todayPanel()->valueText(i).toStdString());
    }
    QListWidget* list = form.rirekiPanel()->list();
    for (int i = 0; i < list->count(); ++i) {
        p.texts.push_back(list->item(i)->text().toStdString());
    }
    return p;
}

// A pace clock that moves a millisecond at each look: every hidden slice
// books the same number of spins, whenever it runs.
RunController::PaceClock steppingClock() {
    auto now = std::make_shared<std::int64_t>(0);
    return [now] { return *now += 1'000'000; };
}

// The timers' turns as their events would come: a stopped timer has none.
void tick(FormDigi& form) {
    if (form.run().timer1()->isActive()) {
        form.run().Timer1_Timer();
    }
    if (form.run().timer2()->isActive()) {
        form.run().Timer2_Timer();
    }
    if (form.run().timer3()->isActive()) {
        form.run().Timer3_Timer();
    }
    form.run().writeFrame();
}

class PauseTest : public FormFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool hidden() const { return GetParam(); }
    // A window of the same seed and display mode, started.
    void begin(FormDigi& w) {
        w.simulation().seed(61);
        w.run().setPaceClock(steppingClock());
        w.show();
        if (hidden()) {
            w.menu()->action("b4(0)")->trigger();
        }
        w.menu()->action("a3")->trigger();
    }
    bool enabled(const char* item) { return form.menu()->action(item)->isEnabled(); }
    // Ticks enough for days when hidden, for some spins when shown.
    int ticks() const { return hidden() ? 400 : 6000; }
};

TEST_P(PauseTest, APausedRunPlaysTheSameDaysAsOneNeverPaused) {
    Zentei otherZentei;
    HistoryStore otherStore;
    begin(form);
    const int before = ticks() / 3;
    for (int i = 0; i < before; ++i) {
        tick(form);
    }
    // Paused in the middle of a spin when shown.
    int extra = 0;
    while (!hidden() && form.simulation().state().phase != kPhaseDisplay && extra < 100000) {
        tick(form);
        ++extra;
    }
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_Pause);
    ASSERT_TRUE(form.paused());
    EXPECT_EQ(form.menu()->action("a6")->text(), QString::fromUtf8(kResumeCaption));
    for (QTimer* t : {form.run().timer1(), form.run().timer2(), form.run().timer3()}) {
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    }
    const RunPrint atPause = printOf(form, store);
    for (int i = 0; i < 200; ++i) {
        tick(form);
    }
    EXPECT_TRUE(printOf(form, store) == atPause) << "the paused run moved on";

    click("a6");
    ASSERT_FALSE(form.paused());
    EXPECT_EQ(form.menu()->action("a6")->text(), QString::fromUtf8(kPauseCaption));
    for (int i = before; i < ticks(); ++i) {
        tick(form);
    }
    // The same window never paused, ticked as often while its timers ran.
    FormDigi unpaused{otherZentei, otherStore};
    begin(unpaused);
    for (int i = 0; i < ticks() + extra; ++i) {
        tick(unpaused);
    }
    if (hidden()) {
        EXPECT_GE(form.simulation().state().dayNo, 3);
    } else {
        EXPECT_GE(form.simulation().state().spinsToday, 3);
    }
    EXPECT_TRUE(printOf(form, store) == printOf(unpaused, otherStore));
    unpaused.close();
}

// While paused the menu is that of a run, but for the premises dialog, which
// opens as between runs; the review shows what the store holds; Reset ends
// the pause with the run.
TEST_P(PauseTest, WhilePausedThePremisesAndTheReviewAreAtHand) {
    EXPECT_FALSE(enabled("a6"));
    begin(form);
    EXPECT_TRUE(enabled("a6"));
    for (int i = 0; i < ticks(); ++i) {
        tick(form);
    }
    click("a6");
    ASSERT_TRUE(form.paused());
    EXPECT_TRUE(enabled("a2"));
    EXPECT_FALSE(enabled("a3"));
    EXPECT_TRUE(enabled("a4"));
    EXPECT_TRUE(enabled("a6"));

    click("a2");
    ASSERT_NE(form.premisesDialog(), nullptr);
    EXPECT_TRUE(form.premisesDialog()->isVisible());
    EXPECT_FALSE(enabled("a3"));
    EXPECT_TRUE(enabled("a4"));
    EXPECT_TRUE(form.paused());
    form.premisesDialog()->close();

    click("e2");
    const float day = form.simulation().state().dayNo;
    form.reviewPanel()->combo()->setEditText(QString::number(day));
    form.reviewPanel()->showButton()->click();
    int rows = 0;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        rows += store.row(i).day == day ? 1 : 0;
    }
    EXPECT_EQ(form.reviewPanel()->list()->count(), rows);
    EXPECT_EQ(form.reviewPanel()->list()->count(), form.rirekiPanel()->list()->count());

    click("a4");
    EXPECT_FALSE(form.paused());
    EXPECT_FALSE(enabled("a6"));
    EXPECT_EQ(form.menu()->action("a6")->text(), QString::fromUtf8(kPauseCaption));
    click("a3");
    EXPECT_TRUE(form.run().timer1()->isActive());
    EXPECT_TRUE(enabled("a6"));
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, PauseTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Hidden" : "Shown"; });

}  // namespace
}  // namespace zelbo
