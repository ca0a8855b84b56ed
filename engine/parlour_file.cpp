#include "engine/parlour_file.h"

#include <algorithm>

#include "engine/shown_text.h"

namespace zelbo {

namespace {

constexpr std::string_view kLastHeader = "[前回]";
constexpr std::string_view kParlourOpen = "[店 ";

// Without the ASCII blanks, tabs and carriage returns around it.
std::string_view trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!t.empty() && blank(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && blank(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

// Whether the text is well-formed UTF-8.
bool isUtf8(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > t.size() || (n == 2 && c < 0xc2)) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) >> 6) != 2) {
                return false;
            }
        }
        if (n == 3) {
            const auto c1 = static_cast<unsigned char>(t[i + 1]);
            if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0)) {
                return false;  // an overlong form or a surrogate
            }
        }
        if (n == 4) {
            const auto c1 = static_cast<unsigned char>(t[i + 1]);
            if (c > 0xf4 || (c == 0xf0 && c1 < 0x90) || (c == 0xf4 && c1 >= 0x90)) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// The characters of a UTF-8 text.
std::size_t characters(std::string_view t) {
    return static_cast<std::size_t>(std::count_if(
        t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) >> 6) != 2; }));
}

Parlour emptyParlour(std::string name, int line) {
    Parlour p;
    p.name = std::move(name);
    p.line = line;
    p.texts = premiseTexts(Zentei{});  // the opening texts
    return p;
}

int rowOfKey(std::string_view key) {
    const auto& table = premiseTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

const Parlour* ParlourFile::find(std::string_view name) const {
    for (const Parlour& p : parlours) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

void ParlourFile::put(Parlour p) {
    for (Parlour& q : parlours) {
        if (q.name == p.name) {
            q = std::move(p);
            return;
        }
    }
    parlours.push_back(std::move(p));
}

bool ParlourFile::remove(std::string_view name) {
    const auto it = std::find_if(parlours.begin(), parlours.end(),
                                 [&](const Parlour& p) { return p.name == name; });
    if (it == parlours.end()) {
        return false;
    }
    parlours.erase(it);
    return true;
}

std::string parlourName(std::string_view typed) {
    // Full-width blanks around a name count as blanks too.
    constexpr std::string_view kWideBlank = "　";
    std::string_view t = trimmed(typed);
    for (bool again = true; again;) {
        again = false;
        if (t.substr(0, kWideBlank.size()) == kWideBlank) {
            t.remove_prefix(kWideBlank.size());
            again = true;
        }
        if (t.size() >= kWideBlank.size() && t.substr(t.size() - kWideBlank.size()) == kWideBlank) {
            t.remove_suffix(kWideBlank.size());
            again = true;
        }
        t = trimmed(t);
    }
    return std::string(t);
}

std::string parlourNameError(std::string_view name) {
    if (name.empty()) {
        return "店名を入力して下さい。";
    }
    if (!isUtf8(name)) {
        return "店名に読めない文字があります。";
    }
    if (hasControl(name)) {
        return std::string("店名に制御文字は使えません: ") + shownText(name);
    }
    if (characters(name) > kParlourNameMax) {
        return std::string("店名は") + std::to_string(kParlourNameMax) + "文字以内にして下さい。";
    }
    if (name != parlourName(name)) {
        return "店名の前後に空白は使えません。";
    }
    return {};
}

ParlourFile parseParlours(std::string_view text) {
    ParlourFile f;
    Parlour* current = nullptr;  // the parlour the lines now set
    bool skipping = false;       // under a header that could not be taken
    int lineNo = 0;
    auto problem = [&](std::string message) { f.problems.push_back({lineNo, std::move(message)}); };
    while (!text.empty()) {
        ++lineNo;
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (lineNo == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") {
            raw.remove_prefix(3);  // a byte-order mark an editor may add
        }
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!isUtf8(line)) {
            problem("UTF-8 で読めない行です。");
            continue;
        }
        if (line.front() == '[') {
            skipping = true;
            current = nullptr;
            if (line == kLastHeader) {
                if (f.last) {
                    problem("[前回] が二度あります。後のほうを読みます。");
                }
                f.last = emptyParlour({}, lineNo);
                current = &*f.last;
                skipping = false;
            } else if (line.substr(0, kParlourOpen.size()) == kParlourOpen && line.back() == ']') {
                std::string_view named = line.substr(kParlourOpen.size());
                named.remove_suffix(1);
                const std::string name = parlourName(named);
                if (std::string e = parlourNameError(name); !e.empty()) {
                    problem(e);
                } else {
                    if (f.find(name) != nullptr) {
                        problem(std::string("店名 ") + name +
                                " が二度あります。後のほうを読みます。");
                        f.remove(name);
                    }
                    f.parlours.push_back(emptyParlour(name, lineNo));
                    current = &f.parlours.back();
                    skipping = false;
                }
            } else {
                problem(std::string("見出しは [前回] か [店 店名] です: ") + shownText(line));
            }
            continue;
        }
        if (skipping) {
            continue;  // the header's own problem has been told
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem(std::string("「項目 = 値」の形ではありません: ") + shownText(line));
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        const int row = rowOfKey(key);
        if (row < 0) {
            problem(std::string("不明な項目です: ") + shownText(key));
            continue;
        }
        if (current == nullptr) {
            problem(std::string("[前回] か [店 店名] の見出しの前にある項目です: ") +
                    shownText(key));
            continue;
        }
        if (hasControl(value)) {
            problem(std::string("値に制御文字があります: ") + shownText(value));
            continue;
        }
        const auto r = static_cast<std::size_t>(row);
        if (current->lines[r] != 0) {
            problem(std::string(key) + " が二度あります。後のほうを読みます。");
        }
        current->texts[r] = std::string(value);
        current->lines[r] = lineNo;
    }
    return f;
}

std::string formatParlours(const ParlourFile& file) {
    std::string o =
        "# ゼルボシミュレーションの店の前提 (UTF-8)\n"
        "# [前回] は最後に閉じたときの前提、[店 店名] は名前を付けて保存した前提です。\n"
        "# 各行は「項目 = 値」: 項目は zelbo-sim のオプション名 (-- なし)、値は前提入力の欄の\n"
        "# 文字列です。書かれていない項目は既定値になります。\n";
    const auto& table = premiseTable();
    auto body = [&](const Parlour& p) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            o += std::string(table[i].key) + " = " + std::string(trimmed(p.texts[i])) + "\n";
        }
    };
    if (file.last) {
        o += std::string("\n") + std::string(kLastHeader) + "\n";
        body(*file.last);
    }
    for (const Parlour& p : file.parlours) {
        o += std::string("\n") + std::string(kParlourOpen) + p.name + "]\n";
        body(p);
    }
    return o;
}

Parlour parlourOf(std::string name, const Zentei& z) {
    Parlour p = emptyParlour(std::move(name), 0);
    p.texts = premiseTexts(z);
    return p;
}

std::vector<ParlourProblem> checkParlour(const Parlour& p, ZenteiCheckResult* checked) {
    const ZenteiCheckResult r = Zentei_Check(p.texts);
    std::vector<ParlourProblem> problems;
    auto lineOf = [&](int row) {
        const int l = row >= 0 && row < kZenteiRows ? p.lines[static_cast<std::size_t>(row)] : 0;
        return l != 0 ? l : p.line;
    };
    const auto& table = premiseTable();
    auto given = [&](int row) {
        const auto i = static_cast<std::size_t>(row);
        return std::string(table[i].key) + " = " + shownText(trimmed(p.texts[i])) + ": ";
    };
    if (r.error.number != 0) {
        problems.push_back({lineOf(r.errorRow), given(r.errorRow) + r.error.description});
    }
    for (std::size_t i = 0; i < r.messages.size(); ++i) {
        const int row = r.messageRows[i];
        const int also = r.messageAlsoRows[i];
        std::string what = given(row);
        if (also >= 0) {
            what = std::string(table[static_cast<std::size_t>(row)].key) + " = " +
                   shownText(trimmed(p.texts[static_cast<std::size_t>(row)])) + ", " + given(also);
        }
        problems.push_back({lineOf(row), what + r.messages[i]});
    }
    if (checked != nullptr) {
        *checked = r;
    }
    return problems;
}

}  // namespace zelbo
