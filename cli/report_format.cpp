#include "cli/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/numbers.h"
#include "engine/premise_table.h"
#include "engine/shown_text.h"

namespace zelbo::cli {

using namespace analysis;

namespace {

// The punctuation a replay command leaves unquoted.
constexpr std::string_view kReplayPlain = ".-+_/";

constexpr const char* kMinus = "\u2212";

// The digits of v as printf writes them in the C locale, whatever locale
// the process runs in: fixed with `decimals` digits, or the general form
// with `precision` significant digits.
std::string fixedDigits(double v, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
std::string generalDigits(double v, int precision) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
double readBack(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

}  // namespace

std::string groupedInt(double v) {
    if (!std::isfinite(v)) {
        return "—";
    }
    const double r = std::round(v);
    std::string digits = fixedDigits(std::fabs(r), 0);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        if ((n - 1 - i) % 3 == 0 && i + 1 < n) {
            out += ',';
        }
    }
    return (r < 0 ? std::string(kMinus) : std::string()) + out;
}

std::string signedYen(double v) {
    const double r = std::round(v);
    std::string s = groupedInt(r);
    if (r > 0) {
        s.insert(s.begin(), '+');
    }
    return s;
}

std::string fixedText(double v, int decimals) {
    if (!std::isfinite(v)) {
        return "—";
    }
    std::string s = fixedDigits(std::fabs(v), std::clamp(decimals, 0, 20));
    // A value that rounds to zero shows no sign.
    bool zero = true;
    for (char c : s) {
        zero = zero && (c == '0' || c == '.');
    }
    return (v < 0 && !zero ? std::string(kMinus) : std::string()) + s;
}

std::string percentText(double p, int decimals) {
    return fixedText(p * 100.0, decimals) + "%";
}

std::string jsonNumber(double v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        return fixedDigits(v, 0);  // whole numbers without an exponent
    }
    for (int prec = 1; prec <= 17; ++prec) {
        std::string s = generalDigits(v, prec);
        if (readBack(s) == v) {
            return s;
        }
    }
    return generalDigits(v, 17);
}

std::string jsonFloat(float v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    for (int prec = 1; prec <= 9; ++prec) {
        const double back = readBack(generalDigits(static_cast<double>(v), prec));
        if (static_cast<float>(back) == v) {
            return jsonNumber(back);
        }
    }
    return jsonNumber(v);
}

std::string oneInText(double p) {
    if (!(p > 0)) {
        return "—";
    }
    return "1/" + fixedText(1.0 / p, 1);
}

std::string rateText(float kankin) {
    if (!std::isfinite(kankin)) {
        return "—";
    }
    for (int decimals = 2; decimals <= 20; ++decimals) {
        const std::string t = fixedDigits(std::fabs(static_cast<double>(kankin)), decimals);
        if (static_cast<float>(readBack(t)) == std::fabs(kankin)) {
            return fixedText(kankin, decimals);
        }
    }
    return roundTripText(kankin);
}

std::string parlourNote(const Zentei& z) {
    std::string note;
    for (const PremiseRow& row : premiseTable()) {
        if (row.quietAtDefault && !premiseAtDefault(row, z)) {
            const std::string part = premiseSummaryText(row, z);
            if (!part.empty()) {
                note += (note.empty() ? "" : "・") + part;
            }
        }
    }
    return note;
}

std::string modeText(int m) {
    static const char* const kNames[3] = {"通常", "確変1", "確変2"};
    return kNames[m < 0 || m > 2 ? 0 : m];
}

std::string croonOutcomeText(int s) {
    // clang-format off
    static const char* const kTexts[6] = {
        "パンク → 通常",
        "権利1回目 → 確変1",
        "パンク → 確変1",
        "権利2回目 → 確変2",
        "パンク → 確変2",
        "権利3回目 → 通常",
    };
    // clang-format on
    return kTexts[s < 0 || s > 5 ? 0 : s];
}

std::string replayCommand(const ReportData& d, std::uint64_t seed) {
    const Zentei& z = d.options.zentei;
    std::ostringstream o;
    o << "zelbo-sim --seed " << seed << " --days " << d.options.days;
    for (const PremiseRow& row : premiseTable()) {
        if (premiseAtDefault(row, z)) {
            continue;
        }
        // A choice as its list gives it, the leading blank of the boxes
        // included (' ３箱'), as the commands have always written it.
        const std::string text =
            row.kind == PremiseKind::Choice ? row.toText(row.get(z)) : premiseValueText(row, z);
        o << " --" << row.key << ' ' << shellWord(text, kReplayPlain);
    }
    return o.str();
}

BorderShown borderShown(const BorderResult& b) {
    BorderShown s;
    switch (b.kind) {
        case BorderResult::Kind::BelowRange:
            s.form = BorderShown::Form::BelowRange;
            s.value = fixedText(b.estimate, 2);
            return s;
        case BorderResult::Kind::AboveRange:
            s.form = BorderShown::Form::AboveRange;
            s.value = fixedText(b.estimate, 2);
            return s;
        case BorderResult::Kind::Found:
            break;
    }
    // lo is the top of the last losing step, hi the foot of the first
    // winning one. With no kaitensu between them the edge is known exactly;
    // otherwise the steps between stayed undecided and the border may be at
    // the foot of any of them.
    const auto lo = static_cast<float>(b.lo);
    const auto hi = static_cast<float>(b.hi);
    if (std::nextafter(lo, std::numeric_limits<float>::infinity()) < hi) {
        s.form = BorderShown::Form::Range;
        s.value = fixedText(b.lo, 2) + "〜" + fixedText(b.hi, 2);
        return s;
    }
    s.form = BorderShown::Form::Exact;
    s.value = fixedText(b.hi, 2);
    // The value as written, read back: on the winning step it is the first
    // kaitensu that wins (以上); on the losing one the border lies just above
    // it (超), as at an edge that falls on a round number.
    double shown = 0;
    std::from_chars(s.value.data(), s.value.data() + s.value.size(), shown);
    s.valueWins = static_cast<float>(shown) >= hi;
    return s;
}

std::string borderShort(const BorderResult& b) {
    const BorderShown s = borderShown(b);
    switch (s.form) {
        case BorderShown::Form::BelowRange:
            return fixedText(b.estimate, 1) + " 以下";
        case BorderShown::Form::AboveRange:
            return fixedText(b.estimate, 1) + " 超";
        case BorderShown::Form::Range:
            return s.value;
        case BorderShown::Form::Exact:
            break;
    }
    return s.value + (s.valueWins ? " 以上" : " 超");
}

std::string borderText(const BorderResult& b) {
    const BorderShown s = borderShown(b);
    switch (s.form) {
        case BorderShown::Form::BelowRange:
            return s.value + " 回/千円 以下 (探索範囲の下端でも期待値がプラス)";
        case BorderShown::Form::AboveRange:
            return s.value + " 回/千円 超 (探索範囲の上端でも期待値がマイナス)";
        case BorderShown::Form::Range:
            return s.value + " 回/千円 (95%信頼区間、この間の段は未確定)";
        case BorderShown::Form::Exact:
            break;
    }
    if (s.valueWins) {
        return s.value + " 回/千円 以上 (" + s.value + " 回から期待値がプラス、95%信頼)";
    }
    return s.value + " 回/千円 超 (" + s.value + " 回ちょうどでは期待値がマイナス、95%信頼)";
}

std::string n0ValueText(const N0Estimate& n0, const char* unit) {
    return groupedInt(n0.value.mean) + unit;
}

std::string n0RangeText(const N0Estimate& n0, const char* unit) {
    return groupedInt(n0.value.lo) + " 〜 " +
           (n0.hiOpen ? std::string("上限なし") : groupedInt(n0.value.hi) + unit);
}

std::string bankrollCoverText(const QuantileEstimate& q) {
    if (!q.hasInterval) {
        return "区間には２回以上の走行が必要です";
    }
    if (q.hiOpen) {
        return "走行が少なく求まりません (最大 " + groupedInt(q.hi) + " 円)";
    }
    return groupedInt(q.hi) + " 円";
}

std::string summaryText(const ReportData& d, const std::string& out, const std::string& json) {
    std::ostringstream o;
    o << "seed=" << d.options.seed << " runs=" << d.options.runs << " days=" << d.options.days
      << '\n';
    // A single day has no interval.
    const auto ci = [](const Estimate& e) {
        return e.n < 2 ? std::string("—") : signedYen(e.lo) + "〜" + signedYen(e.hi);
    };
    o << "平均日収支 " << signedYen(d.dayBalance.mean) << " 円 (95%: " << ci(d.dayBalance) << ")\n";
    o << "時給 " << signedYen(d.hourly.mean) << " 円 (95%: " << ci(d.hourly) << ")\n";
    o << "ボーダー " << borderText(d.border) << '\n';
    if (d.worth.given) {
        o << "回転単価 現金 " << fixedText(d.worth.perSpinCash(), 2) << " 円・持玉 "
          << fixedText(d.worth.perSpinHand(), 2) << " 円、一日の仕事量 "
          << signedYen(d.work.shigoto.mean) << " 円 (余剰 " << signedYen(d.work.yojo.mean)
          << " 円)、持ち玉比率 "
          << (std::isfinite(d.work.totalHandShare) ? percentText(d.work.totalHandShare, 1) : "—")
          << '\n';
    }
    o << "必要資金 (95%) " << groupedInt(d.bankroll.value)
      << " 円 (95% の確かさで走行の 95% を賄う額: " << bankrollCoverText(d.bankroll) << ")\n";
    o << "レポート: " << shownText(out) << '\n';
    if (!json.empty()) {
        o << "JSON: " << shownText(json) << '\n';
    }
    return o.str();
}

}  // namespace zelbo::cli
