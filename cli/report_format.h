#pragma once

#include <string>

#include "analysis/report.h"

namespace zelbo::cli {

// Number texts of the report. Negative numbers take the minus sign U+2212
// in the HTML forms; the JSON form is plain C notation.
std::string groupedInt(double v);                 // 12,345 and −12,345
std::string signedYen(double v);                  // +12,345 and −12,345
std::string fixedText(double v, int decimals);    // 12.35 and −0.50
std::string percentText(double p, int decimals);  // 12.3% from 0.123
std::string jsonNumber(double v);                 // shortest exact form
std::string jsonFloat(float v);                   // shortest form of a 32-bit float: 33.3

// "1/199.0" for a chance of 1 in 199.
std::string oneInText(double p);

// An exchange rate (yen a ball) with two decimals, or as many more as it
// takes to read back as the same 32-bit float: "2.27", "4.00", "0.893",
// "0.3125".
std::string rateText(float kankin);

// The premises that a standard parlour leaves unsaid, named when they are
// not at their defaults ("貸玉料金 1円"; "・" between two); empty for the
// standard parlour.
std::string parlourNote(const Zentei& z);

// What a jackpot leaving the rights cycle at modeStep s means, e.g.
// "権利1回目 → 確変1".
std::string croonOutcomeText(int s);
// The name of a machine mode: "通常", "確変1", "確変2".
std::string modeText(int m);

// The plain driver's command line that replays run k of the report.
std::string replayCommand(const analysis::ReportData& d, std::uint64_t runSeedValue);

// The summary printed on standard output when the report is written to
// `out` (and to `json` unless it is empty).
std::string summaryText(const analysis::ReportData& d, const std::string& out,
                        const std::string& json);

// The upper end of 必要資金's interval, the amount that covers 95% of runs
// with 95% confidence: "123,400 円", or why there is none.
std::string bankrollCoverText(const analysis::QuantileEstimate& q);

// N0 with its unit ("1,234 時間") and its 95% interval ("567 〜 2,345 時間",
// "567 〜 上限なし" when the mean's interval holds zero), as the report writes
// them; given N0 only.
std::string n0ValueText(const analysis::N0Estimate& n0, const char* unit);
std::string n0RangeText(const analysis::N0Estimate& n0, const char* unit);

// The border's sentence, e.g. "20.00 回/千円 超 (20.00 回ちょうどでは期待値がマイナス、95%信頼)".
std::string borderText(const analysis::BorderResult& b);

// How the border reads: one edge between a losing and a winning step, a
// range of steps whose sign the work has not settled, or an end of the
// search range.
struct BorderShown {
    enum class Form { Exact, Range, BelowRange, AboveRange };
    Form form = Form::Exact;
    std::string value;  // "17.24", "15.70〜15.75": the kaitensu with two decimals
    // Exact: the shown value itself lies on the winning step (以上), not on
    // the losing one (超).
    bool valueWins = false;
};
BorderShown borderShown(const analysis::BorderResult& b);

// The border's short form with its side: "17.24 以上", "20.00 超",
// "15.70〜15.75", "8.0 以下".
std::string borderShort(const analysis::BorderResult& b);

}  // namespace zelbo::cli
