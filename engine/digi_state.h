#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/numbers.h"

namespace zelbo {

// A fixed-length text of N characters, left-aligned and padded with blanks.
// Assigning a longer text keeps its first N characters.
template <std::size_t N>
struct FixedText {
    std::array<char, N> chars;

    FixedText() { chars.fill(' '); }
    void assign(const char* s, std::size_t len) {
        std::size_t n = len < N ? len : N;
        for (std::size_t i = 0; i < N; ++i) {
            chars[i] = i < n ? s[i] : ' ';
        }
    }
    template <class S>
    FixedText& operator=(const S& s) {
        assign(s.data(), s.size());
        return *this;
    }
    const char* data() const { return chars.data(); }
    std::string_view view() const { return {chars.data(), N}; }
    static constexpr std::size_t size() { return N; }
    bool operator==(const FixedText&) const = default;
};

// The run's record: everything the course of a run depends on and
// everything it has booked, and nothing of the screen (the animation's
// ticks and croon count belong to the display step, the day review's pen to
// the review). Single fields are 32-bit floats, Integer fields 16-bit, Long
// fields 32-bit; the cumulative totals of finished days are doubles, so that
// a long run keeps adding whole yen and spins past 2^24. The fields are
// grouped in records by when they are cleared: today's at every day end and
// at Reset, the cumulative and the run's at Reset only, the spin's and the
// display mode's never.

// Today's counts, balls, money and machine mode, and what the lottery drew
// for the spin being booked. The day end and Reset clear it as a whole.
struct TodayRecord {
    float playSec = 0;              // seconds played today; the day's clock starts at 9:00
    float spinsToday = 0;           // spins played today
    float spinsSinceHit = 0;        // spins since the previous history row of the day
    float spinsAtHit = 0;           // spinsToday when the previous history row was built
    float spinsNormal = 0;          // spins today drawn in normal mode (modeNo 0)
    float hitsToday = 0;            // jackpots today that gave rights (当り数)
    float firstHitsToday = 0;       // of these, those drawn in normal mode (初当り数)
    float hamari = 0;               // spins since the last jackpot with rights (はまり数)
    float maxHamari = 0;            // longest hamari of the day (最大はまり)
    float renchan = 0;              // jackpots with rights in the current chain (連荘数)
    float maxRenchan = 0;           // longest renchan of the day (最大連荘数)
    float mochidama = 0;            // balls in hand (持ち玉数)
    float kankinDone = 0;           // yen already exchanged today
    float tounyu = 0;               // yen put in, unrounded
    float shushi = 0;               // balance in yen: kankinGaku - shishutsu
    std::int16_t modeNo = 0;        // machine mode (kMode*): 0 normal, 1 and 2 high
    std::int16_t museigenFlag = 0;  // 1 while play is unlimited for the rest of the day (無制限)
    std::int16_t fudaState = 0;     // what the last jackpot left the balls to (kFuda*)
    float hitFlag = 0;              // 1 when this spin is a digital jackpot, else 0
    float kenriFlag = 0;            // 1 when this spin's jackpot ends with rights, else 0
    float luckyNo = 0;              // the jackpot digit (or the reach digit) of this spin
    std::int16_t modeStep = 0;      // where the last jackpot left the rights cycle (kStep*)
    std::int16_t reachFlag = 0;     // 1 when this spin shows a reach
};

// The ten cumulative results of the finished days; Reset clears them.
struct RuikeiRecord {
    double ruiHours = 0;        // hours played, each day rounded to a tenth
    double ruiSpinsNormal = 0;  // spins drawn in normal mode
    double ruiHits = 0;         // jackpots with rights
    double ruiFirstHits = 0;    // of these, those drawn in normal mode
    double ruiMaxHamari = 0;    // longest hamari of any day
    double ruiMaxRenchan = 0;   // longest renchan of any day
    double ruiKankinGaku = 0;   // yen exchanged
    double ruiShishutsu = 0;    // yen spent
    double ruiShushi = 0;       // balance: ruiKankinGaku - ruiShishutsu
    double ruiMaxShushi = 0;    // best day balance, 0 while no day was positive
};

// What lasts from day to day within a run; Reset clears it, the day end
// moves it on.
struct RunRecord {
    // Current day, counted from 1 (0 before the first Start). A double, as
    // the cumulative totals: a run of one-spin days passes 2^24 days in
    // about a minute.
    double dayNo = 0;
    float clockHour = 0;    // Int(playSec / 3600), refreshed with the panels and history rows
    float clockMinute = 0;  // whole minutes past that hour
    float kankinGaku = 0;   // yen: kankinDone plus the value of the balls in hand
    float shishutsu = 0;    // yen spent, rounded to 100
    float todayPenX = 0;    // last point of today's balance line, in twips (x, y)
    float todayPenY = 0;    // (1500, the zero line, at the start of a day)
    std::array<float, 31> hibetsuShushi{};  // balance of each day of the 30-day block, by slot
};

// The spin drawn: the stop digits, the reach and the croon entries the
// lottery drew, the turn and the history row being built. Neither Reset nor
// the day end clears it.
struct SpinRecord {
    std::array<FixedText<5>, 5> rirekiRow{};  // columns of the history row being built
    // The croon entries of this spin's jackpot, a row a ball: entered, won, hole.
    std::array<std::array<std::int16_t, 3>, 11> crunTable{};
    std::int16_t reachKind = 0;            // reach action 1..5, 0 when no reach
    std::int16_t reachSub = 0;             // 1 for the long form of the middle reel's run
    std::int16_t phase = 0;                // whose turn it is (kPhase*)
    std::array<std::int16_t, 3> reelNo{};  // stop digits 0..9 of the left, middle and right reel
};

// The display mode the user chose, which the lottery reads, and the slot of
// the day in the per-day series; neither Reset nor the day end clears them
// (the day end sets the slot).
struct DisplayRecord {
    std::int16_t hibetsuSlot = 0;  // slot 1..30 of the day in the per-day series
    std::int16_t digiMode = 0;     // which spins the reels play (kDigi*)
};

// How spins were paid, by the machine mode they were drawn in (kMode*), and
// the balls exchanged. A spin is counted as it is booked, from the balls in
// hand before its payout; the worth of the spins played is worked out from
// these (analysis/worth.h). Whole numbers, exact in a double.
struct PayCounts {
    std::array<double, 3> spinsCash{};  // spins started with no balls in hand
    // Over the spins started with some balls in hand but fewer than a spin
    // takes, the balls missing (bought at the ball price if the spin pays).
    std::array<double, 3> ballsShort{};
    // Over all spins, the balls that the hand with a punk's croon payout
    // would still lack for the spin, where that payout leaves some balls in
    // hand: more than 0 only when the payout is less than a spin's balls.
    std::array<double, 3> punkShort{};
    double kankinTama = 0;  // balls exchanged

    void add(const PayCounts& o) {
        for (std::size_t m = 0; m < 3; ++m) {
            spinsCash[m] += o.spinsCash[m];
            ballsShort[m] += o.ballsShort[m];
            punkShort[m] += o.punkShort[m];
        }
        kankinTama += o.kankinTama;
    }
    bool operator==(const PayCounts&) const = default;
};

// Today's pay counts and those of the finished days, with what each day end
// left: the mode the day closed in, the balls in hand and the yen put in at
// the close. The day end adds today's to the finished days' and then clears
// them; Reset clears the whole record.
struct PayRecord {
    PayCounts payToday;
    PayCounts payTotal;
    std::array<double, 3> closedIn{};  // finished days by the machine mode they closed in
    double ballsAtClose = 0;           // balls in hand at the close, over the finished days
    double tounyuAtClose = 0;          // yen put in, over the finished days
};

// The run's record as a whole: its records, whose fields are read and
// written as fields of the whole.
struct DigiState : TodayRecord, RuikeiRecord, RunRecord, SpinRecord, DisplayRecord, PayRecord {
    TodayRecord& today() { return *this; }
    RuikeiRecord& ruikei() { return *this; }
    RunRecord& run() { return *this; }
    const TodayRecord& today() const { return *this; }
    const RuikeiRecord& ruikei() const { return *this; }
    const RunRecord& run() const { return *this; }
    const SpinRecord& spin() const { return *this; }
    const DisplayRecord& display() const { return *this; }
    PayRecord& pay() { return *this; }
    const PayRecord& pay() const { return *this; }
};

// Phases of the spin cycle: whose turn it is.
inline constexpr std::int16_t kPhaseLottery = 0;
inline constexpr std::int16_t kPhaseDisplay = 1;
inline constexpr std::int16_t kPhaseAccounting = 2;

// Machine modes (modeNo): high mode draws jackpots ten times as often.
inline constexpr std::int16_t kModeNormal = 0;
inline constexpr std::int16_t kModeHigh1 = 1;  // high mode after the first rights of a cycle
inline constexpr std::int16_t kModeHigh2 = 2;  // high mode after the second rights

// The rights cycle (modeStep): where a jackpot leaves the machine. A jackpot
// starts at 2 * modeNo; each croon ball that wins moves one step on, 5
// wrapping to 0; the odd steps end with rights.
inline constexpr std::int16_t kStepNormal = 0;   // punk, no high mode (or high mode ends)
inline constexpr std::int16_t kStepRights1 = 1;  // rights, first of the cycle
inline constexpr std::int16_t kStepPunk1 = 2;    // punk after the first rights
inline constexpr std::int16_t kStepRights2 = 3;  // rights, second of the cycle
inline constexpr std::int16_t kStepPunk2 = 4;    // punk after the second rights
inline constexpr std::int16_t kStepRights3 = 5;  // rights, third of the cycle; the cycle ends

// Whether a rights-cycle step ends with rights (the odd steps).
constexpr bool stepGivesRights(int modeStep) {
    return modeStep % 2 != 0;
}

// The machine mode that a rights-cycle step leads to: Int((step + 1) / 2),
// with 3 turning into 0.
constexpr std::int16_t modeAfterStep(int modeStep) {
    const int mode = (modeStep + 1) / 2;
    return static_cast<std::int16_t>(mode > kModeHigh2 ? kModeNormal : mode);
}

// The mode lamp ImageMode(0..5) of a machine mode at rest: 2 * modeNo.
constexpr int restLamp(int modeNo) {
    return 2 * modeNo;
}

// What a jackpot leaves the balls in hand to (fudaState), while play is not
// unlimited; status tag fuda(1) or fuda(2) shows the state.
inline constexpr std::int16_t kFudaExchange = 0;   // exchanged at this jackpot, no tag
inline constexpr std::int16_t kFudaLucky = 1;      // kept (ラッキー)
inline constexpr std::int16_t kFudaRegulated = 2;  // kept while high mode lasts (規制中)

// The status tags fuda(0..2).
inline constexpr int kTagMuseigen = 0;  // 無制限
inline constexpr int kTagLucky = 1;
inline constexpr int kTagRegulated = 2;

// Display modes (digiMode): which spins the reels play.
inline constexpr std::int16_t kDigiShowAll = 0;
inline constexpr std::int16_t kDigiHideAll = 1;
inline constexpr std::int16_t kDigiShowReaches = 2;  // spins with a reach
inline constexpr std::int16_t kDigiShowHits = 3;     // digital jackpots
inline constexpr std::int16_t kDigiShowRights = 4;   // jackpots whose croon wins rights

// The text of TextLuckyNo for a jackpot on digit d: "d d d".
ShortText luckyNoText(int d);

// The twelve values of the cumulative panel, as the day end computes them:
// the ten totals with the first-hit rate in place 4 and the hourly result in
// place 10 (each 0 while its divisor is 0).
std::array<double, 12> ruikeiValues(const DigiState& s);

}  // namespace zelbo
