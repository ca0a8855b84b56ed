// The report page's plots, each drawn as an SVG element.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cli/html_parts.h"
#include "cli/svg_plot.h"

namespace zelbo::cli::html {

using namespace analysis;

namespace {

// The size of a plot: wide ones 1040 px across, phone ones 380.
SvgPlot makePlot(bool narrow, int height, double x0, double x1, int xTicks, double y0, double y1,
                 int yTicks) {
    if (!narrow) {
        return SvgPlot(1040, height, niceAxis(x0, x1, xTicks), niceAxis(y0, y1, yTicks));
    }
    SvgPlot plot(380, height * 3 / 4 + 20, niceAxis(x0, x1, std::max(3, xTicks / 2)),
                 niceAxis(y0, y1, std::max(3, yTicks * 2 / 3)));
    plot.narrow();
    return plot;
}

}  // namespace

std::string histogramSvg(const ReportData& d, bool narrow) {
    const Histogram& h = d.balanceHistogram;
    const double total = static_cast<double>(std::max<std::uint64_t>(1, h.total()));
    double top = 0;
    for (auto c : h.counts) {
        top = std::max(top, c / total * 100.0);
    }
    const double x0 = h.start;
    const double x1 = h.start + h.width * static_cast<double>(h.counts.size());
    SvgPlot plot = makePlot(narrow, 340, x0, x1, 10, 0, top * 1.08, 6);
    plot.frame(
        "一日の収支 (円)", "日数の割合 (%)", [](double v) { return groupedInt(v); },
        [](double v) { return fixedText(v, v < 10 && v != std::floor(v) ? 1 : 0); });
    for (std::size_t i = 0; i < h.counts.size(); ++i) {
        const double a = h.start + h.width * static_cast<double>(i);
        const double share = static_cast<double>(h.counts[i]) / total * 100.0;
        plot.rect(a + h.width * 0.04, 0, a + h.width * 0.96, share,
                  a + h.width / 2 < 0 ? "barneg" : "barpos");
    }
    plot.vline(0, "zero");
    plot.vline(d.dayBalance.mean, "meanline");
    plot.legend({{"barneg", "負け日"}, {"barpos", "勝ち日"}, {"meanline", "平均"}});
    return plot.str("一日の収支の分布");
}

std::string curveSvg(const ReportData& d, bool narrow) {
    const auto& days = d.curveDays;
    std::vector<double> xs(days.begin(), days.end());
    double lo = 0, hi = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        lo = std::min({lo, d.curveP5[i], d.curveMedian[i], d.curveMean[i]});
        hi = std::max({hi, d.curveP95[i], d.curveMedian[i], d.curveMean[i]});
    }
    SvgPlot plot = makePlot(narrow, 380, 0, std::max<double>(1, xs.back()), 10, lo, hi, 8);
    const bool band = d.options.runs >= 2;
    plot.frame(
        "日数", "累計収支 (円)", [](double v) { return groupedInt(v); },
        [](double v) { return groupedInt(v); });
    if (band) {
        plot.band(xs, d.curveP5, d.curveP95, "band");
    }
    std::vector<std::pair<double, double>> med, mean, p5, p95;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        med.emplace_back(xs[i], d.curveMedian[i]);
        mean.emplace_back(xs[i], d.curveMean[i]);
        p5.emplace_back(xs[i], d.curveP5[i]);
        p95.emplace_back(xs[i], d.curveP95[i]);
    }
    if (band) {
        plot.polyline(p5, "bandline");
        plot.polyline(p95, "bandline");
    }
    plot.hline(0, "zero");
    plot.polyline(med, "median");
    plot.polyline(mean, "mean");
    if (band) {
        plot.legend({{"band", "5〜95% の範囲"}, {"median", "中央値"}, {"mean", "平均"}});
    } else {
        plot.legend({{"median", "累計収支"}});
    }
    return plot.str("累計収支の推移");
}

// The hourly result against kaitensu; `zoom` draws only the plateaus next to
// the border, where the search looked closest.
std::string borderSvg(const ReportData& d, bool zoom, bool narrow) {
    const BorderResult& full = d.border;
    BorderResult b = full;
    // Spins per 1000 yen around the border, told at 4 yen a ball: the
    // plateaus widen with the spins the price gives.
    const double scale = d.options.zentei.tariff().spinScale();
    const double near = 1.2 * scale;
    if (zoom) {
        b.points.clear();
        for (const auto& p : full.points) {
            if (p.kHi >= full.lo - near && p.kLo <= full.hi + near) {
                b.points.push_back(p);
            }
        }
    }
    if (b.points.empty()) {
        return {};
    }
    double lo = 0, hi = 0;
    double kMin = b.points.front().kLo, kMax = b.points.back().kHi;
    for (const auto& p : b.points) {
        lo = std::min(lo, p.hourly.lo);
        hi = std::max(hi, p.hourly.hi);
    }
    const double margin = (zoom ? 0.3 : 1.0) * scale;
    kMin = std::max<double>(kMin, b.points.front().k - margin);
    kMax = std::min<double>(kMax, b.points.back().k + margin);
    SvgPlot plot =
        makePlot(narrow, zoom ? 300 : 400, kMin, kMax, zoom ? 10 : 12, lo, hi, zoom ? 6 : 8);
    plot.frame(
        "デジタル回転数 (回/千円)", "時給 (円/時間)",
        [](double v) {
            return fixedText(v, v == std::floor(v) ? 0 : (v * 10 == std::floor(v * 10) ? 1 : 2));
        },
        [](double v) { return groupedInt(v); });
    // The expectation is flat over each plateau: a step per plateau, and
    // the 95% band through the points.
    std::vector<double> xs, bandLo, bandHi;
    std::vector<std::pair<double, double>> steps;
    for (const auto& p : b.points) {
        xs.push_back(p.k);
        bandLo.push_back(p.hourly.lo);
        bandHi.push_back(p.hourly.hi);
        const double a = std::max<double>(p.kLo, kMin), c = std::min<double>(p.kHi, kMax);
        steps.emplace_back(a, p.hourly.mean);
        steps.emplace_back(c, p.hourly.mean);
    }
    if (zoom) {
        for (const auto& p : b.points) {
            plot.rect(std::max<double>(p.kLo, kMin), p.hourly.lo, std::min<double>(p.kHi, kMax),
                      p.hourly.hi, "band");
        }
    } else {
        plot.band(xs, bandLo, bandHi, "band");
    }
    plot.polyline(steps, "step");
    for (const auto& p : b.points) {
        plot.dot(p.k, p.hourly.mean, p.sweep ? "pt" : "ptfine");
    }
    plot.hline(0, "zero");
    if (b.kind == BorderResult::Kind::Found) {
        if (b.hi - b.lo > 0.02) {
            plot.rect(b.lo, lo, b.hi, hi, "borderband");
        }
        plot.vline(b.estimate, "border");
        plot.label(b.estimate, hi, "ボーダー " + fixedText(b.estimate, 2), "mark", 6, 14);
    }
    plot.legend({{"step", "時給の期待値"}, {"band", "95% 信頼区間"}, {"border", "ボーダー"}});
    return plot.str(zoom ? "ボーダー付近の拡大" : "回転数と時給");
}

// The border against the exchange rate, each with its interval; the
// premises' rate in red.
std::string rateSvg(const ReportData& d, bool narrow) {
    double kLo = 1e300, kHi = -1e300, rLo = 1e300, rHi = -1e300;
    for (const RateRow& r : d.rates) {
        kLo = std::min(kLo, r.border.lo);
        kHi = std::max(kHi, r.border.hi);
        rLo = std::min<double>(rLo, r.kankin);
        rHi = std::max<double>(rHi, r.kankin);
    }
    if (d.rates.empty() || !(kHi >= kLo)) {
        return {};
    }
    // Spins and yen a ball, told at 4 yen a ball: both scale with the price.
    const double scale = d.options.zentei.tariff().spinScale();
    const double pad = std::max(0.5 * scale, (kHi - kLo) * 0.08);
    const double rPad = std::max(0.1 / scale, (rHi - rLo) * 0.06);
    SvgPlot plot = makePlot(narrow, 320, rLo - rPad, rHi + rPad, 8, kLo - pad, kHi + pad, 6);
    plot.frame(
        "換金率 (円/個)", "ボーダー (回/千円)",
        [](double v) { return rateText(static_cast<float>(v)); },
        [](double v) { return fixedText(v, v == std::floor(v) ? 0 : 1); });
    std::vector<std::pair<double, double>> line;
    for (auto it = d.rates.rbegin(); it != d.rates.rend(); ++it) {
        line.emplace_back(it->kankin, it->border.estimate);
    }
    plot.polyline(line, "step");
    for (const RateRow& r : d.rates) {
        if (r.border.hi > r.border.lo) {
            plot.rect(r.kankin - rPad * 0.15, r.border.lo, r.kankin + rPad * 0.15, r.border.hi,
                      "bandrate");
        }
        plot.dot(r.kankin, r.border.estimate, r.own ? "own" : "pt");
        if (r.own) {
            plot.label(r.kankin, r.border.estimate, "前提", "ownmark", 6, -6);
        }
    }
    plot.legend({{"step", "ボーダー"}, {"bandrate", "95% 信頼区間"}});
    return plot.str("換金率とボーダー");
}

}  // namespace zelbo::cli::html
