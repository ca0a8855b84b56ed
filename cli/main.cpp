#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "driver.h"
#include "report.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "report") {
        args.erase(args.begin());
        return zelbo::cli::runReportCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
    }
    const zelbo::cli::ParseResult parsed = zelbo::cli::parseArgs(args);
    if (!parsed.error.empty()) {
        std::cerr << "zelbo-sim: " << parsed.error << '\n'
                  << "使い方は zelbo-sim --help を見て下さい。\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << zelbo::cli::usageText();
        return 0;
    }
    const bool progress = !parsed.options.quiet && ::isatty(STDERR_FILENO);
    return zelbo::cli::runDriver(parsed.options, std::cout, std::cerr, progress);
}
