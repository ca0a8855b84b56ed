#include <gtest/gtest.h>

#include <cmath>

#include "engine/spin_cost.h"

namespace zelbo {
namespace {

TEST(SpinCost, SecondsYenAndBallsOfOneSpin) {
    struct Row {
        float kaitensu, syoritu, kasidama;
        SpinCost cost;
    };
    // clang-format off
    const Row rows[] = {
        {20,    20,    4,    {8,   50,   13}},  // the default premises
        {10,    20,    4,    {16,  100,  25}},
        {17.3f, 33.3f, 4,    {10,  58,   14}},  // 9.869 s; 57.80 yen; 14.45 balls
        {4,     0,     4,    {38,  250,  63}},  // 37.5 s and 62.5 balls: halves up
        {80,    0,     4,    {8,   13,   3}},   // 12.5 yen: halves up
        {1,     20,    4,    {151, 1000, 250}}, // 150.72 s
        {100,   100,   4,    {8,   10,   3}},   // 5.1 s: at least 8
        // Other ball prices: 1000 yen rents more balls, which take longer to
        // fire; the spins that 1000 yen buys at 4 yen, scaled, cost the same.
        {80,    20,    1,    {8,   13,   13,  1}},     // 8.22 s; 12.5 yen and balls: halves up
        {20,    20,    1,    {31,  50,   50,  1}},     // 30.72 s: 1000 balls at 20 spins
        {70,    20,    1,    {9,   14,   14,  1}},     // 9.29 s; 14.29 yen and balls
        {40,    20,    2,    {8,   25,   13,  2}},     // 12.5 balls: halves up
        {160,   20,    0.5f, {8,   6,    13,  0.5f}},  // 6.25 yen; 12.5 balls
        {400,   100,   1,    {8,   3,    3,   1}},     // 5.1 s: at least 8
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.kaitensu << " spins, " << r.syoritu << "%, " << r.kasidama << " yen");
        const SpinCost c = spinCost(r.kaitensu, r.syoritu, Tariff{r.kasidama, 0});
        EXPECT_EQ(c, r.cost);
        EXPECT_TRUE(c.fitsFloat());
        if (r.kasidama == kStandardKasidama) {
            EXPECT_EQ(spinCost(r.kaitensu, r.syoritu), c);  // the standard tariff by default
        }
    }
}

// The spin where the balls in hand run out pays the missing balls at the
// ball price: the most it adds to a miss follows the price.
TEST(SpinCost, TheLastBallsArePaidAtTheBallPrice) {
    struct Row {
        float kaitensu, kasidama;
        double dropOnce;
    };
    const Row rows[] = {
        {20, 4, 101},     // 13 balls: 52 yen, rounded down to 0 hundreds
        {4, 4, 301},      // 63 balls: 252 yen
        {20, 1, 101},     // 50 balls: 50 yen
        {4, 1, 301},      // 250 balls: 250 yen
        {1, 0.5f, 1101},  // 2000 balls: 1000 yen
    };
    for (const Row& r : rows) {
        EXPECT_EQ(spinCost(r.kaitensu, 20, Tariff{r.kasidama, 0}).dropOnce(), r.dropOnce)
            << r.kaitensu << " spins at " << r.kasidama << " yen";
    }
}

// Below about 3e-36 spins per 1000 yen the yen of one spin overflow a float.
TEST(SpinCost, FitsAFloatUntilTheYenOfASpinOverflow) {
    struct Row {
        float kaitensu;
        bool fits;
    };
    const Row rows[] = {
        {3e-36f, true}, {2.9e-36f, false}, {1e-38f, false}, {1e-45f, false}, {0, false}};
    for (const Row& r : rows) {
        const SpinCost c = spinCost(r.kaitensu, 20);
        EXPECT_EQ(c.fitsFloat(), r.fits) << r.kaitensu << ": " << c.cashYen;
    }
    EXPECT_FALSE((SpinCost{NAN, 1, 1}).fitsFloat());
}

}  // namespace
}  // namespace zelbo
