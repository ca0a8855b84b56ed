#pragma once

#include <string>
#include <vector>

#include "analysis/report.h"

namespace zelbo {

// A figure of the answer: its value and its 95% interval as texts.
struct AnswerFigure {
    std::string caption;
    std::string value;
    std::string interval;  // "95%信頼区間 a 〜 b", or why there is none
    std::string range;     // "a 〜 b" alone, or the same reason
};

// A row of the exchange-rate table.
struct AnswerRateRow {
    std::string rate;  // "3.57", "0.893": as the report writes it
    std::string name;  // "28玉", "前提" for the premises' own rate when it has no name
    bool own = false;
    AnswerFigure border;
    AnswerFigure hourly;  // at the premises' kaitensu
};

// Every text the answer window shows for a report, in the report's own
// number forms.
struct AnswerTexts {
    std::string premises;              // the premises in one line, from the premise table
    std::string kaitensu;              // the premises' spins per 1000 yen
    AnswerFigure day;                  // the day's balance
    AnswerFigure hourly;               // the balance per hour
    AnswerFigure border;               // the border at the premises' exchange rate
    AnswerFigure bankroll;             // 必要資金 (95%)
    AnswerFigure bankrollCover;        // the amount that covers 95% of runs with 95% confidence
    AnswerFigure n0Hours;              // N0 in hours of play
    AnswerFigure n0Days;               // N0 in days
    std::vector<AnswerRateRow> rates;  // by falling rate
    std::vector<AnswerFigure> ahead;   // P(ahead) after 1, 7, 30 … days
    std::string scope;                 // the runs, days and seed behind the figures
};

// `final` tells the report's own figures from an earlier round's.
AnswerTexts answerTexts(const analysis::ReportData& d, bool final = true);

// A difference between two answers at one exchange rate: the border and the
// hourly result of the answer now less those of the kept one.
struct AnswerDiffRow {
    std::string rate;  // "3.57 (28玉)", or the premises' rates of both when they differ
    std::string border;
    std::string hourly;
};

// How the answer now differs from a kept one: at the premises' rates first,
// then at each rate of the table that both have.
struct AnswerDiff {
    AnswerDiffRow premises;
    std::vector<AnswerDiffRow> rates;
};
AnswerDiff answerDiff(const analysis::ReportData& now, const analysis::ReportData& kept);

}  // namespace zelbo
