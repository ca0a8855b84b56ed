/*
 * Runs the report subcommand: it reads the options, simulates many independent runs through
 * buildReport, and writes an HTML report plus an optional JSON copy. parseReportArgs takes the
 * report-only options itself and passes every other argument to the shared parseArgs. It then
 * checks the limits and the premise texts. runReportCommand handles errors, help and version
 * first, then opens the output files before the long computation. It picks a clock seed if none
 * was given, redraws progress under a mutex, and commits both files together.
 */
#include "cli/report_command.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <mutex>
#include <optional>
#include <ostream>

#include "cli/clock_seed.h"
#include "cli/driver.h"
#include "cli/html_report.h"
#include "cli/output_file.h"
#include "cli/progress.h"
#include "cli/report_format.h"
#include "cli/report_json.h"
#include "engine/zentei_check.h"
#include "zelbo_version.h"

namespace zelbo::cli {

using namespace analysis;

namespace {

// The most days a report keeps (runs × days); each takes 20 bytes.
constexpr std::uint64_t kMaxReportDays = 5'000'000;
// Upper bound for --threads, matching the 1〜256 range named in its error message.
constexpr std::uint64_t kMaxThreads = 256;
// The ruin table's losses: at most this many, each at most this many yen.
constexpr std::size_t kMaxRuinLosses = 20;
constexpr double kMaxRuinLoss = 1e15;

}  // namespace

// Splits the text on commas. Each piece must be consumed whole by from_chars, and must be a
// positive, finite whole number no larger than kMaxRuinLoss. An empty text, an empty piece
// ("1,,2") or a trailing comma fails. from_chars also accepts exponent forms, so "1e5" passes as
// 100000.
std::optional<std::vector<double>> parseRuinLosses(const std::string& text) {
    std::vector<double> losses;
    std::size_t at = 0;
    for (;;) {
        // find gives npos when no comma is left, and min turns that into the string's end, so the
        // last piece runs to the end.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const char* first = text.data() + at;
        const char* last = text.data() + comma;
        double v = 0;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // Besides 0 and negative values, this rejects fractions such as 1.5, because floor changes
        // them.
        if (first == last || ec != std::errc() || ptr != last || !std::isfinite(v) || !(v > 0) ||
            v > kMaxRuinLoss || v != std::floor(v)) {
            return std::nullopt;
        }
        losses.push_back(v);
        if (comma == text.size()) {
            break;
        }
        at = comma + 1;
    }
    // The result is sorted ascending with duplicates removed: "300000,100000,100000" becomes
    // {100000, 300000}.
    std::sort(losses.begin(), losses.end());
    losses.erase(std::unique(losses.begin(), losses.end()), losses.end());
    // The count limit applies after duplicates are removed, so 21 entries with one repeat still
    // pass.
    if (losses.size() > kMaxRuinLosses) {
        return std::nullopt;
    }
    return losses;
}

std::string reportUsageText() {
    return "使い方: zelbo-sim report [--seed S] [--runs R] [--days N] [--threads T]\n"
           "                         [前提オプション] --out FILE.html [--json FILE] [--]\n"
           "\n"
           "  --seed S     乱数の種 (符号なし64ビット整数)。省略時は時計から取り、\n"
           "               標準エラーに seed=S と表示します\n"
           "  --runs R     独立な走行の数 [1000]\n"
           "  --days N     一走行の日数 [30]\n"
           "  --threads T  使うスレッド数 [全コア]。結果はスレッド数によりません\n"
           "  --ruin L,... 破産リスクの表に載せる累計の負け額 (1 円単位、カンマ区切り)\n"
           "               [100000,300000]\n"
           "  --out FILE   レポート (HTML) の書き出し先\n"
           "  --json FILE  同じ数値を JSON でも書き出します\n"
           "  --quiet      進行状況を表示しません\n"
           "  --help       この説明を表示します\n"
           "  --version    版を表示します\n"
           "  --           オプションの終わり (その後に引数は取りません)\n"
           "\n" +
           premiseUsageText() +
           "\n"
           "走行 k (1 から数えます) の種は、S から SplitMix64 を k 回進めた k 番目の出力です。\n"
           "zelbo-sim --seed <その種> --days N [同じ前提] で走行 k をそのまま再現できます。\n"
           "\n"
           "例: zelbo-sim report --seed 42 --out report.html --json report.json\n";
}

// Stops at the first error. fail records the message and returns a copy of r, so that copy holds
// the message.
ReportParse parseReportArgs(const std::vector<std::string>& args) {
    ReportParse r;
    ReportCommandOptions& o = r.options;
    std::vector<std::string> rest;
    bool outGiven = false;
    auto fail = [&](std::string message) {
        r.errors.push_back(std::move(message));
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // After "--" nothing is an option.
        if (args[i] == "--") {
            // The "--" itself goes into rest as well, so parseArgs sees the end of options and
            // rejects anything after it.
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        // "--option=value" stands for "--option value".
        std::string a = args[i];
        std::optional<std::string> inlineValue;
        // Only "--" arguments are split, at the first '='. For example, "--runs=500" gives the
        // name "--runs" and the value "500".
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            inlineValue = a.substr(a.find('=') + 1);
            a.resize(a.find('='));
        }
        const bool ours =
            a == "--runs" || a == "--threads" || a == "--out" || a == "--json" || a == "--ruin";
        // These two are rejected by name before any value is looked at.
        if (a == "--days-csv" || a == "--history-csv") {
            return fail(shownArg(a) + " は report では使えません。");
        }
        // Unclaimed arguments go to parseArgs in their original text, including any "=value".
        if (!ours) {
            rest.push_back(args[i]);
            continue;
        }
        // A separate value is taken from the next argument as it stands, even if that argument
        // starts with "--".
        if (!inlineValue && i + 1 >= args.size()) {
            return fail(shownArg(a) + " には値が必要です。");
        }
        const std::string v = inlineValue ? *inlineValue : args[++i];
        if (a == "--runs") {
            const auto n = parseUnsigned(v);
            if (!n || *n == 0) {
                return fail("--runs の値が正しくありません (1 以上の整数): " + shownArg(v));
            }
            o.runs = *n;
        } else if (a == "--threads") {
            const auto n = parseUnsigned(v);
            if (!n || *n == 0 || *n > kMaxThreads) {
                return fail("--threads の値が正しくありません (1〜256 の整数): " + shownArg(v));
            }
            o.threads = static_cast<unsigned>(*n);
        } else if (a == "--ruin") {
            const auto losses = parseRuinLosses(v);
            if (!losses) {
                return fail(
                    "--ruin の値が正しくありません (1 円以上 10^15 円以下の円単位の金額を"
                    "カンマで区切って 20 個まで): " +
                    shownArg(v));
            }
            o.ruinLosses = *losses;
        } else if (a == "--out") {
            if (v.empty()) {
                return fail("--out のファイル名が空です。");
            }
            o.out = v;
            outGiven = true;
        } else {
            if (v.empty()) {
                return fail("--json のファイル名が空です。");
            }
            o.json = v;
        }
    }
    // parseArgs supplies the seed, days, quiet, help, version and premise texts that report shares
    // with the plain command.
    const ParseResult plain = parseArgs(rest);
    if (!plain.error.empty()) {
        r.errors = plain.errorLines();
        return r;
    }
    o.help = plain.options.help;
    o.version = plain.options.version;
    // Help and version return before the --out requirement, so they work without a target.
    if (o.help || o.version) {
        return r;
    }
    o.quiet = plain.options.quiet;
    o.days = plain.options.days;
    if (plain.options.seed) {
        o.seed = *plain.options.seed;
        o.seedGiven = true;
    }
    if (!outGiven) {
        return fail("--out でレポートの書き出し先を指定して下さい。");
    }
    // sameFile returns error text when the HTML and JSON targets name the same file.
    if (std::string e = OutputFile::sameFile({o.out, o.json}); !e.empty()) {
        return fail(e);
    }
    // The test divides instead of multiplying runs by days, so the product cannot overflow. With
    // 30 days, the limit is 5,000,000 / 30 = 166,666 runs, and 166,667 fails.
    if (o.runs > kMaxReportDays / o.days) {
        return fail("走行数×日数が多すぎます (最大 " + std::to_string(kMaxReportDays) + " 日)。");
    }
    const ZenteiCheckResult check = Zentei_Check(plain.options.premiseTexts);
    if (!check.ok()) {
        r.errors = premiseErrors(plain.options, check);
        return r;
    }
    o.zentei = check.zentei;
    return r;
}

// Returns 2 for argument or target errors, 1 when computing or committing fails, and 0 otherwise.
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool stderrIsTerminal) {
    ReportParse parsed = parseReportArgs(args);
    if (!parsed.errors.empty()) {
        for (const auto& e : parsed.errors) {
            err << "zelbo-sim report: " << e << '\n';
        }
        err << "使い方は zelbo-sim report --help を見て下さい。\n";
        return 2;
    }
    ReportCommandOptions& o = parsed.options;
    if (o.help) {
        out << reportUsageText();
        return 0;
    }
    if (o.version) {
        out << versionText("zelbo-sim");
        return 0;
    }
    // Refuse an unwritable target before the long work, not after it.
    OutputFile outFile;
    OutputFile jsonFile;
    // The JSON target is optional, and an empty path skips it. --out was already required by the
    // parser.
    for (auto [file, path] : {std::pair{&outFile, &o.out}, std::pair{&jsonFile, &o.json}}) {
        if (path->empty()) {
            continue;
        }
        if (std::string e = file->prepare(*path); !e.empty()) {
            err << "zelbo-sim report: " << e << '\n'
                << "使い方は zelbo-sim report --help を見て下さい。\n";
            return 2;
        }
    }
    // clockSeed is given err, where the chosen seed is reported so the runs can be reproduced.
    if (!o.seedGiven) {
        o.seed = clockSeed(err);
        o.seedGiven = true;
    }

    // Without a terminal, or with --quiet, progress stays empty and buildReport gets no callback
    // to call.
    const bool showProgress = stderrIsTerminal && !o.quiet;
    ProgressPace pace(true);
    std::mutex progressLock;
    ProgressFn progress;
    if (showProgress) {
        progress = [&](const char* label, std::uint64_t done, std::uint64_t total) {
            // The lock makes concurrent callers take turns, so pace and err are used by one caller
            // at a time.
            std::lock_guard lock(progressLock);
            // pace.due thins out redraws, so most calls return without writing.
            if (!pace.due(done, total)) {
                return;
            }
            ProgressState state;
            state.done = done;
            state.total = total;
            state.seconds = pace.seconds();
            state.label = label;
            err << progressRedraw(state, terminalColumns(STDERR_FILENO)) << std::flush;
        };
    }

    ReportData data;
    try {
        data = buildReport(o, ReportBudget{}, progress);
    } catch (const std::exception& e) {
        // Ends the in-place progress line so the error starts on a fresh line.
        if (showProgress) {
            err << '\n';
        }
        err << "zelbo-sim report: 計算できませんでした: " << e.what() << '\n';
        return 1;
    }
    const double seconds = pace.seconds();
    if (showProgress) {
        // Overwrites the progress line with spaces one column short of the width, then returns the
        // cursor to print the elapsed time.
        err << '\r'
            << std::string(static_cast<std::size_t>(terminalColumns(STDERR_FILENO) - 1), ' ')
            << '\r';
        err << std::fixed << std::setprecision(1) << seconds << " 秒\n";
    }

    // Text goes into the prepared streams. Nothing becomes final until commitAll succeeds.
    outFile.stream() << htmlReport(data);
    if (jsonFile.isOpen()) {
        jsonFile.stream() << jsonReport(data);
    }
    // Both files are committed in one call. A failure there gives exit code 1 and no summary.
    if (std::string e = OutputFile::commitAll({&outFile, &jsonFile}); !e.empty()) {
        err << "zelbo-sim report: " << e << '\n';
        return 1;
    }
    // Standard output carries one format only: with a file written there,
    // the summary goes to standard error.
    std::ostream& summary = outFile.toStdout() || jsonFile.toStdout() ? err : out;
    summary << summaryText(data, o.out, o.json);
    return 0;
}

}  // namespace zelbo::cli
