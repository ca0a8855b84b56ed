// What the user reads in the answer window: every figure and caption whole,
// the window within a 1280 × 1024 screen. Built into the tests at 96 dpi and
// at 120 dpi.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QThread>

#include "ui/answer_window.h"

namespace zelbo {
namespace {

TEST(AnswerWindowLooks, EveryTextWholeAndTheWindowOnTheScreen) {
    QPointer<AnswerWindow> w = new AnswerWindow;
    w->setReportSize(40, 30);
    w->show();
    // Long texts: a give-up without limit, a rate outside the common ones.
    Zentei z;
    z.giveup = kGiveupUnlimited;
    z.kankin = 2.27f;
    w->setPremises(z);
    QElapsedTimer clock;
    clock.start();
    while (w->shownReport() == nullptr && clock.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    ASSERT_NE(w->shownReport(), nullptr);
    QCoreApplication::processEvents();
    int seen = 0;
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty() || !label->isVisibleTo(w)) {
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
    EXPECT_GE(seen, 40);
    EXPECT_LE(w->frameGeometry().width(), 1280);
    EXPECT_LE(w->frameGeometry().height(), 1024);
    delete w.data();
}

}  // namespace
}  // namespace zelbo
