#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/premise_table.h"
#include "engine/spin_cost.h"
#include "engine/zentei_check.h"

namespace zelbo {
namespace {

std::array<std::string, kZenteiRows> openingTexts() {
    std::array<std::string, kZenteiRows> t;
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = std::string(zenteiOpeningTexts()[i]);
    }
    return t;
}

// Premises off their defaults in every row at once.
Zentei offDefaults() {
    Zentei z;
    z.kaitensu = 72.5f;
    z.syoritu = 33.3f;
    z.digiritu = 319.6f;
    z.crunritu = 40;
    z.crunsu = {6.5f, 2, 11};
    z.playjikan = 13;
    z.kankin = 0.893f;
    z.giveup = kGiveupUnlimited;
    z.eigyo = 4;
    z.timeservice = 1;
    z.hakokisei = 6;
    z.kasidama = 1;
    return z;
}

// Every row's text of the premises in force reads back as them, and each
// row of the table sets its own field alone.
TEST(PremiseTable, TextsOfThePremisesReadBackAsThem) {
    const Zentei z = offDefaults();
    const ZenteiCheckResult r = Zentei_Check(premiseTexts(z));
    EXPECT_TRUE(r.ok()) << (r.messages.empty() ? "" : r.messages[0]);
    EXPECT_EQ(r.zentei, z);
    EXPECT_EQ(premiseTexts(Zentei{}), openingTexts());

    const auto& table = premiseTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(table[i].key));
        EXPECT_NE(table[i].get(z), table[i].get(Zentei{})) << "offDefaults() misses the row";
        auto texts = openingTexts();
        texts[i] = premiseTexts(z)[i];
        Zentei expected;
        table[i].set(expected, table[i].get(z));
        // The exchange rate of a 1-yen parlour needs its price, and back.
        if (i == kRowKasidama || i == kRowKankin) {
            texts[kRowKankin] = premiseTexts(z)[kRowKankin];
            texts[kRowKasidama] = premiseTexts(z)[kRowKasidama];
            expected.kankin = z.kankin;
            expected.kasidama = z.kasidama;
        }
        EXPECT_EQ(Zentei_Check(texts).zentei, expected);
        EXPECT_FALSE(premiseAtDefault(table[i], z));
        EXPECT_TRUE(premiseAtDefault(table[i], Zentei{}));
    }
}

TEST(PremiseTable, EveryRowHasItsReading) {
    for (const PremiseRow& r : premiseTable()) {
        EXPECT_TRUE(r.list != nullptr && r.get != nullptr && r.set != nullptr) << r.key;
        if (r.kind == PremiseKind::Choice) {
            EXPECT_TRUE(r.fromText != nullptr && r.toText != nullptr) << r.key;
        }
    }
}

// The table speaks with one voice: options and combo boxes are unique, and
// every list item of every row passes the check at the price it is listed for.
TEST(PremiseTable, EveryListItemIsAcceptedAtItsPrice) {
    std::set<std::string_view> keys, combos;
    for (const PremiseRow& row : premiseTable()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_TRUE(combos.insert(row.comboName).second) << row.comboName;
    }
    for (float price : kKasidamaPrices) {
        Zentei at;
        at.kasidama = price;
        at.kankin = kKasidamaPrices.back();  // a rate every price allows
        const auto base = premiseTexts(at);
        for (std::size_t i = 0; i < premiseTable().size(); ++i) {
            const PremiseRow& row = premiseTable()[i];
            for (const std::string& item : row.list(at)) {
                auto texts = base;
                texts[i] = item;
                const ZenteiCheckResult r = Zentei_Check(texts);
                EXPECT_TRUE(r.ok()) << row.key << " \"" << item << "\" at " << price
                                    << " yen: " << (r.messages.empty() ? "" : r.messages[0]);
            }
        }
    }
}

TEST(PremiseTable, BallPriceSpellings) {
    struct Row {
        const char* text;
        float kasidama;
    };
    // clang-format off
    const Row rows[] = {
        {"4円", 4}, {"4", 4}, {" 2円 ", 2}, {"１", 1}, {"１円", 1}, {"0.5", 0.5f}, {"０．５円", 0.5f},
        {"０.５", 0.5f}, {"0.50", 0.5f}, {"1.0", 1},
        {"3", 0}, {"", 0}, {"円", 0}, {"1円円", 0}, {"0.25", 0}, {"-1", 0}, {"1e0", 1}, {"abc", 0},
    };
    // clang-format on
    for (const Row& r : rows) {
        auto texts = openingTexts();
        texts[kRowKasidama] = r.text;
        texts[kRowKankin] = "0.5";
        const ZenteiCheckResult c = Zentei_Check(texts);
        EXPECT_EQ(c.zentei.kasidama, r.kasidama) << '"' << r.text << '"';
        EXPECT_EQ(c.ok(), r.kasidama != 0) << '"' << r.text << '"';
        if (r.kasidama != 0) {
            EXPECT_EQ(c.texts[kRowKasidama], premiseTexts(c.zentei)[kRowKasidama]);
        }
    }
}

// The exchange rate and the spins are measured against the ball price; a
// check across the two names both rows. At 4 yen the messages are those of
// the standard parlour.
TEST(PremiseTable, RangesFollowTheBallPrice) {
    struct Row {
        const char* kasidama;
        const char* kankin;
        const char* kaitensu;
        std::vector<std::string> messages;
        std::vector<int> alsoRows;
    };
    // clang-format off
    const Row rows[] = {
        {"4円", "4", "100", {}, {}},
        {"4円", "4.01", "100.5", {"デジタル回転数は１００個以下です。", "換金率入力エラーです。"}, {-1, -1}},
        {"1円", "1", "400", {}, {}},
        {"1円", "2.27", "401",
         {"デジタル回転数は貸玉料金１円では４００回以下です。",
          "換金率（2.27円／個）は貸玉料金（1円／個）以下にして下さい。"}, {-1, kRowKasidama}},
        {"0.5円", "0.5", "800", {}, {}},
        {"0.5円", "0.51", "20", {"換金率（0.51円／個）は貸玉料金（0.5円／個）以下にして下さい。"}, {kRowKasidama}},
        {"2円", "4.5", "20", {"換金率入力エラーです。"}, {-1}},  // beyond any price: one message
        {"3円", "2.27", "20", {"貸玉料金は４円・２円・１円・０．５円のどれかです。"}, {-1}},
    };
    // clang-format on
    for (const Row& r : rows) {
        auto texts = openingTexts();
        texts[kRowKasidama] = r.kasidama;
        texts[kRowKankin] = r.kankin;
        texts[kRowKaitensu] = r.kaitensu;
        const ZenteiCheckResult c = Zentei_Check(texts);
        EXPECT_EQ(c.messages, r.messages) << r.kasidama << " " << r.kankin << " " << r.kaitensu;
        EXPECT_EQ(c.messageAlsoRows, r.alsoRows) << r.kasidama << " " << r.kankin;
    }
}

// The spin's price follows the ball price: 1000 yen rent 1000 / price balls,
// and the balls fired for 1000 yen set a spin's seconds.
TEST(Tariff, SpinCostsAtEachPrice) {
    struct Row {
        float kasidama;
        float kaitensu;
        SpinCost cost;
    };
    // clang-format off
    const Row rows[] = {
        {4,    20, {8,  50, 13, 4}},
        {2,    40, {8,  25, 13, 2}},     // 500 balls: 12.5 a spin, halves up
        {1,    70, {9,  14, 14, 1}},     // (1000 + 70 * 1.2) * 0.6 / 70 = 9.29 s
        {1,    20, {31, 50, 50, 1}},     // 30.72 s
        {0.5f, 140, {9, 7, 14, 0.5f}},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.kasidama << " yen, " << r.kaitensu << " spins");
        const Tariff t{r.kasidama, r.kasidama};
        EXPECT_EQ(spinCost(r.kaitensu, 20, t), r.cost);
        EXPECT_DOUBLE_EQ(t.ballsPer1000Yen() * r.kasidama, 1000);
        // A miss where the hand runs out pays the missing balls at the price.
        EXPECT_EQ(r.cost.dropOnce(), 100.0 * std::floor(r.cost.balls * r.kasidama / 100) + 101);
    }
}

TEST(Tariff, CommonRatesAndTheBorderSweep) {
    EXPECT_EQ(Tariff{4}.commonRates()[1].name(), "28玉");
    EXPECT_EQ(Tariff{4}.commonRates()[0].name(), "等価");
    for (float price : kKasidamaPrices) {
        const Tariff t{price};
        const auto rates = t.commonRates();
        EXPECT_EQ(rates[0].kankin, price);
        const double evenBalls = 100.0 / price;  // balls to 100 yen at 等価
        const double ratios[] = {1.12, 1.2, 1.32, 1.6};
        for (std::size_t i = 1; i < rates.size(); ++i) {
            SCOPED_TRACE(testing::Message() << price << " yen, " << rates[i].name());
            EXPECT_DOUBLE_EQ(rates[i].ballsPer100Yen, evenBalls * ratios[i - 1]);
            // The rate is 100 yen over the balls, to three significant digits.
            EXPECT_NEAR(rates[i].kankin, 100.0 / rates[i].ballsPer100Yen,
                        0.005 * 100.0 / rates[i].ballsPer100Yen);
            EXPECT_LT(rates[i].kankin, rates[i - 1].kankin);
        }
        const auto sweep = t.borderSweep();
        EXPECT_FLOAT_EQ(sweep.from, 8 * 4 / price);
        EXPECT_FLOAT_EQ(sweep.to, 40 * 4 / price);
    }
    EXPECT_EQ(Tariff{1}.commonRates()[4].name(), "160玉");
    EXPECT_EQ(Tariff{3}.commonRates()[1].name(), "");  // no such price: unnamed
    EXPECT_FALSE(isKasidamaPrice(3));
    EXPECT_TRUE(isKasidamaPrice(0.5f));
}

}  // namespace
}  // namespace zelbo
