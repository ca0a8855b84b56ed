// A message that repeats what the user typed shows its control characters
// (C0, DEL and C1) as \xNN, in both modes of zelbo-sim: nothing typed can
// move the cursor, retitle the terminal or hide a line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/report_format.h"
#include "engine/shown_text.h"

namespace zelbo::cli {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so a missing
// error log shows up as an empty message.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The exit code of the run, or 128 when the child did not exit normally, together with everything
// it wrote to standard error.
struct ProgramRun {
    int status;
    std::string err;
};

// Runs zelbo-sim with the arguments and an empty configuration folder.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& dir) {
    // Standard error goes to a file in the scratch folder so the parent can read it once the child
    // has ended.
    const std::string errPath = dir + "/err";
    const std::string config = dir + "/config";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // argv starts with the program's path and ends with a null pointer, as execv requires; the
        // pointers refer to the caller's strings, which live until execv replaces the child.
        std::vector<char*> argv{const_cast<char*>(ZELBO_SIM_PATH)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // Standard output is discarded and standard error is captured; if either redirection
        // fails, the child exits with 127 without running the program.
        if (!std::freopen("/dev/null", "w", stdout) ||
            !std::freopen(errPath.c_str(), "w", stderr)) {
            // _Exit skips the exit handlers and test-framework cleanup that the forked copy
            // inherited.
            std::_Exit(127);
        }
        ::execv(ZELBO_SIM_PATH, argv.data());
        // Reached only when execv itself failed.
        std::_Exit(127);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128, readFile(errPath)};
}

struct UserText {
    const char* name;
    std::vector<std::string> args;  // "{dir}" stands for a scratch folder
    std::string shown;              // what the message shows
};

// Lets the test framework print a case by its name instead of its bytes, so the control characters
// in the arguments stay out of the test log.
void PrintTo(const UserText& c, std::ostream* os) {
    *os << c.name;
}

// Replaces every "{dir}" with the folder (5 is its length): "{dir}/d.csv" in
// "/tmp/zelbo-user-texts-ab12CD" becomes "/tmp/zelbo-user-texts-ab12CD/d.csv".
std::string inDir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        text.replace(at, 5, dir);
    }
    return text;
}

class UserTextInMessage : public ::testing::TestWithParam<UserText> {};

TEST_P(UserTextInMessage, IsShownWithItsControlCharactersWritten) {
    // mkdtemp fills in the Xs in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zelbo-user-texts-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args) {
        args.push_back(inDir(a, dir));
    }
    const ProgramRun r = runProgram(args, dir);
    // Every case is a rejected input, which the program reports with exit status 2.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(inDir(GetParam().shown, dir)), std::string::npos) << r.err;
    std::istringstream lines(r.err);
    // No line of the error output may hold a control character; a failing line is printed through
    // shownText so the test log stays readable.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(hasControl(line)) << shownText(line);
    }
    fs::remove_all(dir);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, UserTextInMessage, ::testing::Values(
    UserText{"Days", {"--days", "1\x1b]0;x\x07"},
             "--days の値が正しくありません (1 以上 9007199254740991 以下の整数): '1\\x1b]0;x\\x07'"},
    UserText{"Seed", {"--seed", "\xc2\x9b" "5"},
             "--seed の値が正しくありません (0 以上の整数): '\\xc2\\x9b5'"},
    UserText{"UnknownOption", {"--\x1b[31m"}, "不明なオプションです: '--\\x1b[31m'"},
    UserText{"Premise", {"--eigyo", "\x7f"}, "--eigyo '\\x7f': "},
    UserText{"Parlour", {"--parlour", "x\x1b]0;t\x07"}, "保存した店にありません: x\\x1b]0;t\\x07 ("},
    UserText{"DaysCsv", {"--days-csv", "{dir}/no\x1b[2J/d.csv"},
             "ファイルに書き込めません: {dir}/no\\x1b[2J/d.csv (フォルダーがありません)"},
    UserText{"SameFile", {"--days-csv", "{dir}/d\xc2\x85", "--history-csv", "{dir}/d\xc2\x85"},
             "同じファイルに二つの出力は書けません: {dir}/d\\xc2\\x85 と {dir}/d\\xc2\\x85"},
    UserText{"Runs", {"report", "--runs", "\x1b[2J", "--out", "r.html"},
             "--runs の値が正しくありません (1 以上の整数): '\\x1b[2J'"},
    UserText{"Threads", {"report", "--threads", "1\x08", "--out", "r.html"},
             "--threads の値が正しくありません (1〜256 の整数): '1\\x08'"},
    UserText{"Ruin", {"report", "--ruin", "100\x1b" "c", "--out", "r.html"},
             "カンマで区切って 20 個まで): '100\\x1bc'"},
    UserText{"ReportPremise", {"report", "--kasidama", "1\xc2\x9d", "--out", "r.html"},
             "--kasidama '1\\xc2\\x9d': "},
    UserText{"Out", {"report", "--out", "{dir}/no\x07/r.html"},
             "ファイルに書き込めません: {dir}/no\\x07/r.html (フォルダーがありません)"},
    UserText{"Json", {"report", "--out", "{dir}/r.html", "--json", "{dir}/no\x1b/r.json"},
             "ファイルに書き込めません: {dir}/no\\x1b/r.json (フォルダーがありません)"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

// The report's summary names the files it wrote as the user named them,
// their control characters written out.
TEST(ReportSummary, NamesTheFilesWithTheirControlCharactersWritten) {
    analysis::ReportData d;
    // One name holds a title-setting escape sequence and the other a two-byte C1 character.
    const std::string s = summaryText(d, "r\x1b]0;x\x07.html", "j\xc2\x9b.json");
    // The newlines that separate the lines are kept, and only the characters inside the names are
    // written out.
    EXPECT_NE(s.find("レポート: r\\x1b]0;x\\x07.html\nJSON: j\\xc2\\x9b.json\n"), std::string::npos)
        << s;
    std::istringstream lines(s);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(hasControl(line)) << shownText(line);
    }
}

}  // namespace
}  // namespace zelbo::cli
