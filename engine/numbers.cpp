#include "numbers.h"

#include <cstdio>
#include <cstdlib>

namespace zelbo {

ShortText& ShortText::num(float v) {
    if (v == 0.0f) {
        return add("0");
    }
    // Whole numbers below ten million are their digits.
    const float mag = v < 0 ? -v : v;
    if (mag < 1e7f && static_cast<float>(static_cast<std::int32_t>(mag)) == mag) {
        char digits[12];
        std::size_t n = 0;
        for (auto u = static_cast<std::uint32_t>(mag); u != 0; u /= 10) {
            digits[n++] = static_cast<char>('0' + u % 10);
        }
        if (v < 0) {
            add("-");
        }
        while (n > 0) {
            add(std::string_view(&digits[--n], 1));
        }
        return *this;
    }
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return add(std::string_view(buf, n > 0 ? static_cast<std::size_t>(n) : 0));
}

std::string numText(float v) {
    return std::string(ShortText().num(v).view());
}

std::string strText(float v) {
    return std::string(ShortText().str(v).view());
}

std::string plainText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) {
        s.resize(s.size() - 2);
    }
    if (s == "-0") {
        s = "0";
    }
    return s;
}

std::string groupedText(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
    std::string digits = buf;
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) {
        digits.erase(digits.begin());
    }
    std::string out;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        std::size_t rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0) {
            out.push_back(',');
        }
    }
    return negative && out != "0" ? "-" + out : out;
}

std::string oneDecimalText(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.compare(0, 2, "0.") == 0) {
        s.erase(0, 1);
    } else if (s.compare(0, 3, "-0.") == 0) {
        s.erase(1, 1);
    }
    if (s == "-.0") {
        s = ".0";
    }
    return s;
}

}  // namespace zelbo
