// zelbo_premise_docs: fills the premise options into the bash completion and
// the man pages of zelbo-sim when the program is built, from the premise
// table, so that a premise added to the table is documented and completed
// without another edit.
//
//   zelbo_premise_docs completion TEMPLATE OUTPUT
//   zelbo_premise_docs man-en TEMPLATE OUTPUT
//   zelbo_premise_docs man-ja TEMPLATE OUTPUT
//
// A template's placeholders:
//   @PREMISE_OPTIONS@         (completion) the options, separated by blanks
//   @PREMISE_NUMBER_OPTIONS@  (completion) the options that take a number,
//                             as a case pattern: "--kaitensu | --syoritu"
//   @PREMISE_LISTS@           (completion, a line of its own) a case arm for
//                             each option that offers texts
//   @PREMISE_OPTIONS@         (man pages, a line of its own) an entry for
//                             each option
//   @PREMISE_JSON_KEYS@       (man pages, a line of its own) the keys of the
//                             report's "premises" object
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/premise_table.h"
#include "engine/shown_text.h"

namespace {

using zelbo::PremiseKind;
using zelbo::PremiseRow;
using zelbo::premiseTable;

// Without the blanks around it, half- or full-width: the opening text
// " ４箱" is "４箱", the caption "クルーン１回目入賞数　" loses its blank.
std::string bare(std::string_view t) {
    constexpr std::string_view kWideBlank = "　";
    for (bool again = true; again;) {
        again = false;
        if (!t.empty() && t.front() == ' ') {
            t.remove_prefix(1);
            again = true;
        } else if (t.substr(0, kWideBlank.size()) == kWideBlank) {
            t.remove_prefix(kWideBlank.size());
            again = true;
        }
        if (!t.empty() && t.back() == ' ') {
            t.remove_suffix(1);
            again = true;
        } else if (t.size() >= kWideBlank.size() &&
                   t.substr(t.size() - kWideBlank.size()) == kWideBlank) {
            t.remove_suffix(kWideBlank.size());
            again = true;
        }
    }
    return std::string(t);
}

// The texts a row offers: a choice's list, 無制限 for the give-up.
std::vector<std::string> offeredTexts(const PremiseRow& row) {
    switch (row.kind) {
        case PremiseKind::Choice:
            return row.list(zelbo::Zentei{});
        case PremiseKind::Giveup:
            return {std::string(zelbo::kMuseigen)};
        case PremiseKind::Number:
            break;
    }
    return {};
}

// The texts one after another, `separator` between them.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += texts[i];
    }
    return out;
}

// The option of a row: "--kaitensu".
std::string option(const PremiseRow& row) {
    return "--" + std::string(row.key);
}

// ---- bash ----

// A word as bash reads it back: as it is when it holds nothing the shell
// treats specially, else in single quotes.
std::string bashWord(const std::string& w) {
    return zelbo::shellWord(w, ".-:_");
}

std::string completionOptions() {
    std::vector<std::string> options;
    for (const PremiseRow& row : premiseTable()) {
        options.push_back(option(row));
    }
    return joined(options, " ");
}

std::string completionNumberOptions() {
    std::vector<std::string> options;
    for (const PremiseRow& row : premiseTable()) {
        if (offeredTexts(row).empty()) {
            options.push_back(option(row));
        }
    }
    return joined(options, " | ");
}

std::string completionLists(const std::string& indent) {
    std::string out;
    for (const PremiseRow& row : premiseTable()) {
        const std::vector<std::string> texts = offeredTexts(row);
        if (texts.empty()) {
            continue;
        }
        std::vector<std::string> words;
        for (const std::string& t : texts) {
            words.push_back(bashWord(t));
        }
        out += indent + option(row) + ")\n" + indent + "    values=(" + joined(words, " ") + ")\n" +
               indent + "    ;;\n";
    }
    return out;
}

// ---- roff ----

// A text as roff prints it: backslashes and minus signs escaped, a leading
// dot or quote kept from being read as a request.
std::string roff(std::string_view t) {
    std::string out;
    for (char c : t) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// An argument of a font macro: in double quotes when it holds a blank.
std::string roffArg(std::string_view t) {
    const std::string r = roff(t);
    if (r.find(' ') == std::string::npos && r.find('"') == std::string::npos) {
        return r;
    }
    std::string q = "\"";
    for (char c : r) {
        q += c == '"' ? std::string("\\(dq") : std::string(1, c);
    }
    return q + "\"";
}

bool english(const std::string& mode) {
    return mode == "man-en";
}

std::string manOptions(const std::string& mode) {
    std::string out;
    for (const PremiseRow& row : premiseTable()) {
        out += ".TP\n.BI " + roff(option(row)) + " \" " + roff(row.helpArg) + "\"\n";
        const std::string fallback = bare(row.opening);
        std::vector<std::string> list;
        if (row.kind == PremiseKind::Choice) {
            for (const std::string& t : row.list(zelbo::Zentei{})) {
                list.push_back(bare(t));
            }
        }
        if (english(mode)) {
            out += roff(bare(row.caption)) + ": " + roff(row.helpEn);
            if (list.empty()) {
                out += "\n(default " + roff(fallback) + ").\n";
                continue;
            }
            out += ", one of\n";
            for (std::size_t i = 0; i + 1 < list.size(); ++i) {
                out += ".BR " + roffArg(list[i]) + " ,\n";
            }
            out += ".B " + roffArg(list.back()) + "\n(default\n.BR " + roffArg(fallback) + " ).\n";
            continue;
        }
        out += roff(row.help);
        if (!list.empty()) {
            std::vector<std::string> items;
            for (const std::string& t : list) {
                items.push_back("\\fB" + roff(t) + "\\fP");
            }
            out += "：" + joined(items, "、\\:") + "のどれか";
        }
        out += "（既定 \\fB" + roff(fallback) + "\\fP）。\n";
    }
    return out;
}

std::string manJsonKeys(const std::string& mode) {
    const auto& table = premiseTable();
    struct Key {
        std::string name;
        std::vector<std::string> notes;
    };
    std::vector<Key> keys;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PremiseRow& row = table[i];
        if (i > 0 && table[i - 1].jsonKey == row.jsonKey) {
            continue;
        }
        std::size_t n = 1;
        while (i + n < table.size() && table[i + n].jsonKey == row.jsonKey) {
            ++n;
        }
        Key k{std::string(row.jsonKey), {}};
        if (n > 1) {
            k.notes.push_back(english(mode) ? "an array of " + std::to_string(n) + " numbers"
                                            : std::to_string(n) + " 個の数の配列");
        }
        if (row.quietAtDefault) {
            k.notes.push_back(english(mode) ? "left out while it is " + bare(row.opening)
                                            : bare(row.opening) + "のときは省きます");
        }
        keys.push_back(k);
        if (!row.jsonTextKey.empty()) {
            keys.push_back({std::string(row.jsonTextKey), {}});
        }
    }
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        const bool last = i + 1 == keys.size();
        const std::string notes = joined(k.notes, english(mode) ? "; " : "、");
        if (english(mode)) {
            const std::string end = last ? ";" : ",";
            out += notes.empty() ? ".BR " + roffArg(k.name) + " " + end + "\n"
                                 : ".B " + roffArg(k.name) + "\n(" + roff(notes) + ")" + end + "\n";
        } else {
            if (i > 0) {
                out += "、\\:";
            }
            out += "\\fB" + roff(k.name) + "\\fP";
            if (!notes.empty()) {
                out += "（" + roff(notes) + "）";
            }
            if (last) {
                out += "。\n";
            }
        }
    }
    return out;
}

// Replaces a placeholder standing inside a line; false when it is not there.
bool replaceWord(std::string& text, const std::string& placeholder, const std::string& by) {
    bool found = false;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, placeholder.size(), by);
        found = true;
    }
    return found;
}

// Replaces the line that holds a placeholder (after its indent) by what
// `make` gives for that indent; false when there is no such line.
template <class Make>
bool replaceLine(std::string& text, const std::string& placeholder, Make make) {
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos) {
        return false;
    }
    const std::size_t begin =
        text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::size_t end = text.find('\n', at);
    const std::string indent = text.substr(begin, at - begin);
    if (indent.find_first_not_of(' ') != std::string::npos || end != at + placeholder.size()) {
        return false;
    }
    text.replace(begin, end + 1 - begin, make(indent));
    return true;
}

int fail(const std::string& message) {
    std::cerr << "zelbo_premise_docs: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return fail("usage: zelbo_premise_docs completion|man-en|man-ja TEMPLATE OUTPUT");
    }
    const std::string mode = argv[1];
    const std::string output = argv[3];
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    if (!in) {
        return fail(std::string("cannot read ") + argv[2]);
    }
    std::string text = read.str();
    bool ok = true;
    if (mode == "completion") {
        ok = replaceLine(text, "@PREMISE_LISTS@", completionLists) &&
             replaceWord(text, "@PREMISE_NUMBER_OPTIONS@", completionNumberOptions()) &&
             replaceWord(text, "@PREMISE_OPTIONS@", completionOptions());
    } else if (mode == "man-en" || mode == "man-ja") {
        ok = replaceLine(text, "@PREMISE_OPTIONS@",
                         [&](const std::string&) { return manOptions(mode); }) &&
             replaceLine(text, "@PREMISE_JSON_KEYS@",
                         [&](const std::string&) { return manJsonKeys(mode); });
    } else {
        return fail("unknown kind " + mode);
    }
    if (!ok || text.find("@PREMISE_") != std::string::npos) {
        return fail(std::string(argv[2]) + ": a placeholder is missing, misplaced or unknown");
    }
    // Written beside the output and renamed, so that the output is whole.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return fail("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("cannot rename " + temporary + " to " + output);
    }
    return 0;
}
