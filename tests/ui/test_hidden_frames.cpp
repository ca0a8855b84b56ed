// A hidden run on the real main window: spins are booked in slices of the
// pace clock, and what they show is written once a screen frame. At every
// frame, at Reset and when the display is shown again, the window looks
// exactly as a window written at every spin looks at the same spin.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <ostream>
#include <string>
#include <vector>

#include "display/digi_face.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "results/review_panel.h"
#include "results/rireki_panel.h"
#include "results/status_panel.h"
#include "results/value_panel.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"

namespace zelbo {
namespace {

// What a window shows: the texts and states of its results controls, and
// its picture.
struct Shot {
    std::vector<std::string> controls;
    QImage graph;
    QImage window;
    bool operator==(const Shot&) const = default;
};

std::string text(const QString& s) {
    return s.toStdString();
}

Shot shoot(FormDigi& form) {
    Shot shot;
    auto& c = shot.controls;
    const auto add = [&c](const std::string& name, const std::string& value) {
        c.push_back(name + "=" + value);
    };
    for (int i = 0; i < form.todayPanel()->rows(); ++i) {
        add("hyouji" + std::to_string(i), text(form.todayPanel()->valueText(i)));
    }
    for (int i = 0; i < form.ruikeiPanel()->rows(); ++i) {
        add("rhyouji" + std::to_string(i), text(form.ruikeiPanel()->valueText(i)));
    }
    add("rhyouji10colour",
        text(form.ruikeiPanel()->value(10)->palette().color(QPalette::Text).name()));
    for (int i = 0; i < 3; ++i) {
        add("jikan" + std::to_string(i), text(form.rirekiPanel()->clockText(i)));
    }
    QListWidget* list = form.rirekiPanel()->list();
    for (int i = 0; i < list->count(); ++i) {
        add("rireki", text(list->item(i)->text()));
    }
    add("rirekiCurrent", std::to_string(list->currentRow()));
    add("rirekiSelected", std::to_string(list->selectedItems().size()));
    add("rirekiScroll", std::to_string(list->verticalScrollBar()->value()));
    StatusPanel* status = form.statusPanel();
    add("TextMode", std::to_string(status->textModeShown()));
    add("PicTimeService", std::to_string(status->timeServiceShown()));
    for (int i = 0; i < 3; ++i) {
        add("fuda" + std::to_string(i), std::to_string(status->fudaShown(i)));
    }
    std::string boxes;
    for (int k = 1; k <= StatusPanel::kBoxes; ++k) {
        boxes += status->boxShown(k) ? '1' : '0';
    }
    add("imgdorubako", boxes);
    DigiFace* face = form.face();
    for (int k = 0; k < DigiFace::kLamps; ++k) {
        add("ImageMode" + std::to_string(k), std::to_string(face->lampShown(k)));
    }
    add("TextLuckyNo", text(face->luckyNo()));
    add("TextInformation", std::to_string(face->informationShown()));
    for (int i = 0; i < DigiFace::kReels; ++i) {
        add("ImageDigi" + std::to_string(i), std::to_string(face->reelTop(i)));
    }
    add("daysStale", std::to_string(form.reviewPanel()->daysStale()));
    ReviewPanel* review = form.reviewPanel();
    for (int i = 0; i < review->combo()->count(); ++i) {
        add("ComboRireki", text(review->combo()->itemText(i)));
    }
    for (int i = 0; i < review->list()->count(); ++i) {
        add("rireki2", text(review->list()->item(i)->text()));
    }
    shot.graph = form.graphFrame()->today()->image();
    shot.window = form.grab().toImage();
    return shot;
}

// The window under test runs hidden on a clock that moves by a fixed step
// at every look; the other is written at every spin, its steps called one
// by one, and is brought to the same spin before the two are compared.
class HiddenFrames : public ::testing::Test {
protected:
    void SetUp() override {
        for (FormDigi* f : {&form, &ref}) {
            f->simulation().seed(2024);
            f->sound().Sound_Off();
            f->show();
        }
        form.run().setPaceClock([this] { return now += step; });
    }
    void TearDown() override {
        for (FormDigi* f : {&form, &ref}) {
            f->close();
        }
    }
    static void click(FormDigi& f, const char* item) {
        QAction* a = f.menu()->action(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    // Both windows hide the display and start; their timers run but are
    // not due while the test runs, the test ticks them.
    void startHidden() {
        for (FormDigi* f : {&form, &ref}) {
            click(*f, "b4(0)");
            click(*f, "a3");
            parkTimers(*f);
        }
    }
    static void parkTimers(FormDigi& f) {
        for (QTimer* t : {f.run().timer1(), f.run().timer2(), f.run().timer3()}) {
            if (t->isActive()) {
                RunController::setInterval(t, 1'000'000'000);
            }
        }
    }
    // Spins the reference window on until it stands where the other one
    // does: the same day and spin, at the lottery's turn.
    void catchUp() {
        const DigiState& target = form.simulation().state();
        ASSERT_EQ(target.phase, kPhaseLottery);
        Simulation& sim = ref.simulation();
        for (long guard = 0; guard < 100'000'000; ++guard) {
            const DigiState& s = sim.state();
            if (s.dayNo == target.dayNo && s.spinsToday == target.spinsToday &&
                s.phase == kPhaseLottery) {
                return;
            }
            ASSERT_LE(s.dayNo, target.dayNo);
            sim.lotteryStep();
            sim.accountingStep();
        }
        FAIL() << "the reference never reached the hidden window's spin";
    }
    // Each window is shot as the active one, as the user sees it, after
    // both have been active (a list that takes the focus marks a row).
    static Shot shootActive(FormDigi& f) {
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        return shoot(f);
    }
    void expectSameScreens(const char* where) {
        for (FormDigi* f : {&form, &ref}) {
            QApplication::setActiveWindow(f);
            QApplication::processEvents();
        }
        const Shot a = shootActive(form);
        const Shot b = shootActive(ref);
        EXPECT_EQ(a.controls, b.controls) << where;
        EXPECT_TRUE(a.graph == b.graph) << where << ": today's graph differs";
        EXPECT_TRUE(a.window == b.window) << where << ": the windows' pictures differ";
    }

    std::int64_t now = 0;
    std::int64_t step = 100'000;  // 0.1 ms a look at the clock
    Zentei zentei, refZentei;
    HistoryStore store, refStore;
    FormDigi form{zentei, store};
    FormDigi ref{refZentei, refStore};
};

// At every frame the hidden window shows what the one written at every
// spin shows; between frames it keeps the last frame.
TEST_F(HiddenFrames, EveryFrameShowsWhatSpinBySpinWritesShow) {
    zentei.digiritu = refZentei.digiritu = 40;  // jackpots, streaks and boxes often
    zentei.playjikan = refZentei.playjikan = 3;
    form.simulation().setPremises(zentei);
    ref.simulation().setPremises(refZentei);
    startHidden();
    int frames = 0;
    for (int tick = 0; tick < 200 && frames < 12; ++tick) {
        form.run().Timer1_Timer();
        if (form.run().frameWaiting()) {
            continue;  // no frame was due: the screen keeps the last one
        }
        ++frames;
        catchUp();
        expectSameScreens("at a frame");
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(frames, 12);
    EXPECT_GE(form.simulation().state().dayNo, 5);
}

// Where the hidden run stops writing frames: a command shows what the spins
// showed before it acts, exactly as after spin-by-spin writes.
struct StopCase {
    const char* name;
    const char* item;  // the menu item, clicked on both windows
    int ticks;         // ticks of the hidden run before it, at least
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const StopCase kStops[] = {
    {"ResetAfterOneTick",       "a4",    1},
    {"ResetMidRun",             "a4",    37},
    {"DisplayShownAgain",       "b2",    23},
    {"ReachesShown",            "b4(1)", 41},
    {"CumulativeShown",         "c2",    17},
    {"ReviewShown",             "e2",    29},
};
// clang-format on

class HiddenStops : public HiddenFrames, public ::testing::WithParamInterface<StopCase> {};

TEST_P(HiddenStops, TheScreenIsThatOfSpinBySpinWrites) {
    startHidden();
    // On to a point between two frames.
    for (int i = 0; i < GetParam().ticks || (!form.run().frameWaiting() && i < 1000); ++i) {
        form.run().Timer1_Timer();
    }
    ASSERT_TRUE(form.run().frameWaiting()) << "spins booked since the last frame";
    catchUp();
    click(form, GetParam().item);
    click(ref, GetParam().item);
    parkTimers(form);
    parkTimers(ref);
    EXPECT_FALSE(form.run().frameWaiting());
    if (std::string(GetParam().item) == "e2") {
        // The review of the first day shows the same rows and line.
        for (FormDigi* f : {&form, &ref}) {
            f->reviewPanel()->combo()->setCurrentIndex(0);
            f->Command_Disp_Click();
        }
        ASSERT_GT(form.reviewPanel()->list()->count(), 0);
    }
    expectSameScreens(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Commands, HiddenStops, ::testing::ValuesIn(kStops),
                         [](const auto& p) { return std::string(p.param.name); });

// Each tick of a hidden run hands the event loop back within one slice of
// the pace clock, and frames are written once a frame's time and no more
// often, while a slice books hundreds of spins.
TEST_F(HiddenFrames, TicksReturnWithinASliceAndFramesComeAtTheScreensPace) {
    startHidden();
    std::vector<std::int64_t> frameTimes;
    double spinsBefore = 0;
    for (int tick = 0; tick < 300; ++tick) {
        const std::int64_t begin = now;
        const DigiState& s = form.simulation().state();
        const double before = s.ruiSpinsNormal + s.spinsToday;
        form.run().Timer1_Timer();
        const std::int64_t took = now - begin;
        EXPECT_LE(took, RunController::kSliceNs + 2 * step) << "tick " << tick;
        const DigiState& after = form.simulation().state();
        spinsBefore = after.ruiSpinsNormal + after.spinsToday - before;
        if (!form.run().frameWaiting()) {
            frameTimes.push_back(now);
        }
    }
    EXPECT_GT(spinsBefore, 100) << "a slice books many spins";
    ASSERT_GE(frameTimes.size(), 10u);
    for (std::size_t i = 1; i < frameTimes.size(); ++i) {
        const std::int64_t gap = frameTimes[i] - frameTimes[i - 1];
        EXPECT_GE(gap, RunController::kFrameNs) << "frame " << i;
        EXPECT_LE(gap, RunController::kFrameNs + RunController::kSliceNs + 3 * step)
            << "frame " << i;
    }
    // A stopped run books nothing more.
    click(form, "a4");
    const DigiState stopped = form.simulation().state();
    form.run().Timer1_Timer();
    EXPECT_EQ(form.simulation().state().spinsToday, stopped.spinsToday);
    EXPECT_EQ(form.simulation().state().dayNo, stopped.dayNo);
}

// Counts what the window tells assistive tools, instead of telling them.
int g_accessibleEvents = 0;
void countAccessibleEvent(QAccessibleEvent*) {
    ++g_accessibleEvents;
}

// A screen reader hears of the panels' changes once a frame, not at every
// spin or day.
TEST_F(HiddenFrames, AssistiveToolsHearOfChangesOncePerFrame) {
    startHidden();
    step = 10'000;  // many days a frame
    QAccessible::installUpdateHandler(countAccessibleEvent);
    QAccessible::setActive(true);
    g_accessibleEvents = 0;
    int frames = 0;
    for (int tick = 0; tick < 200; ++tick) {
        form.run().Timer1_Timer();
        frames += form.run().frameWaiting() ? 0 : 1;
    }
    const int events = g_accessibleEvents;
    QAccessible::setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    const double days = form.simulation().state().dayNo;
    ASSERT_GE(frames, 5);
    EXPECT_GT(days, 10.0 * frames);
    EXPECT_LT(events, 200 * (frames + 1)) << "days " << days;
    EXPECT_LT(events, days * 5) << "frames " << frames;
}

}  // namespace
}  // namespace zelbo
