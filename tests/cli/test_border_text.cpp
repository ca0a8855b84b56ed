// The border as the report and the answer write it, from staircases of
// plateaus whose signs the search has settled or left open.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cli/html_parts.h"
#include "cli/report_format.h"
#include "cli/report_json.h"

namespace zelbo::cli {
namespace {

using namespace analysis;

struct Step {
    float kLo;
    float kHi;
    int sign;  // −1 losing, +1 winning, 0 undecided
};

float above(float k) {
    return std::nextafter(k, std::numeric_limits<float>::infinity());
}
float below(float k) {
    return std::nextafter(k, 0.0f);
}

// The result the search gives for a staircase: the top of the last losing
// step and the foot of the first winning one, with a point inside between
// them as the search's own estimate.
BorderResult resultOf(const std::vector<Step>& steps) {
    BorderResult b;
    b.kind = BorderResult::Kind::Found;
    for (const Step& s : steps) {
        BorderPoint p;
        p.kLo = s.kLo;
        p.kHi = s.kHi;
        p.k = s.kLo + (s.kHi - s.kLo) / 2;
        p.hourly.mean = s.sign * 100.0;
        p.hourly.n = 1000;
        b.points.push_back(p);
        if (s.sign < 0) {
            b.lo = s.kHi;
        }
        if (s.sign > 0 && b.hi == 0) {
            b.hi = s.kLo;
        }
    }
    b.estimate = b.lo + (b.hi - b.lo) * 0.6;
    b.decided = b.hi - b.lo <= 0.1;
    return b;
}

TEST(BorderText, StaircasesReadAsTheEdgeOrTheUndecidedRange) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* shortForm;
        const char* sentence;
    };
    const Case cases[] = {
        {"an edge on a round number that belongs to the losing step",
         {{19.5f, 20.0f, -1}, {above(20.0f), 20.4f, +1}},
         "20.00 超",
         "20.00 回/千円 超 (20.00 回ちょうどでは期待値がマイナス、95%信頼)"},
        {"an edge on a round number that belongs to the winning step",
         {{17.1f, below(17.24f), -1}, {17.24f, 17.4f, +1}},
         "17.24 以上",
         "17.24 回/千円 以上 (17.24 回から期待値がプラス、95%信頼)"},
        {"an edge between hundredths, written on the winning side",
         {{15.6f, below(15.748f), -1}, {15.748f, 15.9f, +1}},
         "15.75 以上",
         "15.75 回/千円 以上 (15.75 回から期待値がプラス、95%信頼)"},
        {"an edge between hundredths, written on the losing side",
         {{15.6f, below(15.743f), -1}, {15.743f, 15.9f, +1}},
         "15.74 超",
         "15.74 回/千円 超 (15.74 回ちょうどでは期待値がマイナス、95%信頼)"},
        {"one undecided step between",
         {{15.5f, 15.7f, -1}, {above(15.7f), below(15.748f), 0}, {15.748f, 15.9f, +1}},
         "15.70〜15.75",
         "15.70〜15.75 回/千円 (95%信頼区間、この間の段は未確定)"},
        {"several undecided steps, decided ones beyond",
         {{20.6f, 21.05f, -1},
          {above(21.05f), 21.2f, 0},
          {above(21.2f), 21.35f, +1},
          {above(21.35f), below(21.51f), 0},
          {21.51f, 21.7f, +1}},
         "21.05〜21.20",
         "21.05〜21.20 回/千円 (95%信頼区間、この間の段は未確定)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BorderResult b = resultOf(c.steps);
        EXPECT_EQ(borderShort(b), c.shortForm);
        EXPECT_EQ(html::borderCell(b), c.shortForm);
        EXPECT_EQ(borderText(b), c.sentence);
        // Never the search's point inside a flat step.
        if (borderShown(b).form == BorderShown::Form::Range) {
            EXPECT_EQ(borderText(b).find(fixedText(b.estimate, 2)), std::string::npos);
        }
    }
}

TEST(BorderText, EndsOfTheSearchRangeReadAsBefore) {
    BorderResult below;
    below.kind = BorderResult::Kind::BelowRange;
    below.estimate = below.lo = below.hi = 7.99;
    EXPECT_EQ(borderText(below), "7.99 回/千円 以下 (探索範囲の下端でも期待値がプラス)");
    EXPECT_EQ(borderShort(below), "8.0 以下");
    BorderResult over;
    over.kind = BorderResult::Kind::AboveRange;
    over.estimate = over.lo = over.hi = 40.0;
    EXPECT_EQ(borderText(over), "40.00 回/千円 超 (探索範囲の上端でも期待値がマイナス)");
    EXPECT_EQ(borderShort(over), "40.0 超");
}

TEST(BorderText, JsonTellsExactFromRangeAndTheSide) {
    struct Case {
        std::vector<Step> steps;
        const char* fields;
    };
    const Case cases[] = {
        {{{19.5f, 20.0f, -1}, {above(20.0f), 20.4f, +1}},
         "\"exact\": true, \"shown\": \"20.00\", \"shownSide\": \"above\""},
        {{{17.1f, below(17.24f), -1}, {17.24f, 17.4f, +1}},
         "\"exact\": true, \"shown\": \"17.24\", \"shownSide\": \"from\""},
        {{{15.5f, 15.7f, -1}, {above(15.7f), below(15.748f), 0}, {15.748f, 15.9f, +1}},
         "\"exact\": false, \"shown\": \"15.70〜15.75\", \"shownSide\": null"},
    };
    for (const Case& c : cases) {
        ReportData d;
        d.border = resultOf(c.steps);
        const std::string json = jsonReport(d);
        SCOPED_TRACE(json.substr(json.find("\"border\""), 200));
        EXPECT_NE(json.find(std::string("\"withinTenth\": ") +
                            (d.border.decided ? "true" : "false") + ", " + c.fields),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace zelbo::cli
