#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "zentei_check.h"

namespace zelbo::cli {

// What the command line asks for.
struct Options {
    std::optional<std::uint64_t> seed;
    std::uint64_t days = 30;
    std::array<std::string, kZenteiRows> premiseTexts;  // the dialog's rows
    std::string daysCsv;
    std::string historyCsv;
    bool quiet = false;
    bool help = false;
};

// The result of reading the command line: options, or one error message.
struct ParseResult {
    Options options;
    std::string error;
};

ParseResult parseArgs(const std::vector<std::string>& args);

// The usage text printed by --help.
std::string usageText();

// Parses an unsigned 64-bit decimal; nothing else is accepted.
std::optional<std::uint64_t> parseUnsigned(const std::string& text);

// The messages of failed premise checks, one a line; for a number beyond
// the float range the option is named.
std::string premiseErrorText(const Options& options, const ZenteiCheckResult& check);

// Runs the driver with parsed options; writes results to out, messages and
// progress to err. Returns the exit status.
int runDriver(const Options& options, std::ostream& out, std::ostream& err, bool progress);

}  // namespace zelbo::cli
