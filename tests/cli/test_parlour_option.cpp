// --parlour NAME in both modes: a saved parlour's texts replace every
// premise, the options after it override them, and a parlour that cannot be
// used stops the program before anything runs, each problem on its line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/driver.h"
#include "cli/parlour_store.h"
#include "cli/report_command.h"
#include "engine/zentei_check.h"

namespace zelbo::cli {
namespace {

namespace fs = std::filesystem;

// A private XDG_CONFIG_HOME holding the parlour file, for the test's own
// process and the programs it starts.
class ParlourOption : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelbo-parlour-option-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
        m_path = parlourFilePath();
        ASSERT_EQ(m_path, m_dir + "/config/zelbo/parlours.conf");
    }
    void TearDown() override {
        if (m_saved) {
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(m_dir);
    }
    // A one-yen parlour saved as 駅前 through the store, as the window saves.
    Zentei saveOneYen() {
        Zentei z;
        z.kasidama = 1.0f;
        z.kankin = 0.9f;
        z.kaitensu = 80.0f;
        z.giveup = kGiveupUnlimited;
        EXPECT_EQ(updateParlours(m_path, [&](ParlourFile& f) { f.put(parlourOf("駅前", z)); }), "");
        return z;
    }
    void writeByHand(const std::string& text) {
        fs::create_directories(fs::path(m_path).parent_path());
        std::ofstream(m_path) << text;
    }
    std::string m_dir;
    std::string m_path;
    std::optional<std::string> m_saved;
};

Zentei premisesOf(const std::vector<std::string>& args) {
    const ParseResult p = parseArgs(args);
    EXPECT_EQ(p.error, "") << ::testing::PrintToString(args);
    const ZenteiCheckResult check = Zentei_Check(p.options.premiseTexts);
    EXPECT_TRUE(check.ok()) << ::testing::PrintToString(args);
    return check.zentei;
}

TEST_F(ParlourOption, ReplacesEveryPremiseAndLaterOptionsOverrideIt) {
    const Zentei saved = saveOneYen();
    EXPECT_EQ(premisesOf({"--parlour", "駅前"}), saved);
    EXPECT_EQ(premisesOf({"--parlour=駅前"}), saved);
    // Before it: replaced by the parlour's text.
    EXPECT_EQ(premisesOf({"--kaitensu", "30", "--giveup", "5000", "--parlour", "駅前"}), saved);
    // After it: the option's text.
    Zentei changed = saved;
    changed.kaitensu = 30.0f;
    EXPECT_EQ(premisesOf({"--parlour", "駅前", "--kaitensu", "30"}), changed);
    // The report reads it the same way.
    const ReportParse report =
        parseReportArgs({"--out", "r.html", "--parlour", "駅前", "--kaitensu", "30"});
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(report.options.zentei, changed);
}

// An override the parlour's other premises refuse names both options, the
// parlour's marked as its.
TEST_F(ParlourOption, ACheckAcrossTheParlourAndAnOverrideNamesBoth) {
    saveOneYen();
    const ParseResult p =
        parseArgs({"--seed", "1", "--days", "1", "--parlour", "駅前", "--kankin", "2.27"});
    ASSERT_EQ(p.error, "");
    std::ostringstream out, err;
    EXPECT_EQ(runDriver(p.options, out, err, false), 2);
    EXPECT_EQ(err.str(),
              "zelbo-sim: --kankin 2.27, --kasidama 1円 (店 駅前): "
              "換金率（2.27円／個）は貸玉料金（1円／個）以下にして下さい。\n"
              "使い方は zelbo-sim --help を見て下さい。\n");
    EXPECT_EQ(out.str(), "");
}

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs zelbo-sim with the arguments, in the test's environment.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& dir) {
    const std::string outPath = dir + "/out", errPath = dir + "/err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(ZELBO_SIM_PATH)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        if (!std::freopen(outPath.c_str(), "w", stdout) ||
            !std::freopen(errPath.c_str(), "w", stderr)) {
            std::_Exit(127);
        }
        ::execv(ZELBO_SIM_PATH, argv.data());
        std::_Exit(127);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128, readFile(outPath), readFile(errPath)};
}

// Each thing wrong with the parlour is a line of its own after the
// program's name, and nothing runs.
TEST_F(ParlourOption, AParlourThatCannotBeUsedStopsBothModesWithEachProblem) {
    writeByHand(
        "[店 A]\n"
        "kaitensu = 22\n"
        "colour = red\n"
        "syoritu = 200\n"
        "[店 B]\n"
        "kasidama = 3円\n");
    struct Row {
        std::string name;
        std::vector<std::string> lines;  // after "zelbo-sim: "
    };
    const Row rows[] = {
        {"A",
         {m_path + ":3: 不明な項目です: colour",
          m_path + ":4: syoritu = 200: 始動口賞球率は０～１００％の範囲内です。"}},
        {"B", {m_path + ":6: kasidama = 3円: 貸玉料金は４円・２円・１円・０．５円のどれかです。"}},
        {"C", {"保存した店にありません: C (" + m_path + " の店: A、B)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string csv = m_dir + "/days.csv";
        const ProgramRun plain = runProgram(
            {"--seed", "1", "--days", "1", "--parlour", row.name, "--days-csv", csv}, m_dir);
        std::string expected;
        for (const std::string& line : row.lines) {
            expected += "zelbo-sim: " + line + "\n";
        }
        EXPECT_EQ(plain.status, 2);
        EXPECT_EQ(plain.out, "");
        EXPECT_EQ(plain.err, expected + "使い方は zelbo-sim --help を見て下さい。\n");
        EXPECT_FALSE(fs::exists(csv));

        const ProgramRun report = runProgram(
            {"report", "--seed", "1", "--parlour", row.name, "--out", m_dir + "/r.html"}, m_dir);
        expected.clear();
        for (const std::string& line : row.lines) {
            expected += "zelbo-sim report: " + line + "\n";
        }
        EXPECT_EQ(report.status, 2);
        EXPECT_EQ(report.err, expected + "使い方は zelbo-sim report --help を見て下さい。\n");
        EXPECT_FALSE(fs::exists(m_dir + "/r.html"));
    }
}

}  // namespace
}  // namespace zelbo::cli
