#include "analysis/rate_days.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/markov.h"
#include "engine/numbers.h"
#include "engine/simulation.h"

namespace zelbo::analysis {

namespace {

// At this rate a ball fetches 100 yen exactly, so the yen of an exchange
// give the balls back.
constexpr float kProbeKankin = 100.0f;
// A give-up that any balance reaches: the day ends after the next spin.
constexpr float kEndNow = -3.0e38f;

// Hears the day end alone (the run keeps the engine's quick path) and keeps
// what the balance of the day's last spin is made of.
class DayClose final : public NullListener {
public:
    void ruikeiHyouji(const DigiState& s) override {
        ended = true;
        balls = s.mochidama;
        paid = s.tounyu;
        exchanged = s.kankinDone;
        seconds = s.playSec;
    }
    bool ended = false;
    float balls = 0, paid = 0, exchanged = 0, seconds = 0;
};

// The counts of a day so far, spin by spin, as the report counts them.
void countSpin(DayRecord& d, const DigiState& s) {
    const int mode = std::clamp<int>(s.modeNo, 0, 2);
    ++d.spins;
    ++(mode == 0 ? d.normalSpins : mode == 1 ? d.highSpins1 : d.highSpins2);
    if (s.hitFlag == 1) {
        countJackpot(d, s, mode);
    }
}

void playShared(const Zentei& premises, std::span<const float> rates, std::uint64_t seed,
                std::uint64_t days, const std::function<void(std::span<const DayRecord>)>& onDay) {
    Zentei z = premises;
    z.kankin = kProbeKankin;
    z.giveup = kGiveupUnlimited;
    const float giveup = premises.giveup;
    // The balance never falls below minus the most a day can spend, at any
    // rate: above that the give-up needs no watching.
    const bool watch = giveupCanTrigger(premises);
    const std::size_t n = rates.size();
    DayClose close;
    Simulation sim(runStore(), close);
    sim.setPremises(z);
    sim.seed(seed);
    sim.start();

    // The balance is lowest at the lowest rate: while that one stays clear
    // of the give-up, every rate does. A miss lowers it by at most
    // `perSpin` (cash rounded to 100 yen, or balls valued and rounded) and
    // once by `once` more when the balls in hand run out and the rest is
    // paid in cash, so after a look a number of misses need no look.
    const float lowest = *std::min_element(rates.begin(), rates.end());
    const SpinCost cost = spinCost(premises.kaitensu, premises.syoritu, premises.tariff());
    const double perSpin = cost.dropPerMiss(lowest);
    const double once = cost.dropOnce();

    std::vector<DayRecord> out(n);
    std::vector<float> exchangedAt(n);
    std::vector<char> over(n);
    // The lowest rate still playing.
    std::size_t low = 0;
    auto findLow = [&] {
        for (std::size_t q = 0; q < n; ++q) {
            if (!over[q] && (over[low] || rates[q] < rates[low])) {
                low = q;
            }
        }
    };
    for (std::uint64_t day = 0; day < days; ++day) {
        DayRecord today;
        std::fill(exchangedAt.begin(), exchangedAt.end(), 0.0f);
        std::fill(over.begin(), over.end(), 0);
        findLow();
        std::size_t playing = n;
        float probeExchanged = 0;
        std::uint64_t unwatched = 0;  // misses that cannot reach the give-up
        // An exchange since the last look, valued at every rate. A spin
        // exchanges at most once, and every spin is looked at.
        auto exchange = [&](float now) {
            if (now == probeExchanged) {
                return;
            }
            const double balls = (static_cast<double>(now) - probeExchanged) / kProbeKankin;
            probeExchanged = now;
            for (std::size_t q = 0; q < n; ++q) {
                exchangedAt[q] = Sng(exchangedAt[q] + kankinValue(balls, rates[q]));
            }
        };
        // The balance at rate q, worked out as the accounting does.
        auto balance = [&](std::size_t q, float balls, float paid) {
            return dayBalance(exchangedAt[q], balls, paid, rates[q]).shushi;
        };
        auto end = [&](std::size_t q, float balls, float paid, float seconds) {
            out[q] = today;
            out[q].balance = balance(q, balls, paid);
            out[q].minBalance = out[q].balance;
            out[q].seconds = seconds;
            over[q] = 1;
            --playing;
            if (q == low && playing > 0) {
                findLow();
            }
        };
        // Ends the day of every rate whose balance is below the give-up.
        auto look = [&](const DigiState& s) {
            const float atLowest = balance(low, s.mochidama, s.tounyu);
            if (!(-giveup > atLowest)) {
                const double room = static_cast<double>(atLowest) + giveup - once - 2.0;
                unwatched =
                    room > perSpin ? static_cast<std::uint64_t>(std::min(room / perSpin, 1e9)) : 0;
                return;
            }
            for (std::size_t q = 0; q < n; ++q) {
                if (!over[q] && -giveup > balance(q, s.mochidama, s.tounyu)) {
                    end(q, s.mochidama, s.tounyu, s.playSec);
                }
            }
            unwatched = 0;
        };
        close.ended = false;
        if (z.giveup != kGiveupUnlimited) {
            z.giveup = kGiveupUnlimited;
            sim.setPremises(z);
        }
        while (!close.ended) {
            if (playing == 0 && z.giveup == kGiveupUnlimited) {
                // Every rate's day is over: the next spin ends the played
                // day too. It is not counted, and the next day starts
                // afresh all the same.
                z.giveup = kEndNow;
                sim.setPremises(z);
            }
            sim.spin([&](const DigiState& s) {
                // The state as the last spin left it, and this spin's draws.
                exchange(s.kankinDone);
                if (watch && playing > 0) {
                    if (unwatched > 0) {
                        --unwatched;
                    } else {
                        look(s);
                    }
                }
                countSpin(today, s);
                if (s.hitFlag == 1) {
                    unwatched = 0;  // the jackpot's booking: look again after it
                }
            });
        }
        exchange(close.exchanged);
        for (std::size_t q = 0; q < n; ++q) {
            if (!over[q]) {
                end(q, close.balls, close.paid, close.seconds);
            }
        }
        onDay(out);
    }
}

}  // namespace

bool ratesShareDays(const Zentei& z) {
    for (float c : z.crunsu) {
        const double balls = static_cast<double>(c) * 6.0;
        if (!(balls == std::floor(balls) && balls >= 0 && balls < 1e6)) {
            return false;
        }
    }
    return true;
}

void playRunAtRates(const Zentei& z, std::span<const float> rates, std::uint64_t seed,
                    std::uint64_t days,
                    const std::function<void(std::span<const DayRecord>)>& onDay) {
    if (rates.empty()) {
        return;
    }
    if (ratesShareDays(z)) {
        playShared(z, rates, seed, days, onDay);
        return;
    }
    std::vector<std::vector<DayRecord>> byRate(rates.size());
    for (std::size_t q = 0; q < rates.size(); ++q) {
        Zentei at = z;
        at.kankin = rates[q];
        SpinTally tally;
        playRun(at, seed, days, tally, [&](const DayRecord& d) { byRate[q].push_back(d); });
    }
    std::vector<DayRecord> out(rates.size());
    for (std::uint64_t day = 0; day < days; ++day) {
        for (std::size_t q = 0; q < rates.size(); ++q) {
            out[q] = byRate[q][day];
        }
        onDay(out);
    }
}

}  // namespace zelbo::analysis
