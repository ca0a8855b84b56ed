#include <gtest/gtest.h>

#include <cmath>

#include "../premise_messages.h"
#include "zentei.h"
#include "zentei_check.h"

namespace zelbo {
namespace {

using namespace premise_msg;

std::array<std::string, kZenteiRows> openingTexts() {
    std::array<std::string, kZenteiRows> t;
    for (int i = 0; i < kZenteiRows; ++i) {
        t[static_cast<std::size_t>(i)] = std::string(zenteiOpeningTexts()[i]);
    }
    return t;
}

TEST(Premises, DefaultsAndPanelTexts) {
    Zentei z;
    z.kaitensu = 55;
    Zentei_Default(z);
    EXPECT_EQ(z, Zentei{});
    EXPECT_EQ(z.crunritu, 33.299999237060546875f);
    const std::array<std::string, 9> expected = {"20", "20",   "199",   "33.3",       "6-1-6",
                                                 "10", "2.27", "30000", "初回7無制限"};
    EXPECT_EQ(Zentei_Hyouji(z), expected);

    z.giveup = 9999999;
    EXPECT_EQ(Zentei_Hyouji(z)[7], "無制限");
    z.giveup = 9999998;
    EXPECT_EQ(Zentei_Hyouji(z)[7], "9999998");
    z.crunsu = {6.5f, 1, 6};
    EXPECT_EQ(Zentei_Hyouji(z)[4], "6.5-1-6");
    z.eigyo = 0;
    EXPECT_EQ(Zentei_Hyouji(z)[8], "初回3･7→4･9交換");
}

TEST(Premises, CodeTextConversions) {
    EXPECT_EQ(eigyoCode("確変中持玉"), 1);
    EXPECT_EQ(eigyoCode("初回7→4交換"), 9);
    EXPECT_EQ(eigyoCode("初回3･7→4･9交換"), 10);
    EXPECT_EQ(eigyoCode("無制限"), 10);
    for (int code = 1; code <= 10; ++code) {
        EXPECT_EQ(eigyoCode(eigyoText(code)), code);
    }
    EXPECT_EQ(eigyoText(11), "初回3･7→4･9交換");
    EXPECT_EQ(timeserviceCode("なし"), 1);
    EXPECT_EQ(timeserviceCode("9:00-12:00"), 4);
    EXPECT_EQ(timeserviceCode("9:00-13:00"), 5);
    EXPECT_EQ(hakokiseiCode("規制なし"), 1);
    EXPECT_EQ(hakokiseiCode(" ７箱"), 6);
    EXPECT_EQ(hakokiseiCode("３箱"), 7);  // without its leading blank
    EXPECT_EQ(hakokiseiNoticeText(6), "７箱");
    EXPECT_EQ(hakokiseiNoticeText(1), "");
}

TEST(Premises, ReadingNumbers) {
    struct Row {
        const char* text;
        double value;
        bool isNumber;
    };
    // clang-format off
    const Row rows[] = {
        {"   20", 20, true},      {" 2.27", 2.27, true},    {"1,000", 1, false},
        {"10万", 10, false},      {"1 2", 12, false},       {"abc", 0, false},
        {"", 0, false},           {"-3.5", -3.5, true},     {"+7", 7, true},
        {"1e3", 1000, true},      {"1E+2", 100, true},      {"1e", 1, false},
        {".5", 0.5, true},        {"5.", 5, true},          {"1.2.3", 1.2, false},
        {" \t8\n", 8, true},      {"-", 0, false},          {"1e400", INFINITY, true},
        // A carriage return is no blank: reading stops there.
        {"20\r", 20, false},      {"\r20", 0, false},        {"1e-400", 0, true},
        {"-1e999999999999999999999", -INFINITY, true},       {"0.000e99999", 0, true},
        {"1e-45", 1e-45, true},   {"10,000", 10, false},    {"30000円", 30000, false},
    };
    // clang-format on
    for (const Row& r : rows) {
        EXPECT_EQ(readNumber(r.text), r.value) << '"' << r.text << '"';
        EXPECT_EQ(isNumber(r.text), r.isNumber) << '"' << r.text << '"';
    }
}

TEST(PremisesCheck, OpeningTextsGiveExactlyTheDefaults) {
    const ZenteiCheckResult r = Zentei_Check(openingTexts());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.zentei, Zentei{});
    EXPECT_EQ(r.giveupText, " 30000");
}

TEST(PremisesCheck, MessagesForEachRowInCheckOrder) {
    struct Row {
        int row;
        const char* text;
        std::vector<std::string> messages;
    };
    // clang-format off
    const Row rows[] = {
        {0, "0", {kKaitensuError}},
        {0, "abc", {kKaitensuNotNumber, kKaitensuError}},
        {0, "100", {}},
        {0, "100.5", {kKaitensuOver100}},
        {1, "0", {}},
        {1, "100", {}},
        {1, "100.5", {kSyorituRange}},
        {1, "x", {kKaitensuNotNumber}},
        {2, "0", {kKakurituError}},
        {2, "1e30", {}},
        {3, "100.1", {kFuriwakeOver100}},
        {3, "-1", {kFuriwakeError}},
        {4, "11", {}},
        {4, "11.5", {kCrun1Over11}},
        {5, "0", {kCrun2Error}},
        {6, "?", {kCrun3NotNumber, kCrun3Error}},
        {7, "14", {}},
        {7, "15", {kJikanOver14}},
        {7, "a", {kJikanNotNumber, kJikanError}},
        {8, " 4.00", {}},
        {8, "4.01", {kKankinError}},
        {9, "abc", {kGiveupNotNumber, kGiveupError}},
        {9, "-5", {kGiveupError}},
        // Texts that would read as another number than they show.
        {9, "10,000", {kGiveupNotNumber}},
        {9, "30000円", {kGiveupNotNumber}},
        {9, "1 0000", {kGiveupNotNumber}},
        {9, "3e4", {}},
        // The yen of one spin must fit the bookkeeping's floats.
        {0, "3e-36", {}},
        {0, "2.9e-36", {kKaitensuTooSmall}},
        {0, "1e-38", {kKaitensuTooSmall}},
        {0, "1e-45", {kKaitensuTooSmall}},
        {0, "1e-46", {kKaitensuError}},  // reads as 0 in a float
        {10, "無制限", {}},
        {11, "なし ", {kTimeServiceKinds}},
        {12, "３箱", {kHakokiseiError}},
    };
    // clang-format on
    for (const Row& r : rows) {
        auto texts = openingTexts();
        texts[static_cast<std::size_t>(r.row)] = r.text;
        const ZenteiCheckResult result = Zentei_Check(texts);
        EXPECT_EQ(result.messages, r.messages) << "row " << r.row << " \"" << r.text << '"';
        EXPECT_EQ(result.error.number, 0);
    }
}

TEST(PremisesCheck, SeveralFailuresComeInTableOrder) {
    auto texts = openingTexts();
    texts[8] = "x";    // check 8 (number) and 22 (range)
    texts[7] = "y";    // check 9 and 23: the hours come after the rate in the number checks
    texts[0] = "200";  // check 11
    texts[12] = "";    // check 27
    const std::vector<std::string> expected = {kKankinNotNumber, kJikanNotNumber, kKaitensuOver100,
                                               kKankinError,     kJikanError,     kHakokiseiError};
    EXPECT_EQ(Zentei_Check(texts).messages, expected);
}

TEST(PremisesCheck, GiveupRules) {
    auto texts = openingTexts();
    texts[9] = "無制限";
    ZenteiCheckResult r = Zentei_Check(texts);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.giveupText, "9999999");
    EXPECT_EQ(r.zentei.giveup, 9999999.0f);
    EXPECT_EQ(Zentei_Hyouji(r.zentei)[7], "無制限");

    texts[9] = "12345678";
    r = Zentei_Check(texts);
    EXPECT_EQ(r.zentei.giveup, 9999999.0f);
    EXPECT_EQ(r.giveupText, "12345678");

    texts[4] = "6.5";
    texts[10] = "無制限";
    r = Zentei_Check(texts);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.zentei.crunsu[0], 6.5f);
    EXPECT_EQ(r.zentei.eigyo, 10);
}

TEST(PremisesCheck, NumberBeyondFloatRangeIsAnOverflowNotACrash) {
    for (int row = 0; row <= 9; ++row) {
        auto texts = openingTexts();
        texts[static_cast<std::size_t>(row)] = row % 2 ? "-1e39" : "1e400";
        const ZenteiCheckResult r = Zentei_Check(texts);
        EXPECT_EQ(r.error.number, kErrOverflow) << row;
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.messages.empty());
    }
    auto texts = openingTexts();
    texts[2] = "3e38";  // within a float
    EXPECT_TRUE(Zentei_Check(texts).ok());
}

}  // namespace
}  // namespace zelbo
