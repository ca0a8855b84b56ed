#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error_report.h"
#include "engine/premise_table.h"
#include "engine/zentei.h"

namespace zelbo {

// Reads the leading number of a text: blanks are skipped wherever they
// stand, then an optional sign, digits with at most one decimal point and an
// optional exponent; reading stops at the first other character. A text
// without digits reads as 0. "1,000" reads 1, "10万" 10, "1 2" 12.
double readNumber(std::string_view text);

// True when the text, without leading and trailing blanks, is an optional
// sign, digits with at most one decimal point and at least one digit, and an
// optional exponent.
bool isNumber(std::string_view text);

// What the premises check gives.
struct ZenteiCheckResult {
    Zentei zentei;  // the parsed premises
    // The texts the rows show after the check: as given, but "無制限" as
    // "9999999" in the give-up row and the parlour's rules in their list
    // spelling when they name one.
    std::array<std::string, kZenteiRows> texts;
    std::vector<std::string> messages;  // failed checks, in check order
    std::vector<int> messageRows;       // the row each message is about
    std::vector<int> messageAlsoRows;   // a second row it is about, -1 for none
    ErrorReport error;                  // number 6 when a number overflows a float
    int errorRow = -1;                  // the row whose number overflowed
    bool ok() const { return messages.empty() && error.number == 0; }
};

// Parses and checks the texts of the premises dialog's rows.
ZenteiCheckResult Zentei_Check(const std::array<std::string, kZenteiRows>& texts);

}  // namespace zelbo
