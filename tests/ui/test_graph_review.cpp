#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "engine/graph_math.h"
#include "form_fixture.h"
#include "modal.h"
#include "results/day_review.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "results/review_panel.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"

namespace zelbo {
namespace {

// The main window after a seeded run has finished day 1 and played part of
// day 2; whole spins with the display skipped, the window told of each step.
class ReviewWindowTest : public FormFixture {
protected:
    void SetUp() override {
        showForm(77);
        click("a3");
        int guard = 0;
        while (form.simulation().state().dayNo < 2 && ++guard < 200000) {
            spin();
        }
        ASSERT_EQ(form.simulation().state().dayNo, 2);
        // On into day 2 until it has a jackpot line of its own.
        while (form.simulation().state().hitsToday < 1 && ++guard < 400000) {
            spin();
        }
        ASSERT_GE(form.simulation().state().hitsToday, 1);
    }

    void spin() { form.simulation().spin(); }
    // The rows of a day as the store holds them.
    std::vector<const JackpotRecord*> storeRows(float day) {
        std::vector<const JackpotRecord*> rows;
        for (int i = 1; i <= HistoryStore::kRows; ++i) {
            if (store.row(i).day == day) {
                rows.push_back(&store.row(i));
            }
        }
        return rows;
    }
    // Clicks "表示" with a text in the combo; returns the box's title and
    // text when one came up.
    std::pair<QString, QString> show(const QString& text) {
        std::pair<QString, QString> seen;
        form.reviewPanel()->combo()->setEditText(text);
        test::answerNextBox(QMessageBox::Ok, [&seen](QMessageBox* box) {
            seen = {box->windowTitle(), box->text()};
        });
        form.reviewPanel()->showButton()->click();
        QCoreApplication::processEvents();  // drops the answer when no box came
        return seen;
    }
    QStringList lines() {
        QStringList l;
        for (int i = 0; i < form.reviewPanel()->list()->count(); ++i) {
            l << form.reviewPanel()->list()->item(i)->text();
        }
        return l;
    }
};

TEST_F(ReviewWindowTest, ShownReviewAsksForADayFirst) {
    click("e2");
    EXPECT_TRUE(form.reviewPanel()->isVisible());
    EXPECT_TRUE(form.graphFrame()->review()->isVisible());
    EXPECT_TRUE(form.reviewPanel()->combo()->currentText().isEmpty());
    ASSERT_EQ(form.reviewPanel()->combo()->count(), 2);
    EXPECT_EQ(form.reviewPanel()->combo()->itemText(0), "      1 ");
    EXPECT_EQ(form.reviewPanel()->combo()->itemText(1), "      2 ");
    const auto seen = show("");
    EXPECT_EQ(seen.first, QString::fromUtf8("調査日未選択エラー"));
    EXPECT_EQ(seen.second, QString::fromUtf8("調査日を選択してから実行して下さい"));
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(ReviewWindowTest, FinishedDayShowsItsLinesEndLineAndBlueLine) {
    click("e2");
    const auto seen = show(form.reviewPanel()->combo()->itemText(0));
    EXPECT_TRUE(seen.first.isEmpty());
    const auto rows = storeRows(1);
    ASSERT_EQ(lines().size(), static_cast<qsizetype>(rows.size()));
    EXPECT_TRUE(lines().back().startsWith("END"));
    EXPECT_EQ(lines().back().size(), 25);
    // The review pen ends at the day's closing row.
    const ReviewPen& pen = form.reviewPanel()->pen();
    EXPECT_EQ((GraphPoint{pen.historyPenX, pen.historyPenY}),
              balancePoint(rows.back()->playSec, rows.back()->shushi, zentei.playjikan));
    // The line starts on the zero line at the left edge.
    const GraphBox* g = form.graphFrame()->review();
    bool blue = false;
    for (int y = 98; y <= 102; ++y) {
        for (int x = 0; x <= 2; ++x) {
            blue = blue || g->pixelAt(x, y) == kGraphBlue;
        }
    }
    EXPECT_TRUE(blue);
}

TEST_F(ReviewWindowTest, CurrentDayShowsItsLinesSoFar) {
    click("e2");
    show("2");
    const auto rows = storeRows(2);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(lines().size(), static_cast<qsizetype>(rows.size()));
    for (const QString& line : lines()) {
        EXPECT_FALSE(line.startsWith("END"));
    }
}

TEST_F(ReviewWindowTest, TypedDaysNeverStopTheProgram) {
    click("e2");
    show("1");
    ASSERT_FALSE(lines().isEmpty());
    const QImage drawn = form.graphFrame()->review()->image();
    // No number, zero, and numbers beyond a float ask for a day.
    for (const char* text : {"abc", "0", "1e39", "-1e39", "1e999"}) {
        const auto seen = show(QString::fromUtf8(text));
        EXPECT_EQ(seen.first, QString::fromUtf8("調査日未選択エラー")) << text;
        EXPECT_TRUE(lines().isEmpty()) << text;
    }
    // Days the store does not hold give an empty list and keep the graph.
    for (const char* text : {"-5", "99999", "32768", "1e30", "1.5"}) {
        const auto seen = show(QString::fromUtf8(text));
        EXPECT_TRUE(seen.first.isEmpty()) << text;
        EXPECT_TRUE(lines().isEmpty()) << text;
    }
    EXPECT_EQ(form.graphFrame()->review()->image(), drawn);
}

TEST_F(ReviewWindowTest, HidingTheReviewUncoversTodayAsItNowStands) {
    click("e2");
    show("1");
    const QImage before = form.graphFrame()->today()->image();
    for (int i = 0; i < 50; ++i) {
        spin();  // the day goes on under the review
    }
    click("e3");
    EXPECT_FALSE(form.reviewPanel()->isVisible());
    EXPECT_FALSE(form.graphFrame()->review()->isVisible());
    EXPECT_NE(form.graphFrame()->today()->image(), before);
    EXPECT_EQ(form.reviewPanel()->combo()->count(), 0);
    EXPECT_EQ(form.reviewPanel()->list()->count(), 0);
}

// With the display wholly hidden days pass by the hundred: what the user
// typed or picked in the day list stays until 表示 is pressed.
TEST_F(ReviewWindowTest, ChosenDayStaysAcrossTheDayEndsOfAHiddenRun) {
    click("e2");
    click("b4(0)");
    DayCombo* combo = form.reviewPanel()->combo();
    const auto passDays = [&](int days) {
        const float until = form.simulation().state().dayNo + static_cast<float>(days);
        for (int guard = 0; guard < 100000 && form.simulation().state().dayNo < until; ++guard) {
            form.run().Timer1_Timer();
        }
        ASSERT_GE(form.simulation().state().dayNo, until);
        // The screen's next frame, however fast the days went by.
        form.run().writeFrame();
    };
    combo->lineEdit()->insert("1");
    passDays(3);
    EXPECT_EQ(combo->currentText(), "1");
    // The days that have ended, once the list is looked at; the current day
    // joins at its end.
    combo->showPopup();
    EXPECT_GE(combo->count(), 4);
    EXPECT_LE(combo->count(), static_cast<int>(dayListItems(store).size()));
    combo->hidePopup();
    EXPECT_EQ(combo->currentText(), "1");
    QString title;
    test::answerNextBox(QMessageBox::Ok,
                        [&title](QMessageBox* box) { title = box->windowTitle(); });
    form.reviewPanel()->showButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(title.isEmpty()) << title.toStdString();
    EXPECT_EQ(lines().size(), static_cast<qsizetype>(storeRows(1).size()));

    combo->setCurrentIndex(1);
    passDays(2);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "      2 ");
    // Moving through the list with a key first takes the days that ended.
    const int listed = combo->count();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(combo->lineEdit(), &down);
    EXPECT_EQ(combo->count(), static_cast<int>(dayListItems(store).size()));
    EXPECT_GT(combo->count(), listed);
    EXPECT_EQ(combo->currentText(), "      3 ");
}

// A hidden run wraps the store within a second: a day the list offered, or
// that the store held when it was typed, still shows as it was then; a day
// typed after it left the store shows nothing.
TEST_F(ReviewWindowTest, OfferedAndTypedDaysOutliveTheWrappedStore) {
    click("e2");
    click("b4(0)");
    DayCombo* combo = form.reviewPanel()->combo();
    const auto textsOf = [](const std::vector<const JackpotRecord*>& rows) {
        QStringList l;
        for (const JackpotRecord* r : rows) {
            l << QString::fromStdString(std::string(r->text.data(), r->text.size()));
        }
        return l;
    };
    // The latest ended day with jackpot lines.
    const auto endedDayWithRows = [&] {
        float day = form.simulation().state().dayNo - 1;
        while (day > 1 && storeRows(day).empty()) {
            day -= 1;
        }
        return day;
    };
    // Hidden slices until `gone` has left the store.
    const auto runUntilGone = [&](float gone) {
        for (int guard = 0; guard < 200000 && !storeRows(gone).empty(); ++guard) {
            form.run().Timer1_Timer();
        }
        form.run().writeFrame();
        ASSERT_TRUE(storeRows(gone).empty()) << gone;
        ASSERT_EQ(store.rirekiFull, 1);
    };

    // Day 1 picked from the list.
    ASSERT_GE(combo->count(), 1);
    combo->setCurrentIndex(0);
    ASSERT_EQ(combo->currentText(), "      1 ");
    const QStringList day1 = textsOf(storeRows(1));
    ASSERT_FALSE(day1.isEmpty());
    runUntilGone(1);
    EXPECT_EQ(show(combo->currentText()).first, QString());
    EXPECT_EQ(lines(), day1);

    // A day typed while the store holds it, the list not looked at since.
    const float typedDay = endedDayWithRows();
    const QStringList typedRows = textsOf(storeRows(typedDay));
    ASSERT_FALSE(typedRows.isEmpty());
    combo->clearEditText();
    combo->lineEdit()->insert(QString::number(typedDay));
    runUntilGone(typedDay);
    form.reviewPanel()->showButton()->click();
    EXPECT_EQ(lines(), typedRows);

    // A day typed only after it left the store: nothing to show.
    const float lost = endedDayWithRows();
    runUntilGone(lost);
    combo->clearEditText();
    combo->lineEdit()->insert(QString::number(lost));
    form.reviewPanel()->showButton()->click();
    EXPECT_TRUE(lines().isEmpty());

    // A day still in the store shows what the store holds now.
    const float held = endedDayWithRows();
    combo->clearEditText();
    combo->lineEdit()->insert(QString::number(held));
    form.reviewPanel()->showButton()->click();
    EXPECT_EQ(lines(), textsOf(storeRows(held)));
}

// The items do not move under the pointer: the days that ended while the
// drop-down list was open join it when it next opens.
TEST_F(ReviewWindowTest, DayListWaitsForItsDropDownToClose) {
    click("e2");
    DayCombo* combo = form.reviewPanel()->combo();
    combo->showPopup();
    ASSERT_TRUE(combo->popupShown());
    const int before = combo->count();
    // Day 2 ends, then day 3 ends with its closing line in the store.
    for (int guard = 0; guard < 400000 && form.simulation().state().dayNo < 4; ++guard) {
        spin();
    }
    ASSERT_EQ(form.simulation().state().dayNo, 4);
    EXPECT_EQ(combo->count(), before);
    combo->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo->popupShown());
    combo->showPopup();
    EXPECT_EQ(combo->count(), before + 1);
    EXPECT_TRUE(combo->currentText().isEmpty());
    combo->hidePopup();
}

// Hiding the review does not hand the focus to today's list, which would
// mark its first row.
TEST_F(ReviewWindowTest, HiddenReviewLeavesTodaysListUnmarked) {
    QApplication::setActiveWindow(&form);
    click("e2");
    show("2");
    form.reviewPanel()->showButton()->setFocus();
    ASSERT_TRUE(form.reviewPanel()->showButton()->hasFocus());
    click("e3");
    QListWidget* today = form.rirekiPanel()->list();
    ASSERT_GT(today->count(), 0);
    EXPECT_FALSE(today->hasFocus());
    EXPECT_TRUE(today->selectedItems().isEmpty());
}

}  // namespace
}  // namespace zelbo
