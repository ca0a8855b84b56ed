#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

// The run state of the main window, in the order of its fields. Single
// fields are 32-bit floats, Integer fields 16-bit, Long fields 32-bit. The
// cumulative totals of finished days are doubles, so that a long run keeps
// adding whole yen and spins past 2^24. The day number is a double for the
// same reason: a run of one-spin days passes 2^24 days in about a minute.
struct DigiState {
    double dayNo = 0;
    float playSec = 0;
    float clockHour = 0;
    float clockMinute = 0;
    float spinsToday = 0;
    float spinsSinceHit = 0;
    float spinsAtHit = 0;
    std::array<FixedText<5>, 5> rirekiRow{};
    float spinsNormal = 0;
    float hitsToday = 0;
    float firstHitsToday = 0;
    float hamari = 0;
    float maxHamari = 0;
    float renchan = 0;
    float maxRenchan = 0;
    float mochidama = 0;
    float kankinGaku = 0;
    float shishutsu = 0;
    float kankinDone = 0;
    float tounyu = 0;
    float shushi = 0;
    std::int16_t modeNo = 0;
    std::int16_t museigenFlag = 0;
    std::int16_t fudaState = 0;
    std::int16_t hibetsuSlot = 0;
    double ruiHours = 0;
    double ruiSpinsNormal = 0;
    double ruiHits = 0;
    double ruiFirstHits = 0;
    double ruiMaxHamari = 0;
    double ruiMaxRenchan = 0;
    double ruiKankinGaku = 0;
    double ruiShishutsu = 0;
    double ruiShushi = 0;
    double ruiMaxShushi = 0;
    float todayPenX = 0;
    float todayPenY = 0;
    float historyPenX = 0;
    float historyPenY = 0;
    std::array<float, 31> hibetsuShushi{};
    float hitFlag = 0;
    float kenriFlag = 0;
    float luckyNo = 0;
    std::array<std::array<std::int16_t, 3>, 11> crunTable{};
    std::int16_t crunDone = 0;
    std::int16_t modeStep = 0;
    std::int32_t animTick = 0;
    std::int16_t leftStopTick = 0;
    std::int16_t midStopTick = 0;
    std::int16_t reachStartTick = 0;
    std::int16_t reachEndTick = 0;
    std::int16_t settleTick = 0;
    std::int16_t judgeTick = 0;
    std::int16_t reachFlag = 0;
    std::int16_t reachKind = 0;
    std::int16_t reachSub = 0;
    std::int16_t digiMode = 0;
    std::int16_t phase = 0;
    std::array<std::int16_t, 3> reelNo{};
};

// Phases of the spin cycle: whose turn it is.
inline constexpr std::int16_t kPhaseLottery = 0;
inline constexpr std::int16_t kPhaseDisplay = 1;
inline constexpr std::int16_t kPhaseAccounting = 2;

// The twelve values of the cumulative panel, as the day end computes them:
// the ten totals with the first-hit rate in place 4 and the hourly result in
// place 10 (each 0 while its divisor is 0).
std::array<double, 12> ruikeiValues(const DigiState& s);

}  // namespace zelbo
