#include "analysis/markov.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/numbers.h"

namespace zelbo::analysis {

SpinModel spinModel(const Zentei& z) {
    SpinModel m;
    // A jackpot when Int(Rnd × N × 10 + 1) (normal) or Int(Rnd × N + 1)
    // (high) is 1..10, that is when Rnd < 1/N or Rnd < 10/N.
    const double n = z.digiritu;
    m.hitProb[0] = std::min(1.0, 1.0 / n);
    m.hitProb[1] = m.hitProb[2] = std::min(1.0, 10.0 / n);

    // An entry wins when Single(crunritu × 10) > d for d drawn from 0..999.
    const float winBelow = Sng(static_cast<double>(z.crunritu) * 10.0);
    int wins = 0;
    for (int d = 0; d < 1000; ++d) {
        wins += winBelow > static_cast<float>(d) ? 1 : 0;
    }
    m.winProb = wins / 1000.0;

    for (int mode = 0; mode < 3; ++mode) {
        int e = 0;
        for (int i = 0; i <= 10; ++i) {
            e += i < static_cast<double>(z.crunsu[static_cast<std::size_t>(mode)]) ? 1 : 0;
        }
        m.entries[static_cast<std::size_t>(mode)] = e;
        // Binomial number of winning entries; each moves the step on by one.
        auto& dist = m.croon[static_cast<std::size_t>(mode)];
        dist.fill(0);
        for (int w = 0; w <= e; ++w) {
            double choose = 1;
            for (int j = 1; j <= w; ++j) {
                choose = choose * (e - w + j) / j;
            }
            const double p = choose * std::pow(m.winProb, w) * std::pow(1 - m.winProb, e - w);
            dist[static_cast<std::size_t>((mode * 2 + w) % 6)] += p;
        }
    }
    m.cost = spinCost(z.kaitensu, z.syoritu, z.tariff());
    m.dayLimit = Sng(static_cast<double>(z.playjikan) * 3600.0);
    return m;
}

DayExpectation expectedDay(const SpinModel& model) {
    // Seconds played are whole and the day goes on while they are at most
    // the limit, so the live states are t = 0 .. floor(limit).
    const double limit = model.dayLimit;
    if (!(limit >= 0)) {
        return {};
    }
    const auto top = static_cast<std::size_t>(std::floor(std::min(limit, 1e6)));
    constexpr int kQ = 5;  // spins, normal spins, rights, first hits, seconds
    std::vector<std::array<std::array<double, kQ>, 3>> v(top + 1);

    struct Outcome {
        double prob;
        double seconds;
        int nextMode;
        double rights;
    };
    std::array<std::vector<Outcome>, 3> outcomes;
    for (int m = 0; m < 3; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        const double p = model.hitProb[mi];
        auto& list = outcomes[mi];
        const double miss = 1 - p;
        list.push_back({miss * (1 - model.reachMissProb), model.cost.plainSeconds, m, 0});
        list.push_back({miss * model.reachMissProb, 12, m, 0});
        for (int s = 0; s < 6; ++s) {
            const double q = p * model.croon[mi][static_cast<std::size_t>(s)];
            if (q > 0) {
                const bool rights = s % 2 == 1;
                list.push_back({q, rights ? 342.0 : 42.0, modeAfter(s), rights ? 1.0 : 0.0});
            }
        }
    }

    for (std::size_t t = top + 1; t-- > 0;) {
        for (int m = 0; m < 3; ++m) {
            std::array<double, kQ> acc{};
            for (const Outcome& o : outcomes[static_cast<std::size_t>(m)]) {
                if (o.prob == 0) {
                    continue;
                }
                std::array<double, kQ> r{1, m == 0 ? 1.0 : 0.0, o.rights, m == 0 ? o.rights : 0.0,
                                         o.seconds};
                const double next = static_cast<double>(t) + o.seconds;
                if (next <= limit) {
                    const auto& w =
                        v[static_cast<std::size_t>(next)][static_cast<std::size_t>(o.nextMode)];
                    for (int q = 0; q < kQ; ++q) {
                        r[static_cast<std::size_t>(q)] += w[static_cast<std::size_t>(q)];
                    }
                }
                for (int q = 0; q < kQ; ++q) {
                    acc[static_cast<std::size_t>(q)] += o.prob * r[static_cast<std::size_t>(q)];
                }
            }
            v[t][static_cast<std::size_t>(m)] = acc;
        }
    }
    const auto& a = v[0][0];
    return {a[0], a[1], a[2], a[3], a[4]};
}

double maxDayLoss(const SpinModel& model) {
    const double shortest = std::min(model.cost.plainSeconds, 12.0);
    const double spins = std::floor(model.dayLimit / shortest) + 1;
    const double perSpin = std::max(model.cost.cashYen, model.cost.rentedYen());
    return Int(spins * perSpin / 100.0 + 0.5) * 100.0;
}

bool giveupCanTrigger(const Zentei& z) {
    // The day ends when Single(−giveup) > shushi; the balance never falls
    // below minus the money spent.
    const double floorBalance = -maxDayLoss(spinModel(z));
    return static_cast<double>(Sng(-static_cast<double>(z.giveup))) > floorBalance;
}

}  // namespace zelbo::analysis
