#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/premise_table.h"
#include "engine/zentei.h"

// The premises the window keeps between starts, and the saved parlours as
// the window and the premises dialog take them: plain values, no window.
namespace zelbo {

// Texts of the rows with those the premises check refuses replaced.
struct SalvagedTexts {
    std::array<std::string, kZenteiRows> texts;
    std::array<bool, kZenteiRows> replaced{};  // the rows that took their fallback
    bool ok = false;                           // the texts now pass the check
};

// Replaces the rows of `texts` that fail the premises check with the rows of
// `fallback`, the rows a check is about first, then the rows it names
// beside them, until the texts pass or nothing more can be replaced.
SalvagedTexts salvageRows(const std::array<std::string, kZenteiRows>& texts,
                          const std::array<std::string, kZenteiRows>& fallback);

// The premises the window starts with, and what to tell the user about the
// file they came from.
struct StartPremises {
    Zentei zentei;
    std::string notice;  // empty when there is nothing to tell
};

// Reads the premises the window last closed with from the saved parlours at
// `path`: [前回] as far as it passes the premises check, the rows it does
// not give or that fail at their defaults. No file, or one without [前回],
// gives the defaults silently; a file that cannot be read gives them with a
// notice, and so do lines that cannot be taken, each named with the file
// and its line.
StartPremises readLastPremises(const std::string& path);

// Saves `z` as the premises last closed with, keeping the parlours saved by
// name. Returns the error text, empty when the file is written.
std::string saveLastPremises(const std::string& path, const Zentei& z);

// Lines of a message, one after another, the first `most` of them and then
// how many more there are.
std::string listedLines(const std::vector<std::string>& lines, std::size_t most = 8);

// The problems of the file at `path` as a message lists them: the file
// named once, then each line written "FILE:LINE: message" (problemText) as
// "LINE 行目: message"; other lines as they are.
std::string fileProblemLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zelbo
