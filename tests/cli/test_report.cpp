#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "../engine/comma_locale.h"
#include "cli/driver.h"
#include "cli/html_report.h"
#include "cli/report_command.h"
#include "cli/report_format.h"
#include "cli/report_json.h"
#include "engine/numbers.h"
#include "engine/rng.h"
#include "engine/zentei_check.h"

namespace zelbo::cli {
namespace {

using namespace analysis;

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A border search small enough for a test.
ReportBudget smallBudget() {
    ReportBudget c;
    c.controlDays = 60;
    c.kFrom = 16;
    c.kTo = 26;
    c.kStep = 2;
    c.chunkDays = 20;
    c.sweepDays = 40;
    c.refineDays = 40;
    c.maxDays = 160;
    c.tableMaxDays = 80;
    c.hourlyDays = 40;
    return c;
}

ReportOptions optionsFor(const std::vector<std::string>& args) {
    ReportParse p = parseReportArgs(args);
    EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors.front());
    return p.options;
}

// Each run of a report replays with the plain driver: the same days, in the
// same order, under several premises.
TEST(ReportSeeds, RunReplaysWithThePlainDriver) {
    const fs::path dir = fs::temp_directory_path() / "zelbo_report_replay";
    fs::create_directories(dir);
    const std::vector<std::vector<std::string>> premiseSets = {
        {},
        {"--kaitensu", "17", "--eigyo", "オール無制限", "--giveup", "無制限"},
        {"--digiritu", "60", "--crunsu2", "3", "--playjikan", "4", "--eigyo", "確変中持玉",
         "--timeservice", "9:00-12:00", "--hakokisei", " ３箱", "--giveup", "10000"},
    };
    for (const auto& premises : premiseSets) {
        std::vector<std::string> args = {"--seed", "987654321", "--days", "4", "--out", "x.html"};
        args.insert(args.end(), premises.begin(), premises.end());
        const ReportOptions o = optionsFor(args);
        for (std::uint64_t k : {1ULL, 3ULL}) {
            std::vector<DayRecord> days;
            SpinTally tally;
            playRun(o.zentei, runSeed(o.seed, k), o.days, tally,
                    [&](const DayRecord& d) { days.push_back(d); });

            const fs::path csv = dir / "days.csv";
            std::vector<std::string> plain = {"--seed",     std::to_string(runSeed(o.seed, k)),
                                              "--days",     "4",
                                              "--days-csv", csv.string()};
            plain.insert(plain.end(), premises.begin(), premises.end());
            const ParseResult parsed = parseArgs(plain);
            ASSERT_TRUE(parsed.error.empty());
            std::ostringstream out, err;
            ASSERT_EQ(runDriver(parsed.options, out, err, false), 0) << err.str();

            std::istringstream lines(readFile(csv));
            std::string line;
            std::getline(lines, line);  // header
            std::size_t i = 0;
            while (std::getline(lines, line)) {
                // day,playSec,spinsNormal,hitsToday,firstHitsToday,maxHamari,
                // maxRenchan,kankinGaku,shishutsu,shushi
                std::vector<double> f;
                std::stringstream ls(line);
                std::string cell;
                while (std::getline(ls, cell, ',')) {
                    f.push_back(std::stod(cell));
                }
                ASSERT_EQ(f.size(), 10u);
                ASSERT_LT(i, days.size());
                EXPECT_EQ(f[1], days[i].seconds) << "day " << i + 1;
                EXPECT_EQ(f[2], days[i].normalSpins) << "day " << i + 1;
                EXPECT_EQ(f[3], days[i].rights) << "day " << i + 1;
                EXPECT_EQ(f[4], days[i].firstHits) << "day " << i + 1;
                EXPECT_EQ(f[9], days[i].balance) << "day " << i + 1;
                ++i;
            }
            EXPECT_EQ(i, 4u);
        }
    }
    fs::remove_all(dir);
}

// The listed replay commands carry premises that need all their digits:
// each reads back as the same floats and reproduces its run.
TEST(ReportSeeds, ListedCommandsReplayPremisesThatNeedAllDigits) {
    ReportData d;
    d.options =
        optionsFor({"--seed", "31", "--days", "3", "--out", "x.html", "--kaitensu", "20.000002",
                    "--kankin", "2.2700002", "--crunritu", "33.300003", "--playjikan", "9.999999",
                    "--giveup", "30000.002", "--digiritu", "1e-45"});
    ASSERT_NE(d.options.zentei.kaitensu, 20.0f);
    for (std::uint64_t k = 1; k <= 5; ++k) {
        const std::string cmd = replayCommand(d, runSeed(d.options.seed, k));
        std::istringstream words(cmd);
        std::vector<std::string> args;
        for (std::string w; words >> w;) {
            args.push_back(w);
        }
        ASSERT_EQ(args.front(), "zelbo-sim");
        args.erase(args.begin());
        const ParseResult parsed = parseArgs(args);
        ASSERT_EQ(parsed.error, "") << cmd;
        const ZenteiCheckResult check = Zentei_Check(parsed.options.premiseTexts);
        ASSERT_TRUE(check.ok()) << cmd;
        EXPECT_EQ(check.zentei, d.options.zentei) << cmd;

        std::vector<DayRecord> days;
        SpinTally tally;
        playRun(d.options.zentei, runSeed(d.options.seed, k), d.options.days, tally,
                [&](const DayRecord& r) { days.push_back(r); });
        std::ostringstream out, err;
        ASSERT_EQ(runDriver(parsed.options, out, err, false), 0) << err.str();
        double total = 0;
        for (const DayRecord& r : days) {
            total += r.balance;
        }
        EXPECT_NE(out.str().find("ruiShushi=" + plainText(total) + "\n"), std::string::npos)
            << cmd << "\n"
            << out.str();
        EXPECT_NE(out.str().find("ruiSpinsNormal="), std::string::npos);
    }
}

TEST(Report, SameBytesForAnyNumberOfThreads) {
    ReportOptions o = optionsFor(
        {"--seed", "7", "--runs", "23", "--days", "3", "--out", "r.html", "--json", "r.json"});
    o.threads = 1;
    const ReportData one = buildReport(o, smallBudget(), {});
    o.threads = 3;
    const ReportData three = buildReport(o, smallBudget(), {});
    EXPECT_EQ(htmlReport(one), htmlReport(three));
    EXPECT_EQ(jsonReport(one), jsonReport(three));

    // The runs listed for replay are those of the seed rule, and their
    // totals are the sums of the days the plain runs play.
    ASSERT_EQ(one.firstRuns.size(), 5u);
    for (const RunSummary& r : one.firstRuns) {
        EXPECT_EQ(r.seed, runSeed(7, r.run));
        double total = 0;
        SpinTally t;
        playRun(o.zentei, r.seed, 3, t, [&](const DayRecord& d) { total += d.balance; });
        EXPECT_EQ(r.balance, total);
    }
    // A different seed gives a different report.
    o.seed = 8;
    EXPECT_NE(jsonReport(buildReport(o, smallBudget(), {})), jsonReport(one));
}

// The page and the JSON are the same bytes whatever locale the process has
// set: a window sets the user's, and with it printf's decimal comma.
TEST(Report, SameBytesInACommaLocale) {
    const ReportOptions o = optionsFor(
        {"--seed", "11", "--runs", "9", "--days", "4", "--kankin", "3.57", "--out", "r.html"});
    const ReportData d = buildReport(o, smallBudget(), {});
    const std::string html = htmlReport(d);
    const std::string json = jsonReport(d);
    const testing::ProcessLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.active());
    ASSERT_EQ(testing::ProcessLocale::printfPoint(), ",");
    EXPECT_EQ(htmlReport(d), html);
    EXPECT_EQ(jsonReport(d), json);
    EXPECT_EQ(htmlReport(buildReport(o, smallBudget(), {})), html);
    EXPECT_EQ(parseRuinLosses("2.5e5,1000"), (std::vector<double>{1000, 250000}));
}

// Checks that every element is closed in order (void elements aside) and
// returns the number of each element seen.
std::map<std::string, int> checkNesting(const std::string& html, std::string& problem) {
    static const std::set<std::string> kVoid = {"meta", "br", "img", "hr", "input", "link"};
    std::map<std::string, int> seen;
    std::vector<std::string> stack;
    const std::regex tag(R"(<(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*?)(/?)>)");
    const std::string body = html.substr(html.find("<html"));
    for (auto it = std::sregex_iterator(body.begin(), body.end(), tag);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        const bool closing = (*it)[1] == "/";
        const bool selfClosing = (*it)[4] == "/";
        if (closing) {
            if (stack.empty() || stack.back() != name) {
                problem = "</" + name + "> closes " + (stack.empty() ? "nothing" : stack.back());
                return seen;
            }
            stack.pop_back();
        } else {
            ++seen[name];
            if (!selfClosing && !kVoid.count(name)) {
                stack.push_back(name);
            }
        }
    }
    if (!stack.empty()) {
        problem = "<" + stack.back() + "> left open";
    }
    return seen;
}

// The runs, the check run and the border search continue one count: the
// days done and the share never go back, and no stage starts from zero.
TEST(Report, ProgressIsOneCountOverEveryStage) {
    ReportOptions o = optionsFor({"--seed", "5", "--runs", "30", "--days", "4", "--out", "r.html"});
    o.threads = 2;
    struct Call {
        std::string label;
        std::uint64_t done, total;
    };
    std::vector<Call> calls;
    buildReport(o, smallBudget(), [&](const char* label, std::uint64_t done, std::uint64_t total) {
        calls.push_back({label, done, total});
    });
    ASSERT_FALSE(calls.empty());
    std::vector<std::string> stages;
    double share = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        SCOPED_TRACE(c.label + " " + std::to_string(c.done) + "/" + std::to_string(c.total));
        EXPECT_LE(c.done, c.total);
        EXPECT_GT(c.done, 0u);
        if (i > 0) {
            EXPECT_GE(c.done, calls[i - 1].done);
            EXPECT_GE(c.total, calls[i - 1].total);
        }
        const double now = static_cast<double>(c.done) / static_cast<double>(c.total);
        EXPECT_GE(now, share - 1e-12);
        share = now;
        if (stages.empty() || stages.back() != c.label) {
            stages.push_back(c.label);
        }
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"走行", "検証走行", "ボーダー探索"}));
    // The runs' days are the first part of the count.
    const auto lastRun =
        std::find_if(calls.rbegin(), calls.rend(), [](const Call& c) { return c.label == "走行"; });
    EXPECT_EQ(lastRun->done, 30u * 4u);
}

TEST(Report, HtmlIsWellFormedSelfContainedAndHasItsPlots) {
    const ReportOptions o =
        optionsFor({"--seed", "11", "--runs", "12", "--days", "8", "--out", "r.html"});
    const ReportData d = buildReport(o, smallBudget(), {});
    const std::string html = htmlReport(d);
    std::string problem;
    const auto seen = checkNesting(html, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos);
    // The day histogram, the cumulative band, the border by exchange rate,
    // the border and, when the border lies inside the searched range, its
    // close-up; each for a wide page and for a phone.
    const bool found = d.border.kind == BorderResult::Kind::Found;
    EXPECT_EQ(seen.at("svg"), 2 * (found ? 5 : 4));
    EXPECT_EQ(html.find("<title>ボーダー付近の拡大</title>") != std::string::npos, found);
    EXPECT_GE(seen.at("polyline"), 5);
    EXPECT_GE(seen.at("polygon"), 1);
    EXPECT_GE(seen.at("rect"), 6);
    for (const char* title : {"<title>一日の収支の分布</title>", "<title>累計収支の推移</title>",
                              "<title>回転数と時給</title>", "<title>換金率とボーダー</title>"}) {
        EXPECT_NE(html.find(title), std::string::npos) << title;
    }
    for (const char* section :
         {"id=\"premises\"", "id=\"money\"", "id=\"bankroll\"", "id=\"rates\"", "id=\"border\"",
          "id=\"exact\"", "id=\"replay\"", "@media print"}) {
        EXPECT_NE(html.find(section), std::string::npos) << section;
    }
    // Nothing is fetched: no script, no external style, font or image.
    for (const char* bad :
         {"<script", "<link", "@import", "url(", "src=", "https:", "@font-face"}) {
        EXPECT_EQ(html.find(bad), std::string::npos) << bad;
    }
    EXPECT_EQ(seen.count("script"), 0u);
    // No number is left unformatted.
    EXPECT_EQ(html.find("nan"), std::string::npos);
    EXPECT_EQ(html.find("inf"), std::string::npos);

    const std::string json = jsonReport(d);
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_NE(json.find("\"border\": {\"kind\": "), std::string::npos);
    EXPECT_NE(json.find("\"seed\": \"11\""), std::string::npos);
}

TEST(Report, SaysWhenTheChainIsExact) {
    const ReportData approx =
        buildReport(optionsFor({"--seed", "3", "--runs", "4", "--days", "2", "--out", "r.html"}),
                    smallBudget(), {});
    EXPECT_TRUE(approx.giveupMatters);
    EXPECT_TRUE(approx.control);
    EXPECT_EQ(approx.controlDays, 8u);  // as many days as the runs, at most the budget
    const std::string a = htmlReport(approx);
    EXPECT_NE(a.find("近似値"), std::string::npos);
    EXPECT_NE(a.find("検証走行 (ギブアップなし)"), std::string::npos);

    const ReportData exact = buildReport(optionsFor({"--seed", "3", "--runs", "4", "--days", "2",
                                                     "--giveup", "無制限", "--out", "r.html"}),
                                         smallBudget(), {});
    EXPECT_FALSE(exact.giveupMatters);
    EXPECT_FALSE(exact.control);
    const std::string e = htmlReport(exact);
    EXPECT_NE(e.find("厳密値"), std::string::npos);
    EXPECT_EQ(e.find("検証走行"), std::string::npos);
    EXPECT_EQ(jsonReport(exact).find("controlWithoutGiveup"), std::string::npos);
}

TEST(ReportOptions, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {},                                          // no --out
        {"--out"},                                   // no value
        {"--out", ""},                               // empty name
        {"--out", "r.html", "--runs", "0"},          // no runs
        {"--out", "r.html", "--runs", "x"},          //
        {"--out", "r.html", "--threads", "0"},       //
        {"--out", "r.html", "--threads", "1000"},    //
        {"--out", "r.html", "--json", ""},           //
        {"--out", "r.html", "--json", "r.html"},     // one file for both
        {"--out", "r.html", "--days", "0"},          // from the plain driver's parser
        {"--out", "r.html", "--bogus"},              //
        {"--out", "r.html", "--days-csv", "d.csv"},  // no meaning in a report
        {"--out", "r.html", "--kaitensu", "abc"},    // premises checked
        {"--out", "r.html", "--runs", "1000000", "--days", "1000"},  // too many days
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(parseReportArgs(args).errors.empty()) << ::testing::PrintToString(args);
    }
    const ReportParse ok =
        parseReportArgs({"--seed", "5", "--runs", "7", "--threads", "2", "--days", "9", "--out",
                         "a.html", "--json", "a.json", "--kaitensu", "22", "--giveup", "無制限"});
    ASSERT_TRUE(ok.errors.empty());
    EXPECT_EQ(ok.options.seed, 5u);
    EXPECT_EQ(ok.options.runs, 7u);
    EXPECT_EQ(ok.options.threads, 2u);
    EXPECT_EQ(ok.options.days, 9u);
    EXPECT_EQ(ok.options.zentei.kaitensu, 22.0f);
    EXPECT_EQ(ok.options.zentei.giveup, 9999999.0f);

    // An unwritable target is refused before any work, and nothing is left.
    std::ostringstream out, err;
    EXPECT_EQ(
        runReportCommand({"--seed", "1", "--out", "/nonexistent-dir/r.html"}, out, err, false), 2);
    EXPECT_NE(err.str().find("/nonexistent-dir/r.html"), std::string::npos);
}

struct RuinCase {
    const char* name;
    const char* text;
    std::vector<double> losses;  // empty: refused
};

void PrintTo(const RuinCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class RuinOption : public ::testing::TestWithParam<RuinCase> {};

// The ruin table's losses are read the same in every locale and refused
// with a message that names the option and the text.
TEST_P(RuinOption, ReadsPositiveAmountsOrRefusesWithTheText) {
    const RuinCase& c = GetParam();
    const ReportParse p = parseReportArgs({"--out", "r.html", "--ruin", c.text});
    if (c.losses.empty()) {
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_NE(p.errors[0].find("--ruin"), std::string::npos) << p.errors[0];
        EXPECT_NE(p.errors[0].find(c.text), std::string::npos) << p.errors[0];
        return;
    }
    ASSERT_TRUE(p.errors.empty()) << p.errors.front();
    EXPECT_EQ(p.options.ruinLosses, c.losses);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, RuinOption, ::testing::Values(
    RuinCase{"Three", "50000,100000,300000", {50000, 100000, 300000}},
    RuinCase{"UnsortedTwice", "300000,50000,50000", {50000, 300000}},
    RuinCase{"Exponent", "2.5e5", {250000}},
    RuinCase{"Fraction", "0.5", {}},
    RuinCase{"FractionOfAYen", "1000.5,2000", {}},
    RuinCase{"WholeWithPoint", "1000.0", {1000}},
    RuinCase{"Empty", "", {}},
    RuinCase{"Zero", "0", {}},
    RuinCase{"Negative", "-100", {}},
    RuinCase{"TrailingComma", "100,", {}},
    RuinCase{"LeadingComma", ",100", {}},
    RuinCase{"EmptyBetween", "100,,200", {}},
    RuinCase{"CommaSeparatesNotDecimal", "1,5", {1, 5}},
    RuinCase{"TwoPoints", "1.5.0", {}},
    RuinCase{"NotANumber", "nan", {}},
    RuinCase{"Infinite", "inf", {}},
    RuinCase{"OutOfDoubleRange", "1e400", {}},
    RuinCase{"AboveLimit", "2e15", {}},
    RuinCase{"LeadingBlank", " 100", {}},
    RuinCase{"FullWidthDigits", "１００", {}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST(ReportCommand, RuinOptionIsRefusedWithStatus2AndShapesTheTable) {
    std::ostringstream out, err;
    EXPECT_EQ(
        runReportCommand({"--seed", "1", "--out", "r.html", "--ruin", "1e4,x"}, out, err, false),
        2);
    EXPECT_NE(err.str().find("--ruin"), std::string::npos) << err.str();

    ReportOptions o = optionsFor({"--seed", "4", "--runs", "6", "--days", "3", "--out", "r.html",
                                  "--ruin", "5000,20000,50000,123456789012345"});
    const ReportData d = buildReport(o, smallBudget(), {});
    ASSERT_EQ(d.ruin.size(), 4u);
    const std::string html = htmlReport(d);
    for (const char* row : {"5,000 円を超える", "20,000 円を超える", "50,000 円を超える",
                            "123,456,789,012,345 円を超える"}) {
        EXPECT_NE(html.find(row), std::string::npos) << row;
    }
    EXPECT_EQ(html.find("100,000 円を超える"), std::string::npos);
    EXPECT_NE(jsonReport(d).find("\"ruin\": [{\"loss\": 5000,"), std::string::npos);
    EXPECT_NE(jsonReport(d).find("{\"loss\": 123456789012345,"), std::string::npos);
}

// One run has no spread across runs: the page says that an interval needs
// two runs instead of showing one of zero width; two runs give one.
TEST(Report, ASingleRunShowsNoZeroWidthInterval) {
    for (const char* runs : {"1", "2"}) {
        const ReportData d = buildReport(
            optionsFor({"--seed", "9", "--runs", runs, "--days", "4", "--out", "r.html"}),
            smallBudget(), {});
        const std::string html = htmlReport(d);
        const std::string json = jsonReport(d);
        const bool one = std::string(runs) == "1";
        EXPECT_EQ(html.find("２回以上の走行が必要です") != std::string::npos, one) << runs;
        EXPECT_EQ(html.find("5〜95% の範囲") != std::string::npos, !one) << runs;
        EXPECT_EQ(json.find("\"bankroll\": {\"quantile\": 0.95, \"yen\": ") != std::string::npos,
                  true);
        EXPECT_EQ(json.find("\"lo95\": null") != std::string::npos, one) << runs;
        EXPECT_EQ(d.bankroll.hasInterval, !one);
    }
}

// P(ahead after one day) takes every day of every run as a sample (each
// day starts afresh); counted from the days the runs play, it is the same
// share. N0 in days follows from the same days' variance and mean.
TEST(Report, OneDayFiguresComeFromEveryDayOfEveryRun) {
    const ReportOptions o =
        optionsFor({"--seed", "31", "--runs", "7", "--days", "6", "--out", "r.html"});
    const ReportData d = buildReport(o, smallBudget(), {});
    std::uint64_t ahead = 0;
    Moments balance;
    for (std::uint64_t run = 1; run <= o.runs; ++run) {
        SpinTally tally;
        playRun(o.zentei, runSeed(o.seed, run), o.days, tally, [&](const DayRecord& day) {
            ahead += day.balance > 0 ? 1 : 0;
            balance.add(day.balance);
        });
    }
    const std::uint64_t all = o.runs * o.days;
    ASSERT_GT(ahead, 0u);
    ASSERT_LT(ahead, all);
    ASSERT_FALSE(d.ahead.empty());
    EXPECT_EQ(d.ahead.front().day, 1u);
    EXPECT_EQ(d.ahead.front().p.n, all);
    EXPECT_DOUBLE_EQ(d.ahead.front().p.mean, static_cast<double>(ahead) / all);
    EXPECT_EQ(d.ahead.back().day, o.days);
    EXPECT_EQ(d.ahead.back().p.n, o.runs);  // a run's cumulative balance is one sample

    const double mean = balance.sum / static_cast<double>(all);
    const double var = (balance.sumSq - all * mean * mean) / static_cast<double>(all - 1);
    ASSERT_TRUE(d.n0Days.given);
    EXPECT_NEAR(d.n0Days.value.mean, var / (mean * mean), 1e-6 * var / (mean * mean));
    EXPECT_LE(d.n0Days.value.lo, d.n0Days.value.mean);
    EXPECT_TRUE(d.n0Days.hiOpen || d.n0Days.value.hi >= d.n0Days.value.mean);
    const std::string html = htmlReport(d);
    EXPECT_NE(html.find("<td>N0 (日数、一日の収支の分散 ÷ 平均日収支の二乗)</td><td class=\"n\">" +
                        groupedInt(d.n0Days.value.mean) + " 日</td>"),
              std::string::npos);
    EXPECT_NE(jsonReport(d).find("\"n0Days\": " + jsonNumber(d.n0Days.value.mean) + ", "),
              std::string::npos);
}

// One day is a single sample: no interval and no spread, "—" on the page
// and in the summary, null in the JSON, never zeros.
TEST(Report, OneDayShowsNoIntervalAndNoSpread) {
    const ReportData d =
        buildReport(optionsFor({"--seed", "5", "--runs", "1", "--days", "1", "--out", "r.html"}),
                    smallBudget(), {});
    EXPECT_FALSE(d.spreadGiven);
    EXPECT_FALSE(d.n0.given);
    EXPECT_FALSE(d.n0Days.given);

    const std::string json = jsonReport(d);
    for (const char* key : {"dayBalance", "hourly", "dayHours", "giveupDays"}) {
        const std::regex none(std::string("\"") + key +
                              "\": \\{\"mean\": [^,]+, \"se\": null, \"lo95\": null, "
                              "\"hi95\": null, \"n\": 1\\}");
        EXPECT_TRUE(std::regex_search(json, none)) << key;
    }
    EXPECT_NE(json.find("\"ahead\": [{\"day\": 1, \"p\": {\"mean\": "), std::string::npos);
    EXPECT_NE(json.find("\"spread\": {\"sdDay\": null, \"sdHour\": null, \"n0Hours\": null, "
                        "\"n0Lo95\": null, \"n0Hi95\": null, \"n0Days\": null,"),
              std::string::npos)
        << json;

    const std::string html = htmlReport(d);
    for (const char* row : {"一日の収支 \\(円\\)", "時給 \\(円/時間\\)"}) {
        const std::regex dashes(std::string("<td>") + row +
                                "</td><td class=\"n (neg|pos)\">[^<]+</td>"
                                "<td class=\"n\">—</td><td class=\"n\">—</td>");
        EXPECT_TRUE(std::regex_search(html, dashes)) << row;
    }
    for (const char* row : {"一日の収支の標準偏差", "1 時間あたりの標準偏差", "N0",
                            "N0 (日数、一日の収支の分散 ÷ 平均日収支の二乗)"}) {
        EXPECT_NE(html.find(std::string("<td>") + row + "</td><td class=\"n\">—</td>"),
                  std::string::npos)
            << row;
    }
    EXPECT_TRUE(
        std::regex_search(html, std::regex("<td class=\"n\">1 日後</td><td class=\"n\">[^<]+</td>"
                                           "<td class=\"n\">—</td>")));
    EXPECT_EQ(html.find("0 時間"), std::string::npos);

    const std::string summary = summaryText(d, "r.html", "");
    EXPECT_TRUE(std::regex_search(summary, std::regex("平均日収支 [^\\n]+ 円 \\(95%: —\\)\\n")))
        << summary;
    EXPECT_TRUE(std::regex_search(summary, std::regex("時給 [^\\n]+ 円 \\(95%: —\\)\\n")))
        << summary;
}

// The amount that covers 95% of runs with 95% confidence is the upper end
// of 必要資金's interval, or a reason when too few runs leave it open.
TEST(Report, BankrollCoverIsTheUpperEndOfTheInterval) {
    QuantileEstimate none;
    EXPECT_EQ(bankrollCoverText(none), "区間には２回以上の走行が必要です");
    QuantileEstimate open{1000, 500, 64000, true, true};
    EXPECT_EQ(bankrollCoverText(open), "走行が少なく求まりません (最大 64,000 円)");
    QuantileEstimate closed{1000, 500, 123456, true, false};
    EXPECT_EQ(bankrollCoverText(closed), "123,456 円");

    for (const char* runs : {"10", "80"}) {
        const ReportData d = buildReport(
            optionsFor({"--seed", "8", "--runs", runs, "--days", "1", "--out", "r.html"}),
            smallBudget(), {});
        const QuantileEstimate& q = d.bankroll;
        ASSERT_TRUE(q.hasInterval) << runs;
        EXPECT_EQ(q.hiOpen, std::string(runs) == "10");
        EXPECT_GE(q.hi, q.value) << runs;
        const std::string cover = bankrollCoverText(q);
        EXPECT_NE(htmlReport(d).find("<td>95% の確かさで走行の 95% を賄う額</td><td class=\"n\">" +
                                     cover + "</td>"),
                  std::string::npos)
            << runs;
        EXPECT_NE(summaryText(d, "r.html", "").find("賄う額: " + cover + ")\n"), std::string::npos)
            << runs;
        EXPECT_NE(jsonReport(d).find("\"covers95With95\": " +
                                     (q.hiOpen ? std::string("null") : jsonNumber(q.hi)) + "}"),
                  std::string::npos)
            << runs;
    }
}

// The exchange-rate table: a row per common rate and the premises' own,
// the rates and borders as numbers in the JSON.
TEST(Report, RateTableInHtmlAndJson) {
    const ReportData d =
        buildReport(optionsFor({"--seed", "2", "--runs", "4", "--days", "3", "--out", "r.html"}),
                    smallBudget(), {});
    ASSERT_EQ(d.rates.size(), 6u);
    const std::string html = htmlReport(d);
    for (const char* name : {"等価", "28玉", "30玉", "33玉", "40玉"}) {
        EXPECT_NE(html.find(std::string("<span class=\"d\">") + name), std::string::npos) << name;
    }
    EXPECT_NE(html.find("<tr class=\"hl\"><td class=\"n\">2.27 円/個<br><span "
                        "class=\"d\">前提</span></td>"),
              std::string::npos);
    // The table comes right after the cards, and every hourly result in it
    // carries its unit.
    const std::size_t cards = html.find("<div class=\"cards\">");
    const std::size_t rates = html.find("<section id=\"rates\">");
    ASSERT_NE(rates, std::string::npos);
    EXPECT_EQ(html.find("<section", cards), rates);
    EXPECT_LT(rates, html.find("<section id=\"premises\">"));
    const std::string table = html.substr(rates, html.find("</table>", rates) - rates);
    std::size_t rows = 0;
    for (std::size_t at = table.find("<tr", table.find("</tr>")); at != std::string::npos;
         at = table.find("<tr", at + 1)) {
        const std::string row = table.substr(at, table.find("</tr>", at) - at);
        // The cells: the rate, the border, the hourly result, 回転単価.
        std::vector<std::string> cells;
        for (std::size_t c = row.find("<td"); c != std::string::npos; c = row.find("<td", c + 1)) {
            cells.push_back(row.substr(c, row.find("</td>", c) - c));
        }
        ASSERT_EQ(cells.size(), 4u) << row;
        EXPECT_NE(cells[2].find(" 円"), std::string::npos) << row;
        EXPECT_EQ(cells[2].find("円 〜") != std::string::npos, d.rates.at(rows).hourly.n >= 2)
            << row;
        // Cash above, from the hand below, as the rate's own worth gives them.
        const WorthModel& w = d.rates.at(rows).worth;
        EXPECT_NE(cells[3].find(fixedText(w.perSpinCash(), 2) + "<br>"), std::string::npos) << row;
        EXPECT_NE(cells[3].find("持玉 " + std::string(w.perSpinHand() < 0 ? "" : "+") +
                                fixedText(w.perSpinHand(), 2)),
                  std::string::npos)
            << row;
        ++rows;
    }
    EXPECT_EQ(rows, d.rates.size());
    // The border card names the premises' rate.
    EXPECT_NE(html.find("<div class=\"k\">ボーダー (換金率 2.27 円/個)</div>"), std::string::npos);
    const std::string json = jsonReport(d);
    EXPECT_NE(json.find("{\"kankin\": 4, \"name\": \"等価\", \"own\": false, \"border\": "
                        "{\"kind\": "),
              std::string::npos);
    EXPECT_NE(json.find("{\"kankin\": 2.27, \"name\": \"\", \"own\": true"), std::string::npos);
    EXPECT_NE(json.find("\"n0Hours\": "), std::string::npos);

    // A premises rate among the common ones is not listed twice.
    const ReportData equal = buildReport(optionsFor({"--seed", "2", "--runs", "4", "--days", "3",
                                                     "--kankin", "4", "--out", "r.html"}),
                                         smallBudget(), {});
    ASSERT_EQ(equal.rates.size(), 5u);
    EXPECT_TRUE(equal.rates.front().own);
    EXPECT_NE(htmlReport(equal).find("<div class=\"k\">ボーダー (等価)</div>"), std::string::npos);
}

TEST(ReportCommand, ProgramDispatchesTheReportMode) {
    const std::string exe = ZELBO_SIM_PATH;
    FILE* p = popen((exe + " report --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    ASSERT_NE(fgets(buf, sizeof buf, p), nullptr);
    EXPECT_EQ(std::string(buf).rfind("使い方: zelbo-sim report", 0), 0u) << buf;
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " report --runs 5 2>/dev/null").c_str())), 2);
}

}  // namespace
}  // namespace zelbo::cli
