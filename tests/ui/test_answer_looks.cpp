// What the user reads in the answer window: every figure and caption whole,
// the window within a 1280 × 1024 screen. Built into the tests at 96 dpi and
// at 120 dpi.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include "ui/answer_window.h"

namespace zelbo {
namespace {

// Lets the event loop run until `done` holds; the work runs at the lowest
// priority and may wait minutes for a core on a busy machine.
template <class Pred>
bool waitFor(Pred done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 600000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return true;
}

// Every label shown whole, the window within a 1280 × 1024 screen; returns
// the labels looked at.
int expectEveryTextWhole(const AnswerWindow& w) {
    int seen = 0;
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty() || !label->isVisibleTo(&w)) {
            continue;
        }
        ++seen;
        const QString plain = QString(label->text()).remove('&');
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(plain),
                  label->contentsRect().width())
            << label->objectName().toStdString() << " " << label->text().toStdString();
        EXPECT_LE(QFontMetrics(label->font()).height(), label->height())
            << label->objectName().toStdString();
    }
    for (const QPushButton* b : w.findChildren<QPushButton*>()) {
        const QString plain = QString(b->text()).remove('&');
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(plain), b->width())
            << b->objectName().toStdString();
    }
    EXPECT_LE(w.frameGeometry().width(), 1280);
    EXPECT_LE(w.frameGeometry().height(), 1024);
    return seen;
}

// Long texts: a give-up without limit, a rate outside the common ones.
Zentei longTexts() {
    Zentei z;
    z.giveup = kGiveupUnlimited;
    z.kankin = 2.27f;
    return z;
}

TEST(AnswerWindowLooks, EveryTextWholeAndTheWindowOnTheScreen) {
    QPointer<AnswerWindow> w = new AnswerWindow;
    w->setReportSize(40, 30);
    w->show();
    w->setPremises(longTexts());
    ASSERT_TRUE(waitFor([&] { return w->shownReport() != nullptr; }));
    EXPECT_GE(expectEveryTextWhole(*w), 40);
    delete w.data();
}

// Two answers side by side (固定): the kept column and its differences
// whole too, and the window still on the screen.
TEST(AnswerWindowLooks, TwoColumnsWholeAndOnTheScreen) {
    QPointer<AnswerWindow> w = new AnswerWindow;
    w->setReportSize(40, 5);
    w->show();
    w->setPremises(longTexts());
    ASSERT_TRUE(waitFor([&] { return w->finalReport() != nullptr; }));
    w->pinButton()->click();
    Zentei z = longTexts();
    z.kaitensu = 21.0f;
    w->setPremises(z);
    ASSERT_TRUE(waitFor([&] { return w->finalReport() != nullptr; }));
    ASSERT_TRUE(w->pinnedPanel()->isVisible());
    EXPECT_GE(expectEveryTextWhole(*w), 70);
    delete w.data();
}

}  // namespace
}  // namespace zelbo
