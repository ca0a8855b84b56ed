#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/driver.h"
#include "cli/output_file.h"
#include "cli/report_command.h"
#include "zelbo_version.h"

namespace {

// A closed standard stream is given a stand-in, so that no file the program
// opens takes its number: a closed stdout then fails every write (and the
// failure is reported) instead of writing into an output file.
void standInForClosedStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1) {
            const int n = ::open("/dev/null", O_RDONLY);
            if (n >= 0 && n != fd) {
                ::dup2(n, fd);
                ::close(n);
            }
        }
    }
}

int run(std::vector<std::string> args) {
    if (!args.empty() && args.front() == "report") {
        args.erase(args.begin());
        return zelbo::cli::runReportCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
    }
    const zelbo::cli::ParseResult parsed = zelbo::cli::parseArgs(args);
    if (!parsed.error.empty()) {
        for (const std::string& line : parsed.errorLines()) {
            std::cerr << "zelbo-sim: " << line << '\n';
        }
        std::cerr << "使い方は zelbo-sim --help を見て下さい。\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << zelbo::cli::usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << zelbo::versionText("zelbo-sim");
        return 0;
    }
    const bool progress = !parsed.options.quiet && ::isatty(STDERR_FILENO);
    return zelbo::cli::runDriver(parsed.options, std::cout, std::cerr, progress);
}

}  // namespace

int main(int argc, char** argv) {
    standInForClosedStreams();
    // A pipe whose reader has quit fails the write (EPIPE), which is
    // reported, instead of killing the program unheard.
    ::signal(SIGPIPE, SIG_IGN);
    // Standard output through a buffer that keeps the reason of a failure.
    zelbo::cli::FdBuf outBuf(STDOUT_FILENO);
    std::cout.rdbuf(&outBuf);
    int status = run(std::vector<std::string>(argv + 1, argv + argc));
    // Results that did not reach stdout are a failure, not a success.
    std::cout.flush();
    if (!std::cout || outBuf.failed()) {
        std::cerr << "zelbo-sim: 標準出力に書き込めません ("
                  << std::strerror(outBuf.error() != 0 ? outBuf.error() : EIO) << ")。\n";
        status = status == 0 ? 1 : status;
    }
    std::cout.rdbuf(nullptr);
    return status;
}
