#pragma once

#include <string>
#include <string_view>

namespace zelbo {

// A text of the user's as a message repeats it: every control character
// (C0, DEL, and C1 as U+0080..U+009F) written as \xNN, byte by byte, and
// every other character as it is, so that nothing a user typed or a file
// held can move the cursor, retitle a terminal or hide a line.
std::string shownText(std::string_view text);

// Whether the text holds a control character that shownText() writes out.
bool hasControl(std::string_view text);

// A word as a POSIX shell reads it back: as it is when it holds nothing but
// letters, digits, characters beyond ASCII and the punctuation given, else
// in single quotes (a quote inside written as '\'').
std::string shellWord(std::string_view word, std::string_view plainPunctuation);

}  // namespace zelbo
