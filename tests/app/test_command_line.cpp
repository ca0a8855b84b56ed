#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zelbo_version.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the window program with no display of any kind: a program that
// touched the window system here would abort.
ProgramRun runZelbo(const std::string& args, const std::string& env = "") {
    const fs::path dir =
        fs::temp_directory_path() / ("zelbo_app_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + env + " " +
                            std::string(ZELBO_PATH) + " " + args + " >" + (dir / "out").string() +
                            " 2>" + (dir / "err").string() + " </dev/null";
    const int raw = std::system(cmd.c_str());
    ProgramRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), readFile(dir / "out"),
                 readFile(dir / "err")};
    fs::remove_all(dir);
    return r;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(WindowCommandLine, HelpAndVersionAnswerWithoutADisplay) {
    for (const char* args : {"--help", "-h"}) {
        const ProgramRun r = runZelbo(args);
        EXPECT_EQ(r.status, 0) << args << r.err;
        EXPECT_EQ(firstLine(r.out), "使い方: zelbo [--help] [--version]") << args;
        EXPECT_EQ(r.err, "") << args;
    }
    const ProgramRun v = runZelbo("--version");
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(firstLine(v.out),
              std::string("zelbo (ゼルボシミュレーション) ") + zelbo::kPackageVersion);
    EXPECT_EQ(v.err, "");
}

// The window takes no other argument, Qt's own options included: each is
// refused by name, with exit status 2 and nothing on stdout; the name shows
// its control characters as \xNN.
TEST(WindowCommandLine, AnyOtherArgumentIsRefused) {
    struct Row {
        const char* args;
        const char* message;
    };
    // clang-format off
    const Row rows[] = {
        {"--bogus",             "zelbo: 不明なオプションです: --bogus"},
        {"-platform offscreen", "zelbo: 不明なオプションです: -platform"},
        {"--style=fusion",      "zelbo: 不明なオプションです: --style=fusion"},
        {"report",              "zelbo: 余分な引数です: report"},
        {"-- --help",           "zelbo: 余分な引数です: --help"},
        {"--help=1",            "zelbo: 引数が正しくありません: --help=1"},
        {"--version --seed 1",  "zelbo: 不明なオプションです: --seed"},
        {"\"$(printf 'a\\033[2J')\"", "zelbo: 余分な引数です: a\\x1b[2J"},
        // The 8-bit controls (C1, U+0080..U+009F) and DEL as well.
        {"\"$(printf 'a\\302\\233b')\"", "zelbo: 余分な引数です: a\\xc2\\x9bb"},
        {"\"$(printf -- '--x\\177')\"", "zelbo: 不明なオプションです: --x\\x7f"},
        {"\"$(printf -- '--\\302\\2052J=1')\"", "zelbo: 不明なオプションです: --\\xc2\\x852J=1"},
    };
    // clang-format on
    for (const Row& row : rows) {
        const ProgramRun r = runZelbo(row.args);
        EXPECT_EQ(r.status, 2) << row.args;
        EXPECT_EQ(r.out, "") << row.args;
        EXPECT_EQ(r.err, std::string(row.message) + "\n使い方は zelbo --help を見て下さい。\n")
            << row.args;
    }
}

// Without a display, or with a platform that cannot be loaded, the window
// says it cannot open and ends with status 1; it does not abort.
TEST(WindowCommandLine, NoWindowSystemIsAPlainFailure) {
    for (const char* env : {"", "QT_QPA_PLATFORM=nosuchplatform"}) {
        const ProgramRun r = runZelbo("", env);
        EXPECT_EQ(r.status, 1) << env << r.err;
        EXPECT_NE(r.err.find("zelbo: ウィンドウを開けません: "), std::string::npos) << env << r.err;
        EXPECT_EQ(r.out, "") << env;
    }
}

}  // namespace
