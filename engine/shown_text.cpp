/*
 * Writes user text with each control byte shown as \xNN, tests text for such controls, and quotes
 * a word for a POSIX shell. shownText and hasControl share controlAt, so both agree on which bytes
 * count as controls.
 */
#include "engine/shown_text.h"

namespace zelbo {

namespace {

// The length of the control character at `i`: 1 for C0 and DEL, 2 for the
// UTF-8 form of a C1 control, 0 for anything else.
std::size_t controlAt(std::string_view t, std::size_t i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c < 0x20 || c == 0x7f) {
        return 1;
    }
    // A lone 0xC2 at the end of the text, or one followed by a byte outside 0x80..0x9F, is not a
    // control and is copied as is.
    if (c == 0xc2 && i + 1 < t.size()) {
        const auto next = static_cast<unsigned char>(t[i + 1]);
        if (next >= 0x80 && next <= 0x9f) {
            return 2;
        }
    }
    return 0;
}

}  // namespace

std::string shownText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = controlAt(text, i);
        if (n == 0) {
            out.push_back(text[i++]);
            continue;
        }
        // Both bytes of a C1 control are escaped separately: C2 85 becomes the eight characters
        // \xc2\x85.
        for (std::size_t k = 0; k < n; ++k, ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

bool hasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (controlAt(text, i) != 0) {
            return true;
        }
    }
    return false;
}

std::string shellWord(std::string_view word, std::string_view plainPunctuation) {
    // An empty word starts as not plain, so it comes back as two quotes ''.
    bool plain = !word.empty();
    for (char c : word) {
        const auto u = static_cast<unsigned char>(c);
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        plain = plain && (u >= 0x80 || alnum || plainPunctuation.find(c) != std::string_view::npos);
    }
    if (plain) {
        return std::string(word);
    }
    std::string q = "'";
    for (char c : word) {
        // A quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
        // 'it'\''s'.
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

}  // namespace zelbo
