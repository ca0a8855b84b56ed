#include "cli/driver.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "cli/clock_seed.h"
#include "cli/output_file.h"
#include "cli/parlour_store.h"
#include "cli/progress.h"
#include "engine/numbers.h"
#include "engine/shown_text.h"
#include "engine/simulation.h"

namespace zelbo::cli {

namespace {

// The option of a premise row: "--kaitensu".
std::string premiseOption(int row) {
    return "--" + std::string(premiseTable()[static_cast<std::size_t>(row)].key);
}

// A value rounded to a whole number, all digits, the same in every locale.
std::string wholeText(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
}

bool allFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// The overflow of a stored value, for the terminal.
std::string overflowText(const std::string& where) {
    return "エラー番号 6: 計算結果が浮動小数点数の範囲を超えました (オーバーフロー、" + where +
           ")。";
}

// Counts day ends and writes the day lines as the day end finds them.
class DriverListener : public NullListener {
public:
    explicit DriverListener(OutputFile* daysFile) : m_daysFile(daysFile) {}
    void ruikeiHyouji(const DigiState& s) override {
        ++m_daysDone;
        if (!allFinite({s.playSec, s.spinsNormal, s.kankinGaku, s.shishutsu, s.shushi, s.ruiHours,
                        s.ruiShushi})) {
            m_error = overflowText("day " + wholeText(s.dayNo - 1.0));
            return;
        }
        if (m_daysFile) {
            // dayNo has already moved on to the next day here.
            std::ostream& o = m_daysFile->stream();
            o << wholeText(s.dayNo - 1.0) << ',' << wholeText(s.playSec) << ','
              << wholeText(s.spinsNormal) << ',' << wholeText(s.hitsToday) << ','
              << wholeText(s.firstHitsToday) << ',' << wholeText(s.maxHamari) << ','
              << wholeText(s.maxRenchan) << ',' << wholeText(s.kankinGaku) << ','
              << wholeText(s.shishutsu) << ',' << wholeText(s.shushi) << '\n';
            // A full disk or a pipe whose reader has quit ends the run.
            if (m_daysFile->failed()) {
                m_error = "zelbo-sim: " + m_daysFile->writeError();
            }
        }
    }
    void errorHyouji(const ErrorReport& report, int form) override {
        m_error = errorMessage(report, form);
    }
    // Stream errors are checked when the file is closed; nothing here throws.
    bool mayFail() const override { return false; }
    // The day ends are all the driver needs.
    bool spinNotices() const override { return false; }
    std::uint64_t daysDone() const { return m_daysDone; }
    const std::string& error() const { return m_error; }

private:
    OutputFile* m_daysFile;
    std::uint64_t m_daysDone = 0;
    std::string m_error;
};

void drawProgress(std::ostream& err, std::uint64_t done, std::uint64_t total, double seconds) {
    ProgressState state;
    state.done = done;
    state.total = total;
    state.seconds = seconds;
    state.unit = "日";
    err << progressRedraw(state, terminalColumns(STDERR_FILENO)) << std::flush;
}

}  // namespace

// Day numbers are exact in a double up to 2^53.
constexpr std::uint64_t kMaxDays = 9007199254740992ULL - 1;

namespace {

// Without the ASCII blanks around it: the opening text " ４箱" is "４箱".
std::string_view bare(std::string_view t) {
    while (!t.empty() && t.front() == ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && t.back() == ' ') {
        t.remove_suffix(1);
    }
    return t;
}

// The columns a UTF-8 text takes on a terminal: two for the wide characters
// of East Asian scripts (kanji, kana, full-width forms), one for the rest,
// half-width kana among them.
std::size_t columns(std::string_view t) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (std::size_t k = 1; k < len && i + k < t.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3f);
        }
        i += len;
        const bool wide = (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) ||
                          (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0xf900 && cp <= 0xfaff) ||
                          (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
                          (cp >= 0xffe0 && cp <= 0xffe6) || cp >= 0x20000;
        n += wide ? 2 : 1;
    }
    return n;
}

// Words on lines of at most 80 columns: the first line goes on from
// column `at`, the others begin with `indent` blanks.
std::string wrapped(const std::vector<std::string>& words, std::size_t at, std::size_t indent) {
    constexpr std::size_t kWidth = 80;
    std::string out;
    bool first = true;
    for (const std::string& w : words) {
        const std::size_t width = columns(w);
        if (!first && at + 1 + width > kWidth) {
            out += '\n';
            out.append(indent, ' ');
            at = indent;
        } else if (!first) {
            out += ' ';
            ++at;
        }
        out += w;
        at += width;
        first = false;
    }
    return out;
}

// The words of a text, split at its blanks but not inside parentheses:
// "(貸玉料金 4 円のとき)" stays on one line.
std::vector<std::string> words(std::string_view t) {
    std::vector<std::string> out(1);
    int depth = 0;
    for (char c : t) {
        depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
        if (c == ' ' && depth == 0) {
            if (!out.back().empty()) {
                out.emplace_back();
            }
        } else {
            out.back() += c;
        }
    }
    if (out.back().empty()) {
        out.pop_back();
    }
    return out;
}

}  // namespace

std::string premiseUsageText() {
    // The option and its argument take this many columns, after two blanks
    // and before one; the list of a choice is indented a little further.
    constexpr std::size_t kOptionColumns = 18;
    constexpr std::size_t kHelpColumn = 2 + kOptionColumns + 1;
    std::string o =
        "前提オプション (前提入力の各欄と同じ文字列を取ります。[ ] は省略時の値):\n"
        "  --parlour NAME     保存した店 NAME の前提をすべての欄に使います。店は\n"
        "                     $XDG_CONFIG_HOME/zelbo/parlours.conf (既定では\n"
        "                     ~/.config/zelbo/parlours.conf) にあります。後に続く前提\n"
        "                     オプションは店の前提を上書きし、前にあるものは店の前提に\n"
        "                     置き換わります\n";
    for (const PremiseRow& row : premiseTable()) {
        std::string option = "--" + std::string(row.key) + ' ' + std::string(row.helpArg);
        option.resize(std::max(option.size(), kOptionColumns), ' ');
        std::vector<std::string> help = words(row.help);
        help.push_back('[' + std::string(bare(row.opening)) + ']' +
                       (row.kind == PremiseKind::Choice ? ":" : ""));
        o += "  " + option + ' ' + wrapped(help, 2 + option.size() + 1, kHelpColumn) + '\n';
        if (row.kind == PremiseKind::Choice) {
            std::vector<std::string> texts;
            for (const std::string& t : row.list(Zentei{})) {
                texts.emplace_back(bare(t));
            }
            o += std::string(kHelpColumn + 2, ' ') +
                 wrapped(texts, kHelpColumn + 2, kHelpColumn + 2) + '\n';
        }
    }
    return o +
           "  営業形態・ﾗｯｷｰﾀｲﾑｻｰﾋﾞｽ・ﾄﾞﾙ箱規制の文字列は、前後の空白を問わず、\n"
           "  数字と「:」「-」は全角でも半角でも、中点は「･」でも「・」でも構いません。\n"
           "  それ以外の文字列はエラーになります。貸玉料金は「円」を付けても付けなくても、\n"
           "  数字は全角でも半角でも構いません。\n";
}

std::string usageText() {
    return "使い方: zelbo-sim [--seed S] [--days N] [前提オプション] [--days-csv FILE]\n"
           "                  [--history-csv FILE] [--quiet] [--]\n"
           "        zelbo-sim report ... (zelbo-sim report --help)\n"
           "\n"
           "  --seed S           乱数の種 (符号なし64ビット整数)。省略時は時計から取り、\n"
           "                     標準エラーに seed=S と表示します\n"
           "  --days N           N 日が終わるまで実行します [30]\n"
           "  --days-csv FILE    一日ごとの成績を CSV で書き出します\n"
           "  --history-csv FILE 大当り履歴の保存行を CSV で書き出します\n"
           "  --quiet            進行状況を表示しません\n"
           "  --help             この説明を表示します\n"
           "  --version          版を表示します\n"
           "  --                 オプションの終わり (その後に引数は取りません)\n"
           "\n" +
           premiseUsageText() +
           "\n"
           "例: zelbo-sim --seed 42 --days 100 --kaitensu 22 --giveup 無制限 --days-csv days.csv\n"
           "\n"
           "期待値・ボーダー・収支分布の報告: zelbo-sim report --help\n";
}

std::optional<std::uint64_t> parseUnsigned(const std::string& text) {
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (v > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        v = v * 10 + digit;
    }
    return v;
}

ParseResult parseArgs(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (int i = 0; i < kZenteiRows; ++i) {
        o.premiseTexts[static_cast<std::size_t>(i)] = std::string(zenteiOpeningTexts()[i]);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--" ends the options; no arguments follow them.
        if (args[i] == "--") {
            if (i + 1 < args.size()) {
                r.error = "余分な引数です: " + shownArg(args[i + 1]);
            }
            return r;
        }
        if (args[i].empty() || args[i][0] != '-' || args[i] == "-") {
            r.error = "余分な引数です: " + shownArg(args[i]);
            return r;
        }
        // "--option=value" stands for "--option value".
        std::string a = args[i];
        std::optional<std::string> inlineValue;
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            inlineValue = a.substr(a.find('=') + 1);
            a.resize(a.find('='));
        }
        const bool flag = a == "--help" || a == "-h" || a == "--quiet" || a == "--version";
        if (flag && inlineValue) {
            r.error = shownArg(a) + " は値を取りません。";
            return r;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--version") {
            o.version = true;
            continue;
        }
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                r.error = shownArg(a) + " には値が必要です。";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--seed") {
            if (!value(v)) {
                return r;
            }
            o.seed = parseUnsigned(v);
            if (!o.seed) {
                r.error = "--seed の値が正しくありません (0 以上の整数): " + shownArg(v);
                return r;
            }
        } else if (a == "--days") {
            if (!value(v)) {
                return r;
            }
            auto days = parseUnsigned(v);
            if (!days || *days == 0 || *days > kMaxDays) {
                r.error = "--days の値が正しくありません (1 以上 " + std::to_string(kMaxDays) +
                          " 以下の整数): " + shownArg(v);
                return r;
            }
            o.days = *days;
        } else if (a == "--days-csv") {
            if (!value(o.daysCsv)) {
                return r;
            }
            if (o.daysCsv.empty()) {
                r.error = "--days-csv のファイル名が空です。";
                return r;
            }
        } else if (a == "--history-csv") {
            if (!value(o.historyCsv)) {
                return r;
            }
            if (o.historyCsv.empty()) {
                r.error = "--history-csv のファイル名が空です。";
                return r;
            }
        } else if (a == "--parlour") {
            // The saved parlour's texts replace every row; the premise
            // options after it change them again.
            if (!value(v)) {
                return r;
            }
            ParlourPick pick = pickParlour(parlourFilePath(), v);
            if (!pick.errors.empty()) {
                for (const std::string& e : pick.errors) {
                    r.error += (r.error.empty() ? "" : "\n") + e;
                }
                return r;
            }
            o.premiseTexts = std::move(pick.texts);
            o.premiseSources.fill(PremiseSource::Parlour);
            o.parlour = v;
        } else {
            bool found = false;
            for (int k = 0; k < kZenteiRows; ++k) {
                if (a == premiseOption(k)) {
                    const auto row = static_cast<std::size_t>(k);
                    if (!value(o.premiseTexts[row])) {
                        return r;
                    }
                    o.premiseSources[row] = PremiseSource::Given;
                    found = true;
                    break;
                }
            }
            if (!found) {
                r.error = "不明なオプションです: " + shownArg(a);
                return r;
            }
        }
    }
    return r;
}

std::string shownArg(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    auto hex = [](unsigned char c) { return std::string("\\x") + kHex[c >> 4] + kHex[c & 15]; };
    bool plain = !text.empty();
    std::string inner;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c < 0x20 || c == 0x7f) {
            inner += hex(c);
            plain = false;
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // A control character of the upper range (U+0080..U+009F).
            inner += hex(c) + hex(next);
            ++i;
            plain = false;
        } else if (c == '\'') {
            inner += "'\\''";
            plain = false;
        } else {
            plain = plain && c != ' ' && c != '"' && c != '\\' && c != '$' && c != '`';
            inner += static_cast<char>(c);
        }
    }
    return plain ? text : "'" + inner + "'";
}

std::vector<std::string> ParseResult::errorLines() const {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < error.size();) {
        const std::size_t end = std::min(error.find('\n', at), error.size());
        lines.push_back(error.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> premiseErrors(const Options& options, const ZenteiCheckResult& check) {
    // The option and its text, and where the text came from when the
    // option was not given: "--kankin 2.27 (既定値)".
    auto named = [&](int row) {
        row = std::clamp(row, 0, kZenteiRows - 1);
        const auto i = static_cast<std::size_t>(row);
        const std::string& text = options.premiseTexts[i];
        switch (options.premiseSources[i]) {
            case PremiseSource::Default:
                return premiseOption(row) + ' ' + shownArg(std::string(bare(text))) + " (既定値)";
            case PremiseSource::Parlour:
                return premiseOption(row) + ' ' + shownArg(std::string(bare(text))) + " (店 " +
                       shownText(options.parlour) + ")";
            case PremiseSource::Given:
                break;
        }
        return premiseOption(row) + ' ' + shownArg(text);
    };
    if (check.error.number != 0) {
        return {named(check.errorRow) + ": 値が大きすぎます (エラー番号 " +
                std::to_string(check.error.number) + ": " + check.error.description + ")"};
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < check.messages.size(); ++i) {
        const int row = i < check.messageRows.size() ? check.messageRows[i] : 0;
        const int also = i < check.messageAlsoRows.size() ? check.messageAlsoRows[i] : -1;
        lines.push_back(named(row) + (also >= 0 ? ", " + named(also) : std::string()) + ": " +
                        check.messages[i]);
    }
    return lines;
}

int runDriver(const Options& options, std::ostream& out, std::ostream& err, bool progress) {
    const char* const kHint = "使い方は zelbo-sim --help を見て下さい。\n";
    const ZenteiCheckResult check = Zentei_Check(options.premiseTexts);
    if (!check.ok()) {
        for (const std::string& line : premiseErrors(options, check)) {
            err << "zelbo-sim: " << line << '\n';
        }
        err << kHint;
        return 2;
    }
    // Every target is checked before the run: a long run must not fail at
    // its end for want of a writable file.
    if (std::string e = OutputFile::sameFile({options.daysCsv, options.historyCsv}); !e.empty()) {
        err << "zelbo-sim: " << e << '\n' << kHint;
        return 2;
    }
    OutputFile daysFile;
    OutputFile historyFile;
    for (auto [file, path] :
         {std::pair{&daysFile, &options.daysCsv}, std::pair{&historyFile, &options.historyCsv}}) {
        if (path->empty()) {
            continue;
        }
        if (std::string e = file->prepare(*path); !e.empty()) {
            err << "zelbo-sim: " << e << '\n' << kHint;
            return 2;
        }
    }
    if (daysFile.isOpen()) {
        daysFile.stream() << "day,playSec,spinsNormal,hitsToday,firstHitsToday,maxHamari,"
                             "maxRenchan,kankinGaku,shishutsu,shushi\n";
    }

    const std::uint64_t seed = options.seed ? *options.seed : clockSeed(err);

    HistoryStore store;
    DriverListener listener(daysFile.isOpen() ? &daysFile : nullptr);
    Simulation sim(store, listener);
    sim.setPremises(check.zentei);
    sim.seed(seed);
    sim.start();

    ProgressPace pace(false);
    while (listener.daysDone() < options.days) {
        // A day at a time: the listener hears nothing but the day ends, so
        // a day is all that can change what the loop looks at.
        DayDraws draws;
        sim.spinDay([](const DigiState&) {}, draws);
        if (!listener.error().empty()) {
            err << listener.error() << '\n';
            return 1;
        }
        if (progress && pace.due(listener.daysDone(), options.days)) {
            drawProgress(err, listener.daysDone(), options.days, pace.seconds());
        }
    }
    if (progress) {
        err << '\n';
    }

    if (historyFile.isOpen()) {
        auto& h = historyFile.stream();
        h << "row,day,playSec,shushi,text\n";
        for (int i = 1; i <= HistoryStore::kRows; ++i) {
            const JackpotRecord& row = store.row(i);
            if (row.day == 0) {
                continue;
            }
            h << i << ',' << wholeText(row.day) << ',' << wholeText(row.playSec) << ','
              << wholeText(row.shushi) << ",\"" << std::string(row.text.data(), row.text.size())
              << "\"\n";
        }
    }
    sim.settle();
    const auto values = ruikeiValues(sim.state());
    for (double v : values) {
        if (!std::isfinite(v)) {
            err << overflowText("累計成績") << '\n';
            return 1;
        }
    }
    if (std::string e = OutputFile::commitAll({&daysFile, &historyFile}); !e.empty()) {
        err << "zelbo-sim: " << e << '\n';
        return 1;
    }

    // Standard output carries one format only: with a file written there,
    // the summary goes to standard error.
    std::ostream& summary = daysFile.toStdout() || historyFile.toStdout() ? err : out;
    // clang-format off
    static const char* const kNames[12] = {
        "ruiHours", "ruiSpinsNormal", "ruiHits", "ruiFirstHits", "firstHitRate", "ruiMaxHamari",
        "ruiMaxRenchan", "ruiKankinGaku", "ruiShishutsu", "ruiShushi", "hourly", "ruiMaxShushi",
    };
    // clang-format on
    for (int i = 0; i < 12; ++i) {
        summary << kNames[i] << '=' << plainText(values[static_cast<std::size_t>(i)]) << '\n';
    }
    summary << "rirekiCount=" << plainText(store.rirekiCount) << '\n';
    summary << "rirekiFull=" << store.rirekiFull << '\n';
    return 0;
}

}  // namespace zelbo::cli
