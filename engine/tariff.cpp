#include "engine/tariff.h"

#include <algorithm>

namespace zelbo {

namespace {

// The rates of each price, yen a ball: 100 yen over the balls, written to
// three significant digits where the quotient does not end.
struct PriceRates {
    float kasidama;
    std::array<CommonRate, 5> rates;
};
// clang-format off
constexpr PriceRates kRates[] = {
    {4.0f, {{{4.00f, 0},   {3.57f, 28},   {3.33f, 30},   {3.03f, 33},   {2.50f, 40}}}},
    {2.0f, {{{2.00f, 0},   {1.79f, 56},   {1.67f, 60},   {1.52f, 66},   {1.25f, 80}}}},
    {1.0f, {{{1.00f, 0},   {0.893f, 112}, {0.833f, 120}, {0.758f, 132}, {0.625f, 160}}}},
    {0.5f, {{{0.50f, 0},   {0.446f, 224}, {0.417f, 240}, {0.379f, 264}, {0.3125f, 320}}}},
};
// clang-format on

}  // namespace

std::string CommonRate::name() const {
    if (ballsPer100Yen < 0) {
        return {};
    }
    return ballsPer100Yen == 0 ? std::string("等価") : std::to_string(ballsPer100Yen) + "玉";
}

std::array<CommonRate, 5> Tariff::commonRates() const {
    for (const PriceRates& p : kRates) {
        if (p.kasidama == kasidama) {
            return p.rates;
        }
    }
    // A price outside the list: 等価 and the same proportions, unnamed.
    std::array<CommonRate, 5> r = kRates[0].rates;
    for (CommonRate& c : r) {
        c.kankin = static_cast<float>(c.kankin / spinScale());
        c.ballsPer100Yen = c.ballsPer100Yen == 0 ? 0 : -1;
    }
    return r;
}

Tariff::SweepRange Tariff::borderSweep() const {
    const auto scaled = [&](double v) { return static_cast<float>(v * spinScale()); };
    return {scaled(8), scaled(40), scaled(2)};
}

bool isKasidamaPrice(float kasidama) {
    return std::find(kKasidamaPrices.begin(), kKasidamaPrices.end(), kasidama) !=
           kKasidamaPrices.end();
}

}  // namespace zelbo
