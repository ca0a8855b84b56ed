#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/report.h"

namespace zelbo {

// One round of the answer: the report worked out with `runs` runs and a
// border search of `budget`. The last round is the report itself.
struct AnswerRound {
    std::uint64_t runs = 0;
    analysis::ReportBudget budget;
    // Left out while the work has a single thread, so that the report's own
    // figures come no later than a few seconds.
    bool spare = false;
};

// The rounds for a report of `runs` runs with the border search's budget
// `full`: a quick one that gives first figures in a fraction of a second, a
// larger one, then the report at its own size with that budget.
std::vector<AnswerRound> answerRounds(std::uint64_t runs, const analysis::ReportBudget& full = {});

// The days a round is expected to play, for the progress bar.
double roundDays(const AnswerRound& round, std::uint64_t days, bool giveupMatters);

// What the work has to say: how far it has come, and each round's figures.
struct AnswerUpdate {
    std::uint64_t generation = 0;  // the start() it belongs to
    std::size_t round = 0;         // the round under way or just done, from 0
    std::size_t rounds = 0;
    double done = 0;  // share of all the rounds' work, 0 to 1
    // The figures of a round that is complete; the last round's are the
    // report's own.
    std::shared_ptr<const analysis::ReportData> data;
    bool final = false;
    std::string error;  // the work failed and stopped
};

// Lowers the calling thread to the lowest priority the system has: the idle
// class, or nice 19 where that is refused. Threads it starts inherit it.
void lowerThreadPriority();

// Works out the answer for a set of report options in growing rounds, on a
// thread of its own at the lowest priority. Each start() stops the work
// before it; stop() and the destructor stop the work and wait for it.
class AnswerJob {
public:
    // Called on the worker thread; the generation tells old news from new.
    using Sink = std::function<void(const AnswerUpdate&)>;

    explicit AnswerJob(Sink sink);
    ~AnswerJob();
    AnswerJob(const AnswerJob&) = delete;
    AnswerJob& operator=(const AnswerJob&) = delete;

    // Starts the rounds for `options` (their threads are set per round) and
    // returns the generation of this start.
    std::uint64_t start(const analysis::ReportOptions& options, std::vector<AnswerRound> rounds);
    void stop();
    // Threads a round may use (0: every core), taken when a round begins.
    void setThreads(unsigned threads) { m_threads.store(threads); }

private:
    void work(analysis::ReportOptions options, std::vector<AnswerRound> rounds,
              std::uint64_t generation);

    Sink m_sink;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_threads{0};
    std::uint64_t m_generation = 0;
};

}  // namespace zelbo
