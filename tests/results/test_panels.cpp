#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>

#include "engine/graph_math.h"
#include "results/graph_box.h"
#include "results/panel_texts.h"
#include "results/review_panel.h"
#include "results/rireki_panel.h"
#include "results/status_panel.h"
#include "results/value_panel.h"
#include "results/zentei_panel.h"
#include "store_rows.h"

namespace zelbo {
namespace {

TEST(StatusPanel, BoxUpdateShowsUpToNAndHidesTheNextOnly) {
    StatusPanel p;
    p.showBoxes(12);
    for (int k = 1; k <= 40; ++k) {
        EXPECT_EQ(p.boxShown(k), k <= 12) << k;
    }
    // Fewer boxes: box n + 1 goes, the ones above it stay until they are
    // hidden by a later update or by hiding all.
    p.showBoxes(5);
    EXPECT_TRUE(p.boxShown(5));
    EXPECT_FALSE(p.boxShown(6));
    EXPECT_TRUE(p.boxShown(7));
    p.showBoxes(40);
    EXPECT_TRUE(p.boxShown(40));
    p.showBoxes(41);
    EXPECT_TRUE(p.boxShown(40));
    p.hideAllBoxes();
    for (int k = 1; k <= 40; ++k) {
        EXPECT_FALSE(p.boxShown(k)) << k;
    }
    // Box k stands in stack (k - 1) / 10.
    EXPECT_EQ(p.box(11)->parentWidget()->parentWidget()->objectName(), "picdorubako(1)");
    EXPECT_EQ(p.box(40)->parentWidget()->parentWidget()->objectName(), "picdorubako(3)");
}

TEST(StatusPanel, BoxRegulationNoticeForEachCode) {
    StatusPanel p;
    const char* texts[] = {"", "", "３箱", "４箱", "５箱", "６箱", "７箱"};
    for (int code = 2; code <= 6; ++code) {
        p.setHakokisei(code);
        EXPECT_TRUE(p.hakokiseiShown()) << code;
        EXPECT_EQ(p.hakokiseiText(), QString::fromUtf8(texts[code])) << code;
    }
    p.setHakokisei(1);
    EXPECT_FALSE(p.hakokiseiShown());
}

TEST(StatusPanel, TagsTimeServiceAndHighMode) {
    StatusPanel p;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(p.fudaShown(i));
    }
    p.setFuda(1, true);
    EXPECT_TRUE(p.fudaShown(1));
    p.setFuda(7, true);  // no such tag: nothing happens
    p.setTextMode(true);
    EXPECT_TRUE(p.textModeShown());
    EXPECT_EQ(p.textMode()->text(), "確変中");
    EXPECT_FALSE(p.timeServiceShown());
    p.setTimeService(true);
    EXPECT_TRUE(p.timeServiceShown());
}

TEST(ValuePanel, RowsWithCaptionsBuddiesAndColours) {
    ValuePanel p(nullptr, "pichyouji", "Picture4", "hyoujimei(13)", "（当日成績）", kFontPGothic,
                 "hyoujimei", "hyouji", {"回転数(通常)", "当り数"});
    ASSERT_EQ(p.rows(), 2);
    EXPECT_EQ(p.caption(1)->text(), "当り数");
    EXPECT_EQ(p.caption(1)->buddy(), p.value(1));
    EXPECT_EQ(p.value(0)->objectName(), "hyouji(0)");
    EXPECT_TRUE(p.value(0)->isReadOnly());
    EXPECT_TRUE(p.value(0)->alignment() & Qt::AlignRight);
    p.setTexts(std::array<std::string, 2>{"1,143", "11"});
    EXPECT_EQ(p.valueText(0), "1,143");
    p.setRowColour(1, Qt::red);
    EXPECT_EQ(p.caption(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(p.value(1)->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(RirekiPanel, AddSelectClear) {
    RirekiPanel p;
    p.add("    1 9:37   25  7-1    ");
    p.add("    2 9:40   12  3-2    ");
    p.select(1);
    EXPECT_EQ(p.list()->currentRow(), 1);
    p.select(-1);
    EXPECT_EQ(p.list()->currentRow(), -1);
    EXPECT_TRUE(p.list()->selectedItems().isEmpty());
    EXPECT_EQ(p.list()->count(), 2);
    p.select(9);  // beyond the list: nothing selected
    EXPECT_EQ(p.list()->currentRow(), -1);
    p.clear();
    EXPECT_EQ(p.list()->count(), 0);
    p.setClock({"3", "10", "5"});
    EXPECT_EQ(p.clockText(0), "3");
    EXPECT_EQ(p.clockText(1), "10");
    EXPECT_EQ(p.clockText(2), "5");
}

TEST(ZenteiPanel, EmptyUntilFilledWithItsCaptions) {
    ZenteiPanel p;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(p.text(i).isEmpty());
    }
    const auto caption = [&p](int i) {
        return p.findChild<QLabel*>(QString("zenteimei(%1)").arg(i))->text();
    };
    EXPECT_EQ(caption(9), "（前\u3000\u3000提）");
    EXPECT_EQ(caption(0), "始動数(回/千円)");
    EXPECT_EQ(caption(6), "換金率(\\/個)");
    EXPECT_EQ(caption(7), "ｷﾞﾌﾞｱｯﾌﾟ金額(\\)");
    EXPECT_EQ(caption(8), "営業形態");
    p.setTexts({"20", "20", "199", "33.3", "6-1-6", "10", "2.27", "無制限", "初回7無制限"});
    EXPECT_EQ(p.text(7), "無制限");
}

// The header names a ball price other than 4 yen.
TEST(ZenteiPanel, HeaderFollowsTheBallPrice) {
    ZenteiPanel p;
    const QLabel* header = p.findChild<QLabel*>("zenteimei(9)");
    for (const float price : {1.0f, 0.5f, 2.0f, 4.0f}) {
        p.setBallPrice(price);
        EXPECT_EQ(header->text().toStdString(), zenteiTitle(price));
        EXPECT_EQ(p.title(), header->text());
    }
    EXPECT_EQ(p.title(), "（前\u3000\u3000提）");
}

// The day review on its own: it lists the store's days, shows the rows of
// the chosen one on its list and graph, and reports when none is chosen.
TEST(ReviewPanel, ListsTheDaysAndShowsTheChosenOne) {
    HistoryStore store;
    addRow(store, 1, 2160, "   1    9 :36     412  7-1", -9000);
    addRow(store, 1, 36060, "END    19:01    1604", -35000);
    addRow(store, 2, 5000, "   1    10:23     501  1-1", -4000);

    ReviewPanel panel;
    const auto pen = [&panel] {
        return GraphPoint{panel.pen().historyPenX, panel.pen().historyPenY};
    };
    // Unbound, it lists and draws nothing.
    panel.showReview();
    EXPECT_EQ(panel.combo()->count(), 0);
    EXPECT_TRUE(panel.Command_Disp_Click(10));
    EXPECT_EQ(pen(), (GraphPoint{0, 0}));

    GraphBox graph;
    graph.setGeometry(0, 0, 353, 209);
    panel.bind(store, graph);
    panel.showReview();
    ASSERT_EQ(panel.combo()->count(), 2);
    EXPECT_EQ(panel.combo()->itemText(1), "      2 ");
    EXPECT_TRUE(panel.combo()->currentText().isEmpty());
    EXPECT_FALSE(panel.Command_Disp_Click(10));
    EXPECT_EQ(panel.list()->count(), 0);
    EXPECT_EQ(pen(), (GraphPoint{0, 0}));

    panel.combo()->setEditText("1");
    EXPECT_TRUE(panel.Command_Disp_Click(10));
    ASSERT_EQ(panel.list()->count(), 2);
    EXPECT_EQ(panel.list()->item(1)->text().left(3), "END");
    // The pen ends at the day's closing row.
    const GraphPoint end = balancePoint(36060, -35000, 10);
    EXPECT_EQ(pen(), end);

    // A day end adds its day; the text typed stays.
    addRow(store, 2, 36000, "END    19:00    1600", -20000);
    addRow(store, 3, 100, "   1    9 :01       5  2-1", 1000);
    panel.Combo_Touroku(true);
    EXPECT_EQ(panel.combo()->count(), 3);
    EXPECT_EQ(panel.combo()->currentText(), "1");

    panel.hideReview();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(graph.isHidden());
    EXPECT_EQ(panel.combo()->count(), 0);
    EXPECT_EQ(panel.list()->count(), 0);
    // Hiding the review, and Reset's clearing of it, leave the pen.
    panel.resetReview();
    EXPECT_EQ(pen(), end);
}

}  // namespace
}  // namespace zelbo
