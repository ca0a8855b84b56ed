#include "ui/saved_premises.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "cli/parlour_store.h"
#include "engine/parlour_file.h"
#include "engine/shown_text.h"
#include "engine/zentei_check.h"

namespace zelbo {

SalvagedTexts salvageRows(const std::array<std::string, kZenteiRows>& texts,
                          const std::array<std::string, kZenteiRows>& fallback) {
    SalvagedTexts s{texts};
    const auto take = [&](int row) {
        if (row < 0 || row >= kZenteiRows) {
            return false;
        }
        const auto r = static_cast<std::size_t>(row);
        if (s.texts[r] == fallback[r]) {
            return false;
        }
        s.texts[r] = fallback[r];
        s.replaced[r] = true;
        return true;
    };
    // Every pass replaces at least one row, so the rows run out.
    for (;;) {
        const ZenteiCheckResult r = Zentei_Check(s.texts);
        if (r.ok()) {
            s.ok = true;
            return s;
        }
        bool changed = take(r.errorRow);
        for (int row : r.messageRows) {
            changed = take(row) || changed;
        }
        if (!changed) {
            for (int row : r.messageAlsoRows) {
                changed = take(row) || changed;
            }
        }
        if (!changed) {
            return s;
        }
    }
}

std::string listedLines(const std::vector<std::string>& lines, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) {
        text += (i == 0 ? "" : "\n") + lines[i];
    }
    if (lines.size() > most) {
        text += "\n…ほか " + std::to_string(lines.size() - most) + " 件";
    }
    return text;
}

std::string fileProblemLines(const std::string& path, const std::vector<std::string>& lines) {
    const std::string prefix = shownText(path) + ":";
    // Lines about no line of the file first, then the file's lines in order.
    std::vector<std::pair<long, std::string>> shown;
    bool named = false;
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':', prefix.size());
        const bool atLine = line.rfind(prefix, 0) == 0 && colon != std::string::npos &&
                            colon > prefix.size() && colon - prefix.size() < 10 &&
                            line.find_first_not_of("0123456789", prefix.size()) == colon;
        if (atLine) {
            named = true;
            const std::string number = line.substr(prefix.size(), colon - prefix.size());
            long n = 0;
            std::from_chars(number.data(), number.data() + number.size(), n);
            shown.emplace_back(n, number + " 行目" + line.substr(colon));
        } else {
            shown.emplace_back(-1, line);
        }
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (auto& [number, text] : shown) {
        texts.push_back(std::move(text));
    }
    return (named ? shownText(path) + "\n" : std::string()) + listedLines(texts);
}

StartPremises readLastPremises(const std::string& path) {
    StartPremises start;
    const cli::ParlourLoad load = cli::loadParlours(path);
    if (!load.error.empty()) {
        start.notice = load.error + "\n前提は既定値で始めます。";
        return start;
    }
    const ParlourFile& file = load.file;
    std::vector<ParlourProblem> problems = file.problems;
    if (file.last) {
        const SalvagedTexts s = salvageRows(file.last->texts, premiseTexts(Zentei{}));
        if (s.ok) {
            start.zentei = Zentei_Check(s.texts).zentei;
        }
        const std::vector<ParlourProblem> refused = checkParlour(*file.last);
        problems.insert(problems.end(), refused.begin(), refused.end());
    }
    if (problems.empty()) {
        return start;
    }
    std::vector<std::string> lines;
    for (const ParlourProblem& p : problems) {
        lines.push_back(cli::problemText(path, p));
    }
    start.notice =
        "保存した前提のファイルに読めない行があります。読めなかった行は使わず、前回の前提では"
        "その項目を既定値にしました。\n\n" +
        fileProblemLines(path, lines);
    if (!file.problems.empty()) {
        start.notice += "\n\n閉じるときに読めた行だけで書き直し、元のファイルは " +
                        shownText(path) + ".bak として残します。";
    }
    return start;
}

std::string saveLastPremises(const std::string& path, const Zentei& z) {
    return cli::updateParlours(path, [&](ParlourFile& file) { file.last = parlourOf({}, z); });
}

}  // namespace zelbo
