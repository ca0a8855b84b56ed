#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/graph_math.h"
#include "engine/jackpot_record.h"
#include "engine/simulation.h"
#include "engine/zentei.h"
#include "results/day_review.h"
#include "results/graph_box.h"

namespace zelbo {
namespace {

// Draws what the engine asks of today's graph and keeps the blue segments of
// each day and the run state at each new day.
class GraphRecorder : public NullListener {
public:
    explicit GraphRecorder(GraphBox& box) : m_box(box) { blue.emplace_back(); }

    bool mayFail() const override { return true; }
    bool spinNotices() const override { return true; }

    void graphSegment(GraphPoint from, GraphPoint to) override {
        blue.back().emplace_back(from, to);
        m_box.drawLine(from, to, kGraphBlue);
    }
    void graphNewDay(const DigiState& s) override {
        newDays.push_back(s);
        red.push_back(perDaySegments(s.hibetsuShushi, s.hibetsuSlot));
        blue.emplace_back();
        ::zelbo::graphNewDay(m_box, s);
        if (s.dayNo == 32) {
            day32 = m_box.image();
        }
    }

    std::vector<std::vector<GraphSegment>> blue;  // per day, in drawing order
    std::vector<std::vector<GraphSegment>> red;   // per new day
    std::vector<DigiState> newDays;
    QImage day32;

private:
    GraphBox& m_box;
};

float limited(float v) {
    return std::clamp(v, -100000.0f, 100000.0f);
}

// Thirty-two short days of a seeded run, through the engine's day ends.
class GraphRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.setGeometry(0, 0, 353, 209);
        box.Graph_Clear();
        zentei.playjikan = 1;
        zentei.giveup = kGiveupUnlimited;
        sim.setPremises(zentei);
        sim.setListener(recorder);
        sim.seed(20240601);
        sim.start();
        for (long i = 0; i < 2'000'000 && sim.state().dayNo < 33; ++i) {
            sim.spin();
        }
        ASSERT_EQ(sim.state().dayNo, 33);
        // The closing row of each day holds its final balance.
        for (int i = 1; i <= HistoryStore::kRows; ++i) {
            const JackpotRecord& r = store.row(i);
            if (r.day != 0 && std::string(r.text.data(), 3) == "END") {
                dayBalance[static_cast<int>(r.day)] = r.shushi;
            }
        }
        ASSERT_EQ(dayBalance.size(), 32u);
    }

    GraphBox box;
    GraphRecorder recorder{box};
    Zentei zentei;
    HistoryStore store;
    Simulation sim{store};
    std::map<int, float> dayBalance;
};

TEST_F(GraphRunTest, EveryDayStartsAtTheZeroLineAndStaysInsideTheDay) {
    ASSERT_EQ(recorder.blue.size(), 33u);
    for (std::size_t day = 0; day + 1 < recorder.blue.size(); ++day) {
        const auto& segs = recorder.blue[day];
        ASSERT_FALSE(segs.empty()) << "day " << day + 1;
        EXPECT_EQ(segs.front().first, (GraphPoint{0, 1500})) << "day " << day + 1;
        // Only the spin that ends the day may lie right of the day's width.
        for (std::size_t i = 0; i + 1 < segs.size(); ++i) {
            EXPECT_LE(segs[i].second.x, 5200.0f) << "day " << day + 1;
        }
        // Each segment starts where the one before ended.
        for (std::size_t i = 1; i < segs.size(); ++i) {
            EXPECT_EQ(segs[i].first, segs[i - 1].second);
        }
    }
}

TEST_F(GraphRunTest, RedLineOfTheBlockAroundDayThirty) {
    ASSERT_EQ(recorder.newDays.size(), 32u);
    // newDays[k] is the new day k + 2.
    const auto& day2 = recorder.red[0];
    ASSERT_EQ(day2.size(), 1u);
    EXPECT_EQ(day2[0].first, (GraphPoint{0, 1500}));
    EXPECT_EQ(day2[0].second, perDayPoint(1, limited(dayBalance[1])));

    EXPECT_EQ(recorder.red[28].size(), 29u);  // day 30: slots 0..29
    EXPECT_EQ(recorder.red[28].back().second, perDayPoint(29, limited(dayBalance[29])));

    EXPECT_TRUE(recorder.red[29].empty());  // day 31

    const auto& day32 = recorder.red[30];
    ASSERT_EQ(day32.size(), 1u);
    EXPECT_EQ(day32[0].first, perDayPoint(0, limited(dayBalance[30])));
    EXPECT_EQ(day32[0].second, perDayPoint(1, limited(dayBalance[31])));

    // And it is what the box shows at the start of day 32: the red segment,
    // no blue left of the day before.
    ASSERT_FALSE(recorder.day32.isNull());
    const QPointF a = box.toPixels(day32[0].first);
    const QPointF b = box.toPixels(day32[0].second);
    const QPointF mid = (a + b) / 2;
    bool red = false;
    for (int d = -1; d <= 1; ++d) {
        for (int e = -1; e <= 1; ++e) {
            const QPoint p(static_cast<int>(mid.x()) + d, static_cast<int>(mid.y()) + e);
            red = red || (recorder.day32.valid(p) && recorder.day32.pixel(p) == kGraphRed);
        }
    }
    EXPECT_TRUE(red);
    for (int y = 0; y < recorder.day32.height(); ++y) {
        for (int x = 0; x < recorder.day32.width(); ++x) {
            ASSERT_NE(recorder.day32.pixel(x, y), kGraphBlue) << x << "," << y;
        }
    }
}

TEST_F(GraphRunTest, ReviewOfAFinishedDayEndsAtItsBalance) {
    const std::vector<std::string> items = dayListItems(store);
    ASSERT_EQ(items.size(), 32u);  // day 33 has just begun and has no row yet
    EXPECT_EQ(items.front(), "      1 ");
    EXPECT_EQ(items.back(), "     32 ");
    const DayReview r = findReviewDay(store, items[11]);
    ASSERT_FALSE(r.rows.empty());
    EXPECT_EQ(r.rows.back().text.substr(0, 3), "END");
    ReviewPen pen;
    GraphBox review;
    review.setGeometry(0, 0, 353, 209);
    showReviewGraph(review, pen, r, zentei.playjikan);
    EXPECT_EQ((GraphPoint{pen.historyPenX, pen.historyPenY}),
              balancePoint(r.rows.back().playSec, dayBalance[12], zentei.playjikan));
}

}  // namespace
}  // namespace zelbo
