#include "simulation.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_math.h"
#include "numbers.h"

namespace zelbo {

namespace {

// Stands for a listener that needs only the day ends: it passes those on,
// and as a final class whose other calls are the empty defaults, every other
// call through it compiles away together with the work done for it.
class DayEndRelay final : public DigiListener {
public:
    explicit DayEndRelay(DigiListener& to) : m_to(&to) {}
    void ruikeiHyouji(const DigiState& s) override { m_to->ruikeiHyouji(s); }

private:
    DigiListener* m_to;
};

// a when c holds, else b, chosen as data rather than by a branch.
float pick(bool c, float a, float b) {
    const std::uint32_t m = 0u - static_cast<std::uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & m) |
                                (std::bit_cast<std::uint32_t>(b) & ~m));
}

// The balance series holds day balances limited to -100,000 .. 100,000 yen.
float limitBalance(float v) {
    return std::clamp(v, -100000.0f, 100000.0f);
}

ShortText col0Text(float h) {
    ShortText t;
    if (h < 10) {
        return t.add("  ").str(h);
    }
    if (h < 100) {
        return t.add(" ").num(h);
    }
    return t.num(h);
}

ShortText col1Text(float clockHour) {
    const float hour = Sng(static_cast<double>(clockHour) + 9.0);
    return ShortText().add(clockHour < 1 ? "  " : " ").str(hour);
}

ShortText col2Text(float minute) {
    return ShortText().add(minute < 10 ? ":0" : ":").num(minute);
}

ShortText col3Text(float spins) {
    ShortText t;
    if (spins < 10) {
        t.add("   ");
    } else if (spins < 100) {
        t.add("  ");
    } else if (spins < 1000) {
        t.add(" ");
    }
    return t.str(spins);
}

}  // namespace

// Undo log of the history store for the step in progress.
struct Simulation::StoreUndo {
    float count = 0;
    std::int16_t full = 0;
    std::vector<std::pair<int, JackpotRecord>> rows;
};

Simulation::Simulation(Zentei& zentei, HistoryStore& store, DigiListener& listener)
    : m_zentei(&zentei),
      m_store(&store),
      m_listener(&listener),
      m_transactional(listener.mayFail()),
      m_quiet(!listener.spinNotices()) {}

void Simulation::settle() {
    if (m_clockDue) {
        setClock();
    }
    if (m_penDue) {
        // As the graph step of the last fifth spin.
        movePen(m_penSec, m_penBalance, m_penHours);
    }
}

void Simulation::setListener(DigiListener& listener) {
    settle();  // a listener is handed the state up to date
    m_listener = &listener;
    m_transactional = listener.mayFail();
    m_quiet = !listener.spinNotices();
}

// Runs one step as a whole: when it throws, the run state and the store are
// put back as they were, the failure is reported in form 2 and the phase is
// kept, so the step runs again at its next tick.
//
// With a listener that cannot fail nothing in a step can (the step code
// neither allocates nor throws), so no copy is taken.
template <class Body>
bool Simulation::runStep(const char* source, Body body) {
    if (!m_transactional) {
        body();
        return true;
    }
    const DigiState saved = m_state;
    StoreUndo undo;
    undo.count = m_store->rirekiCount;
    undo.full = m_store->rirekiFull;
    StoreUndo* outer = m_undo;
    m_undo = &undo;
    try {
        body();
        m_undo = outer;
        return true;
    } catch (...) {
        m_undo = outer;
        m_state = saved;
        for (auto it = undo.rows.rbegin(); it != undo.rows.rend(); ++it) {
            m_store->row(it->first) = it->second;
        }
        m_store->rirekiCount = undo.count;
        m_store->rirekiFull = undo.full;
        m_listener->errorHyouji(reportCurrentException(source), 2);
        return false;
    }
}

void Simulation::start() {
    settle();
    // Start blanks the whole store; a failed Start puts it back.
    std::vector<JackpotRecord> savedRows;
    const bool done = runStep("a3", [&] {
        DigiState& s = m_state;
        Zentei& z = *m_zentei;
        s.dayNo = 1;
        s.phase = kPhaseLottery;
        s.animTick = 0;
        s.todayPenX = 0;
        s.todayPenY = 1500;
        if (z.eigyo == kEigyoAllMuseigen) {
            s.museigenFlag = 1;
            m_listener->fuda(kTagMuseigen, true);
        }
        m_listener->zenteiHyouji(Zentei_Hyouji(z));
        if (z.eigyo == kEigyoAllMuseigen) {
            z.timeservice = kTimeserviceNone;
        }
        m_listener->hakokiseiNotice(z.hakokisei);
        if (z.timeservice != kTimeserviceNone) {
            m_listener->timeServiceNotice(true);
        }
        savedRows = m_store->rirekiTable;
        m_store->blankRows();
        m_listener->modeLamp(restLamp(kModeNormal));
        m_listener->hideAnnouncements();
        m_listener->textLuckyNo("");
    });
    if (!done && !savedRows.empty()) {
        m_store->rirekiTable = std::move(savedRows);
    }
}

void Simulation::reset() {
    settle();
    runStep("a4", [&] {
        m_listener->soundStop();
        DigiState& s = m_state;
        // Reset clears today's, the cumulative and the run's records; the
        // spin on the reels, the croon count and the display stay.
        const std::int16_t crunDone = s.crunDone;
        s.today() = {};
        s.ruikei() = {};
        s.run() = {};
        s.crunDone = crunDone;
        s.dayNo = 1;
        m_listener->resetPanels(s);
        m_listener->textLuckyNo("");
        m_listener->reelsReset();
        m_listener->modeLamp(restLamp(kModeNormal));
        m_listener->hideAnnouncements();
        m_listener->croonReset();
        for (int i = 0; i < 3; ++i) {
            m_listener->fuda(i, false);
        }
        m_listener->dorubakoHideAll();
        m_listener->rirekiClear();
        m_listener->graphClear();
    });
}

[[gnu::flatten]] void Simulation::lotteryStep() {
    if (m_state.phase != kPhaseLottery) {
        return;
    }
    runStep("Timer1", [&] { lottery(); });
}

inline void Simulation::lottery() {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    s.hitFlag = 0;
    s.kenriFlag = 0;
    s.luckyNo = 0;
    s.crunDone = 0;
    s.reachFlag = 0;

    const double n = z.digiritu;
    const double a = s.modeNo != kModeNormal ? m_rng.rnd() * n + 1.0 : m_rng.rnd() * n * 10.0 + 1.0;
    // b = Int(a) hits when Int(b / 10 + 0.9) = 1, that is for b = 1..10,
    // which is a in [1, 11).
    s.hitFlag = a >= 1.0 && a < 11.0 ? 1.0f : 0.0f;

    Set_Sreach();

    if (s.hitFlag == 1) {
        const int mode = std::clamp<int>(s.modeNo, kModeNormal, kModeHigh2);
        s.modeStep = static_cast<std::int16_t>(mode * 2);
        const double entries = z.crunsu[mode];
        const float winBelow = Sng(static_cast<double>(z.crunritu) * 10.0);
        for (int i = 0; i <= 10; ++i) {
            auto& row = s.crunTable[i];
            row = {0, 0, 0};
            if (i < entries) {
                row[0] = 1;
                const int d = m_rng.below(1000);
                if (winBelow > d) {
                    row[1] = 1;
                    row[2] = static_cast<std::int16_t>((m_rng.below(2) + 1) * 3);
                    ++s.modeStep;
                    if (s.modeStep > kStepRights3) {
                        s.modeStep = kStepNormal;
                    }
                    s.kenriFlag = s.kenriFlag == 0 ? 1.0f : 0.0f;
                } else {
                    int hole = m_rng.below(4) + 1;
                    row[2] = static_cast<std::int16_t>(hole == 3 ? 5 : hole);
                }
            }
        }
    }
    s.phase = s.digiMode == kDigiHideAll ? kPhaseAccounting : kPhaseDisplay;
}

namespace {

// Outcomes of the reel draws, as thresholds on the draw's top bits (see
// Rng::threshold): Int(Rnd * k) >= j exactly when the bits reach the
// threshold, an integer comparison that resolves sooner than the double
// arithmetic, which matters for branches no predictor can foresee.
constexpr std::uint64_t kTenth = Rng::threshold(10, 1);  // Int(Rnd * 10) <> 0
constexpr std::uint64_t kFive = Rng::threshold(10, 5);
constexpr std::uint64_t kSix = Rng::threshold(10, 6);
constexpr std::uint64_t kHalf = Rng::threshold(2, 1);   // Int(Rnd * 2) <> 0
constexpr std::uint64_t kThird = Rng::threshold(3, 1);  // Int(Rnd * 3) <> 0
// Kinds of a jackpot reach: Int(Rnd * 3944) up to 454, 1114, 1984, 2943.
constexpr std::uint64_t kHitKind2 = Rng::threshold(3944, 455);
constexpr std::uint64_t kHitKind3 = Rng::threshold(3944, 1115);
constexpr std::uint64_t kHitKind4 = Rng::threshold(3944, 1985);
constexpr std::uint64_t kHitKind5 = Rng::threshold(3944, 2944);
// Kinds of a missing reach: Int(Rnd * 742) up to 344, 637, 728; below 2 the
// right reel stays as drawn.
constexpr std::uint64_t kMissKind2 = Rng::threshold(742, 345);
constexpr std::uint64_t kMissKind3 = Rng::threshold(742, 638);
constexpr std::uint64_t kMissKind4 = Rng::threshold(742, 729);
constexpr std::uint64_t kMissKeepsRight = Rng::threshold(742, 2);

}  // namespace

void Simulation::Set_Sreach() {
    DigiState& s = m_state;
    auto wrap = [](int d) {
        return static_cast<std::int16_t>(d > 9 ? d - 10 : (d < 0 ? d + 10 : d));
    };
    if (s.hitFlag == 1) {
        s.reachFlag = 1;
        s.reachSub = m_rng.bits53() >= kTenth ? 1 : 0;
        const std::uint64_t b = m_rng.bits53();
        s.reachKind = static_cast<std::int16_t>(1 + (b >= kHitKind2) + (b >= kHitKind3) +
                                                (b >= kHitKind4) + (b >= kHitKind5));
        const int lucky = m_rng.below(10);
        s.luckyNo = static_cast<float>(lucky);
        s.reelNo = {static_cast<std::int16_t>(lucky), static_cast<std::int16_t>(lucky),
                    static_cast<std::int16_t>(lucky)};
        return;
    }
    if (m_rng.bits53() >= kTenth) {
        // A plain miss: left and middle never equal.
        s.reachFlag = 0;
        s.reachKind = 0;
        s.reachSub = 0;
        s.luckyNo = 0;
        const std::uint64_t lb = m_rng.bits53();
        int left = Rng::belowOf(lb, 10);
        // One more draw either way: a 5 turns into 6 one time in two, any
        // other digit one time in ten.
        const std::uint64_t rb = m_rng.bits53();
        const bool five = lb >= kFive && lb < kSix;
        const bool cut = five ? rb >= kHalf : rb < kTenth;
        left = cut ? 6 : left;
        int mid = 0;
        if (!five || cut) {  // the left reel does not show 5
            mid = m_rng.below(10);
        }
        if (mid == left) {
            mid = wrap(mid + m_rng.below(9) + 1);
        }
        s.reelNo[0] = static_cast<std::int16_t>(left);
        s.reelNo[1] = static_cast<std::int16_t>(mid);
        s.reelNo[2] = static_cast<std::int16_t>(m_rng.below(10));
        return;
    }
    // A reach that misses: never on 5, never three equal digits.
    s.reachFlag = 1;
    s.reachSub = m_rng.bits53() >= kThird ? 1 : 0;
    const std::uint64_t lb = m_rng.bits53();
    const int lucky = lb >= kFive && lb < kSix ? 6 : Rng::belowOf(lb, 10);
    s.luckyNo = static_cast<float>(lucky);
    s.reelNo[0] = s.reelNo[1] = static_cast<std::int16_t>(lucky);
    int right = m_rng.below(10);
    if (right == lucky) {
        right = m_rng.bits53() >= kHalf ? wrap(right + 1) : wrap(right - 1);
    }
    s.reelNo[2] = static_cast<std::int16_t>(right);
    const std::uint64_t f = m_rng.bits53();
    s.reachKind =
        static_cast<std::int16_t>(1 + (f >= kMissKind2) + (f >= kMissKind3) + (f >= kMissKind4));
    if (f < kMissKeepsRight) {
        return;
    }
    s.reelNo[2] = m_rng.bits53() >= kHalf ? wrap(lucky + 1) : wrap(lucky - 1);
}

bool Simulation::luckyTime() const {
    return static_cast<int>(m_zentei->timeservice) * 3600 - 3600 > m_state.playSec;
}

[[gnu::flatten]] void Simulation::accountingStep() {
    if (m_state.phase != kPhaseAccounting) {
        return;
    }
    if (m_quiet) {
        DayEndRelay relay(*m_listener);
        runStep("Timer3", [&] { accounting(relay); });
    } else {
        runStep("Timer3", [&] { accounting(*m_listener); });
    }
}

// Whole-number counts below are added in float: for two floats, the sum
// rounded to float is the same whether or not it was first formed in double
// (double carries more than twice float's digits), so these match the
// double-then-store arithmetic of the machine exactly.
template <bool Quick, class L>
void Simulation::accounting(L& out) {
    constexpr bool shows = !std::is_same_v<L, DayEndRelay>;
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    const SpinCosts& cost = spinCosts();

    s.spinsToday += 1.0f;
    if (s.modeNo == kModeNormal) {
        s.spinsNormal += 1.0f;
    }
    if (s.reachFlag != 0) {
        s.playSec += 12.0f;
    } else {
        s.playSec =
            cost.plainExact ? s.playSec + cost.plainSecondsF : Sng(s.playSec + cost.plainSeconds);
    }
    if (s.hitFlag == 1) {
        const int mode = std::clamp<int>(s.modeNo, kModeNormal, kModeHigh2);
        s.playSec += 30.0f;
        s.mochidama = Sng(s.mochidama + static_cast<double>(z.crunsu[mode]) * 6.0);
        if constexpr (shows) {
            out.textLuckyNo(luckyNoText(s.reelNo[0]).view());
            out.modeLamp(restLamp(modeAfterStep(s.modeStep)));
        }
    }
    if (s.kenriFlag != 1) {
        s.hamari += 1.0f;
        s.maxHamari = std::max(s.maxHamari, s.hamari);
        if (s.mochidama <= 0) {
            s.tounyu = cost.cashExact ? s.tounyu + cost.cashYenF : Sng(s.tounyu + cost.cashYen);
        } else {
            s.mochidama =
                cost.ballsExact ? s.mochidama - cost.ballsF : Sng(s.mochidama - cost.balls);
            if (s.mochidama < 0) {
                s.tounyu = Sng(s.tounyu + -static_cast<double>(s.mochidama) * 4.0);
                s.mochidama = 0;
            }
        }
        if (s.hitFlag == 1) {
            eigyo(out);
        }
    } else {
        if (s.modeNo != kModeNormal) {
            s.renchan += 1.0f;
        } else {
            s.firstHitsToday += 1.0f;
            s.renchan = 1;
        }
        s.hitsToday += 1.0f;
        buildRow();
        if constexpr (shows) {
            ShortText text;
            for (const auto& col : s.rirekiRow) {
                text.add(col.view());
            }
            out.rirekiAdd(text.view());
            const double index = s.hitsToday - 1.0;
            out.rirekiSelect(index < 32767 ? static_cast<int>(index) : 32767);
            out.rirekiSelect(-1);
        }
        if (s.renchan >= s.maxRenchan) {
            s.maxRenchan = s.renchan;
        }
        s.mochidama += 2000.0f;
        s.playSec += 300.0f;
        s.hamari = 0;
        eigyo(out);
        boxRegulation();
        rireki_count(0);
    }
    s.kankinGaku =
        s.mochidama == 0 ? s.kankinDone : Sng(s.kankinDone + kankinValue(s.mochidama, z.kankin));
    s.shishutsu = Sng(hundreds(s.tounyu) * 100.0);
    s.shushi = s.kankinGaku - s.shishutsu;

    if constexpr (Quick) {
        m_clockDue = true;
    } else {
        setClock();
    }
    out.toujituHyouji(s);

    s.modeNo = static_cast<std::int16_t>((s.modeStep + 1) / 2);
    if (s.modeNo > kModeHigh2) {  // the third rights end the cycle, and the chain
        s.modeNo = kModeNormal;
        s.renchan = 0;
    }
    const bool fifth = multipleOf5(s.spinsToday);
    if constexpr (Quick) {
        // The graph step of a fifth spin moves the pen to today's balance
        // point, which state() works out later. The moment it belongs to is
        // kept by data selects, not a branch: the rhythm of five is lost to
        // the branch predictor among the coin tosses of the reels.
        m_penSec = pick(fifth, s.playSec, m_penSec);
        m_penBalance = pick(fifth, s.shushi, m_penBalance);
        m_penHours = pick(fifth, z.playjikan, m_penHours);
        m_penDue = m_penDue || fifth;
    } else if (fifth) {
        graphStep(out, 0);
        if constexpr (shows) {
            const double n = Int((s.mochidama + 500.0) / 2500.0);
            out.dorubakoCount(n <= 0 ? 0 : (n < 41 ? static_cast<int>(n) : 41));
        }
    }
    if (s.playSec > Sng(z.playjikan * 3600.0) || -z.giveup > s.shushi) {
        dayEnd(out);
    }
    s.phase = kPhaseLottery;
}

void Simulation::Eigyo() {
    eigyo(*m_listener);
}

// The do-nothing listener cannot fail, so the spin needs no copy to roll
// back to; the display step is skipped, so accounting follows at once.
[[gnu::flatten]] void Simulation::quietSpin() {
    lottery();
    DayEndRelay relay(*m_listener);
    accounting<true>(relay);
}

template <class L>
void Simulation::eigyo(L& out) {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    const int l = static_cast<int>(s.luckyNo);
    const bool first = s.modeNo == kModeNormal;
    const bool high = s.modeStep > kStepNormal && s.modeStep < kStepRights3;
    const bool lucky = luckyTime();
    auto is = [l](int a, int b = -1) { return l == a || l == b; };

    switch (z.eigyo) {
        case kEigyoKakuhenMochidama:
            s.fudaState = high ? kFudaRegulated : (lucky ? kFudaLucky : kFudaExchange);
            break;
        case kEigyoAllMuseigen:
            s.museigenFlag = 1;
            break;
        case kEigyo7Museigen:
        case kEigyo37Museigen:
        case kEigyoFirst7Museigen:
        case kEigyoFirst37Museigen: {
            if (s.museigenFlag != 0) {
                break;
            }
            const bool digits =
                (z.eigyo == kEigyo7Museigen || z.eigyo == kEigyoFirst7Museigen) ? is(7) : is(3, 7);
            const bool needsFirst = z.eigyo >= kEigyoFirst7Museigen;
            if (digits && (first || !needsFirst)) {
                s.museigenFlag = 1;
            } else {
                s.fudaState = lucky ? kFudaLucky : kFudaExchange;
            }
            break;
        }
        default: {
            // The exchange types 5, 6, 9 and 10 (any other code behaves as 10).
            const bool wide =
                z.eigyo == kEigyo37To49 || (z.eigyo != kEigyo7To4 && z.eigyo != kEigyoFirst7To4);
            const bool needsFirst = z.eigyo >= kEigyoFirst7To4 || z.eigyo < kEigyoKakuhenMochidama;
            const bool counts = first || !needsFirst;
            const bool exchangeDigit = wide ? is(4, 9) : is(4);
            const bool luckyDigit = wide ? is(3, 7) : is(7);
            if (lucky) {
                s.fudaState = kFudaLucky;
            } else if (counts && exchangeDigit) {
                s.fudaState = high ? kFudaRegulated : kFudaExchange;
            } else if (counts && luckyDigit) {
                s.fudaState = kFudaLucky;
            }
            break;
        }
    }
    if (s.museigenFlag == 0) {
        if (s.fudaState == kFudaExchange && high) {
            s.fudaState = kFudaRegulated;
        } else if (s.fudaState == kFudaRegulated && !high) {
            s.fudaState = kFudaExchange;
        }
    }
    if (s.museigenFlag == 1) {
        out.fuda(kTagMuseigen, true);
        out.fuda(kTagLucky, false);
        out.fuda(kTagRegulated, false);
    } else {
        out.fuda(kTagMuseigen, false);
        switch (s.fudaState) {
            case kFudaExchange:
                s.kankinDone = Sng(s.kankinDone + kankinValue(s.mochidama, z.kankin));
                s.mochidama = 0;
                out.fuda(kTagLucky, false);
                out.fuda(kTagRegulated, false);
                break;
            case kFudaLucky:
                out.fuda(kTagLucky, true);
                out.fuda(kTagRegulated, false);
                break;
            default:
                out.fuda(kTagLucky, false);
                out.fuda(kTagRegulated, true);
                break;
        }
    }
    if (s.mochidama == 0) {
        out.dorubakoHideAll();
    }
}

void Simulation::boxRegulation() {
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    if (z.hakokisei > kHakokiseiNone) {
        const double limit = z.hakokisei * 2500.0 + 2500.0;
        if (s.mochidama > limit) {
            s.kankinDone = Sng(s.kankinDone + kankinValue(s.mochidama - limit, z.kankin));
            s.mochidama = Sng(limit);
        }
    }
}

void Simulation::setClock() {
    DigiState& s = m_state;
    m_clockDue = false;
    s.clockHour = Sng(intDiv<3600>(s.playSec));
    s.clockMinute = Sng(intDiv<60>(s.playSec) - 60.0 * s.clockHour);
}

inline const Simulation::SpinCosts& Simulation::spinCosts() {
    const Zentei& z = *m_zentei;
    const std::uint64_t key = std::bit_cast<std::uint32_t>(z.kaitensu) |
                              static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(z.syoritu))
                                  << 32;
    if (key != m_costs.key) {
        const double k = z.kaitensu;
        const float c = Sng((250.0 + k * z.syoritu / 100.0 * 6.0) * 0.6 / k);
        SpinCosts& m = m_costs;
        m.key = key;
        m.plainSeconds = c < 8 ? 8.0 : Int(c + 0.5);
        m.cashYen = Int(1000.0 / k + 0.5);
        m.balls = Int(250.0 / k + 0.5);
        m.plainSecondsF = Sng(m.plainSeconds);
        m.cashYenF = Sng(m.cashYen);
        m.ballsF = Sng(m.balls);
        m.plainExact = m.plainSecondsF == m.plainSeconds;
        m.cashExact = m.cashYenF == m.cashYen;
        m.ballsExact = m.ballsF == m.balls;
    }
    return m_costs;
}

void Simulation::buildRowTimeAndSpins() {
    DigiState& s = m_state;
    setClock();
    s.spinsSinceHit = Sng(static_cast<double>(s.spinsToday) - s.spinsAtHit);
    s.spinsAtHit = s.spinsToday;
    s.rirekiRow[1] = col1Text(s.clockHour).view();
    s.rirekiRow[2] = col2Text(s.clockMinute).view();
    s.rirekiRow[3] = col3Text(s.spinsSinceHit).view();
}

void Simulation::buildRow() {
    DigiState& s = m_state;
    s.rirekiRow[0] = col0Text(s.hitsToday).view();
    buildRowTimeAndSpins();
    s.rirekiRow[4] = ShortText().add(" ").str(s.luckyNo).add("-").num(s.renchan).view();
}

void Simulation::rireki_count(int a) {
    DigiState& s = m_state;
    HistoryStore& st = *m_store;
    StoreUndo* undo = m_undo;
    st.rirekiCount = Sng(st.rirekiCount + 1.0);
    if (!(st.rirekiCount >= 1 && st.rirekiCount <= HistoryStore::kRows)) {
        st.rirekiFull = 1;
        const float day = st.row(HistoryStore::kRows).day;
        for (int i = 1; i <= HistoryStore::kRows; ++i) {
            if (st.row(i).day == day) {
                if (undo) {
                    undo->rows.emplace_back(i, st.row(i));
                }
                st.row(i) = JackpotRecord{};
            }
        }
        st.rirekiCount = 1;
    }
    const int i = static_cast<int>(st.rirekiCount);
    if (undo) {
        undo->rows.emplace_back(i, st.row(i));
    }
    JackpotRecord& row = st.row(i);
    row.day = s.dayNo;
    row.playSec = s.playSec;
    row.shushi = s.shushi;
    ShortText text;
    if (a == 0) {
        for (const auto& col : s.rirekiRow) {
            text.add(col.view());
        }
    } else {
        text.add("END");
        for (int c = 1; c <= 3; ++c) {
            text.add(s.rirekiRow[c].view());
        }
    }
    row.text = text.view();
}

std::int16_t Simulation::daySlot() {
    if (m_state.dayNo != m_slotDay) {
        m_slotDay = m_state.dayNo;
        m_slot = hibetsuSlotOf(m_state.dayNo);
    }
    return m_slot;
}

void Simulation::Graph_Hyouji(int m) {
    graphStep(*m_listener, m);
}

template <class L>
void Simulation::graphStep(L& out, int m) {
    DigiState& s = m_state;
    if (m == 0) {
        const GraphPoint from{s.todayPenX, s.todayPenY};
        movePen(s.playSec, s.shushi, m_zentei->playjikan);
        out.graphSegment(from, GraphPoint{s.todayPenX, s.todayPenY});
    } else {
        m_penDue = false;
        s.hibetsuSlot = daySlot();
        out.graphNewDay(s);
        s.todayPenX = 0;
        s.todayPenY = 1500;
    }
}

// Today's slot, and the pen to the balance point at `seconds` with
// `balance` yen in a day of `hours` (the graph step of a fifth spin).
void Simulation::movePen(float seconds, float balance, float hours) {
    DigiState& s = m_state;
    m_penDue = false;
    s.hibetsuSlot = daySlot();
    const GraphPoint p = balancePoint(seconds, balance, hours);
    s.todayPenX = p.x;
    s.todayPenY = p.y;
}

void Simulation::dayEnd() {
    dayEnd(*m_listener);
}

template <class L>
void Simulation::dayEnd(L& out) {
    settle();  // the listener is handed the state
    DigiState& s = m_state;
    const Zentei& z = *m_zentei;
    buildRowTimeAndSpins();
    rireki_count(1);
    s.ruiHours += Int(s.playSec / 3600.0 * 10.0 + 0.5) / 10.0;

    const double d = s.dayNo;
    s.hibetsuSlot = CInt(Int((d / 30.0 - Int(d / 30.0)) * 30.0 + 0.9));
    if (s.hibetsuSlot == 0) {
        s.hibetsuShushi[0] = limitBalance(s.shushi);
        s.hibetsuSlot = 30;
    }
    s.hibetsuShushi[static_cast<std::size_t>(s.hibetsuSlot)] = limitBalance(s.shushi);
    s.dayNo = Sng(s.dayNo + 1.0);

    s.ruiSpinsNormal += s.spinsNormal;
    s.ruiHits += s.hitsToday;
    s.ruiFirstHits += s.firstHitsToday;
    s.ruiMaxHamari = std::max<double>(s.ruiMaxHamari, s.maxHamari);
    s.ruiMaxRenchan = std::max<double>(s.ruiMaxRenchan, s.maxRenchan);
    s.ruiKankinGaku += s.kankinGaku;
    s.ruiShishutsu += s.shishutsu;
    s.ruiShushi = s.ruiKankinGaku - s.ruiShishutsu;
    if (s.shushi > s.ruiMaxShushi) {
        s.ruiMaxShushi = s.shushi;
    }
    out.ruikeiHyouji(s);
    out.rirekiClear();

    // Today's record starts afresh; the run's and the cumulative go on.
    s.today() = {};

    for (int i = 0; i < 3; ++i) {
        out.fuda(i, false);
    }
    out.dorubakoHideAll();
    out.modeLamp(restLamp(kModeNormal));
    out.hideAnnouncements();
    if (z.eigyo == kEigyoAllMuseigen) {
        out.fuda(kTagMuseigen, true);
    }
    graphStep(out, 1);
    out.comboTouroku();
    out.reelsReset();
    out.textLuckyNo("");
}

}  // namespace zelbo
