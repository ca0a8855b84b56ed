// The answer's rounds against the report's own figures: over many seeds,
// each round's 95% intervals hold the last round's figures about as often as
// they promise, and no border a round shows says the opposite of the hourly
// result beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/answer_job.h"
#include "ui/answer_texts.h"

namespace zelbo {
namespace {

using namespace analysis;

// The smallest number of misses out of n, each with chance p, that comes
// with a chance below `tail`: more than that is no longer luck.
int missBound(int n, double p, double tail) {
    double above = 1.0;  // P(X >= k)
    for (int k = 0; k <= n; ++k) {
        if (above < tail) {
            return k;
        }
        const double logPk = std::lgamma(n + 1.0) - std::lgamma(k + 1.0) -
                             std::lgamma(n - k + 1.0) + k * std::log(p) + (n - k) * std::log1p(-p);
        above -= std::exp(logPk);
    }
    return n + 1;
}

// Hits and misses of one figure of one round.
struct Tally {
    int checked = 0;
    int missed = 0;
};

class Coverage {
public:
    void check(const std::string& figure, double lo, double hi, double value) {
        Tally& t = m_tallies[figure];
        ++t.checked;
        t.missed += value >= lo && value <= hi ? 0 : 1;
    }
    void check(const std::string& figure, const Estimate& round, double value) {
        if (round.n >= 2) {
            check(figure, round.lo, round.hi, value);
        }
    }
    void check(const std::string& figure, const N0Estimate& round, const N0Estimate& final) {
        if (round.given && final.given) {
            check(figure, round.value.lo, round.hiOpen ? INFINITY : round.value.hi,
                  final.value.mean);
        }
    }
    // An end of the search range is shown as not yet settled before the
    // last round, and promises nothing.
    void check(const std::string& figure, const BorderResult& round, const BorderResult& final) {
        if (round.kind == BorderResult::Kind::Found && final.kind == BorderResult::Kind::Found) {
            check(figure, round.lo, round.hi, final.estimate);
        }
    }
    const std::map<std::string, Tally>& tallies() const { return m_tallies; }

private:
    std::map<std::string, Tally> m_tallies;
};

// Which side of zero a border puts the expectation at kaitensu k: +1 the
// border says k wins, −1 it loses, 0 it does not say.
int borderSays(const BorderResult& b, double k, bool final) {
    switch (b.kind) {
        case BorderResult::Kind::BelowRange:
            return final ? 1 : 0;
        case BorderResult::Kind::AboveRange:
            return final ? -1 : 0;
        case BorderResult::Kind::Found:
            break;
    }
    return k >= b.hi ? 1 : k < b.lo ? -1 : 0;
}

// A border that says k wins beside an hourly result at k that is clearly
// negative, or the other way round.
bool contradicts(const BorderResult& b, const Estimate& hourlyAtK, double k, bool final) {
    const int says = borderSays(b, k, final);
    return (says > 0 && hourlyAtK.hi < 0) || (says < 0 && hourlyAtK.lo > 0);
}

// Small reports at the default premises (100 runs of 10 days, a short border
// search over 12–28) for many fixed seeds: every round, the first above all,
// is checked against the last.
TEST(AnswerRounds, IntervalsHoldTheFinalFiguresAsOftenAsTheyPromise) {
    constexpr int kSeeds = 20;
    ReportBudget full;
    full.kFrom = 12;
    full.kTo = 28;
    full.kStep = 4;
    full.controlDays = 500;
    full.chunkDays = 50;
    full.sweepDays = 50;
    full.refineDays = 200;
    full.maxDays = 1600;
    full.tableMaxDays = 800;
    full.hourlyDays = 800;
    const std::vector<AnswerRound> rounds = answerRounds(100, full);
    ASSERT_EQ(rounds.size(), 3u);
    std::vector<Coverage> coverage(rounds.size() - 1);
    int contradictions = 0;
    for (int s = 0; s < kSeeds; ++s) {
        ReportOptions o;
        o.seed = 0x5eed0000u + static_cast<std::uint64_t>(s) * 7919u;
        o.days = 10;
        std::vector<ReportData> shown;
        for (const AnswerRound& r : rounds) {
            o.runs = r.runs;
            shown.push_back(buildReport(o, r.budget, {}));
        }
        const ReportData& f = shown.back();
        const double k = f.options.zentei.kaitensu;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ReportData& d = shown[i];
            const bool final = i + 1 == shown.size();
            for (std::size_t q = 0; q < d.rates.size(); ++q) {
                if (contradicts(d.rates[q].border, d.rates[q].hourly, k, final)) {
                    ++contradictions;
                    ADD_FAILURE() << "seed " << o.seed << ", round " << i + 1 << ", rate "
                                  << d.rates[q].kankin << ": border "
                                  << answerTexts(d, final).rates[q].border.value
                                  << " beside hourly " << d.rates[q].hourly.lo << " 〜 "
                                  << d.rates[q].hourly.hi << " at " << k;
                }
            }
            if (final) {
                continue;
            }
            Coverage& c = coverage[i];
            c.check("day", d.dayBalance, f.dayBalance.mean);
            c.check("hourly", d.hourly, f.hourly.mean);
            for (std::size_t a = 0; a < d.ahead.size(); ++a) {
                c.check("ahead" + std::to_string(d.ahead[a].day), d.ahead[a].p, f.ahead[a].p.mean);
            }
            if (d.bankroll.hasInterval) {
                c.check("bankroll", d.bankroll.lo, d.bankroll.hiOpen ? INFINITY : d.bankroll.hi,
                        f.bankroll.value);
            }
            c.check("n0", d.n0, f.n0);
            c.check("n0Days", d.n0Days, f.n0Days);
            for (std::size_t q = 0; q < d.rates.size(); ++q) {
                const std::string rate = std::to_string(d.rates[q].kankin).substr(0, 4);
                c.check("hourly@" + rate, d.rates[q].hourly, f.rates[q].hourly.mean);
                c.check("border@" + rate, d.rates[q].border, f.rates[q].border);
            }
        }
    }
    EXPECT_EQ(contradictions, 0);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        for (const auto& [figure, t] : coverage[i].tallies()) {
            // A miss of the last round's figure has at most the promised
            // chance of 5%: the last round's figures rest on the same runs
            // and days and more.
            EXPECT_LT(t.missed, missBound(t.checked, 0.05, 1e-4))
                << "round " << i + 1 << ", " << figure << ": " << t.missed << " of " << t.checked
                << " missed";
        }
    }
}

}  // namespace
}  // namespace zelbo
