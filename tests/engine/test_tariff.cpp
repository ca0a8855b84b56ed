#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tariff.h"

namespace zelbo {
namespace {

struct PriceCase {
    const char* name;
    float kasidama;
    double ballsPer1000Yen;
    double maxKaitensu;
    Tariff::SweepRange sweep;
    // The common rates, best first: the parlour's names and yen a ball.
    std::array<const char*, 5> rateNames;
    std::array<float, 5> rates;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class Prices : public ::testing::TestWithParam<PriceCase> {};

// Every figure that depends on the ball price, read from the tariff.
TEST_P(Prices, FiguresOfTheBallPrice) {
    const PriceCase& c = GetParam();
    const Tariff t{c.kasidama, 0};
    EXPECT_TRUE(isKasidamaPrice(c.kasidama));
    EXPECT_EQ(t.ballsPer1000Yen(), c.ballsPer1000Yen);
    EXPECT_EQ(t.rentYen(t.ballsPer1000Yen()), 1000.0);
    EXPECT_EQ(t.spinScale() * c.kasidama, 4.0);
    EXPECT_EQ(t.maxKaitensu(), c.maxKaitensu);
    const Tariff::SweepRange s = t.borderSweep();
    EXPECT_EQ(s.from, c.sweep.from);
    EXPECT_EQ(s.to, c.sweep.to);
    EXPECT_EQ(s.step, c.sweep.step);

    const auto rates = t.commonRates();
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const CommonRate& r = rates[i];
        SCOPED_TRACE(c.rateNames[i]);
        EXPECT_EQ(r.name(), c.rateNames[i]);
        EXPECT_EQ(r.kankin, c.rates[i]);
        // 等価 fetches what a ball costs; the others are 100 yen over the
        // balls of their name, to three significant digits.
        const double worth = r.ballsPer100Yen == 0 ? c.kasidama : 100.0 / r.ballsPer100Yen;
        EXPECT_NEAR(r.kankin, worth, worth * 5e-3);
        if (i > 0) {
            EXPECT_LT(r.kankin, rates[i - 1].kankin);
        }
    }
    // 1.12, 1.2, 1.32 and 1.6 times the balls of 等価 for 100 yen.
    const double equal = t.ballsPer1000Yen() / 10.0;
    const double times[] = {1.12, 1.2, 1.32, 1.6};
    for (std::size_t i = 1; i < rates.size(); ++i) {
        EXPECT_NEAR(rates[i].ballsPer100Yen, equal * times[i - 1], 1e-9) << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tariff, Prices, ::testing::Values(
    PriceCase{"FourYen", 4.0f, 250, 100, {8, 40, 2},
              {"等価", "28玉", "30玉", "33玉", "40玉"}, {4.00f, 3.57f, 3.33f, 3.03f, 2.50f}},
    PriceCase{"TwoYen", 2.0f, 500, 200, {16, 80, 4},
              {"等価", "56玉", "60玉", "66玉", "80玉"}, {2.00f, 1.79f, 1.67f, 1.52f, 1.25f}},
    PriceCase{"OneYen", 1.0f, 1000, 400, {32, 160, 8},
              {"等価", "112玉", "120玉", "132玉", "160玉"},
              {1.00f, 0.893f, 0.833f, 0.758f, 0.625f}},
    PriceCase{"HalfYen", 0.5f, 2000, 800, {64, 320, 16},
              {"等価", "224玉", "240玉", "264玉", "320玉"},
              {0.50f, 0.446f, 0.417f, 0.379f, 0.3125f}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// Only the four prices are parlour prices; another price still gets rates
// in the same proportions, without names but 等価.
TEST(Tariff, OtherPricesAreNoParlourPrice) {
    for (float p : {3.0f, 0.25f, 0.0f, -1.0f, 4.0001f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(isKasidamaPrice(p)) << p;
    }
    const auto rates = Tariff{3.0f, 0}.commonRates();
    EXPECT_EQ(rates[0].name(), "等価");
    EXPECT_FLOAT_EQ(rates[0].kankin, 3.0f);
    EXPECT_FLOAT_EQ(rates[4].kankin, 2.5f * 0.75f);
    for (std::size_t i = 1; i < rates.size(); ++i) {
        EXPECT_EQ(rates[i].name(), "") << i;
    }
}

}  // namespace
}  // namespace zelbo
