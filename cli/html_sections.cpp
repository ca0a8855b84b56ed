// The report page's sections: money, bankroll, the exchange rates, the
// border, the exact values beside the simulation, and how to replay a run.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "cli/html_parts.h"
#include "cli/svg_plot.h"
#include "engine/numbers.h"

namespace zelbo::cli::html {

using namespace analysis;

// The short form of a border result, for a table cell such as the rate table's border column;
// borderSection prints the long form through borderText with its own note on the interval width.
std::string borderCell(const BorderResult& b) {
    return borderShort(b);
}

namespace {

// An interval needs at least two runs, so with fewer the cell explains why it is empty; otherwise
// it reads lo 〜 hi in yen, and when hiOpen is set the upper figure is followed by 以上.
std::string quantileCi(const QuantileEstimate& q) {
    if (!q.hasInterval) {
        return "区間には２回以上の走行が必要です";
    }
    return groupedInt(q.lo) + " 〜 " + groupedInt(q.hi) + (q.hiOpen ? " 以上" : "") + " 円";
}

}  // namespace

// Builds three tables, each putting exact model values beside simulated means with standard
// errors: hit probability per mode, croon outcomes per hit mode, and per-day expectations from the
// chain; agreementCell fills each 差/誤差 cell from the exact value and the estimate.
std::string exactSection(const ReportData& d) {
    std::ostringstream o;
    const SpinModel& m = d.model;
    o << "<section id=\"exact\">\n<h2>理論値とシミュレーション</h2>\n";
    o << "<p>前提だけから計算した値 (理論値) と、シミュレーションの平均 (± 標準誤差) を並べます。"
         "「差/誤差」は (シミュレーション − 理論値) ÷ 標準誤差で、絶対値がおよそ 3 以内なら"
         "両者は誤差の範囲で一致しています。</p>\n";

    o << "<h3>1回転あたりの大当り確率</h3>\n<table>\n"
      << tr({th("モード"), th("理論値"), th("シミュレーション"), th("標準誤差"), th("回転数"),
             th("差/誤差")});
    // Modes 0 to 2 are the rows, named by modeText, in the same order as the model's hitProb and
    // the tally's hits and spins.
    for (int i = 0; i < 3; ++i) {
        const auto mi = static_cast<std::size_t>(i);
        // The estimate's n is the mode's spin count, so a mode the simulation never entered leaves
        // n at zero and its simulated cells show a dash, while the exact column is still printed.
        const Estimate e = proportionEstimate(d.tally.hits[mi], d.tally.spins[mi]);
        o << tr({td(modeText(i)),
                 tn(oneInText(m.hitProb[mi]) + " (" + percentText(m.hitProb[mi], 3) + ")"),
                 tn(e.n ? oneInText(e.mean) : "—"), tn(e.n ? percentText(e.se, 3) : "—"),
                 tn(groupedInt(static_cast<double>(e.n))), agreementCell(m.hitProb[mi], e)});
    }
    // The reach share and the 12 seconds are fixed text; only the plain spin's seconds, cash yen
    // and balls come from the model's cost.
    o << "</table>\n<p class=\"note\">外れのうちリーチになるのは 1/10 (12 秒)。"
         "リーチなしの外れは 1 回転 "
      << fixedText(m.cost.plainSeconds, 0) << " 秒、現金なら " << groupedInt(m.cost.cashYen)
      << " 円、持玉なら " << groupedInt(m.cost.balls) << " 個。</p>\n";

    o << "<h3>クルーンの結果 (大当りしたモード別)</h3>\n"
      << "<p class=\"note\">入賞数は通常・確変1・確変2 で " << m.entries[0] << "・" << m.entries[1]
      << "・" << m.entries[2] << " 個、1 個が当り穴に入る確率は " << percentText(m.winProb, 1)
      << "。各欄は理論値、その下がシミュレーション。</p>\n<table>\n<tr>" << th("大当りのモード");
    for (int s = 0; s < 6; ++s) {
        // Two lines: the croon's result, then the mode it leads to.
        std::string t = croonOutcomeText(s);
        // Splitting at the space before the arrow keeps the arrow on the second line: "A → B"
        // becomes "A<br>→ B"; a text without the arrow stays on one line.
        const std::size_t arrow = t.find(" → ");
        if (arrow != std::string::npos) {
            t = t.substr(0, arrow) + "<br>" + t.substr(arrow + 1);
        }
        o << th(t);
    }
    o << th("大当り数") << "</tr>\n";
    for (int i = 0; i < 3; ++i) {
        const auto mi = static_cast<std::size_t>(i);
        o << "<tr>" << td(modeText(i));
        for (int s = 0; s < 6; ++s) {
            const auto si = static_cast<std::size_t>(s);
            // The share of outcome s is taken among the mode's hits, not its spins, so each row's
            // simulated shares are over the count in its last column; a mode with no hits shows
            // dashes under its exact values.
            const Estimate e = proportionEstimate(d.tally.croon[mi][si], d.tally.hits[mi]);
            o << "<td class=\"n\">" << percentText(m.croon[mi][si], 2) << "<br><span class=\"sub\">"
              << (e.n ? percentText(e.mean, 2) + " ±" + percentText(e.se, 2) : "—")
              << "</span></td>";
        }
        o << tn(groupedInt(static_cast<double>(d.tally.hits[mi]))) << "</tr>\n";
    }
    o << "</table>\n";

    o << "<h3>一日あたりの期待値 (吸収マルコフ連鎖)</h3>\n";
    // The model's give-up amount does not reach the largest possible day loss, so give-up never
    // ends a day early and the chain's values are exact for the simulated conditions.
    if (!d.giveupMatters) {
        o << "<p><b class=\"ok\">厳密値</b>: ギブアップ金額 (" << xmlEscape(d.zenteiTexts[7])
          << ") は一日の最大負け額 " << groupedInt(d.maxDayLoss)
          << " 円に届かないため一日の終わりに効かず、連鎖は状態 (プレイ秒数, モード) "
             "だけで一日を正確に表します。</p>\n";
    } else {
        // Here give-up can end a day early, so the exact values describe a day without give-up,
        // and a control run with give-up unlimited is what they are compared against.
        o << "<p><b class=\"warn\">近似値</b>: ギブアップ金額 " << xmlEscape(d.zenteiTexts[7])
          << " 円は一日の最大負け額 " << groupedInt(d.maxDayLoss)
          << " 円より小さく、途中で一日が終わることがあります。"
             "連鎖は収支を状態に持たないため、理論値は「ギブアップなし」の一日の厳密値です。"
             "本条件のシミュレーションはそれより短くなります。確認のため、ギブアップだけを"
             "無制限にした検証走行 ("
          << groupedInt(static_cast<double>(d.controlDays)) << " 日) を並べます。</p>\n";
    }
    // The header order must match the body order below: with a control run, its cell and agreement
    // come first and the main-condition cell has no agreement column; without one, the agreement
    // follows the simulation.
    o << "<table>\n<tr>" << th("項目") << th("理論値");
    if (d.control) {
        o << th("検証走行 (ギブアップなし)") << th("差/誤差");
    }
    o << th("シミュレーション (本条件)") << (d.control ? "" : th("差/誤差")) << "</tr>\n";
    // One line of the day table; decimals sets the mean's precision, and the standard error is
    // printed with one decimal more, so a mean of 3 decimals carries an error of 4.
    struct Row {
        const char* name;
        double exact;
        Estimate sim, control;
        int decimals;
    };
    const DayMeans& s = d.simulated;
    const DayMeans& c = d.controlMeans;
    const Row rows[] = {
        {"回転数", d.exact.spins, s.spins, c.spins, 1},
        {"通常時回転数", d.exact.normalSpins, s.normalSpins, c.normalSpins, 1},
        {"大当り (権利) 回数", d.exact.rights, s.rights, c.rights, 3},
        {"初当り回数", d.exact.firstHits, s.firstHits, c.firstHits, 3},
        {"プレイ時間 (時間)", d.exact.hours(), s.hours, c.hours, 3},
    };
    for (const Row& r : rows) {
        auto cell = [&](const Estimate& e) {
            return tn(fixedText(e.mean, r.decimals) + " ± " + fixedText(e.se, r.decimals + 1));
        };
        o << "<tr>" << td(r.name) << tn(fixedText(r.exact, r.decimals));
        if (d.control) {
            o << cell(r.control) << agreementCell(r.exact, r.control) << cell(r.sim);
        } else {
            o << cell(r.sim) << agreementCell(r.exact, r.sim);
        }
        o << "</tr>\n";
    }
    // The seconds range runs from 0 to the day limit rounded down, matching the chain's
    // whole-second states.
    o << "</table>\n<p class=\"note\">連鎖の状態はその日のプレイ秒数 (0〜"
      << groupedInt(std::floor(m.dayLimit))
      << " 秒) と機械のモード (通常・確変1・確変2)。1 回転ごとに外れ (リーチなし "
      << fixedText(m.cost.plainSeconds, 0)
      << " 秒・リーチ 12 秒)、パンク (42 秒)、権利 (342 秒) へ移り、秒数がプレイ時間を超えたら"
         "吸収されます。確率は乱数の分解能 (2<sup>−53</sup>) の範囲で厳密です。</p>\n";
    o << "</section>\n";
    return o.str();
}

// Lays out the day balance, hourly rate and day hours with intervals, then the balance histogram,
// the cumulative curve over runs, and the tables of being ahead and of ruin.
std::string moneySection(const ReportData& d) {
    std::ostringstream o;
    const auto runs = d.options.runs;
    o << "<section id=\"money\">\n<h2>収支</h2>\n<table>\n"
      << tr({th("項目"), th("平均"), th("95% 信頼区間"), th("標準誤差")})
      << tr({td("一日の収支 (円)"), yenCell(d.dayBalance.mean), tn(ciText(d.dayBalance, 0, true)),
             tn(seText(d.dayBalance, 0))})
      << tr({td("時給 (円/時間)"), yenCell(d.hourly.mean), tn(ciText(d.hourly, 0, true)),
             tn(seText(d.hourly, 0))})
      << tr({td("一日のプレイ時間 (時間)"), tn(fixedText(d.dayHours.mean, 2)),
             tn(ciText(d.dayHours, 2, false)), tn(seText(d.dayHours, 3))})
      << "</table>\n";
    // The day count is runs times days per run, for example 10 runs of 100 days gives 1,000 days.
    o << "<p class=\"note\">時給 = 全日の収支の合計 ÷ 全日のプレイ時間の合計 "
         "(区間はデルタ法)。"
      << groupedInt(static_cast<double>(runs * d.options.days))
      << " 日の各日は独立です (毎日、通常モード・持玉なしから始まります)。</p>\n";

    o << "<h3>一日の収支の分布</h3>\n"
      << plotPair([&](bool narrow) { return histogramSvg(d, narrow); });
    o << "<p class=\"note\">階級の幅 " << groupedInt(d.balanceHistogram.width) << " 円。縦軸は全 "
      << groupedInt(static_cast<double>(d.balanceHistogram.total()))
      << " 日に占める割合。ギブアップで終わった日は " << percentText(d.giveupDays.mean, 1)
      << "。</p>\n";

    o << "<h3>累計収支の推移 (" << groupedInt(static_cast<double>(runs)) << " 走行)</h3>\n"
      << plotPair([&](bool narrow) { return curveSvg(d, narrow); });
    // A median and a 5 to 95% band need at least two runs, so a single run's curve gets a note
    // saying the band is missing.
    if (runs >= 2) {
        o << "<p class=\"note\">各日の終わりの累計収支を走行全体で並べた中央値と 5〜95% の範囲 "
             "(分位点は順序統計量の線形補間)。</p>\n";
    } else {
        o << "<p class=\"note\">一回の走行の累計収支です。範囲には２回以上の走行が必要です。</p>\n";
    }

    o << "<div class=\"two\"><div>\n<h3>勝っている確率</h3>\n<table>\n"
      << tr({th("日数"), th("累計がプラス"), th("95% 信頼区間")});
    // Each row is a day count with the share of cumulative balances above zero and its interval
    // from percentCi.
    for (const AheadRow& a : d.ahead) {
        o << tr({tn(groupedInt(static_cast<double>(a.day)) + " 日後"), tn(percentText(a.p.mean, 1)),
                 tn(percentCi(a.p))});
    }
    o << "</table>\n<p class=\"note\">1 日後は全 "
      << groupedInt(static_cast<double>(runs * d.options.days))
      << " 日のそれぞれ (毎日が新しく始まります)、それより後は各走行の累計収支から数えます。"
         "</p>\n</div><div>\n<h3>破産リスク ("
      << groupedInt(static_cast<double>(d.options.days)) << " 日の間)</h3>\n<table>\n"
      << tr({th("累計の負けが一度でも"), th("確率"), th("95% 信頼区間")});
    // Each row is a loss threshold and the probability that the cumulative loss ever went beyond
    // it during the run's days.
    for (const RuinRow& r : d.ruin) {
        o << tr({td(groupedInt(r.loss) + " 円を超える"), tn(percentText(r.p.mean, 1)),
                 tn(percentCi(r.p))});
    }
    o << "</table>\n<p class=\"note\">累計収支を毎回転ごとに見ます。区間は Wilson の方法。</p>\n"
         "</div></div>\n</section>\n";
    return o.str();
}

// Prints the break-even spin rate with a note on whether its interval is narrow enough, the
// overall plot, a zoomed plot only when a border was found, and a table of the steps searched.
std::string borderSection(const ReportData& d) {
    const BorderResult& b = d.border;
    std::ostringstream o;
    o << "<section id=\"border\">\n<h2>ボーダー</h2>\n";
    // An empty parlour note leaves out the parenthesis entirely rather than printing empty
    // brackets.
    const std::string parlour = parlourNote(d.options.zentei);
    o << "<p>時給の期待値が 0 になるデジタル回転数"
      << (parlour.empty() ? "" : " (" + xmlEscape(parlour) + ")") << ": <b>"
      << xmlEscape(borderText(b)) << "</b>";
    // decided means the interval is at most 0.1 spins wide; otherwise the step at the boundary
    // could not be told apart from zero.
    if (b.kind == BorderResult::Kind::Found) {
        o << (b.decided ? " <span class=\"ok\">(区間幅 0.1 回以下)</span>"
                        : " <span class=\"warn\">(区間幅が 0.1 回を超えます: "
                          "境目の段の期待値が 0 と区別できません)</span>");
    }
    o << "</p>\n" << plotPair([&](bool narrow) { return borderSvg(d, false, narrow); });
    if (b.kind == BorderResult::Kind::Found) {
        o << "<h3>ボーダー付近 (拡大)</h3>\n"
          << plotPair([&](bool narrow) { return borderSvg(d, true, narrow); });
    }
    o << "<p class=\"note\">1 回転の現金 (円) と持玉 (個) の消費、リーチなしの回転時間はどれも"
         "整数に丸められるため、時給の期待値は回転数に対して階段状に変わります。"
         "粗い掃引 (青の点) で符号の変わる区間を見つけ、その中の段 (緑の点) を二分法で"
         "調べます。各段は "
      << groupedInt(static_cast<double>(d.budget.refineDays)) << " 日から日数を倍々に (最大 "
      << groupedInt(static_cast<double>(d.budget.maxDays))
      << " 日) 増やし、期待値の符号が決まる (平均が 0 から標準誤差の z 倍より離れる; "
         "z は片側 "
      << percentText(d.budget.endRisk, 1)
      << " を見る回数で割った正規分位点、既定の 500〜8,000 日の 5 回なら 2.576) まで見るので、"
         "区間の両端はそれぞれ片側 "
      << percentText(d.budget.endRisk, 1)
      << " 以下の誤りの確率で決まります。"
         "どの回転数でも同じ乱数の種の日々を使うので、段の差は運ではなく費用の差です。"
         "また、平均が 0 と分かっている運の量 (モード別の大当り数・権利数と、初当りの 3 と 7 "
         "の数の、期待値との差) で説明される分を回帰で差し引き (制御変量法)、誤差を"
         "およそ半分にしています。"
         "探索に使った日数: "
      << groupedInt(static_cast<double>(b.days)) << " 日。</p>\n";
    o << "<table>\n"
      << tr({th("回転数の範囲"), th("現金/回転"), th("持玉/回転"), th("秒/回転"), th("時給"),
             th("95% 信頼区間"), th("日数")});
    for (const BorderPoint& p : b.points) {
        // A step that got no simulated days has no mean or interval to show, so it gets no row.
        if (p.hourly.n == 0) {
            continue;
        }
        o << tr({tn(fixedText(p.kLo, 2) + " 〜 " + fixedText(p.kHi, 2)),
                 tn(groupedInt(p.cost.cashYen) + " 円"), tn(groupedInt(p.cost.balls) + " 個"),
                 tn(fixedText(p.cost.plainSeconds, 0) + " 秒"), yenCell(p.hourly.mean),
                 tn(ciText(p.hourly, 0, true)), tn(groupedInt(static_cast<double>(p.hourly.n)))});
    }
    o << "</table>\n</section>\n";
    return o.str();
}

// One row per exchange rate: the rate with its name, the border at that rate, the hourly rate at
// the current spin rate with its interval, and the per-spin worth from perSpinCell; the premise's
// own rate is highlighted.
std::string rateSection(const ReportData& d) {
    std::ostringstream o;
    const std::string k = numText(d.options.zentei.kaitensu);
    const std::string parlour = parlourNote(d.options.zentei);
    o << "<section id=\"rates\">\n<h2>換金率別のボーダー</h2>\n"
      << "<p>" << (parlour.empty() ? "" : xmlEscape(parlour) + "の店で")
      << "よくある換金率ごとの、時給の期待値が 0 になるデジタル回転数 (ボーダー) と、"
         "今の回転数 ("
      << k << " 回/千円) での時給です。ほかの前提はそのままです。</p>\n<table>\n"
      << tr({th("換金率"), th("ボーダー<br>(回/千円)"), th("時給 (" + k + " 回/千円)"),
             th("回転単価<br>(円/回転)")});
    // Four columns, each value over its detail, so that the table fits a
    // phone's width without scrolling.
    for (const RateRow& r : d.rates) {
        std::string name = xmlEscape(r.name);
        if (r.own) {
            // The premise's row is tagged: an unnamed rate becomes "前提", a named one gets " (前提)"
            // appended, so "X" reads "X (前提)".
            name += name.empty() ? "前提" : " (前提)";
        }
        o << (r.own ? "<tr class=\"hl\">" : "<tr>") << "<td class=\"n\">" << rateText(r.kankin)
          << " 円/個" << (name.empty() ? "" : "<br><span class=\"d\">" + name + "</span>")
          << "</td>" << tn(borderCell(r.border)) << "<td class=\"n " << cls(r.hourly.mean) << "\">"
          << signedYen(r.hourly.mean) << " 円";
        // The interval line is left out for fewer than two days, where it has no meaning.
        if (r.hourly.n >= 2) {
            // The interval may break before its upper end on a narrow screen,
            // never between a figure and its unit.
            o << "<br><span class=\"d w\">95%: " << signedYen(r.hourly.lo) << "&nbsp;円 〜 "
              << signedYen(r.hourly.hi) << "&nbsp;円</span>";
        }
        o << "</td>" << perSpinCell(r.worth) << "</tr>\n";
    }
    // The day cap per step shown in the note is the smaller of tableMaxDays and maxDays, and the
    // shared day count is taken from the first rate row, or 0 when there are no rows.
    o << "</table>\n" << plotPair([&](bool narrow) { return rateSvg(d, narrow); });
    o << "<p "
         "class=\"note\">回転単価は通常時の 1 回転の期待値 (円) で、上が現金、下が持玉で"
         "打つ場合です "
         "(「仕事量と余剰」を参照)"
         "。換金率は球の円への換え方を変えるだけで、大当りやリーチの抽選は変えません。"
         "そこで一日を一度だけ (ギブアップなしで) 打ち、換金した球をそれぞれの換金率で円に直し、"
         "収支がギブアップ金額を下回った回転でその換金率の一日を終えます。どの換金率の一日も、"
         "その換金率で同じ乱数から打った一日と同じになります。各換金率のボーダーは下の「ボーダー」"
         "と同じ方法で"
         "探しますが、前提の換金率以外は一つの段に使う日数を "
      << groupedInt(static_cast<double>(std::min(d.budget.tableMaxDays, d.budget.maxDays)))
      << " 日までとし、そこで符号が決まらない段は区間に含めます。"
         "表の時給はこの共通の日々 (一つの回転数で "
      << groupedInt(static_cast<double>(d.rates.empty() ? 0 : d.rates.front().hourly.n))
      << " 日) から求めたもので、換金率の間の差には運がほとんど入りません。前提の換金率の時給は"
         "走行から求めたカードの時給と誤差の範囲で異なることがあります。"
         "表とボーダーの探索に使った日数: "
      << groupedInt(static_cast<double>(d.rateDays)) << " 日。</p>\n</section>\n";
    return o.str();
}

// Shows the bankroll needed for 95% of runs with its interval, the spread per day and per hour,
// and N0 in hours and in days.
std::string playerSection(const ReportData& d) {
    std::ostringstream o;
    const std::string days = groupedInt(static_cast<double>(d.options.days));
    o << "<section id=\"bankroll\">\n<h2>必要資金と振れ幅</h2>\n<table>\n"
      << tr({th("項目"), th("値"), th("95% 信頼区間")});
    o << tr({td("必要資金 (95%、" + days + " 日)"), tn(groupedInt(d.bankroll.value) + " 円"),
             tn(quantileCi(d.bankroll))});
    o << tr({td("95% の確かさで走行の 95% を賄う額"), tn(bankrollCoverText(d.bankroll)), tn("")});
    // Both spread rows show a dash when no spread was computed.
    const auto spread = [&](double sd) {
        return d.spreadGiven ? groupedInt(sd) + " 円" : std::string("—");
    };
    o << tr({td("一日の収支の標準偏差"), tn(spread(d.sdDay)), tn("")});
    o << tr({td("1 時間あたりの標準偏差"), tn(spread(d.sdHour)), tn("")});
    // Three cases: no spread gives dashes in both cells; a spread but no N0 means the expected
    // value is zero and N0 is undefined; otherwise the value and its range in the given unit.
    const auto n0Row = [&](const std::string& caption, const N0Estimate& n0, const char* unit) {
        if (!d.spreadGiven) {
            return tr({td(caption), tn("—"), tn("—")});
        }
        if (!n0.given) {
            return tr({td(caption), tn("—"), tn("期待値が 0 のため求まりません")});
        }
        return tr({td(caption), tn(n0ValueText(n0, unit)), tn(n0RangeText(n0, unit))});
    };
    // The long caption of the hourly N0 is used only when that N0 was found; otherwise the row is
    // labelled just N0.
    o << n0Row(d.n0.given ? "N0 (期待値が標準偏差 1 つ分になるプレイ時間)" : "N0", d.n0, " 時間");
    o << n0Row("N0 (日数、一日の収支の分散 ÷ 平均日収支の二乗)", d.n0Days, " 日");
    o << "</table>\n<p class=\"note\">必要資金: " << days
      << " 日の間に、累計収支がそれまでの日の終わりの最高値 (始めは 0) から下がった幅の最大を"
         "毎回転ごとに見て、走行の 95% がそれ以内に収まる額です。これだけ持って行けば、"
         "20 回に 19 回は資金が尽きません。区間は順序統計量による二項分布の区間です。"
         "1 時間あたりの標準偏差は長く打ったときの累計収支のばらつきを 1 時間あたりにしたもの"
         "(日々の収支から時給 × プレイ時間を引いた残りの分散 ÷ 平均のプレイ時間)、"
         "N0 はその分散 ÷ 時給の二乗で、これだけ打てば期待値が標準偏差 1 つ分の運に並びます。"
         "N0 の区間は時給の 95% 信頼区間から、日数の N0 の区間は平均日収支の 95% 信頼区間から"
         "求めます。95% の確かさで走行の 95% を賄う額は、95 パーセンタイルの区間の上端です "
         "(走行が少ないと上端が求まりません)。</p>\n</section>\n";
    return o.str();
}

// Explains how each run's seed follows from the report seed and lists the first runs with their
// seed, first-day and cumulative balances, and a command that replays them.
std::string replaySection(const ReportData& d) {
    std::ostringstream o;
    o << "<section id=\"replay\">\n<h2>再現</h2>\n"
      << "<p>走行 k (1 から数えます) の乱数の種は、レポートの種 S = " << d.options.seed
      << " から SplitMix64 を k 回進めた k 番目の出力です "
         "(S + k × 0x9E3779B97F4A7C15 を SplitMix64 で混ぜた値)。"
         "通常のドライバをその種で動かすと、走行 k と同じ日々になります。</p>\n<table>\n"
      << tr({th("走行"), th("種"), th("1日目の収支"), th("累計収支"), th("再現するコマンド")});
    for (const RunSummary& r : d.firstRuns) {
        // The command is escaped before it goes inside the code tag, so characters in paths or
        // options cannot break the page.
        o << tr(
            {tn(std::to_string(r.run)), tn(std::to_string(r.seed)), yenCell(r.firstDay),
             yenCell(r.balance),
             td("<code>" + xmlEscape(replayCommand(d, r.seed)) + " --days-csv days.csv</code>")});
    }
    o << "</table>\n</section>\n";
    return o.str();
}

}  // namespace zelbo::cli::html
