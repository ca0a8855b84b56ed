#include "cli/report_json.h"

#include <sstream>

#include "cli/report_format.h"
#include "engine/numbers.h"
#include "engine/premise_table.h"

namespace zelbo::cli {

using namespace analysis;

namespace {

std::string quoted(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                o += "\\\"";
                break;
            case '\\':
                o += "\\\\";
                break;
            case '\n':
                o += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    o += buf;
                } else {
                    o += c;
                }
        }
    }
    return o + "\"";
}

std::string n(double v) {
    return jsonNumber(v);
}

// A figure that rests on fewer than two samples has no error and no
// interval: null, never zeros.
std::string estimate(const Estimate& e) {
    const bool spread = e.n >= 2;
    return "{\"mean\": " + n(e.mean) + ", \"se\": " + (spread ? n(e.se) : "null") +
           ", \"lo95\": " + (spread ? n(e.lo) : "null") +
           ", \"hi95\": " + (spread ? n(e.hi) : "null") + ", \"n\": " + std::to_string(e.n) + "}";
}

template <class T, class F>
std::string array(const std::vector<T>& xs, F f) {
    std::string s = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        s += (i ? ", " : "") + f(xs[i]);
    }
    return s + "]";
}

std::string dayMeans(const DayMeans& m) {
    return "{\"spins\": " + estimate(m.spins) +
           ",\n      \"normalSpins\": " + estimate(m.normalSpins) +
           ",\n      \"rights\": " + estimate(m.rights) +
           ",\n      \"firstHits\": " + estimate(m.firstHits) +
           ",\n      \"hours\": " + estimate(m.hours) + "}";
}

std::string tally(const SpinTally& t) {
    std::ostringstream o;
    o << "[";
    for (int m = 0; m < 3; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        o << (m ? ",\n      " : "") << "{\"mode\": " << m << ", \"spins\": " << t.spins[mi]
          << ", \"hits\": " << t.hits[mi] << ", \"reachMisses\": " << t.reachMisses[mi]
          << ", \"croonSteps\": [";
        for (int s = 0; s < 6; ++s) {
            o << (s ? ", " : "") << t.croon[mi][static_cast<std::size_t>(s)];
        }
        o << "]}";
    }
    o << "]";
    return o.str();
}

const char* borderKind(BorderResult::Kind k) {
    switch (k) {
        case BorderResult::Kind::BelowRange:
            return "belowRange";
        case BorderResult::Kind::AboveRange:
            return "aboveRange";
        case BorderResult::Kind::Found:
            break;
    }
    return "found";
}

// What tells an exact border from an undecided range, and on which side of
// the shown value the edge lies.
std::string borderShownJson(const BorderResult& b) {
    const BorderShown s = borderShown(b);
    const bool exact = s.form == BorderShown::Form::Exact;
    return std::string(", \"exact\": ") + (exact ? "true" : "false") +
           ", \"shown\": " + quoted(s.value) + ", \"shownSide\": " +
           (exact ? quoted(s.valueWins ? "from" : "above") : std::string("null"));
}

// 回転単価 of a normal-mode spin paid in cash and from the balls in hand;
// null when the worth is not given.
std::string perSpinJson(const WorthModel& w) {
    return "{\"cash\": " + (w.given ? n(w.perSpinCash()) : "null") +
           ", \"hand\": " + (w.given ? n(w.perSpinHand()) : "null") + "}";
}

// A spread, null below two samples.
std::string spreadJson(double sd, std::uint64_t samples) {
    return samples >= 2 ? n(sd) : "null";
}

std::string workJson(const ReportData& d) {
    const WorthModel& w = d.worth;
    const WorkSummary& k = d.work;
    std::ostringstream o;
    o << "  \"worth\": {\"kankin\": " << jsonFloat(d.options.zentei.kankin)
      << ", \"perSpin\": " << perSpinJson(w) << ", \"chain\": [" << n(w.chain[0]) << ", "
      << n(w.chain[1]) << ", " << n(w.chain[2]) << "]},\n";
    o << "  \"work\": {\n    \"day\": {\"shigoto\": " << estimate(k.shigoto)
      << ", \"sdShigoto\": " << spreadJson(k.sdShigoto, k.shigoto.n)
      << ",\n      \"yojo\": " << estimate(k.yojo)
      << ", \"sdYojo\": " << spreadJson(k.sdYojo, k.yojo.n)
      << ",\n      \"handShare\": " << estimate(k.handShare)
      << ", \"sdHandShare\": " << spreadJson(k.sdHandShare, k.handShare.n)
      << "},\n    \"total\": {\"shigoto\": " << n(k.totalShigoto)
      << ", \"yojo\": " << n(k.totalYojo) << ", \"result\": " << n(k.totalResult)
      << ", \"normalSpins\": " << n(k.totalNormalSpins)
      << ", \"handShare\": " << n(k.totalHandShare) << ", \"rounding\": " << n(k.totalRounding)
      << ", \"chainCut\": " << n(k.totalChainCut) << "}\n  },\n";
    return o.str();
}

}  // namespace

std::string jsonPremises(const Zentei& z) {
    const auto& table = premiseTable();
    std::string o = "{";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PremiseRow& row = table[i];
        if ((i > 0 && table[i - 1].jsonKey == row.jsonKey) ||
            (row.quietAtDefault && premiseAtDefault(row, z))) {
            continue;
        }
        std::size_t n = 1;
        while (i + n < table.size() && table[i + n].jsonKey == row.jsonKey) {
            ++n;
        }
        o += (o.size() > 1 ? ", " : "") + quoted(std::string(row.jsonKey)) + ": ";
        if (n == 1) {
            o += jsonFloat(static_cast<float>(row.get(z)));
        } else {
            o += "[";
            for (std::size_t k = 0; k < n; ++k) {
                o += (k > 0 ? ", " : "") + jsonFloat(static_cast<float>(table[i + k].get(z)));
            }
            o += "]";
        }
        if (!row.jsonTextKey.empty()) {
            o +=
                ", " + quoted(std::string(row.jsonTextKey)) + ": " + quoted(row.toText(row.get(z)));
        }
    }
    return o + "}";
}

std::string jsonReport(const ReportData& d) {
    const Zentei& z = d.options.zentei;
    const SpinModel& m = d.model;
    std::ostringstream o;
    o << "{\n  \"seed\": \"" << d.options.seed << "\""
      << ",\n  \"runs\": " << d.options.runs << ",\n  \"days\": " << d.options.days << ",\n";
    o << "  \"seedRule\": "
      << quoted("run k (1-based) uses output k of SplitMix64 started from seed") << ",\n";
    o << "  \"premises\": " << jsonPremises(z) << ",\n";

    o << "  \"exact\": {\n    \"hitProb\": [" << n(m.hitProb[0]) << ", " << n(m.hitProb[1]) << ", "
      << n(m.hitProb[2]) << "],\n    \"croonEntries\": [" << m.entries[0] << ", " << m.entries[1]
      << ", " << m.entries[2] << "],\n    \"croonWinProb\": " << n(m.winProb)
      << ",\n    \"croonSteps\": [";
    for (std::size_t i = 0; i < 3; ++i) {
        o << (i ? ", " : "") << "[";
        for (std::size_t s = 0; s < 6; ++s) {
            o << (s ? ", " : "") << n(m.croon[i][s]);
        }
        o << "]";
    }
    o << "],\n    \"spinCost\": {\"plainSeconds\": " << n(m.cost.plainSeconds)
      << ", \"cashYen\": " << n(m.cost.cashYen) << ", \"balls\": " << n(m.cost.balls) << "}"
      << ",\n    \"exactForThisGiveup\": " << (d.giveupMatters ? "false" : "true")
      << ",\n    \"maxDayLoss\": " << n(d.maxDayLoss)
      << ",\n    \"day\": {\"spins\": " << n(d.exact.spins)
      << ", \"normalSpins\": " << n(d.exact.normalSpins) << ", \"rights\": " << n(d.exact.rights)
      << ", \"firstHits\": " << n(d.exact.firstHits) << ", \"hours\": " << n(d.exact.hours())
      << "}\n  },\n";

    o << "  \"simulated\": {\n    \"day\": " << dayMeans(d.simulated)
      << ",\n    \"byMode\": " << tally(d.tally) << "\n  },\n";
    if (d.control) {
        o << "  \"controlWithoutGiveup\": {\n    \"days\": " << d.controlDays
          << ",\n    \"day\": " << dayMeans(d.controlMeans)
          << ",\n    \"byMode\": " << tally(d.controlTally) << "\n  },\n";
    }

    const Histogram& h = d.balanceHistogram;
    o << "  \"money\": {\n    \"dayBalance\": " << estimate(d.dayBalance)
      << ",\n    \"hourly\": " << estimate(d.hourly)
      << ",\n    \"dayHours\": " << estimate(d.dayHours)
      << ",\n    \"giveupDays\": " << estimate(d.giveupDays)
      << ",\n    \"histogram\": {\"start\": " << n(h.start) << ", \"width\": " << n(h.width)
      << ", \"counts\": " << array(h.counts, [](std::uint64_t c) { return std::to_string(c); })
      << "},\n";
    o << "    \"cumulative\": {\"day\": "
      << array(d.curveDays, [](std::uint64_t x) { return std::to_string(x); })
      << ",\n      \"median\": " << array(d.curveMedian, n)
      << ",\n      \"p5\": " << array(d.curveP5, n) << ",\n      \"p95\": " << array(d.curveP95, n)
      << ",\n      \"mean\": " << array(d.curveMean, n) << "},\n";
    o << "    \"ahead\": " << array(d.ahead, [](const AheadRow& a) {
        return "{\"day\": " + std::to_string(a.day) + ", \"p\": " + estimate(a.p) + "}";
    }) << ",\n";
    o << "    \"ruin\": " << array(d.ruin, [](const RuinRow& r) {
        return "{\"loss\": " + n(r.loss) + ", \"p\": " + estimate(r.p) + "}";
    }) << "\n  },\n";

    const BorderResult& b = d.border;
    o << "  \"border\": {\"kind\": " << quoted(borderKind(b.kind))
      << ", \"kaitensu\": " << n(b.estimate) << ", \"lo95\": " << n(b.lo)
      << ", \"hi95\": " << n(b.hi) << ", \"withinTenth\": " << (b.decided ? "true" : "false")
      << borderShownJson(b) << ", \"days\": " << b.days << ",\n    \"points\": "
      << array(b.points,
               [](const BorderPoint& p) {
                   return "\n      {\"kaitensu\": " + n(p.k) + ", \"from\": " + n(p.kLo) +
                          ", \"to\": " + n(p.kHi) + ", \"cashYen\": " + n(p.cost.cashYen) +
                          ", \"balls\": " + n(p.cost.balls) +
                          ", \"plainSeconds\": " + n(p.cost.plainSeconds) +
                          ", \"sweep\": " + (p.sweep ? "true" : "false") +
                          ", \"hourly\": " + estimate(p.hourly) + "}";
               })
      << "},\n";
    o << "  \"rates\": "
      << array(d.rates,
               [](const RateRow& r) {
                   return "\n    {\"kankin\": " + jsonFloat(r.kankin) +
                          ", \"name\": " + quoted(r.name) +
                          ", \"own\": " + (r.own ? "true" : "false") +
                          ", \"border\": {\"kind\": " + quoted(borderKind(r.border.kind)) +
                          ", \"kaitensu\": " + n(r.border.estimate) +
                          ", \"lo95\": " + n(r.border.lo) + ", \"hi95\": " + n(r.border.hi) +
                          ", \"withinTenth\": " + (r.border.decided ? "true" : "false") +
                          borderShownJson(r.border) + "}, \"hourly\": " + estimate(r.hourly) +
                          ", \"perSpin\": " + perSpinJson(r.worth) + "}";
               })
      << ",\n  \"rateDays\": " << d.rateDays << ",\n";
    const QuantileEstimate& q = d.bankroll;
    o << "  \"bankroll\": {\"quantile\": 0.95, \"yen\": " << n(q.value)
      << ", \"lo95\": " << (q.hasInterval ? n(q.lo) : "null")
      << ", \"hi95\": " << (q.hasInterval && !q.hiOpen ? n(q.hi) : "null")
      << ", \"largestSeen\": " << (q.hiOpen ? n(q.hi) : "null")
      << ", \"covers95With95\": " << (q.hasInterval && !q.hiOpen ? n(q.hi) : "null") << "},\n";
    const N0Estimate& n0d = d.n0Days;
    o << "  \"spread\": {\"sdDay\": " << (d.spreadGiven ? n(d.sdDay) : "null")
      << ", \"sdHour\": " << (d.spreadGiven ? n(d.sdHour) : "null")
      << ", \"n0Hours\": " << (d.n0.given ? n(d.n0.value.mean) : "null")
      << ", \"n0Lo95\": " << (d.n0.given ? n(d.n0.value.lo) : "null")
      << ", \"n0Hi95\": " << (d.n0.given && !d.n0.hiOpen ? n(d.n0.value.hi) : "null")
      << ", \"n0Days\": " << (n0d.given ? n(n0d.value.mean) : "null")
      << ", \"n0DaysLo95\": " << (n0d.given ? n(n0d.value.lo) : "null")
      << ", \"n0DaysHi95\": " << (n0d.given && !n0d.hiOpen ? n(n0d.value.hi) : "null") << "},\n";
    o << workJson(d);
    o << "  \"runs1to5\": " << array(d.firstRuns, [](const RunSummary& r) {
        return "{\"run\": " + std::to_string(r.run) + ", \"seed\": \"" + std::to_string(r.seed) +
               "\"" + ", \"firstDay\": " + n(r.firstDay) + ", \"balance\": " + n(r.balance) + "}";
    }) << "\n}\n";
    return o.str();
}

}  // namespace zelbo::cli
