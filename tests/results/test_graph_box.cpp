#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <array>
#include <limits>

#include "engine/graph_math.h"
#include "results/graph_box.h"

namespace zelbo {
namespace {

// A box the size of picgraph(1) and picgraph(2).
class GraphBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.setGeometry(80, 8, 353, 209);
        box.Graph_Clear();
    }

    // True when a pixel within `r` pixels of (x, y) has the colour.
    bool colourNear(double x, double y, QRgb colour, int r = 1) const {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (box.pixelAt(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == colour) {
                    return true;
                }
            }
        }
        return false;
    }

    GraphBox box;
};

TEST_F(GraphBoxTest, ClearPaintsTheWhiteFieldAndTheZeroLine) {
    // At 15 twips per pixel the field is the whole box and the zero line lies
    // at y 100 from x 0 to 346 2/3.
    EXPECT_EQ(box.pixelAt(0, 0), kGraphWhite);
    EXPECT_EQ(box.pixelAt(352, 208), kGraphWhite);
    EXPECT_EQ(box.pixelAt(0, 100), kGraphBlack);
    EXPECT_EQ(box.pixelAt(200, 100), kGraphBlack);
    EXPECT_EQ(box.pixelAt(345, 100), kGraphBlack);
    EXPECT_EQ(box.pixelAt(349, 100), kGraphWhite);
    EXPECT_EQ(box.pixelAt(200, 98), kGraphWhite);
    EXPECT_EQ(box.pixelAt(200, 102), kGraphWhite);
}

TEST_F(GraphBoxTest, ClearWipesEverythingDrawnBefore) {
    box.drawLine(GraphPoint{0, 300}, GraphPoint{5200, 300}, kGraphBlue);
    ASSERT_EQ(box.pixelAt(100, 20), kGraphBlue);
    box.Graph_Clear();
    EXPECT_EQ(box.pixelAt(100, 20), kGraphWhite);
    EXPECT_EQ(box.pixelAt(100, 100), kGraphBlack);
}

TEST_F(GraphBoxTest, TwelveTwipsPerPixelDrawsLarger) {
    box.setTwipsPerPixel(12, 12);
    box.Graph_Clear();
    // The zero line lies at y 125 and runs past the box's right edge.
    EXPECT_EQ(box.pixelAt(10, 125), kGraphBlack);
    EXPECT_EQ(box.pixelAt(352, 125), kGraphBlack);
    EXPECT_EQ(box.pixelAt(10, 100), kGraphWhite);
    const QPointF p = box.toPixels(GraphPoint{5200, 3000});
    EXPECT_DOUBLE_EQ(p.x(), 5200.0 / 12);
    EXPECT_DOUBLE_EQ(p.y(), 250.0);
}

TEST_F(GraphBoxTest, PointsKeepTheirFractions) {
    const QPointF p = box.toPixels(balancePoint(36000, 0, 10));
    EXPECT_NEAR(p.x(), 346.6667, 1e-3);
    EXPECT_DOUBLE_EQ(p.y(), 100.0);
}

TEST_F(GraphBoxTest, ADrawnLineStaysAndIsPaintedFromTheImage) {
    // Today's blue line from the zero line down to -50,000 yen at noon.
    const GraphPoint from{0, 1500};
    const GraphPoint to = balancePoint(3 * 3600, -50000, 10);
    box.drawLine(from, to, kGraphBlue);
    const QPointF a = box.toPixels(from);
    const QPointF b = box.toPixels(to);
    EXPECT_TRUE(colourNear(a.x(), a.y(), kGraphBlue));
    EXPECT_TRUE(colourNear((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, kGraphBlue));
    EXPECT_TRUE(colourNear(b.x(), b.y(), kGraphBlue));

    // What the screen shows is the image: a repaint brings the line back.
    const QImage shown = box.grab().toImage();
    const int x = static_cast<int>((a.x() + b.x()) / 2);
    const int y = static_cast<int>((a.y() + b.y()) / 2);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            found = found || shown.pixel(x + dx, y + dy) == kGraphBlue;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(GraphBoxTest, KeepsOnlyWhatFallsInsideTheBox) {
    // The day's last spin may lie right of the field; it is cut at the edge.
    box.drawLine(GraphPoint{0, 300}, GraphPoint{7000, 300}, kGraphBlue);
    EXPECT_EQ(box.image().size(), QSize(353, 209) * box.image().devicePixelRatio());
    box.resize(500, 209);
    const QImage shown = box.grab().toImage();
    ASSERT_EQ(shown.width(), 500);
    EXPECT_EQ(shown.pixel(300, 20), kGraphBlue);  // kept through the resize
    EXPECT_EQ(shown.pixel(400, 20), kGraphWhite);
}

TEST_F(GraphBoxTest, LineWithoutAPlaceDrawsNothing) {
    const QImage before = box.image();
    box.drawLine(GraphPoint{0, 1500}, GraphPoint{std::numeric_limits<float>::infinity(), 1500},
                 kGraphBlue);
    box.drawLine(GraphPoint{std::numeric_limits<float>::quiet_NaN(), 0}, GraphPoint{0, 1500},
                 kGraphBlue);
    EXPECT_EQ(box.image(), before);
}

TEST_F(GraphBoxTest, NewDayClearsTodayAndDrawsTheRedLine) {
    DigiState s;
    box.drawLine(GraphPoint{0, 1500}, GraphPoint{5200, 300}, kGraphBlue);
    // Day 4 of the block: slots 0..3 joined by three red segments.
    s.dayNo = 4;
    s.hibetsuSlot = 4;
    s.hibetsuShushi[1] = 100000;   // y 0
    s.hibetsuShushi[2] = -100000;  // y 3000
    s.hibetsuShushi[3] = 0;
    graphNewDay(box, s);
    const double step = 5200.0 / 30 / 15;
    EXPECT_TRUE(colourNear(0, 100, kGraphRed));
    EXPECT_TRUE(colourNear(step, 0, kGraphRed));
    EXPECT_TRUE(colourNear(2 * step, 200, kGraphRed, 2));
    EXPECT_TRUE(colourNear(2.5 * step, 150, kGraphRed));
    // Today's blue line is gone, and nothing is drawn right of slot 3.
    EXPECT_FALSE(colourNear(300, 30, kGraphBlue, 3));
    EXPECT_EQ(box.pixelAt(static_cast<int>(3 * step) + 5, 100), kGraphBlack);
}

TEST_F(GraphBoxTest, ReviewSegmentsFollowTheDayReviewPen) {
    ReviewPen pen;
    pen.historyPenX = 0;
    pen.historyPenY = 1500;
    R_Graph_Hyouji(box, pen, 7200, 30000, 10);
    EXPECT_NEAR(pen.historyPenX, 1040, 1e-3);
    EXPECT_NEAR(pen.historyPenY, 1050, 1e-3);
    R_Graph_Hyouji(box, pen, 14400, -200000, 10);
    EXPECT_NEAR(pen.historyPenX, 2080, 1e-3);
    EXPECT_FLOAT_EQ(pen.historyPenY, 3000);  // limited to the bottom edge
    EXPECT_TRUE(colourNear(1040 / 15.0, 70, kGraphBlue));
    EXPECT_TRUE(colourNear(2080 / 15.0, 199, kGraphBlue));
    // The hours of the premises in force scale the x of the review.
    R_Graph_Hyouji(box, pen, 14400, 0, 4);
    EXPECT_NEAR(pen.historyPenX, 5200, 1e-3);
}

// The red line of the block as the day end redraws it.
TEST(PerDaySegments, DayTwoThirtyOneAndThirtyTwo) {
    std::array<float, 31> shushi{};
    // Day 2 of the first block: one segment from the zero line to day 1.
    shushi[1] = -25000;
    auto seg = perDaySegments(shushi, hibetsuSlotOf(2));
    ASSERT_EQ(seg.size(), 1u);
    EXPECT_EQ(seg[0].first, (GraphPoint{0, 1500}));
    EXPECT_NEAR(seg[0].second.x, 5200.0 / 30, 1e-3);
    EXPECT_NEAR(seg[0].second.y, 1875, 1e-3);

    // Day 31: day 30's balance sits in slot 0 and slot 30; no segment yet.
    shushi[0] = 40000;
    shushi[30] = 40000;
    EXPECT_TRUE(perDaySegments(shushi, hibetsuSlotOf(31)).empty());

    // Day 32: one segment from day 30's balance at x 0 to day 31's.
    shushi[1] = -100000;
    seg = perDaySegments(shushi, hibetsuSlotOf(32));
    ASSERT_EQ(seg.size(), 1u);
    EXPECT_EQ(seg[0].first, (GraphPoint{0, 900}));
    EXPECT_NEAR(seg[0].second.y, 3000, 1e-3);
}

TEST(PerDaySegments, FullBlockJoinsSlotsZeroToTwentyNine) {
    std::array<float, 31> shushi{};
    for (int k = 0; k <= 30; ++k) {
        shushi[static_cast<std::size_t>(k)] = static_cast<float>(1000 * k);
    }
    const auto seg = perDaySegments(shushi, 30);
    ASSERT_EQ(seg.size(), 29u);
    for (std::size_t i = 0; i < seg.size(); ++i) {
        EXPECT_EQ(seg[i].first, perDayPoint(static_cast<int>(i), shushi[i]));
        EXPECT_EQ(seg[i].second, perDayPoint(static_cast<int>(i) + 1, shushi[i + 1]));
    }
    // The last point is the day just finished, slot 29; slot 30 is not drawn.
    EXPECT_NEAR(seg.back().second.x, 5200.0 / 30 * 29, 1e-3);
}

TEST(PerDaySegments, SlotOutsideTheBlockNeverReadsPastTheSeries) {
    const std::array<float, 31> shushi{};
    EXPECT_TRUE(perDaySegments(shushi, 0).empty());
    EXPECT_TRUE(perDaySegments(shushi, -5).empty());
    EXPECT_EQ(perDaySegments(shushi, 31).size(), 30u);
    EXPECT_EQ(perDaySegments(shushi, 32767).size(), 30u);
}

}  // namespace
}  // namespace zelbo
