#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph_math.h"
#include "engine/jackpot_record.h"
#include "results/day_review.h"
#include "results/graph_box.h"
#include "store_rows.h"

namespace zelbo {
namespace {

std::string padded(const std::string& text) {
    std::string t = text;
    t.resize(25, ' ');
    return t;
}

// Day 1 with three jackpots with rights and its END row, then day 2 so far.
class DayReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        addRow(store, 1, 2160, "   1    9 :36     412  7-1", -9000);
        addRow(store, 1, 3900, "   2    10:05      88  3-2", 2600);
        addRow(store, 1, 12000, "   3    12:20     730  5-1", -11400);
        addRow(store, 1, 36060, "END    19:01    1604", -35000);
        addRow(store, 2, 5000, "   1    10:23     501  1-1", -4000);
    }
    HistoryStore store;
};

TEST_F(DayReviewTest, FinishedDayListsItsJackpotsAndEndLine) {
    const DayReview r = findReviewDay(store, "      1 ");
    ASSERT_FALSE(r.noDay);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].text, padded("   1    9 :36     412  7-1"));
    EXPECT_EQ(r.rows[2].text, padded("   3    12:20     730  5-1"));
    EXPECT_EQ(r.rows[3].text.substr(0, 3), "END");
    for (const ReviewRow& row : r.rows) {
        EXPECT_EQ(row.text.size(), 25u);
    }
}

TEST_F(DayReviewTest, ReviewGraphHasFourSegmentsFromTheZeroLine) {
    const DayReview r = findReviewDay(store, "      1 ");
    GraphBox box;
    box.setGeometry(0, 0, 353, 209);
    ReviewPen pen;
    pen.historyPenX = 999;  // left over from an earlier review
    pen.historyPenY = 999;
    box.drawLine(GraphPoint{0, 0}, GraphPoint{5200, 0}, kGraphBlue);

    showReviewGraph(box, pen, r, 10);

    // The segments run from (0, 1500) through the four rows in store order.
    std::vector<GraphPoint> points{GraphPoint{0, 1500}};
    for (const ReviewRow& row : r.rows) {
        points.push_back(balancePoint(row.playSec, row.shushi, 10));
    }
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ((GraphPoint{pen.historyPenX, pen.historyPenY}), points.back());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = box.toPixels(points[i]);
        const QPointF b = box.toPixels(points[i + 1]);
        const QPointF mid = (a + b) / 2;
        bool blue = false;
        for (int d = -1; d <= 1 && !blue; ++d) {
            for (int e = -1; e <= 1 && !blue; ++e) {
                blue = box.pixelAt(static_cast<int>(mid.x()) + d, static_cast<int>(mid.y()) + e) ==
                       kGraphBlue;
            }
        }
        EXPECT_TRUE(blue) << "segment " << i;
    }
    // The graph was cleared first: the earlier drawing is gone.
    EXPECT_EQ(box.pixelAt(300, 0), kGraphWhite);
}

TEST_F(DayReviewTest, CurrentDayHasItsLinesSoFarWithoutEnd) {
    const DayReview r = findReviewDay(store, "      2 ");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].text, padded("   1    10:23     501  1-1"));
}

TEST_F(DayReviewTest, DayWithoutRowsLeavesTheGraphAsItWas) {
    const DayReview r = findReviewDay(store, "7");
    EXPECT_FALSE(r.noDay);
    EXPECT_TRUE(r.rows.empty());
    GraphBox box;
    box.setGeometry(0, 0, 353, 209);
    box.Graph_Clear();
    box.drawLine(GraphPoint{0, 300}, GraphPoint{5200, 300}, kGraphBlue);
    ReviewPen pen;
    pen.historyPenX = 1234;
    showReviewGraph(box, pen, r, 10);
    EXPECT_EQ(box.pixelAt(100, 20), kGraphBlue);
    EXPECT_FLOAT_EQ(pen.historyPenX, 1234);
}

// Typed days: whatever the text, the command either asks for a day or lists
// what the store holds for it.
struct TypedDay {
    const char* text;
    bool noDay;
    std::size_t rows;
};

// clang-format off
const TypedDay kTypedDays[] = {
    {"",              true,  0},   // right after the review is shown
    {"   ",           true,  0},
    {"abc",           true,  0},
    {"0",             true,  0},
    {"  -0  ",        true,  0},
    {"1e39",          true,  0},   // beyond a 32-bit float
    {"-1e39",         true,  0},
    {"1e400",         true,  0},
    {"99999999999999999999999999999999999999999999", true, 0},
    {"-1",            false, 0},   // no day is negative: an empty list
    {"1.5",           false, 0},
    {"32768",         false, 0},
    {"1e30",          false, 0},
    {"3.4e38",        false, 0},
    {"1",             false, 4},
    {" 1.0 ",         false, 4},
    {"1日目",         false, 4},   // the leading number counts
    {"+2",            false, 1},
    {"0.2e1",         false, 1},
};
// clang-format on

TEST_F(DayReviewTest, TypedDaysNeverFail) {
    for (const TypedDay& c : kTypedDays) {
        const DayReview r = findReviewDay(store, c.text);
        EXPECT_EQ(r.noDay, c.noDay) << '"' << c.text << '"';
        EXPECT_EQ(r.rows.size(), c.rows) << '"' << c.text << '"';
    }
}

TEST_F(DayReviewTest, ComboListsEachDayOnce) {
    const std::vector<std::string> items = dayListItems(store);
    EXPECT_EQ(items, (std::vector<std::string>{"      1 ", "      2 "}));
}

TEST(ComboItemText, DayRightAlignedInSevenAndOneBlank) {
    // clang-format off
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "      1 "}, {9, "      9 "}, {10, "     10 "}, {12, "     12 "}, {99, "     99 "},
        {100, "    100 "}, {999, "    999 "}, {1000, "   1000 "}, {9999, "   9999 "},
        // past 16 bits a day is listed like any other
        {32767, "   32767"}, {32768, "   32768"}, {65536, "   65536"}, {99999, "   99999"},
        // six digits and more keep every digit
        {100000, "   100000"}, {1234567, "   1234567"},
    };
    // clang-format on
    for (const auto& [day, text] : cases) {
        EXPECT_EQ(comboItemText(day), text) << day;
    }
}

TEST(ComboTouroku, DaysPastSixteenBitsAreListedAndFound) {
    HistoryStore store;
    addRow(store, 32767, 100, "   1    9 :01      20  7-1", 0);
    addRow(store, 32767, 3600, "END    10:00     400", 100);
    addRow(store, 32768, 100, "END    10:00     400", 100);
    addRow(store, 40000, 50, "   1    9 :00       5  3-1", 0);
    const std::vector<std::string> items = dayListItems(store);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], "   32768");
    // Each item, fed back as the combo's text, names its own day.
    EXPECT_EQ(findReviewDay(store, items[0]).rows.size(), 2u);
    EXPECT_EQ(findReviewDay(store, items[1]).rows.size(), 1u);
    EXPECT_EQ(findReviewDay(store, items[2]).rows.size(), 1u);
}

TEST(ComboTouroku, EmptyStoreGivesNoItems) {
    const HistoryStore store;
    EXPECT_TRUE(dayListItems(store).empty());
}

// A store that has wrapped: rows 1..3 hold the newest day 61, the rows after
// them the older days 11..60 still kept, written in day order.
class WrappedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        int row = 1;
        auto put = [&](float day, float sec, const std::string& text) {
            JackpotRecord& r = store.row(row++);
            r.day = day;
            r.playSec = sec;
            r.text = text;
            r.shushi = -1000 * day;
        };
        put(61, 700, "   1    9 :11      40  1-1");
        put(61, 900, "   2    9 :15       3  1-2");
        put(61, 1900, "   3    9 :31      60  7-1");
        // Rows 4..9999 hold days 11..60, 200 rows each minus the first 4.
        for (; row <= HistoryStore::kRows; ++row) {
            const int k = row - 1;  // 3..9999
            const float day = static_cast<float>(11 + k / 200);
            JackpotRecord& r = store.row(row);
            r.day = day;
            r.playSec = static_cast<float>(k % 200) * 100;
            r.text = std::string(k % 200 == 199 ? "END" : "   1");
            r.shushi = 0;
        }
        store.rirekiCount = 3;
        store.rirekiFull = 1;
    }
    HistoryStore store;
};

TEST_F(WrappedStoreTest, ComboListsNewestDaysFirstThenTheOlderOnes) {
    const std::vector<std::string> items = dayListItems(store);
    ASSERT_EQ(items.size(), 51u);
    EXPECT_EQ(items.front(), "     61 ");
    EXPECT_EQ(items[1], "     11 ");
    EXPECT_EQ(items.back(), "     60 ");
}

TEST_F(WrappedStoreTest, ReviewSearchesAllRowsOnceWrapped) {
    // Day 60 lies at the end of the store, after the newer day 61.
    const DayReview r = findReviewDay(store, "     60 ");
    ASSERT_EQ(r.rows.size(), 200u);
    EXPECT_EQ(r.rows.back().text.substr(0, 3), "END");
    EXPECT_EQ(findReviewDay(store, "     61 ").rows.size(), 3u);
    // Day 11 lost its first rows to the wrap and keeps the later ones.
    EXPECT_EQ(findReviewDay(store, "     11 ").rows.size(), 197u);
}

TEST_F(WrappedStoreTest, BeforeTheWrapTheSearchStopsAtALaterDay) {
    // With the store taken as unwrapped, day 60 is never reached: the first
    // row is day 61, later than 60, and rows are in day order.
    store.rirekiFull = 0;
    EXPECT_TRUE(findReviewDay(store, "     60 ").rows.empty());
}

}  // namespace
}  // namespace zelbo
