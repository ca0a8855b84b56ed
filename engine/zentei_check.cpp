#include "engine/zentei_check.h"

#include "engine/numbers.h"
#include "engine/premise_table.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zelbo {

namespace {

// Spaces, tabs and line feeds; a carriage return is no blank.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Stores a number read from a text into a float field; a value beyond the
// float range is an overflow.
float toSingle(double v) {
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) {
        throw RunError(kErrOverflow, "オーバーフローしました。");
    }
    return static_cast<float>(v);
}

// The value of a decimal text (optional sign, digits with at most one point,
// optional exponent "e[sign]digits"), the same in every locale. A value
// beyond the double range gives an infinity, one below it zero.
double decimalValue(const std::string& num) {
    const bool negative = !num.empty() && num[0] == '-';
    const std::size_t from = !num.empty() && (num[0] == '-' || num[0] == '+') ? 1 : 0;
    const char* first = num.data() + from;
    const char* last = num.data() + num.size();
    double v = 0;
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // The place of the first significant digit decides: above the
        // point the number is too large, below it too small.
        const std::string_view t(first, static_cast<std::size_t>(last - first));
        const std::size_t e = t.find('e');
        const std::string_view mant = t.substr(0, e);
        const std::size_t point = std::min(mant.find('.'), mant.size());
        const std::size_t lead = mant.find_first_not_of("0.");
        long long order = 0;
        if (lead != std::string_view::npos) {
            order = lead < point ? static_cast<long long>(point - lead)
                                 : -static_cast<long long>(lead - point - 1);
        }
        if (e != std::string_view::npos) {
            std::string_view ex = t.substr(e + 1);
            const bool negExp = !ex.empty() && ex[0] == '-';
            if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) {
                ex.remove_prefix(1);
            }
            long long x = 0;
            if (std::from_chars(ex.data(), ex.data() + ex.size(), x).ec != std::errc()) {
                x = 1'000'000'000;  // more digits than any exponent needs
            }
            x = std::min<long long>(x, 1'000'000'000);
            order += negExp ? -x : x;
        }
        v = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -v : v;
}

}  // namespace

double readNumber(std::string_view text) {
    // Collect the characters of the leading number, skipping blanks.
    std::string num;
    bool point = false;
    bool digits = false;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        num.push_back(text[i++]);
    }
    for (;; ++i) {
        skip();
        if (i >= text.size()) {
            break;
        }
        char c = text[i];
        if (isDigit(c)) {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            num.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return 0.0;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::string expo = "e";
        std::size_t j = i + 1;
        auto skipJ = [&] {
            while (j < text.size() && isBlank(text[j])) {
                ++j;
            }
        };
        skipJ();
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expo.push_back(text[j++]);
        }
        bool expDigits = false;
        for (;; ++j) {
            skipJ();
            if (j >= text.size() || !isDigit(text[j])) {
                break;
            }
            expo.push_back(text[j]);
            expDigits = true;
        }
        if (expDigits) {
            num += expo;
        }
    }
    return decimalValue(num);
}

bool isNumber(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b])) {
        ++b;
    }
    while (e > b && isBlank(text[e - 1])) {
        --e;
    }
    std::string_view t = text.substr(b, e - b);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        bool expDigits = false;
        for (; i < t.size() && isDigit(t[i]); ++i) {
            expDigits = true;
        }
        if (!expDigits) {
            return false;
        }
    }
    return i == t.size();
}

ZenteiCheckResult Zentei_Check(const std::array<std::string, kZenteiRows>& texts) {
    ZenteiCheckResult r;
    Zentei& z = r.zentei;
    r.texts = texts;
    const auto& table = premiseTable();
    // Step 1: every row's text read into its field, in row order.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PremiseRow& row = table[i];
        std::string& text = r.texts[i];
        try {
            switch (row.kind) {
                case PremiseKind::Number:
                    row.set(z, toSingle(readNumber(text)));
                    break;
                case PremiseKind::Giveup:
                    if (text == kMuseigen) {
                        text = "9999999";
                    }
                    row.set(z, std::min(toSingle(readNumber(text)), kGiveupUnlimited));
                    break;
                case PremiseKind::Choice: {
                    const double v = row.fromText(text);
                    row.set(z, v);
                    // A choice given in another spelling is shown in the list's.
                    if (v != row.unknown) {
                        text = row.toText(v);
                    }
                    break;
                }
            }
        } catch (const RunError& e) {
            r.error.number = e.number();
            r.error.source = "zenteif";
            r.error.description = e.what();
            r.error.helpFile = kHelpFile;
            r.error.helpContext = e.number();
            r.errorRow = static_cast<int>(i);
            // The rows after it keep their texts as given.
            for (std::size_t k = i + 1; k < table.size(); ++k) {
                r.texts[k] = texts[k];
            }
            return r;
        }
    }
    // Step 2: every check, in check order.
    const CheckedPremises checked{z, r.texts};
    for (const PremiseCheck& c : premiseChecks()) {
        if (c.failed(checked)) {
            r.messages.push_back(c.text(z));
            r.messageRows.push_back(c.row);
            r.messageAlsoRows.push_back(c.alsoRow);
        }
    }
    return r;
}

}  // namespace zelbo
