#include "ui/answer_job.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>

namespace zelbo {

using namespace analysis;

namespace {

// The check run plays its days in chunks of this many.
constexpr double kControlChunkDays = 250;
// Shortest time between two progress updates, in seconds.
constexpr double kProgressPace = 0.05;

// Counts the days a round has played from its progress calls: each stage
// of the report counts its own items (runs, chunks of days), from 1 again
// whenever a new batch of them starts.
class DayCounter {
public:
    DayCounter(std::uint64_t days, const ReportBudget& budget)
        : m_runDays(static_cast<double>(days)),
          m_chunkDays(static_cast<double>(budget.chunkDays)) {}

    void heard(const char* label, std::uint64_t done) {
        if (label != m_label || done < m_done) {
            m_label = label;
            m_done = 0;
        }
        const double per = std::strcmp(label, "走行") == 0       ? m_runDays
                           : std::strcmp(label, "検証走行") == 0 ? kControlChunkDays
                                                                 : m_chunkDays;
        m_days += static_cast<double>(done - m_done) * per;
        m_done = done;
    }
    double days() const { return m_days; }

private:
    double m_runDays;
    double m_chunkDays;
    const char* m_label = nullptr;
    std::uint64_t m_done = 0;
    double m_days = 0;
};

// Fewest days on which an early round takes a plateau's sign, and fewest
// behind the exchange-rate table's hourly results. A day's balance is far
// from normal (many small losses, a few large wins): on fewer days a run of
// days without a large win looks clearly negative with a standard error too
// small, and the border and the table's intervals would miss the report's
// own far more often than 5%.
constexpr std::uint64_t kFewestSignDays = 200;
constexpr std::uint64_t kFewestHourlyDays = 400;

// The report's budget `full` with the days of the sweep, of the longest
// look at a plateau and of the check run scaled by `f`, played in chunks of
// `chunk` days; the days behind a sign and the table's hourly results keep
// a floor (none above the report's own).
ReportBudget scaledBudget(const ReportBudget& full, double f, std::uint64_t chunk) {
    const auto scale = [f, chunk](std::uint64_t days) {
        return std::max(chunk, static_cast<std::uint64_t>(static_cast<double>(days) * f));
    };
    const auto floored = [&scale](std::uint64_t days, std::uint64_t fewest) {
        return std::max(scale(days), std::min(days, fewest));
    };
    ReportBudget b = full;
    b.chunkDays = std::min(chunk, full.chunkDays);
    b.controlDays = scale(full.controlDays);
    b.sweepDays = scale(full.sweepDays);
    b.refineDays = floored(full.refineDays, kFewestSignDays);
    b.maxDays = floored(full.maxDays, kFewestSignDays);
    b.tableMaxDays = floored(full.tableMaxDays, kFewestHourlyDays);
    b.hourlyDays = floored(full.hourlyDays, kFewestHourlyDays);
    return b;
}

}  // namespace

std::vector<AnswerRound> answerRounds(std::uint64_t runs, const ReportBudget& full) {
    // Each a small share of the report's processor time; the second is left
    // out while the work has a single thread. Every round takes whole runs
    // from the first, as the report does, and its border search the first
    // days of the report's own chunks: the same kind of days, fewer of them.
    return {{std::min<std::uint64_t>(runs, 40), scaledBudget(full, 0.05, 25), false},
            {std::min<std::uint64_t>(runs, 200), scaledBudget(full, 0.1, 50), true},
            {runs, full, false}};
}

double roundDays(const AnswerRound& r, std::uint64_t days, bool giveupMatters) {
    const ReportBudget& b = r.budget;
    const double runDays = static_cast<double>(r.runs) * static_cast<double>(days);
    const double control =
        giveupMatters ? std::min(static_cast<double>(b.controlDays), runDays) : 0.0;
    // The border search over the table's rates plays some hundred sweeps'
    // worth of days at the default premises.
    const double border = 120.0 * static_cast<double>(b.sweepDays);
    return runDays + control + border;
}

void lowerThreadPriority() {
    // Nice first: it still counts should the idle class be refused.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    sched_param param{};
    param.sched_priority = 0;
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param);
}

AnswerJob::AnswerJob(Sink sink) : m_sink(std::move(sink)) {}

AnswerJob::~AnswerJob() {
    stop();
}

std::uint64_t AnswerJob::start(const ReportOptions& options, std::vector<AnswerRound> rounds) {
    stop();
    m_stop.store(false);
    const std::uint64_t generation = ++m_generation;
    m_thread = std::thread(&AnswerJob::work, this, options, std::move(rounds), generation);
    return generation;
}

void AnswerJob::stop() {
    m_stop.store(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void AnswerJob::work(ReportOptions options, std::vector<AnswerRound> rounds,
                     std::uint64_t generation) {
    lowerThreadPriority();
    using Clock = std::chrono::steady_clock;
    const bool giveupMatters = giveupCanTrigger(options.zentei);
    std::vector<double> expected;
    double total = 0;
    for (const AnswerRound& r : rounds) {
        expected.push_back(roundDays(r, options.days, giveupMatters));
        total += expected.back();
    }
    AnswerUpdate update;
    update.generation = generation;
    update.rounds = rounds.size();
    double before = 0;  // expected days of the rounds done
    for (std::size_t i = 0; i < rounds.size() && !m_stop.load(); ++i) {
        update.round = i;
        update.data.reset();
        ReportOptions o = options;
        o.runs = rounds[i].runs;
        o.threads = m_threads.load();
        if (rounds[i].spare && o.threads == 1) {
            before += expected[i];
            continue;
        }
        o.cancel = &m_stop;
        DayCounter counter(o.days, rounds[i].budget);
        Clock::time_point last = Clock::now();
        // Nothing may leave the progress call: the report's threads would be
        // left running.
        const ProgressFn progress = [&](const char* label, std::uint64_t done,
                                        std::uint64_t) noexcept {
            try {
                counter.heard(label, done);
                const Clock::time_point now = Clock::now();
                if (std::chrono::duration<double>(now - last).count() < kProgressPace) {
                    return;
                }
                last = now;
                const double share = std::min(counter.days() / expected[i], 0.99);
                update.done = std::min((before + share * expected[i]) / total, 1.0);
                m_sink(update);
            } catch (...) {
                // A lost progress report only leaves the bar behind.
            }
        };
        try {
            ReportData built = buildReport(o, rounds[i].budget, progress);
            built.options.cancel = nullptr;  // the flag is the job's, not the report's
            auto data = std::make_shared<const ReportData>(std::move(built));
            if (m_stop.load()) {
                return;
            }
            before += expected[i];
            update.final = i + 1 == rounds.size();
            update.done = update.final ? 1.0 : before / total;
            update.data = std::move(data);
            m_sink(update);
        } catch (const ReportCancelled&) {
            return;
        } catch (const std::exception& e) {
            update.error = e.what();
            m_sink(update);
            return;
        } catch (...) {
            update.error = "不明なエラー";
            m_sink(update);
            return;
        }
    }
}

}  // namespace zelbo
