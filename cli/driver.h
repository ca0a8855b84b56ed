#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/zentei_check.h"

namespace zelbo::cli {

// Where the text of a premise row came from.
enum class PremiseSource {
    Default,  // the dialog's text on opening
    Parlour,  // the saved parlour of --parlour
    Given,    // the row's own option
};

// What the command line asks for.
struct Options {
    std::optional<std::uint64_t> seed;
    std::uint64_t days = 30;
    std::array<std::string, kZenteiRows> premiseTexts;  // the dialog's rows
    std::array<PremiseSource, kZenteiRows> premiseSources{};
    std::string parlour;  // the saved parlour's name; empty for none
    std::string daysCsv;
    std::string historyCsv;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The result of reading the command line: options, or the error: one
// message, or several on lines of their own (a saved parlour that cannot be
// used says all that is wrong with it).
struct ParseResult {
    Options options;
    std::string error;
    // The error's lines, each to be printed after the program's name.
    std::vector<std::string> errorLines() const;
};

ParseResult parseArgs(const std::vector<std::string>& args);

// The usage text printed by --help.
std::string usageText();
// The premise options with their accepted texts and defaults, as both
// modes' usage texts list them.
std::string premiseUsageText();

// Parses an unsigned 64-bit decimal; nothing else is accepted.
std::optional<std::uint64_t> parseUnsigned(const std::string& text);

// The messages of failed premise checks, in check order, each after the
// option and the text given: "--syoritu 200: 始動口賞球率は…". A check
// across two premises names both; a row the command line did not give is
// marked as the default or as the saved parlour's.
std::vector<std::string> premiseErrors(const Options& options, const ZenteiCheckResult& check);

// A command-line text as a message shows it: as it is when it reads
// unambiguously, otherwise in single quotes as a shell takes it, with
// control characters written as \xNN.
std::string shownArg(const std::string& text);

// Runs the driver with parsed options; writes results to out, messages and
// progress to err. Returns the exit status.
int runDriver(const Options& options, std::ostream& out, std::ostream& err, bool progress);

}  // namespace zelbo::cli
