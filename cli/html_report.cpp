#include "cli/html_report.h"

#include <sstream>

#include "cli/html_parts.h"
#include "cli/report_format.h"
#include "cli/svg_plot.h"
#include "engine/numbers.h"
#include "engine/premise_table.h"

namespace zelbo::cli {

using namespace analysis;
using namespace html;

namespace {

const char* const kStyle = R"CSS(
:root { --ink:#1d2330; --muted:#5b6475; --line:#d5dae3; --blue:#1f4e9a; --red:#b8322a;
        --green:#23804a; --paper:#ffffff; --soft:#f3f5f9; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--soft); color: var(--ink);
       font-family: "IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "Hiragino Kaku Gothic ProN",
                    "Yu Gothic", "Meiryo", sans-serif;
       font-size: 15px; line-height: 1.6; }
main { max-width: 1100px; margin: 0 auto; padding: 24px 28px 40px; background: var(--paper); }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 19px; margin: 34px 0 10px; padding-bottom: 4px; border-bottom: 2px solid var(--blue); }
h3 { font-size: 16px; margin: 20px 0 6px; }
p { margin: 6px 0; }
.sub, .note { color: var(--muted); font-size: 13px; }
.cards { display: grid; grid-template-columns: repeat(4, 1fr); gap: 12px; margin: 18px 0 6px; }
.card { border: 1px solid var(--line); border-radius: 6px; padding: 10px 12px; background: var(--soft); }
.card .k { font-size: 12px; color: var(--muted); }
.card .v { font-size: 22px; font-weight: bold; white-space: nowrap; }
.card .ci { font-size: 12px; color: var(--muted); }
.pos { color: var(--blue); } .neg { color: var(--red); }
table { border-collapse: collapse; margin: 0; font-size: 14px; }
.tw { max-width: 100%; overflow-x: auto; margin: 8px 0 12px; }
th, td { border: 1px solid var(--line); padding: 3px 9px; }
th { background: var(--soft); font-weight: bold; text-align: left; white-space: nowrap; }
td:first-child, th:first-child { min-width: 4.5em; }
td.nw { white-space: nowrap; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tr.hl td { background: #fff6d6; }
td .d { font-size: 12px; color: var(--muted); font-weight: normal; }
td .w { white-space: normal; }
.ok { color: var(--green); } .warn { color: var(--red); }
.two { display: grid; grid-template-columns: 1fr 1fr; gap: 18px; align-items: start; }
svg.plot { display: block; width: 100%; height: auto; max-width: 1040px; margin: 6px 0 2px; }
svg .grid { stroke: #e6e9ef; stroke-width: 1; }
svg .axes { fill: none; stroke: #8a93a3; stroke-width: 1; }
svg text { font-family: inherit; fill: var(--ink); }
svg .tick { font-size: 12px; fill: var(--muted); }
svg .title, svg .legend { font-size: 13px; }
svg .zero { stroke: #333; stroke-width: 1.2; }
svg .median { fill: none; stroke: var(--blue); stroke-width: 2.4; }
svg .mean { fill: none; stroke: var(--red); stroke-width: 1.8; stroke-dasharray: 6 4; }
svg .band { fill: var(--blue); fill-opacity: 0.16; stroke: none; }
svg .bandline { fill: none; stroke: var(--blue); stroke-opacity: 0.45; stroke-width: 1; }
svg .barpos { fill: #4a78c2; } svg .barneg { fill: #d0675f; }
svg .meanline { stroke: var(--ink); stroke-width: 1.6; stroke-dasharray: 5 3; }
svg .border { stroke: var(--green); stroke-width: 2; stroke-dasharray: 7 4; }
svg .borderband, svg .bandrate { fill: var(--green); fill-opacity: 0.15; }
svg .pt { fill: var(--blue); } svg .ptfine { fill: var(--green); }
svg .step { fill: none; stroke: var(--blue); stroke-width: 2.2; }
svg .err { stroke: var(--blue); stroke-width: 1.2; }
svg .mark { font-size: 13px; fill: var(--green); font-weight: bold; }
svg .own { fill: var(--red); } svg .ownmark { font-size: 13px; fill: var(--red); }
code { font-family: "IPAGothic", monospace; font-size: 13px; background: var(--soft);
       padding: 1px 4px; border-radius: 3px; white-space: nowrap; }
.pn { display: none; }
@media screen and (max-width: 780px) {
  main { padding: 16px 12px 30px; }
  .cards { grid-template-columns: 1fr 1fr; }
  .two { grid-template-columns: 1fr; }
  th { white-space: normal; }
  h1 { font-size: 22px; }
}
@media screen and (max-width: 600px) {
  .pw { display: none; }
  .pn { display: block; }
  #rates th, #rates td { padding: 3px 5px; }
}
@page { size: A4; margin: 12mm; }
@media print {
  body { background: #fff; font-size: 10.5pt; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  main { max-width: none; padding: 0; }
  .tw { overflow: visible; }
  svg, table, .cards, .two > div { break-inside: avoid; page-break-inside: avoid; }
  h3 { break-after: avoid; page-break-after: avoid; }
  h2 { break-after: avoid; page-break-after: avoid; }
  .cards { grid-template-columns: repeat(4, 1fr); }
}
)CSS";

std::string card(const std::string& key, const std::string& value, const std::string& valueCls,
                 const std::string& ci) {
    return "<div class=\"card\"><div class=\"k\">" + key + "</div><div class=\"v " + valueCls +
           "\">" + value + "</div><div class=\"ci\">" + ci + "</div></div>\n";
}

}  // namespace

std::string premisesTable(const Zentei& z) {
    const auto& table = premiseTable();
    std::ostringstream o;
    o << "<table>\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PremiseRow& row = table[i];
        if (row.reportCaption.empty() || (row.quietAtDefault && premiseAtDefault(row, z))) {
            continue;
        }
        // The rows without a caption of their own join this one: "6-1-6".
        std::string value = premiseValueText(row, z, numText);
        for (std::size_t k = i + 1; k < table.size() && table[k].reportCaption.empty(); ++k) {
            value += '-';
            value += premiseValueText(table[k], z, numText);
        }
        o << tr({th(xmlEscape(std::string(row.reportCaption))), tn(xmlEscape(value))});
    }
    o << "</table>\n";
    return o.str();
}

std::string htmlReport(const ReportData& d) {
    std::ostringstream o;
    o << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>ゼルボ 収支レポート</title>\n<style>" << kStyle
      << "</style>\n</head>\n<body>\n<main>\n";
    // A parlour other than the standard one is named before the figures.
    const std::string parlour = parlourNote(d.options.zentei);
    o << "<header>\n<h1>ゼルボ 収支レポート</h1>\n<p class=\"sub\">"
      << (parlour.empty() ? "" : xmlEscape(parlour) + "。")
      << groupedInt(static_cast<double>(d.options.runs)) << " 走行 × "
      << groupedInt(static_cast<double>(d.options.days)) << " 日、乱数の種 " << d.options.seed
      << "。同じ指定からは同じレポートができます。</p>\n</header>\n";

    const AheadRow* last = d.ahead.empty() ? nullptr : &d.ahead.back();
    // The border card names the rate it is for: by the parlour's name of
    // the rate where it has one.
    std::string ownRate = "換金率 " + rateText(d.options.zentei.kankin) + " 円/個";
    for (const RateRow& r : d.rates) {
        if (r.own && !r.name.empty()) {
            ownRate = r.name;
        }
    }
    o << "<div class=\"cards\">\n"
      << card("一日の平均収支", signedYen(d.dayBalance.mean) + " 円", cls(d.dayBalance.mean),
              "95%: " + ciText(d.dayBalance, 0, true))
      << card("時給", signedYen(d.hourly.mean) + " 円", cls(d.hourly.mean),
              "95%: " + ciText(d.hourly, 0, true))
      << card("ボーダー (" + xmlEscape(ownRate) +
                  (parlour.empty() ? "" : "、" + xmlEscape(parlour)) + ")",
              borderCell(d.border), "", "回/千円、今の回転数 " + numText(d.options.zentei.kaitensu))
      << (last ? card(groupedInt(static_cast<double>(last->day)) + " 日後に勝っている確率",
                      percentText(last->p.mean, 1), "",
                      d.ruin.empty() ? std::string()
                                     : groupedInt(d.ruin.front().loss) +
                                           " 円超の負け: " + percentText(d.ruin.front().p.mean, 1))
               : std::string())
      << "</div>\n";

    // The figure players look up comes first after the cards.
    o << rateSection(d);
    o << "<section id=\"premises\">\n<h2>前提</h2>\n"
      << premisesTable(d.options.zentei) << "</section>\n";
    o << moneySection(d) << workSection(d) << playerSection(d) << borderSection(d)
      << exactSection(d) << replaySection(d);
    o << "</main>\n</body>\n</html>\n";
    // Every table scrolls inside its own box on a narrow screen.
    std::string page = o.str();
    std::string out;
    out.reserve(page.size() + 4096);
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = page.find("<table>", at);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = page.find("</table>", open);
        out.append(page, at, open - at);
        out += "<div class=\"tw\">";
        out.append(page, open, close + 8 - open);
        out += "</div>";
        at = close + 8;
    }
    out.append(page, at, std::string::npos);
    return out;
}

}  // namespace zelbo::cli
