#include <gtest/gtest.h>

#include "results/panel_texts.h"

namespace zelbo {
namespace {

TEST(PanelTexts, TodaysPanelInGroupedForm) {
    DigiState s;
    s.spinsNormal = 1234;
    s.hitsToday = 7;
    s.hamari = 0;
    s.mochidama = 12500;
    s.kankinDone = 1000000;
    s.shishutsu = 38500;
    s.shushi = -12345;
    const auto t = toujituTexts(s);
    EXPECT_EQ(t[0], "1,234");
    EXPECT_EQ(t[1], "7");
    EXPECT_EQ(t[3], "0");
    EXPECT_EQ(t[7], "12,500");
    EXPECT_EQ(t[8], "1,000,000");
    EXPECT_EQ(t[9], "38,500");
    EXPECT_EQ(t[10], "-12,345");
}

TEST(PanelTexts, ClockReadsFromNineInPlainForm) {
    struct Row {
        float day, hour, minute;
        const char* texts[3];
    };
    // clockHour and clockMinute as the refresh sets them from playSec:
    // 0 s, 3660 s, 3900 s and 35940 s.
    for (const Row& r : {Row{1, 0, 0, {"1", "9", "0"}}, Row{3, 1, 1, {"3", "10", "1"}},
                         Row{3, 1, 5, {"3", "10", "5"}}, Row{120, 9, 59, {"120", "18", "59"}}}) {
        DigiState s;
        s.dayNo = r.day;
        s.clockHour = r.hour;
        s.clockMinute = r.minute;
        const auto t = clockTexts(s);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t[i], r.texts[i]) << r.day << " " << r.hour << ":" << r.minute;
        }
    }
}

TEST(PanelTexts, CumulativeRatiosAndTheirZeroTexts) {
    DigiState s;
    auto t = ruikeiTexts(s);
    EXPECT_EQ(t[4], "0");
    EXPECT_EQ(t[10], "0");
    EXPECT_TRUE(ruikeiRow10Blue(s));

    s.ruiHours = 20;
    s.ruiSpinsNormal = 1990;
    s.ruiFirstHits = 10;
    s.ruiShushi = -41234;
    s.ruiMaxShushi = 15000;
    t = ruikeiTexts(s);
    EXPECT_EQ(t[0], "20");
    EXPECT_EQ(t[1], "1,990");
    EXPECT_EQ(t[4], "199.0");
    EXPECT_EQ(t[9], "-41,234");
    EXPECT_EQ(t[10], "-2,062");  // -2061.7 rounded
    EXPECT_EQ(t[11], "15,000");
    EXPECT_FALSE(ruikeiRow10Blue(s));

    // A rate below one shows no zero before the point.
    s.ruiSpinsNormal = 1;
    s.ruiFirstHits = 2;
    EXPECT_EQ(ruikeiTexts(s)[4], ".5");
}

TEST(PanelTexts, ResetWritesPlainNumbers) {
    DigiState s;
    s.dayNo = 1;
    for (const auto& t : toujituPlainTexts(s)) {
        EXPECT_EQ(t, "0");
    }
    const auto clock = clockPlainTexts(s);
    EXPECT_EQ(clock[0], "1");
    EXPECT_EQ(clock[1], "0");
    for (const auto& t : ruikeiPlainTexts(s)) {
        EXPECT_EQ(t, "0");
    }
}

// The premises panel's header names the ball price only where it is not
// the standard 4 yen.
TEST(PanelTexts, PremisesHeaderNamesABallPriceOtherThanFourYen) {
    struct Row {
        float kasidama;
        const char* title;
    };
    for (const Row& r : {Row{4, "（前　　提）"}, Row{2, "（前提 2円）"}, Row{1, "（前提 1円）"},
                         Row{0.5f, "（前提 0.5円）"}}) {
        EXPECT_EQ(zenteiTitle(r.kasidama), r.title) << r.kasidama;
    }
}

TEST(PanelTexts, LuckyTimeBarDuringTheFirstHoursOnly) {
    struct Row {
        int code;
        float playSec;
        bool shown;
    };
    for (const Row& r :
         {Row{1, 0, false}, Row{2, 0, true}, Row{2, 3599, true}, Row{2, 3600, false},
          Row{3, 7199, true}, Row{3, 7200, false}, Row{4, 10799, true}, Row{4, 10800, false}}) {
        EXPECT_EQ(timeServiceShown(r.code, r.playSec), r.shown) << r.code << " " << r.playSec;
    }
}

TEST(PanelTexts, BoxesFillEachStackFromTheBottom) {
    EXPECT_EQ(boxPlace(1).stack, 0);
    EXPECT_EQ(boxPlace(1).place, 1);
    EXPECT_EQ(boxPlace(10).place, 10);
    EXPECT_EQ(boxPlace(11).stack, 1);
    EXPECT_EQ(boxPlace(11).place, 1);
    EXPECT_EQ(boxPlace(40).stack, 3);
    EXPECT_EQ(boxPlace(40).place, 10);
}

}  // namespace
}  // namespace zelbo
