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

// N0 in `unit` with its interval, as the report writes it; "—" with fewer
// than two days, and the reason when the expectation is zero.
AnswerFigure n0Figure(std::string caption, const ReportData& d, const N0Estimate& n0,
                      const char* unit) {
    if (!d.spreadGiven) {
        return figureWithout(std::move(caption), "—", "—");
    }
    if (!n0.given) {
        return figureWithout(std::move(caption), "—", "期待値が 0 のため求まりません");
    }
    const std::string range = n0RangeText(n0, unit);
    return {std::move(caption), n0ValueText(n0, unit), "95%信頼区間 " + range, range};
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
    t.n0Hours = n0Figure("N0 (プレイ時間)", d, d.n0, " 時間");
    t.n0Days = n0Figure("N0 (日数)", d, d.n0Days, " 日");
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

namespace {

// A signed difference with two decimals: "+0.25", "−1.10", "0.00".
std::string signedFixed(double v) {
    const std::string t = fixedText(v, 2);
    return v > 0 && t != "0.00" ? "+" + t : t;
}

// The border of `now` less that of `kept`, where both are found in the
// search range; "—" where either is not.
std::string borderDiff(const BorderResult& now, const BorderResult& kept) {
    if (now.kind != BorderResult::Kind::Found || kept.kind != BorderResult::Kind::Found) {
        return "—";
    }
    return signedFixed(now.estimate - kept.estimate) + " 回/千円";
}

std::string hourlyDiff(const Estimate& now, const Estimate& kept) {
    return signedYen(now.mean - kept.mean) + " 円";
}

std::string rateCaption(const RateRow& r) {
    const std::string name = !r.name.empty() ? r.name : std::string(r.own ? "前提" : "");
    return rateText(r.kankin) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

AnswerDiff answerDiff(const ReportData& now, const ReportData& kept) {
    AnswerDiff diff;
    const float a = now.options.zentei.kankin;
    const float b = kept.options.zentei.kankin;
    diff.premises.rate =
        a == b ? "前提 " + rateText(a) : "前提 " + rateText(a) + " / " + rateText(b);
    diff.premises.border = borderDiff(now.border, kept.border);
    diff.premises.hourly = hourlyDiff(now.hourly, kept.hourly);
    for (const RateRow& r : now.rates) {
        for (const RateRow& k : kept.rates) {
            if (k.kankin == r.kankin) {
                diff.rates.push_back({rateCaption(r), borderDiff(r.border, k.border),
                                      hourlyDiff(r.hourly, k.hourly)});
            }
        }
    }
    return diff;
}

}  // namespace zelbo
