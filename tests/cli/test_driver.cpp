#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../premise_messages.h"
#include "cli/driver.h"
#include "cli/report_command.h"
#include "zelbo_version.h"

namespace zelbo::cli {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct DriverRun {
    int status;
    std::string out;
    std::string err;
};

DriverRun runWith(const std::vector<std::string>& args) {
    ParseResult parsed = parseArgs(args);
    if (!parsed.error.empty()) {
        return {2, "", parsed.error};
    }
    std::ostringstream out, err;
    const int status = runDriver(parsed.options, out, err, false);
    return {status, out.str(), err.str()};
}

TEST(DriverOptions, BadInputIsRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},        {"--days"},       {"--days", "0"},
        {"--days", "-3"},   {"--days", "1x"}, {"--seed", "18446744073709551616"},
        {"--seed", "-1"},   {"--seed", ""},   {"--kaitensu"},
        {"--days-csv", ""},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(parseArgs(args).error.empty()) << args[0];
    }
    const ParseResult ok = parseArgs({"--seed", "18446744073709551615", "--days", "5", "--kaitensu",
                                      "22", "--giveup", "無制限", "--quiet"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(*ok.options.seed, 18446744073709551615ULL);
    EXPECT_EQ(ok.options.premiseTexts[0], "22");
    EXPECT_EQ(ok.options.premiseTexts[1], "   20");  // the dialog's opening text
    EXPECT_EQ(ok.options.premiseTexts[9], "無制限");
}

// A bad premise text is refused by both modes before anything runs, with
// every failed check on a line of its own that names the option and the
// text given.
struct BadPremise {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // after the program's name
};

void PrintTo(const BadPremise& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.args);
}

// clang-format off
const BadPremise kBadPremises[] = {
    {{"--syoritu", "200"}, {std::string("--syoritu 200: ") + premise_msg::kSyorituRange}},
    {{"--syoritu", "x"}, {std::string("--syoritu x: ") + premise_msg::kSyorituNotNumber}},
    {{"--kaitensu", "abc", "--hakokisei", "8箱"},
     {std::string("--kaitensu abc: ") + premise_msg::kKaitensuNotNumber,
      std::string("--kaitensu abc: ") + premise_msg::kKaitensuError,
      std::string("--hakokisei 8箱: ") + premise_msg::kHakokiseiError}},
    {{"--eigyo", "foo"}, {std::string("--eigyo foo: ") + premise_msg::kEigyoKinds}},
    {{"--eigyo", "無制限"}, {std::string("--eigyo 無制限: ") + premise_msg::kEigyoKinds}},
    {{"--eigyo="}, {std::string("--eigyo '': ") + premise_msg::kEigyoKinds}},
    {{"--timeservice", "9:00-13:00"},
     {std::string("--timeservice 9:00-13:00: ") + premise_msg::kTimeServiceKinds}},
    {{"--hakokisei", " 8 箱"}, {std::string("--hakokisei ' 8 箱': ") + premise_msg::kHakokiseiError}},
    {{"--giveup", "10,000"}, {std::string("--giveup 10,000: ") + premise_msg::kGiveupNotNumber}},
    {{"--crunsu2", "12", "--playjikan", "0"},
     {std::string("--crunsu2 12: ") + premise_msg::kCrun2Over11,
      std::string("--playjikan 0: ") + premise_msg::kJikanError}},
    // A text that would move the terminal is shown, not obeyed.
    {{"--eigyo", "\x1b[2J"}, {std::string("--eigyo '\\x1b[2J': ") + premise_msg::kEigyoKinds}},
    {{"--eigyo", "a\xc2\x9b" "2J"}, {std::string("--eigyo 'a\\xc2\\x9b2J': ") + premise_msg::kEigyoKinds}},
    {{"--eigyo", "it's"}, {std::string("--eigyo 'it'\\''s': ") + premise_msg::kEigyoKinds}},
    {{"--digiritu", "1e40"},
     {"--digiritu 1e40: 値が大きすぎます (エラー番号 6: オーバーフローしました。)"}},
    // A check across two premises names both, the one not given as the
    // default.
    {{"--kasidama", "1"},
     {"--kankin 2.27 (既定値), --kasidama 1: 換金率（2.27円／個）は貸玉料金（1円／個）以下にして下さい。"}},
    {{"--kankin", "3", "--kasidama", "２円"},
     {"--kankin 3, --kasidama ２円: 換金率（3円／個）は貸玉料金（2円／個）以下にして下さい。"}},
    {{"--kasidama", "3円"},
     {"--kasidama 3円: 貸玉料金は４円・２円・１円・０．５円のどれかです。"}},
    {{"--kasidama", "1", "--kaitensu", "401"},
     {"--kaitensu 401: デジタル回転数は貸玉料金１円では４００回以下です。",
      "--kankin 2.27 (既定値), --kasidama 1: 換金率（2.27円／個）は貸玉料金（1円／個）以下にして下さい。"}},
};
// clang-format on

class DriverBadPremise : public ::testing::TestWithParam<BadPremise> {};

TEST_P(DriverBadPremise, IsRefusedNamingTheOptionAndText) {
    const BadPremise& c = GetParam();
    std::vector<std::string> args = {"--seed", "1", "--days", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const DriverRun r = runWith(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    std::string expected;
    for (const std::string& line : c.lines) {
        expected += "zelbo-sim: " + line + "\n";
    }
    EXPECT_EQ(r.err, expected + "使い方は zelbo-sim --help を見て下さい。\n");

    args.insert(args.end(), {"--runs", "1", "--out", "/nonexistent-dir/r.html"});
    std::ostringstream out, err;
    EXPECT_EQ(runReportCommand(args, out, err, false), 2);
    expected.clear();
    for (const std::string& line : c.lines) {
        expected += "zelbo-sim report: " + line + "\n";
    }
    EXPECT_EQ(err.str(), expected + "使い方は zelbo-sim report --help を見て下さい。\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, DriverBadPremise, ::testing::ValuesIn(kBadPremises),
                         [](const ::testing::TestParamInfo<BadPremise>& p) {
                             std::string name = p.param.args[0].substr(2);
                             name.erase(std::remove(name.begin(), name.end(), '='), name.end());
                             return name + "_" + std::to_string(p.index);
                         });

// The obvious spellings of the parlour's rules run the simulation they name.
TEST(Driver, RulesInOtherSpellingsRunAsTheListTexts) {
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"--hakokisei", "４箱"}, {"--hakokisei", "4箱"}, {"--hakokisei", " 4箱"},
        {"--eigyo", "初回７無制限"}, {"--timeservice", "９:００-１０:００"},
    };
    // clang-format on
    const DriverRun canonical = runWith({"--seed", "3", "--days", "20"});
    ASSERT_EQ(canonical.status, 0);
    for (const auto& [option, text] : pairs) {
        const DriverRun r = runWith({"--seed", "3", "--days", "20", option, text});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, canonical.out) << option << ' ' << text;
    }
    // Another business type is another simulation.
    const DriverRun dot = runWith({"--seed", "3", "--days", "20", "--eigyo", "3・7無制限"});
    const DriverRun listed = runWith({"--seed", "3", "--days", "20", "--eigyo", "3･7無制限"});
    EXPECT_EQ(dot.status, 0) << dot.err;
    EXPECT_EQ(dot.out, listed.out);
    EXPECT_NE(dot.out, canonical.out);
}

// Premises under which the yen of one spin does not fit a float are refused
// by both modes before anything runs; none prints an infinity or a NaN.
TEST(Driver, SpinCostsBeyondTheFloatRangeAreRefusedInBothModes) {
    for (const char* k : {"1e-45", "2.9e-36", "1e-38"}) {
        SCOPED_TRACE(k);
        const DriverRun r = runWith({"--seed", "1", "--days", "3", "--kaitensu", k});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("デジタル回転数が小さすぎて"), std::string::npos) << r.err;
        std::ostringstream out, err;
        EXPECT_EQ(runReportCommand({"--seed", "1", "--runs", "2", "--days", "2", "--kaitensu", k,
                                    "--out", "/nonexistent-dir/r.html"},
                                   out, err, false),
                  2);
        EXPECT_NE(err.str().find("デジタル回転数が小さすぎて"), std::string::npos) << err.str();
    }
    // Just inside the range every figure is finite.
    const DriverRun r = runWith({"--seed", "1", "--days", "50", "--kaitensu", "3e-36"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* bad : {"inf", "nan", "INF", "NAN"}) {
        EXPECT_EQ(r.out.find(bad), std::string::npos) << r.out;
    }
}

TEST(DriverOptions, EqualsFormReadsAsTheSeparateValue) {
    // clang-format off
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
        {{"--seed=7", "--days=3"}, {"--seed", "7", "--days", "3"}},
        {{"--kaitensu=22.5", "--giveup=無制限"}, {"--kaitensu", "22.5", "--giveup", "無制限"}},
        {{"--eigyo=初回7→4交換", "--hakokisei= ３箱"}, {"--eigyo", "初回7→4交換", "--hakokisei", " ３箱"}},
        {{"--days-csv=a.csv", "--history-csv=b=c.csv"}, {"--days-csv", "a.csv", "--history-csv", "b=c.csv"}},
    };
    // clang-format on
    for (const auto& [joined, separate] : pairs) {
        const ParseResult a = parseArgs(joined);
        const ParseResult b = parseArgs(separate);
        ASSERT_EQ(a.error, "") << joined[0];
        EXPECT_EQ(a.options.seed, b.options.seed);
        EXPECT_EQ(a.options.days, b.options.days);
        EXPECT_EQ(a.options.premiseTexts, b.options.premiseTexts);
        EXPECT_EQ(a.options.daysCsv, b.options.daysCsv);
        EXPECT_EQ(a.options.historyCsv, b.options.historyCsv);
    }
    for (const char* bad :
         {"--quiet=1", "--help=x", "--seed=", "--days=0", "--bogus=1", "--days=9007199254740992"}) {
        EXPECT_NE(parseArgs({bad}).error, "") << bad;
    }
    EXPECT_EQ(parseArgs({"--days=9007199254740991"}).error, "");
    for (const char* bad : {"--version=1", "--=x"}) {
        EXPECT_NE(parseArgs({bad}).error, "") << bad;
    }
    const ReportParse rep = parseReportArgs(
        {"--out=r.html", "--json=r.json", "--runs=3", "--threads=1", "--seed=4", "--kaitensu=18"});
    ASSERT_TRUE(rep.errors.empty());
    EXPECT_EQ(rep.options.out, "r.html");
    EXPECT_EQ(rep.options.json, "r.json");
    EXPECT_EQ(rep.options.runs, 3u);
    EXPECT_EQ(rep.options.zentei.kaitensu, 18.0f);
}

// "--" ends the options; neither mode takes an argument that is no option.
TEST(DriverOptions, DoubleDashEndsTheOptions) {
    struct Row {
        std::vector<std::string> args;
        std::string error;  // empty when accepted
    };
    // clang-format off
    const Row rows[] = {
        {{"--days", "3", "--"}, ""},
        {{"--"}, ""},
        {{"--", "--days", "3"}, "余分な引数です: --days"},
        {{"--", "--"}, "余分な引数です: --"},
        {{"report"}, "余分な引数です: report"},
        {{"-"}, "余分な引数です: -"},
        {{"--seed", "1", "x y"}, "余分な引数です: 'x y'"},
        {{"--days-csv", "--"}, ""},  // a value, not the end of the options
    };
    // clang-format on
    for (const Row& r : rows) {
        const ParseResult p = parseArgs(r.args);
        EXPECT_EQ(p.error, r.error) << ::testing::PrintToString(r.args);
    }
    EXPECT_EQ(parseArgs({"--days", "3", "--"}).options.days, 3u);
    EXPECT_EQ(parseArgs({"--days-csv", "--"}).options.daysCsv, "--");

    EXPECT_TRUE(parseReportArgs({"--out", "r.html", "--"}).errors.empty());
    const ReportParse after = parseReportArgs({"--", "--out", "r.html"});
    ASSERT_EQ(after.errors.size(), 1u);
    EXPECT_EQ(after.errors[0], "余分な引数です: --out");
}

TEST(Driver, WritesDaysAndHistoryThatAgreeWithTheTotals) {
    const fs::path dir = fs::temp_directory_path() / "zelbo_driver_test";
    fs::create_directories(dir);
    const DriverRun r =
        runWith({"--seed", "9", "--days", "12", "--days-csv", (dir / "d.csv").string(),
                 "--history-csv", (dir / "h.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    std::istringstream days(readFile(dir / "d.csv"));
    std::string line;
    std::getline(days, line);
    EXPECT_EQ(line,
              "day,playSec,spinsNormal,hitsToday,firstHitsToday,maxHamari,maxRenchan,"
              "kankinGaku,shishutsu,shushi");
    long long shushi = 0, hits = 0;
    int n = 0;
    while (std::getline(days, line)) {
        ++n;
        long long v[10];
        ASSERT_EQ(std::sscanf(line.c_str(), "%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld",
                              &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]),
                  10)
            << line;
        EXPECT_EQ(v[0], n);
        EXPECT_EQ(v[9], v[7] - v[8]);
        shushi += v[9];
        hits += v[3];
    }
    EXPECT_EQ(n, 12);
    EXPECT_NE(r.out.find("ruiShushi=" + std::to_string(shushi) + "\n"), std::string::npos);
    EXPECT_NE(r.out.find("ruiHits=" + std::to_string(hits) + "\n"), std::string::npos);

    std::istringstream history(readFile(dir / "h.csv"));
    std::getline(history, line);
    EXPECT_EQ(line, "row,day,playSec,shushi,text");
    int rows = 0, ends = 0;
    while (std::getline(history, line)) {
        ++rows;
        const auto quote = line.find('"');
        ASSERT_NE(quote, std::string::npos);
        EXPECT_EQ(line.size() - quote, 27u) << line;  // 25 characters in quotes
        ends += line.compare(quote + 1, 3, "END") == 0;
    }
    EXPECT_EQ(ends, 12);
    EXPECT_EQ(rows, hits + 12);
    EXPECT_NE(r.out.find("rirekiCount=" + std::to_string(rows) + "\n"), std::string::npos);

    // The same seed gives the same bytes.
    const DriverRun again = runWith({"--seed", "9", "--days", "12"});
    EXPECT_EQ(again.out, r.out);
    fs::remove_all(dir);
}

TEST(Driver, UnwritableFileLeavesNothingBehind) {
    const fs::path dir = fs::temp_directory_path() / "zelbo_no_such_dir" / "x";
    const DriverRun r = runWith({"--seed", "1", "--days", "1", "--days-csv", dir.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("ファイルに書き込めません"), std::string::npos);
    EXPECT_EQ(r.out, "");
}

TEST(Driver, ProgramPrintsSeedAndUsage) {
    const std::string exe = ZELBO_SIM_PATH;
    FILE* p = popen((exe + " --days 1 2>&1 >/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    ASSERT_NE(fgets(buf, sizeof buf, p), nullptr);
    EXPECT_EQ(std::string(buf).rfind("seed=", 0), 0u) << buf;
    pclose(p);
    EXPECT_EQ(std::system((exe + " --help >/dev/null").c_str()), 0);
    // The version, first line as GNU programs give it, in both modes.
    for (const char* args : {" --version", " report --version", " --days 1 --version"}) {
        FILE* v = popen((exe + args).c_str(), "r");
        ASSERT_NE(v, nullptr);
        char line[256] = {};
        ASSERT_NE(fgets(line, sizeof line, v), nullptr);
        EXPECT_EQ(std::string(line),
                  std::string("zelbo-sim (ゼルボシミュレーション) ") + kPackageVersion + "\n");
        EXPECT_EQ(pclose(v), 0) << args;
    }
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " --nope 2>/dev/null").c_str())), 2);
}

}  // namespace
}  // namespace zelbo::cli
