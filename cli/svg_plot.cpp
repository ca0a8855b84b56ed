#include "cli/svg_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/stats.h"

namespace zelbo::cli {

using namespace analysis;

namespace {

// A coordinate with one decimal, a point for the decimal in every locale.
std::string num(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.0");
}

}  // namespace

PlotAxis niceAxis(double lo, double hi, int target) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    if (hi < lo) {
        std::swap(lo, hi);
    }
    if (hi - lo < 1e-9) {
        const double pad = std::max(1.0, std::fabs(lo) * 0.1);
        lo -= pad;
        hi += pad;
    }
    const double step = niceStep(hi - lo, target);
    PlotAxis a;
    a.lo = std::floor(lo / step + 1e-9) * step;
    a.hi = std::ceil(hi / step - 1e-9) * step;
    for (int i = 0;; ++i) {
        const double t = a.lo + i * step;
        if (t > a.hi + step * 1e-6) {
            break;
        }
        a.ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    }
    return a;
}

std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&':
                o += "&amp;";
                break;
            case '<':
                o += "&lt;";
                break;
            case '>':
                o += "&gt;";
                break;
            case '"':
                o += "&quot;";
                break;
            default:
                o += c;
        }
    }
    return o;
}

SvgPlot::SvgPlot(int width, int height, PlotAxis x, PlotAxis y)
    : m_w(width), m_h(height), m_x(std::move(x)), m_y(std::move(y)) {}

void SvgPlot::narrow() {
    m_left = 66;
    m_right = 24;
    m_top = 50;
    m_bottom = 44;
    m_legendY = 16;
}

double SvgPlot::px(double x) const {
    const double f = (x - m_x.lo) / (m_x.hi - m_x.lo);
    return m_left + std::clamp(f, -0.02, 1.02) * (m_w - m_left - m_right);
}

double SvgPlot::py(double y) const {
    const double f = (y - m_y.lo) / (m_y.hi - m_y.lo);
    return m_h - m_bottom - std::clamp(f, -0.02, 1.02) * (m_h - m_top - m_bottom);
}

void SvgPlot::drawFrame(const std::string& xTitle, const std::string& yTitle,
                        const std::vector<std::string>& xs, const std::vector<std::string>& ys) {
    const double x0 = m_left, x1 = m_w - m_right, y0 = m_h - m_bottom, y1 = m_top;
    for (std::size_t i = 0; i < m_y.ticks.size(); ++i) {
        const double y = py(m_y.ticks[i]);
        m_body << "<line class=\"grid\" x1=\"" << num(x0) << "\" y1=\"" << num(y) << "\" x2=\""
               << num(x1) << "\" y2=\"" << num(y) << "\"/>"
               << "<text class=\"tick\" x=\"" << num(x0 - 6) << "\" y=\"" << num(y + 4)
               << "\" text-anchor=\"end\">" << xmlEscape(ys[i]) << "</text>\n";
    }
    for (std::size_t i = 0; i < m_x.ticks.size(); ++i) {
        const double x = px(m_x.ticks[i]);
        m_body << "<line class=\"grid\" x1=\"" << num(x) << "\" y1=\"" << num(y0) << "\" x2=\""
               << num(x) << "\" y2=\"" << num(y1) << "\"/>"
               << "<text class=\"tick\" x=\"" << num(x) << "\" y=\"" << num(y0 + 16)
               << "\" text-anchor=\"middle\">" << xmlEscape(xs[i]) << "</text>\n";
    }
    m_body << "<rect class=\"axes\" x=\"" << num(x0) << "\" y=\"" << num(y1) << "\" width=\""
           << num(x1 - x0) << "\" height=\"" << num(y0 - y1) << "\"/>\n";
    m_body << "<text class=\"title\" x=\"" << num((x0 + x1) / 2) << "\" y=\"" << num(m_h - 8)
           << "\" text-anchor=\"middle\">" << xmlEscape(xTitle) << "</text>\n";
    m_body << "<text class=\"title\" x=\"" << num(x0) << "\" y=\"" << num(m_top - 12)
           << "\" text-anchor=\"start\">" << xmlEscape(yTitle) << "</text>\n";
}

void SvgPlot::polyline(const std::vector<std::pair<double, double>>& pts, const std::string& cls) {
    m_body << "<polyline class=\"" << cls << "\" points=\"";
    for (const auto& [x, y] : pts) {
        m_body << num(px(x)) << ',' << num(py(y)) << ' ';
    }
    m_body << "\"/>\n";
}

void SvgPlot::band(const std::vector<double>& xs, const std::vector<double>& lo,
                   const std::vector<double>& hi, const std::string& cls) {
    m_body << "<polygon class=\"" << cls << "\" points=\"";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        m_body << num(px(xs[i])) << ',' << num(py(hi[i])) << ' ';
    }
    for (std::size_t i = xs.size(); i-- > 0;) {
        m_body << num(px(xs[i])) << ',' << num(py(lo[i])) << ' ';
    }
    m_body << "\"/>\n";
}

void SvgPlot::rect(double x0, double y0, double x1, double y1, const std::string& cls) {
    const double a = px(std::min(x0, x1)), b = px(std::max(x0, x1));
    const double c = py(std::max(y0, y1)), d = py(std::min(y0, y1));
    m_body << "<rect class=\"" << cls << "\" x=\"" << num(a) << "\" y=\"" << num(c) << "\" width=\""
           << num(std::max(0.0, b - a)) << "\" height=\"" << num(std::max(0.0, d - c)) << "\"/>\n";
}

void SvgPlot::hline(double y, const std::string& cls) {
    m_body << "<line class=\"" << cls << "\" x1=\"" << num(m_left) << "\" y1=\"" << num(py(y))
           << "\" x2=\"" << num(m_w - m_right) << "\" y2=\"" << num(py(y)) << "\"/>\n";
}

void SvgPlot::vline(double x, const std::string& cls) {
    m_body << "<line class=\"" << cls << "\" x1=\"" << num(px(x)) << "\" y1=\"" << num(m_top)
           << "\" x2=\"" << num(px(x)) << "\" y2=\"" << num(m_h - m_bottom) << "\"/>\n";
}

void SvgPlot::dot(double x, double y, const std::string& cls) {
    m_body << "<circle class=\"" << cls << "\" cx=\"" << num(px(x)) << "\" cy=\"" << num(py(y))
           << "\" r=\"3\"/>\n";
}

void SvgPlot::label(double x, double y, const std::string& text, const std::string& cls, double dx,
                    double dy) {
    m_body << "<text class=\"" << cls << "\" x=\"" << num(px(x) + dx) << "\" y=\""
           << num(py(y) + dy) << "\">" << xmlEscape(text) << "</text>\n";
}

void SvgPlot::legend(const std::vector<std::pair<std::string, std::string>>& entries) {
    double x = m_w - m_right - 8;
    // Laid out from the right: each entry a 22 px sample and its text.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Full-width characters take about 13 px, others about 7.5 px.
        double textWidth = 6;
        for (unsigned char c : it->second) {
            if (c < 0x80) {
                textWidth += 7.5;
            } else if (c >= 0xC0) {
                textWidth += 13;
            }
        }
        m_body << "<text class=\"legend\" x=\"" << num(x) << "\" y=\"" << num(m_legendY)
               << "\" text-anchor=\"end\">" << xmlEscape(it->second) << "</text>";
        x -= textWidth;
        if (it->first.rfind("band", 0) == 0 || it->first.rfind("bar", 0) == 0) {
            m_body << "<rect class=\"" << it->first << "\" x=\"" << num(x - 22) << "\" y=\""
                   << num(m_legendY - 10) << "\" width=\"20\" height=\"12\"/>";
        } else {
            m_body << "<line class=\"" << it->first << "\" x1=\"" << num(x - 22) << "\" y1=\""
                   << num(m_legendY - 4) << "\" x2=\"" << num(x - 2) << "\" y2=\""
                   << num(m_legendY - 4) << "\"/>";
        }
        m_body << '\n';
        x -= 34;
    }
}

std::string SvgPlot::str(const std::string& title) const {
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" viewBox=\"0 0 " << m_w << ' '
      << m_h << "\" width=\"" << m_w << "\" height=\"" << m_h << "\" role=\"img\">\n<title>"
      << xmlEscape(title) << "</title>\n"
      << m_body.str() << "</svg>\n";
    return o.str();
}

}  // namespace zelbo::cli
