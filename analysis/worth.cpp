#include "analysis/worth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/numbers.h"

namespace zelbo::analysis {

namespace {

constexpr double kRightsBalls = 2000.0;

}  // namespace

double WorthModel::expectedCost(int mode, double hand) const {
    const auto m = static_cast<std::size_t>(std::clamp(mode, 0, 2));
    // What pay() takes from a hand of h balls, valued: cash when the hand
    // is empty, else the spin's balls at the exchange rate and the balls
    // missing bought at the ball price.
    const auto cost = [&](double h) {
        if (h <= 0) {
            return cashYen;
        }
        return balls * kankin + std::max(0.0, balls - h) * (kasidama - kankin);
    };
    return missProb[m] * cost(hand) + punkProb[m] * cost(hand + croonBalls[m]);
}

WorthModel worthModel(const Zentei& z, float kankin) {
    const SpinModel model = spinModel(z);
    WorthModel w;
    w.kankin = kankin;
    w.kasidama = model.cost.kasidama;
    w.balls = model.cost.balls;
    w.cashYen = model.cost.cashYen;
    // The yen of a jackpot's payout that leaves the cycle at step s, and the
    // mode it leads to, by mode.
    std::array<double, 3> payout{};  // expected payout of a jackpot
    std::array<std::array<double, 3>, 3> leadsTo{};
    for (std::size_t m = 0; m < 3; ++m) {
        const double p = model.hitProb[m];
        w.croonBalls[m] = Sng(static_cast<double>(z.crunsu[m]) * 6.0);
        double punk = 0;
        for (int s = 0; s < 6; ++s) {
            const double c = model.croon[m][static_cast<std::size_t>(s)];
            const bool rights = s % 2 == 1;
            punk += rights ? 0.0 : c;
            payout[m] += c * (w.croonBalls[m] + (rights ? kRightsBalls : 0.0)) * w.kankin;
            leadsTo[m][static_cast<std::size_t>(modeAfter(s))] += c;
        }
        w.missProb[m] = 1.0 - p;
        w.punkProb[m] = p * punk;
    }
    // A high-mode spin's terms: E_m = Σ over outcomes of their yen and the
    // chain's rest after them, spins paid from the hand. Per jackpot:
    // E_m − Σ_j leadsTo[m][j] E_j = payout_m − (cost of the spins per
    // jackpot), the spins per jackpot being 1 / p.
    const auto perJackpot = [&](std::size_t m) {
        const double p = model.hitProb[m];
        return payout[m] - w.expectedCost(static_cast<int>(m), w.balls) / p;
    };
    const double a11 = 1.0 - leadsTo[1][1], a12 = -leadsTo[1][2];
    const double a21 = -leadsTo[2][1], a22 = 1.0 - leadsTo[2][2];
    const double b1 = perJackpot(1), b2 = perJackpot(2);
    const double det = a11 * a22 - a12 * a21;
    const bool chainsEnd = std::fabs(det) > 1e-12 && std::isfinite(b1) && std::isfinite(b2);
    const bool startsChain = model.hitProb[0] * (leadsTo[0][1] + leadsTo[0][2]) > 0;
    if (chainsEnd) {
        w.chain[1] = (b1 * a22 - a12 * b2) / det;
        w.chain[2] = (a11 * b2 - a21 * b1) / det;
    }
    w.given = chainsEnd || !startsChain;
    if (!w.given) {
        w.chain[1] = w.chain[2] = std::numeric_limits<double>::quiet_NaN();
    }
    const double p0 = model.hitProb[0];
    w.jackpotWorth = p0 * payout[0];
    for (std::size_t j = 1; j < 3; ++j) {
        if (leadsTo[0][j] > 0) {
            w.jackpotWorth += p0 * leadsTo[0][j] * w.chain[j];
        }
    }
    return w;
}

PlayedWork todayWork(const DigiState& s) {
    PlayedWork p;
    p.normalSpins = s.spinsNormal;
    p.pay = s.payToday;
    p.closedIn[static_cast<std::size_t>(std::clamp<int>(s.modeNo, 0, 2))] = 1;
    p.balls = s.mochidama;
    p.tounyu = s.tounyu;
    p.result = s.shushi;
    return p;
}

PlayedWork finishedWork(const DigiState& s) {
    PlayedWork p;
    p.normalSpins = s.ruiSpinsNormal;
    p.pay = s.payTotal;
    p.closedIn = s.closedIn;
    p.balls = s.ballsAtClose;
    p.tounyu = s.tounyuAtClose;
    p.result = s.ruiShushi;
    return p;
}

WorkFigures workFigures(const WorthModel& w, const PlayedWork& p) {
    WorkFigures f;
    const double k = w.kankin;
    const double handYen = w.balls * k;
    const double dearer = w.kasidama - k;  // a ball missing, bought instead of taken from the hand
    // The expected cost of the spins of a mode over what they would cost
    // started with a spin's balls in hand.
    const auto extraCost = [&](std::size_t m) {
        const PayCounts& c = p.pay;
        const double cashPunks = w.croonBalls[m] > 0 ? 0.0 : c.spinsCash[m];
        return w.missProb[m] * (c.spinsCash[m] * (w.cashYen - handYen) + c.ballsShort[m] * dearer) +
               w.punkProb[m] * (cashPunks * (w.cashYen - handYen) + c.punkShort[m] * dearer);
    };
    f.shigoto = p.normalSpins * w.perSpinHand() - extraCost(0) - extraCost(1) - extraCost(2);
    for (std::size_t m = 1; m < 3; ++m) {
        if (p.closedIn[m] > 0) {
            f.chainCut += p.closedIn[m] * w.chain[m];
        }
    }
    const double unrounded = k * (p.pay.kankinTama + p.balls) - p.tounyu;
    f.rounding = p.result - unrounded;
    f.shigoto += f.rounding - f.chainCut;
    f.yojo = p.result - f.shigoto;
    const double fromHand =
        p.normalSpins - p.pay.spinsCash[0] - (w.balls > 0 ? p.pay.ballsShort[0] / w.balls : 0.0);
    f.handShare =
        p.normalSpins > 0 ? fromHand / p.normalSpins : std::numeric_limits<double>::quiet_NaN();
    return f;
}

}  // namespace zelbo::analysis
