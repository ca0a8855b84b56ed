#include <gtest/gtest.h>

#include "engine/parlour_file.h"
#include "engine/shown_text.h"

namespace zelbo {
namespace {

std::array<std::string, kZenteiRows> openingTexts() {
    std::array<std::string, kZenteiRows> t;
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = std::string(zenteiOpeningTexts()[i]);
    }
    return t;
}

// What is saved reads back as the same premises, names with odd characters
// included.
TEST(ParlourFile, WhatIsWrittenReadsBackAsTheSamePremises) {
    Zentei one;
    one.kasidama = 1;
    one.kankin = 0.893f;
    one.kaitensu = 72.5f;
    one.giveup = kGiveupUnlimited;
    one.hakokisei = 1;
    one.crunsu = {6.5f, 1, 6};
    Zentei odd;
    odd.eigyo = 4;
    odd.timeservice = 4;
    odd.digiritu = 1e-7f;

    ParlourFile f;
    f.last = parlourOf({}, odd);
    f.put(parlourOf("駅前ホール 1円", one));
    f.put(parlourOf("[角]=の店]", Zentei{}));
    const ParlourFile back = parseParlours(formatParlours(f));
    EXPECT_TRUE(back.problems.empty());
    ASSERT_TRUE(back.last.has_value());
    EXPECT_EQ(Zentei_Check(back.last->texts).zentei, odd);
    ASSERT_EQ(back.parlours.size(), 2u);
    EXPECT_EQ(back.parlours[0].name, "駅前ホール 1円");
    EXPECT_EQ(back.parlours[1].name, "[角]=の店]");
    const ZenteiCheckResult r = Zentei_Check(back.parlours[0].texts);
    EXPECT_TRUE(r.ok()) << r.messages.size();
    EXPECT_EQ(r.zentei, one);
    EXPECT_EQ(Zentei_Check(back.parlours[1].texts).zentei, Zentei{});
}

// A damaged or hand-edited file: every line that cannot be taken is named
// by its line, the rest is read, and no other parlour is lost.
TEST(ParlourFile, DamagedLinesAreNamedAndTheRestIsRead) {
    const std::string text =
        "# hand-edited\n"       // 1
        "kaitensu = 30\n"       // 2: before any header
        "[店 A]\n"              // 3
        "kaitensu = 25\n"       // 4
        "kankin 3\n"            // 5: no "="
        "colour = red\n"        // 6: no such premise
        "[店 \x1b]0;x\x07]\n"   // 7: a control character in the name
        "kaitensu = 99\n"       // 8: under the refused header, skipped
        "[月曜]\n"              // 9: no such header
        "[店 B]\r\n"            // 10: CRLF is fine
        "giveup = 無制限\r\n"   // 11
        "syoritu = \xff\xfe\n"  // 12: not UTF-8
        "[店 A]\n"              // 13: A again: the later one counts
        "digiritu = 99\n";      // 14
    const ParlourFile f = parseParlours(text);
    std::vector<int> lines;
    for (const ParlourProblem& p : f.problems) {
        lines.push_back(p.line);
        EXPECT_FALSE(hasControl(p.message)) << p.message;
    }
    EXPECT_EQ(lines, (std::vector<int>{2, 5, 6, 7, 9, 12, 13}));
    ASSERT_EQ(f.parlours.size(), 2u);
    EXPECT_EQ(f.parlours[0].name, "B");
    EXPECT_EQ(f.parlours[0].texts[kRowGiveup], "無制限");
    EXPECT_EQ(f.parlours[0].lines[kRowGiveup], 11);
    EXPECT_EQ(f.parlours[1].name, "A");
    EXPECT_EQ(f.parlours[1].texts[kRowDigiritu], "99");
    // A premise the file does not give keeps its default.
    EXPECT_EQ(f.parlours[1].texts[kRowKaitensu], openingTexts()[kRowKaitensu]);
    EXPECT_FALSE(f.last.has_value());
}

// A parlour whose texts fail their checks is told at the lines of the rows,
// a check across two premises naming both.
TEST(ParlourFile, CheckNamesTheLinesOfTheRowsItRefuses) {
    const ParlourFile f = parseParlours(
        "[店 1円の店]\n"
        "kasidama = 1円\n"
        "syoritu = 200\n");
    ASSERT_EQ(f.parlours.size(), 1u);
    const std::vector<ParlourProblem> problems = checkParlour(f.parlours[0]);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_NE(problems[0].message.find("syoritu = 200"), std::string::npos);
    // The exchange rate is not given: the header's line, both premises named.
    EXPECT_EQ(problems[1].line, 1);
    EXPECT_NE(problems[1].message.find("kankin = 2.27, kasidama = 1円"), std::string::npos)
        << problems[1].message;
}

TEST(ParlourFile, NamesAUserMayGive) {
    struct Row {
        std::string typed;
        std::string name;
        bool ok;
    };
    // clang-format off
    const Row rows[] = {
        {"  駅前ホール  ", "駅前ホール", true},
        {"　全角の空白　", "全角の空白", true},
        {"", "", false},
        {"   ", "", false},
        {"a\nb", "a\nb", false},
        {"a\xc2\x85" "b", "a\xc2\x85" "b", false},  // C1 next line
        {std::string(40, 'x'), std::string(40, 'x'), true},
        {std::string(41, 'x'), std::string(41, 'x'), false},
        {"\xe5\xba\x97\xff", "\xe5\xba\x97\xff", false},  // not UTF-8
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(shownText(r.typed));
        const std::string name = parlourName(r.typed);
        EXPECT_EQ(name, r.name);
        EXPECT_EQ(parlourNameError(name).empty(), r.ok) << parlourNameError(name);
        EXPECT_FALSE(hasControl(parlourNameError(name)));
    }
}

TEST(ShownText, ControlCharactersAreWrittenOut) {
    EXPECT_EQ(shownText("a\x1b]0;x\x07z"), "a\\x1b]0;x\\x07z");
    EXPECT_EQ(shownText("\x7f\xc2\x9b"
                        "1m"),
              "\\x7f\\xc2\\x9b1m");
    EXPECT_EQ(shownText("初回7無制限 ¥"), "初回7無制限 ¥");  // U+00A5 is \xc2\xa5: no control
    EXPECT_EQ(shownText("\xc2"), "\xc2");
}

}  // namespace
}  // namespace zelbo
