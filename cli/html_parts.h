// The pieces the report page is built from: table cells, the plots drawn
// for a wide and a narrow screen, and the page's sections.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "analysis/report.h"
#include "cli/report_format.h"

namespace zelbo::cli::html {

inline std::string cls(double v) {
    return v < 0 ? "neg" : "pos";
}

inline std::string yenCell(double v) {
    return "<td class=\"n " + cls(v) + "\">" + signedYen(v) + "</td>";
}

inline std::string ciText(const analysis::Estimate& e, int decimals, bool yen) {
    if (e.n < 2) {
        return "—";  // no spread from a single value
    }
    if (yen) {
        return signedYen(e.lo) + " 〜 " + signedYen(e.hi);
    }
    return fixedText(e.lo, decimals) + " 〜 " + fixedText(e.hi, decimals);
}

// A proportion's interval, or "—" when it rests on a single sample.
inline std::string percentCi(const analysis::Estimate& e) {
    if (e.n < 2) {
        return "—";
    }
    return percentText(e.lo, 1) + " 〜 " + percentText(e.hi, 1);
}

// A standard error, or "—" when there is no spread to take it from.
inline std::string seText(const analysis::Estimate& e, int decimals) {
    if (e.n < 2) {
        return "—";
    }
    return decimals == 0 ? groupedInt(e.se) : fixedText(e.se, decimals);
}

// How many standard errors apart two values are, as a text with a mark.
inline std::string agreementCell(double exact, const analysis::Estimate& e) {
    if (!(e.se > 0)) {
        return "<td class=\"n\">—</td>";
    }
    const double z = (e.mean - exact) / e.se;
    const bool ok = std::fabs(z) <= 3;
    return std::string("<td class=\"n ") + (ok ? "ok" : "warn") + "\">" + fixedText(z, 2) +
           (ok ? " ✓" : " !") + "</td>";
}

inline std::string tr(std::initializer_list<std::string> cells) {
    std::string s = "<tr>";
    for (const auto& c : cells) {
        s += c;
    }
    return s + "</tr>\n";
}

inline std::string td(const std::string& s) {
    return "<td>" + s + "</td>";
}

inline std::string tn(const std::string& s) {
    return "<td class=\"n\">" + s + "</td>";
}

inline std::string th(const std::string& s) {
    return "<th>" + s + "</th>";
}

// The border's short form for a card or a table cell: "21.51", "8.0 以下",
// "40.8 超".
std::string borderCell(const analysis::BorderResult& b);

// A plot drawn twice: for a wide page (and print) and small for a phone's
// screen, where the wide one's text would shrink below 10 px. The style
// sheet shows one of them.
template <class Draw>
std::string plotPair(Draw draw) {
    const std::string wide = draw(false);
    if (wide.empty()) {
        return {};
    }
    return "<div class=\"pw\">\n" + wide + "</div>\n<div class=\"pn\">\n" + draw(true) + "</div>\n";
}

// The distribution of a day's balance.
std::string histogramSvg(const analysis::ReportData& d, bool narrow);
// The cumulative balance over the days, with its spread over the runs.
std::string curveSvg(const analysis::ReportData& d, bool narrow);
// The hourly result against kaitensu; `zoom` draws only the plateaus next to
// the border, where the search looked closest.
std::string borderSvg(const analysis::ReportData& d, bool zoom, bool narrow);
// The border against the exchange rate, each with its interval; the
// premises' rate in red.
std::string rateSvg(const analysis::ReportData& d, bool narrow);

// The page's sections, each a <section> with its heading.
std::string moneySection(const analysis::ReportData& d);
std::string playerSection(const analysis::ReportData& d);
std::string rateSection(const analysis::ReportData& d);
std::string borderSection(const analysis::ReportData& d);
std::string exactSection(const analysis::ReportData& d);
std::string replaySection(const analysis::ReportData& d);
// 回転単価, 仕事量, 余剰 and 持ち玉比率 (html_work.cpp).
std::string workSection(const analysis::ReportData& d);
// The table cell of 回転単価 at one rate: paid in cash, and from the hand
// below it.
std::string perSpinCell(const analysis::WorthModel& w);

}  // namespace zelbo::cli::html
