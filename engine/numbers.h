#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

// Number conventions of the machine's bookkeeping: counts are 32-bit floats
// holding whole numbers, arithmetic is done in double and stored back.
namespace zelbo {

// Int(x): the floor of x, towards minus infinity, as a double. Values of
// 2^52 and above are already whole; NaN and infinities pass through.
inline double Int(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) {
        return x;
    }
    double t = static_cast<double>(static_cast<std::int64_t>(x));
    return t > x ? t - 1.0 : t;
}

// A float holding a whole number in [0, 2^31) as an unsigned integer; false
// for any other value (fractions, negatives, huge values, NaN).
inline bool wholeU32(float x, std::uint32_t& u) {
#if defined(__x86_64__) || defined(_M_X64)
    // The processor's truncation gives a defined result for every input: the
    // "integer indefinite" value for NaN and out-of-range values, which then
    // fails the round trip or the range test.
    const long long t = _mm_cvttss_si64(_mm_set_ss(x));
    u = static_cast<std::uint32_t>(t);
    return static_cast<unsigned long long>(t) < 2147483648ULL && static_cast<float>(t) == x;
#else
    if (x >= 0.0f && x < 2147483648.0f) {
        u = static_cast<std::uint32_t>(x);
        return static_cast<float>(u) == x;
    }
    return false;
#endif
}

// Int(x / D) for a float x. Whole values in [0, 2^31) take the integer
// division by the constant, which gives the same result: the fraction of
// the quotient stays at least 1/D away from the next whole number, far more
// than the rounding of the division in double.
template <unsigned D>
inline double intDiv(float x) {
    std::uint32_t u;
    if (wholeU32(x, u)) {
        return static_cast<double>(u / D);
    }
    return Int(static_cast<double>(x) / D);
}

// Int(x / 100 + 0.5) for a float x: for a whole x the nearest hundred,
// halves up.
inline double hundreds(float x) {
    std::uint32_t u;
    if (wholeU32(x, u)) {
        return static_cast<double>((static_cast<std::uint64_t>(u) + 50) / 100);
    }
    return Int(static_cast<double>(x) / 100.0 + 0.5);
}

// True when x / 5 = Int(x / 5), that is, x is a multiple of 5.
inline bool multipleOf5(float x) {
    std::uint32_t u;
    if (wholeU32(x, u)) {
        return u % 5 == 0;
    }
    return static_cast<double>(x) / 5.0 == Int(static_cast<double>(x) / 5.0);
}

// CInt(x): nearest integer with halves to even, for values known to lie in
// the 16-bit range (the caller guarantees the range).
inline std::int16_t CInt(double x) {
    return static_cast<std::int16_t>(std::nearbyint(x));
}

// Rounds a double to the 32-bit float it is stored in.
inline float Sng(double x) {
    return static_cast<float>(x);
}

// Yen value of n balls at the exchange rate, to the nearest 100 yen, halves up.
inline double kankinValue(double balls, float kankin) {
    return Int(balls * kankin / 100.0 + 0.5) * 100.0;
}

// The balance of a day as the accounting books it: kankinGaku is the yen
// already exchanged today plus the balls in hand at the exchange rate,
// shishutsu the yen put in rounded to 100, shushi the one less the other.
struct DayBalance {
    float kankinGaku;
    float shishutsu;
    float shushi;
};
inline DayBalance dayBalance(float exchanged, float balls, float paid, float kankin) {
    DayBalance b;
    b.kankinGaku = balls == 0 ? exchanged : Sng(exchanged + kankinValue(balls, kankin));
    b.shishutsu = Sng(hundreds(paid) * 100.0);
    b.shushi = b.kankinGaku - b.shishutsu;
    return b;
}

// A short text built in place without allocating (the step code must not
// fail part way for want of memory).
class ShortText {
public:
    ShortText& add(std::string_view t) {
        for (char c : t) {
            if (m_len < sizeof m_buf) {
                m_buf[m_len++] = c;
            }
        }
        return *this;
    }
    // The number text of a float (see numText).
    ShortText& num(float v);
    // The Str form of a float (see strText).
    ShortText& str(float v) { return v >= 0.0f ? add(" ").num(v) : num(v); }
    std::string_view view() const { return {m_buf, m_len}; }

private:
    char m_buf[64];
    std::size_t m_len = 0;
};

// A 32-bit float as the shortest decimal with at most seven significant
// digits: 20, 33.3, 2.27, -12345, 0.00001; 1.234568E+08 from ten million on.
// The same in every locale.
std::string numText(float v);
// The shortest text that reads back as the same 32-bit float (through a
// double, as the premises are read): 20.000002, 1e-45.
std::string roundTripText(float v);
// The Str form: numText with one leading blank when the value is not negative.
std::string strText(float v);
// A double in plain form with at most one decimal (no grouping).
std::string plainText(double v);
// "##,##0": whole number with thousands separators, halves away from zero.
std::string groupedText(double v);
// "###.0": digits without grouping, one decimal, no zero before the point.
std::string oneDecimalText(double v);

}  // namespace zelbo
