#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <cmath>
#include <string>

#include "form_fixture.h"
#include "ui/answer_window.h"
#include "ui/work_panel.h"

namespace zelbo {
namespace {

template <class Pred>
bool waitFor(Pred done, int ms = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// The yen of a text such as "+12,345 円", "欠損 −1,234 円" or the
// cumulative panel's "-12,345"; NaN when there is no number.
double yenOf(const QString& text) {
    QString t = text;
    t.remove(QString::fromUtf8("余剰")).remove(QString::fromUtf8("欠損")).remove(QChar(0x5186));
    t.remove(',').replace(QChar(0x2212), '-');
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : NAN;
}

class WorkFromMenu : public FormFixture {
protected:
    void SetUp() override { showForm(11); }
};

// The block follows the main window's hidden run by itself, and read at
// any moment it shows the run's own result, today's and the finished
// days', with 仕事量 and 余剰 adding up to it and the sign naming 余剰 or
// 欠損; its cumulative result is the cumulative panel's.
TEST_F(WorkFromMenu, FollowsTheHiddenRunAndAddsUpToItsResult) {
    click("g2");
    QPointer<AnswerWindow> w = form.answerWindow();
    ASSERT_NE(w, nullptr);
    WorkPanel* panel = w->workPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), QString::fromUtf8("実戦の仕事量"));
    click("b4(0)");
    click("a3");
    ASSERT_EQ(form.simulation().state().digiMode, kDigiHideAll);

    // Live: the cumulative figures change with the days, with no call here.
    QLabel* totalResult = panel->cell(WorkPanel::kResult, 1);
    const QString before = totalResult->text();
    ASSERT_TRUE(waitFor(
        [&] { return form.simulation().state().dayNo > 3 && totalResult->text() != before; }));

    for (int look = 0; look < 3; ++look) {
        SCOPED_TRACE(look);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        panel->refresh();
        const DigiState& s = form.simulation().state();
        for (int c = 0; c < 2; ++c) {
            const double result = yenOf(panel->cell(WorkPanel::kResult, c)->text());
            const double shigoto = yenOf(panel->cell(WorkPanel::kShigoto, c)->text());
            const QString yojoText = panel->cell(WorkPanel::kYojo, c)->text();
            const double yojo = yenOf(yojoText);
            EXPECT_EQ(result, c == 0 ? s.shushi : s.ruiShushi);
            EXPECT_NEAR(shigoto + yojo, result, 1.0) << shigoto << " " << yojo;
            EXPECT_TRUE(yojoText.startsWith(QString::fromUtf8(yojo < 0 ? "欠損" : "余剰")))
                << yojoText.toStdString();
            // A hidden run is read between days, when today has no spins yet.
            const double spins = c == 0 ? s.spinsNormal : s.ruiSpinsNormal;
            const QString share = panel->cell(WorkPanel::kHandShare, c)->text();
            if (spins > 0) {
                EXPECT_TRUE(share.endsWith('%')) << share.toStdString();
            } else {
                EXPECT_EQ(share, QString::fromUtf8("—"));
            }
        }
        EXPECT_TRUE(panel->perSpinLabel()->text().contains(QString::fromUtf8("持玉")));
    }
    // Shown again, the main window writes its panels at once: the
    // cumulative panel's balance (place 9) is the block's cumulative result.
    click("b2");
    panel->refresh();
    EXPECT_EQ(yenOf(panel->cell(WorkPanel::kResult, 1)->text()),
              yenOf(form.ruikeiPanel()->valueText(9)));
    click("a4");
    w->close();
    ASSERT_TRUE(waitFor([&] { return w.isNull(); }));
}

}  // namespace
}  // namespace zelbo
