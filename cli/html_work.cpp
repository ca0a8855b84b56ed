// The report page's section on what the spins played were worth: 回転単価,
// 仕事量, 余剰 (or 欠損) and 持ち玉比率.
#include <cmath>
#include <sstream>

#include "cli/html_parts.h"

namespace zelbo::cli::html {

using namespace analysis;

namespace {

// Yen with two decimals and a sign: "+1.23" and "−0.50".
std::string perSpinText(double v) {
    // Only negatives skip the plus sign, leaving their minus to fixedText, so zero shows as
    // "+0.00".
    std::string s = v < 0 ? "" : "+";
    s += fixedText(v, 2);
    return s;
}

}  // namespace

// Shared with the rate table: a dash when the worth model has no value, otherwise the cash-spin
// worth on top, coloured by its own sign, and the worth of a spin paid from held balls beneath it.
std::string perSpinCell(const WorthModel& w) {
    if (!w.given) {
        return "<td class=\"n\">—</td>";
    }
    const double cash = w.perSpinCash();
    const double hand = w.perSpinHand();
    return "<td class=\"n " + cls(cash) + "\">" + perSpinText(cash) +
           "<br><span class=\"d\">持玉 " + perSpinText(hand) + "</span></td>";
}

// Gives the per-spin worth at the premise's rate, then per-day means, intervals, spreads and
// all-day totals of work, balance and surplus, and the share of held balls.
std::string workSection(const ReportData& d) {
    std::ostringstream o;
    const WorthModel& w = d.worth;
    const WorkSummary& k = d.work;
    const std::string allDays = groupedInt(static_cast<double>(d.options.runs * d.options.days));
    o << "<section id=\"work\">\n<h2>仕事量と余剰</h2>\n";
    o << "<p>回転単価 (換金率 " << rateText(d.options.zentei.kankin) << " 円/個): ";
    if (w.given) {
        o << "現金で打つ 1 回転 <b class=\"" << cls(w.perSpinCash()) << "\">"
          << perSpinText(w.perSpinCash()) << " 円</b>、持玉で打つ 1 回転 <b class=\""
          << cls(w.perSpinHand()) << "\">" << perSpinText(w.perSpinHand()) << " 円</b>。";
    } else {
        o << "— (確変が終わらない前提のため求まりません)。";
    }
    o << "</p>\n<table>\n"
      << tr({th("項目"), th("一日の平均"), th("95% 信頼区間"), th("標準偏差"),
             th("全 " + allDays + " 日")});
    // A spread needs at least two days in its estimate; the balance row takes its spread from the
    // report's day spread.
    const auto spread = [](double sd, const Estimate& e) {
        return e.n >= 2 ? groupedInt(sd) : std::string("—");
    };
    o << tr({td("仕事量 (円)"), yenCell(k.shigoto.mean), tn(ciText(k.shigoto, 0, true)),
             tn(spread(k.sdShigoto, k.shigoto)), yenCell(k.totalShigoto)});
    o << tr({td("収支 (円)"), yenCell(k.result.mean), tn(ciText(k.result, 0, true)),
             tn(spread(d.sdDay, k.result)), yenCell(k.totalResult)});
    o << tr({td("余剰・欠損 (円)"), yenCell(k.yojo.mean), tn(ciText(k.yojo, 0, true)),
             tn(spread(k.sdYojo, k.yojo)), yenCell(k.totalYojo)});
    // The hand-share mean needs one day, while its range and spread need two; a non-finite total
    // shows a dash.
    const bool shareSpread = k.handShare.n >= 2;
    o << tr(
        {td("持ち玉比率"), tn(k.handShare.n ? percentText(k.handShare.mean, 1) : "—"),
         tn(shareSpread ? percentText(k.handShare.lo, 1) + " 〜 " + percentText(k.handShare.hi, 1)
                        : "—"),
         tn(shareSpread ? percentText(k.sdHandShare, 1) : "—"),
         tn(std::isfinite(k.totalHandShare) ? percentText(k.totalHandShare, 1) : "—")});
    o << "</table>\n";
    // The chain cut by closing is subtracted from the work total, so it is shown negated: a cut of
    // 500 yen reads as −500.
    o << "<p class=\"note\">回転単価は通常時の 1 回転の期待値です: その回転の大当りが出す"
         "クルーン入賞の玉と権利の玉を換金率で円にし、始まるかもしれない確変の連チャン全体"
         "(確変中の回転は持玉で打ちます) の期待値を加え、回転の費用を引きます。権利になった回転は"
         "払わず、パンクの回転は入賞の玉を足してから払います。持玉の 1 回転は玉を換金率で、"
         "現金の 1 回転は玉を買う円で払うので、換金率が玉の買値より低いと持玉で打つ方が"
         "得です。仕事量は打った通常時の回転の回転単価の合計で、一回転ごとにその回転を始めたときの"
         "払い方 (持玉がない: 現金、1 回転分以上: 持玉、足りない: 足りない玉を現金で) に従います。"
         "これに、確変中に持玉が足りずに打った回転の差額と、換金の 100 円単位の丸め (交換のたび、"
         "閉店時の持玉と投資額) を加え、閉店で打ち切られた確変の残りの期待値を引きます "
         "(閉店では持玉を換金し、翌日は通常時から始まります)。こうすると収支の期待値と仕事量の"
         "期待値はギブアップで終わる日も含めて一致し (確率は乱数の分解能 2<sup>−53</sup> の範囲で"
         "厳密)、余剰 (負なら欠損) = 収支 − 仕事量 は"
         "平均 0 の運です。持ち玉比率は通常時の回転に使った玉のうち持玉の割合です。"
         "全日の合計のうち換金の丸めは "
      << signedYen(k.totalRounding) << " 円、閉店で打ち切られた確変は "
      << signedYen(-k.totalChainCut) << " 円です。</p>\n</section>\n";
    return o.str();
}

}  // namespace zelbo::cli::html
