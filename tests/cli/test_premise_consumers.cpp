// Every premise of the table reaches every place that names the premises:
// the usage texts, the bash completion and both man pages as the build
// generates them, the report's premises table and JSON, and the replay
// commands. A premise added to the table alone passes; a consumer that
// misses one fails naming it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/driver.h"
#include "cli/html_report.h"
#include "cli/report_command.h"
#include "cli/report_format.h"
#include "cli/report_json.h"
#include "engine/premise_table.h"
#include "engine/zentei_check.h"

namespace zelbo::cli {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A word for sh, in single quotes.
std::string quotedForShell(const std::string& w) {
    std::string q = "'";
    for (char c : w) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// What the generated completion offers after `words` (the last one is
// completed), each reply as the shell hands it over, one a line.
std::vector<std::string> completions(const std::vector<std::string>& words) {
    static const char* const kScript = R"SH(
export LC_ALL=C.UTF-8
source "$1"; shift
COMP_WORDS=(zelbo-sim "$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
_zelbo_sim zelbo-sim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
for q in "${COMPREPLY[@]}"; do eval "v=$q"; printf '%s\n' "$v"; done
)SH";
    std::string cmd = "bash -c " + quotedForShell(kScript) + " zelbo " +
                      quotedForShell(ZELBO_SIM_COMPLETION_PATH);
    for (const std::string& w : words) {
        cmd += ' ' + quotedForShell(w);
    }
    std::vector<std::string> replies;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return replies;
    }
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
        out.append(buf, n);
    }
    pclose(p);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        replies.push_back(line);
    }
    return replies;
}

bool offers(const std::vector<std::string>& replies, const std::string& text) {
    return std::find(replies.begin(), replies.end(), text) != replies.end();
}

// Whether a man page names the option, as roff writes it ("\-\-kaitensu").
bool manNames(const std::string& page, const std::string& option) {
    std::string text;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page.compare(i, 2, "\\-") == 0) {
            text += '-';
            ++i;
        } else {
            text += page[i];
        }
    }
    for (std::size_t at = text.find(option); at != std::string::npos;
         at = text.find(option, at + 1)) {
        const char next = at + option.size() < text.size() ? text[at + option.size()] : ' ';
        const bool partOfName =
            (next >= 'a' && next <= 'z') || (next >= '0' && next <= '9') || next == '-';
        if (!partOfName) {
            return true;
        }
    }
    return false;
}

// The words of a command line as sh reads them: blanks between words,
// single quotes and backslashes as the replay commands write them.
std::vector<std::string> shellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string w;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            if (inWord) {
                words.push_back(w);
            }
            w.clear();
            inWord = false;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            w += line.substr(i + 1, close - i - 1);
            i = close;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            w += line[++i];
            inWord = true;
        } else {
            w += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(w);
    }
    return words;
}

std::array<std::string, kZenteiRows> openingTexts() {
    std::array<std::string, kZenteiRows> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = std::string(zenteiOpeningTexts()[i]);
    }
    return texts;
}

// Premises the check accepts with `row` off its default: a text of the
// row's own list, and where a check across two premises refuses it (a
// cheaper ball and the standard exchange rate), the other row from its list
// under the new premises.
std::optional<Zentei> offDefault(int row) {
    const PremiseRow& r = premiseTable()[static_cast<std::size_t>(row)];
    for (const std::string& text : r.list(Zentei{})) {
        std::array<std::string, kZenteiRows> texts = openingTexts();
        texts[static_cast<std::size_t>(row)] = text;
        ZenteiCheckResult check = Zentei_Check(texts);
        if (premiseAtDefault(r, check.zentei)) {
            continue;
        }
        for (int mend = 0; mend < 3 && !check.ok() && !check.messageRows.empty(); ++mend) {
            const int other =
                check.messageRows[0] != row ? check.messageRows[0] : check.messageAlsoRows[0];
            if (other < 0) {
                break;
            }
            const auto o = static_cast<std::size_t>(other);
            for (const std::string& t : premiseTable()[o].list(check.zentei)) {
                std::array<std::string, kZenteiRows> tried = texts;
                tried[o] = t;
                if (Zentei_Check(tried).ok()) {
                    texts = tried;
                    break;
                }
            }
            check = Zentei_Check(texts);
        }
        if (check.ok()) {
            return check.zentei;
        }
    }
    return std::nullopt;
}

// The "premises" line of the JSON of a report under the premises `z` (a
// report without runs: the premises are all that is looked at).
std::string reportPremisesJson(const Zentei& z) {
    analysis::ReportData d;
    d.options.zentei = z;
    const std::string json = jsonReport(d);
    const std::size_t at = json.find("\n  \"premises\": {");
    return at == std::string::npos ? std::string() : json.substr(at, json.find('\n', at + 1) - at);
}

class EveryPremise : public ::testing::TestWithParam<int> {
protected:
    const PremiseRow& row() const { return premiseTable()[static_cast<std::size_t>(GetParam())]; }
    std::string option() const { return "--" + std::string(row().key); }
};

TEST_P(EveryPremise, IsInBothUsageTexts) {
    for (const std::string& usage : {usageText(), reportUsageText()}) {
        EXPECT_NE(usage.find("\n  " + option() + ' '), std::string::npos)
            << "premise " << row().key << " is not in the usage text:\n"
            << usage;
    }
}

TEST_P(EveryPremise, IsOfferedByTheGeneratedCompletion) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--"}, std::vector<std::string>{"report", "--"}}) {
        EXPECT_TRUE(offers(completions(words), option()))
            << "premise " << row().key << ": the completion does not offer " << option()
            << " after " << ::testing::PrintToString(words);
    }
    if (row().kind != PremiseKind::Choice) {
        return;
    }
    const std::vector<std::string> offered = completions({option(), ""});
    for (const std::string& text : row().list(Zentei{})) {
        EXPECT_TRUE(offers(offered, text))
            << "premise " << row().key << ": the completion does not offer '" << text << "'";
    }
}

TEST_P(EveryPremise, IsInBothGeneratedManPages) {
    for (const char* path : {ZELBO_SIM_MAN_EN_PATH, ZELBO_SIM_MAN_JA_PATH}) {
        const std::string page = readFile(path);
        ASSERT_FALSE(page.empty()) << path;
        EXPECT_TRUE(manNames(page, option()))
            << "premise " << row().key << " is not in the man page " << path;
        if (row().kind != PremiseKind::Choice) {
            continue;
        }
        // Each text of the list, without the blank that leads some.
        for (const std::string& text : row().list(Zentei{})) {
            const std::string bare = text.substr(text.find_first_not_of(' '));
            EXPECT_TRUE(manNames(page, "\\fB" + bare + "\\fP") || manNames(page, ".BR " + bare) ||
                        manNames(page, ".B " + bare))
                << "premise " << row().key << ": '" << text << "' is not in the man page " << path;
        }
    }
}

// At its default a quiet premise is left out of the JSON and the page's
// table; off it, every premise is there.
TEST_P(EveryPremise, IsInTheReportsJsonAndTableOffItsDefault) {
    const std::optional<Zentei> z = offDefault(GetParam());
    ASSERT_TRUE(z.has_value()) << "premise " << row().key << ": no accepted value off its default";
    std::string key = "\"";
    key.append(row().jsonKey).append("\": ");
    EXPECT_NE(reportPremisesJson(*z).find(key), std::string::npos)
        << "premise " << row().key << ": " << reportPremisesJson(*z);
    EXPECT_EQ(reportPremisesJson(Zentei{}).find(key) != std::string::npos, !row().quietAtDefault)
        << "premise " << row().key << " at its default: " << reportPremisesJson(Zentei{});

    // The row's caption, or the caption of the row it is shown with.
    std::size_t shownWith = static_cast<std::size_t>(GetParam());
    while (premiseTable()[shownWith].reportCaption.empty() && shownWith > 0) {
        --shownWith;
    }
    std::string caption = "<th>";
    caption.append(premiseTable()[shownWith].reportCaption).append("</th>");
    EXPECT_NE(premisesTable(*z).find(caption), std::string::npos)
        << "premise " << row().key << ": " << premisesTable(*z);
    EXPECT_EQ(premisesTable(Zentei{}).find(caption) != std::string::npos, !row().quietAtDefault)
        << "premise " << row().key << " at its default";
}

TEST_P(EveryPremise, ReplayCommandCarriesItAndReadsBackTheSamePremises) {
    const std::optional<Zentei> z = offDefault(GetParam());
    ASSERT_TRUE(z.has_value()) << "premise " << row().key << ": no accepted value off its default";
    analysis::ReportData d;
    d.options.zentei = *z;
    d.options.days = 3;
    const std::string command = replayCommand(d, 42);
    EXPECT_NE(command.find(' ' + option() + ' '), std::string::npos)
        << "premise " << row().key << ": " << command;

    std::vector<std::string> args = shellWords(command);
    ASSERT_FALSE(args.empty());
    ASSERT_EQ(args.front(), "zelbo-sim");
    args.erase(args.begin());
    const ParseResult parsed = parseArgs(args);
    ASSERT_EQ(parsed.error, "") << "premise " << row().key << ": " << command;
    const ZenteiCheckResult check = Zentei_Check(parsed.options.premiseTexts);
    ASSERT_TRUE(check.ok()) << "premise " << row().key << ": " << command;
    EXPECT_EQ(check.zentei, *z) << "premise " << row().key << ": " << command;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryPremise, ::testing::Range(0, static_cast<int>(kZenteiRows)),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(
                                 premiseTable()[static_cast<std::size_t>(p.param)].key);
                         });

// The report's premises at the standard ball price, written as they always
// were; a cheaper ball adds its own row, key and option.
TEST(ReportPremises, StandardParlourAsBeforeAndTheBallPriceWhenItIsNot) {
    EXPECT_EQ(
        jsonPremises(Zentei{}),
        "{\"kaitensu\": 20, \"syoritu\": 20, \"digiritu\": 199, \"crunritu\": 33.3, "
        "\"crunsu\": [6, 1, 6], \"playjikan\": 10, \"kankin\": 2.27, \"giveup\": 30000, "
        "\"eigyo\": 7, \"eigyoText\": \"初回7無制限\", \"timeservice\": 2, \"hakokisei\": 3}");
    Zentei z;
    z.kasidama = 1.0f;
    z.kankin = 0.9f;
    z.hakokisei = 5;
    const std::string json = jsonPremises(z);
    EXPECT_NE(json.find("\"hakokisei\": 5, \"kasidama\": 1}"), std::string::npos) << json;
    const std::string table = premisesTable(z);
    EXPECT_NE(table.find("<tr><th>貸玉料金（円／個）</th><td class=\"n\">1円</td></tr>\n</table>"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("<td class=\"n\"> ６箱</td>"), std::string::npos) << table;
    analysis::ReportData d;
    d.options.zentei = z;
    d.options.days = 30;
    EXPECT_EQ(replayCommand(d, 7),
              "zelbo-sim --seed 7 --days 30 --kankin 0.9 --hakokisei ' ６箱' --kasidama 1円");
}

}  // namespace
}  // namespace zelbo::cli
