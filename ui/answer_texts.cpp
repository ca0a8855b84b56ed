#include "ui/answer_texts.h"

#include "cli/report_format.h"
#include "engine/numbers.h"
#include "engine/premise_table.h"

namespace zelbo {

using namespace analysis;
using namespace cli;

namespace {

// A figure with its 95% interval from lo to hi.
AnswerFigure figure(std::string caption, std::string value, const std::string& lo,
                    const std::string& hi) {
    const std::string range = lo + " 〜 " + hi;
    return {std::move(caption), std::move(value), "95%信頼区間 " + range, range};
}

// A figure whose interval is replaced by a reason.
AnswerFigure figureWithout(std::string caption, std::string value, const std::string& why) {
    return {std::move(caption), std::move(value), why, why};
}

AnswerFigure yenFigure(std::string caption, const Estimate& e, const char* unit) {
    if (e.n < 2) {
        return figureWithout(std::move(caption), signedYen(e.mean) + unit, "—");
    }
    return figure(std::move(caption), signedYen(e.mean) + unit, signedYen(e.lo), signedYen(e.hi));
}

// The border's value and its interval, or the end of the search range it
// lies beyond. Before the last round an end of the search range comes from
// few days and may say the opposite of the hourly result beside it, so it is
// shown as not yet settled.
AnswerFigure borderFigure(std::string caption, const BorderResult& b, bool final) {
    const BorderShown s = borderShown(b);
    const std::string value = s.value + " 回/千円";
    switch (s.form) {
        case BorderShown::Form::BelowRange:
        case BorderShown::Form::AboveRange:
            if (!final) {
                return {std::move(caption), "計算中", "まだ決まっていません", "—"};
            }
            return s.form == BorderShown::Form::BelowRange
                       ? figureWithout(std::move(caption), value + " 以下",
                                       "探索範囲の下端でも期待値がプラス")
                       : figureWithout(std::move(caption), value + " 超",
                                       "探索範囲の上端でも期待値がマイナス");
        case BorderShown::Form::Range:
            return {std::move(caption), value, "この間の段は期待値が 0 と区別できません", "未確定"};
        case BorderShown::Form::Exact:
            break;
    }
    return {std::move(caption), value + (s.valueWins ? " 以上" : " 超"),
            s.valueWins ? s.value + " 回から期待値がプラス"
                        : s.value + " 回ちょうどでは期待値がマイナス",
            "—"};
}

AnswerFigure bankrollFigure(const QuantileEstimate& q) {
    std::string caption = "必要資金 (95%)";
    std::string value = groupedInt(q.value) + " 円";
    if (!q.hasInterval) {
        return figureWithout(std::move(caption), std::move(value), "区間には 2 走行以上が必要です");
    }
    return figure(std::move(caption), std::move(value), groupedInt(q.lo),
                  groupedInt(q.hi) + (q.hiOpen ? " 以上" : std::string()));
}

// The premises in one line, as the premise table sums them up: a premise
// that a standard parlour leaves unsaid only when it is not at its default.
std::string premisesLine(const Zentei& z) {
    std::string line;
    for (const PremiseRow& row : premiseTable()) {
        if (row.quietAtDefault && premiseAtDefault(row, z)) {
            continue;
        }
        const std::string part = premiseSummaryText(row, z);
        if (!part.empty()) {
            line += (line.empty() ? "" : " ・ ") + part;
        }
    }
    return line;
}

}  // namespace

AnswerTexts answerTexts(const ReportData& d, bool final) {
    const Zentei& z = d.options.zentei;
    AnswerTexts t;
    t.premises = premisesLine(z);
    t.kaitensu = numText(z.kaitensu);
    t.day = yenFigure("1日の収支", d.dayBalance, " 円");
    t.hourly = yenFigure("1時間あたり", d.hourly, " 円");
    t.border = borderFigure("ボーダー (換金率 " + numText(z.kankin) + " 円/個)", d.border, final);
    t.bankroll = bankrollFigure(d.bankroll);
    for (const RateRow& r : d.rates) {
        AnswerRateRow row;
        row.rate = rateText(r.kankin);
        row.name = !r.name.empty() ? r.name : std::string(r.own ? "前提" : "");
        row.own = r.own;
        row.border = borderFigure(row.rate, r.border, final);
        row.hourly = yenFigure(row.rate, r.hourly, " 円");
        t.rates.push_back(std::move(row));
    }
    t.bankrollCover =
        figureWithout("95% の確かさで走行の 95% を賄う額", bankrollCoverText(d.bankroll), "");
    for (const AheadRow& a : d.ahead) {
        if (a.p.n < 2) {
            t.ahead.push_back(figureWithout(groupedInt(static_cast<double>(a.day)) + " 日後",
                                            percentText(a.p.mean, 1), "—"));
            continue;
        }
        t.ahead.push_back(figure(groupedInt(static_cast<double>(a.day)) + " 日後",
                                 percentText(a.p.mean, 1), percentText(a.p.lo, 1),
                                 percentText(a.p.hi, 1)));
    }
    t.scope = groupedInt(static_cast<double>(d.options.runs)) + " 走行 × " +
              groupedInt(static_cast<double>(d.options.days)) + " 日、乱数の種 " +
              std::to_string(d.options.seed);
    return t;
}

}  // namespace zelbo
