#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tariff.h"

namespace zelbo {

// The premises of a visit to the parlour. The window keeps the ones the
// premises dialog edits and replaces as a whole; the engine plays under its
// own copy, handed in by Simulation::setPremises().
struct Zentei {
    float kaitensu = 20.0f;                         // digital spins per 1000 yen
    float syoritu = 20.0f;                          // start-hole prize-ball rate, percent
    float digiritu = 199.0f;                        // N of the normal-mode probability 1/N
    float crunritu = 33.3f;                         // chance in percent that one croon entry wins
    std::array<float, 3> crunsu{6.0f, 1.0f, 6.0f};  // croon entries by modeNo
    float playjikan = 10.0f;                        // hours of play per day
    float kankin = 2.27f;                           // yen per ball at the exchange
    float giveup = 30000.0f;                        // give-up amount in yen; 9999999 is unlimited
    std::int16_t eigyo = 7;                         // business type 1..10
    std::int16_t timeservice = 2;                   // lucky time service 1..4
    std::int16_t hakokisei = 3;                     // dollar-box regulation 1..6
    float kasidama = kStandardKasidama;             // yen a rented ball (貸玉料金)

    // The parlour's prices: the ball price and the exchange rate.
    Tariff tariff() const { return {kasidama, kankin}; }

    bool operator==(const Zentei&) const = default;
};

// Business types (eigyo), named by their texts: what a jackpot does with the
// balls in hand (see Eigyo).
inline constexpr std::int16_t kEigyoKakuhenMochidama = 1;  // 確変中持玉
inline constexpr std::int16_t kEigyoAllMuseigen = 2;       // オール無制限
inline constexpr std::int16_t kEigyo7Museigen = 3;         // 7無制限
inline constexpr std::int16_t kEigyo37Museigen = 4;        // 3･7無制限
inline constexpr std::int16_t kEigyo7To4 = 5;              // 7→4交換
inline constexpr std::int16_t kEigyo37To49 = 6;            // 3･7→4･9交換
inline constexpr std::int16_t kEigyoFirst7Museigen = 7;    // 初回7無制限
inline constexpr std::int16_t kEigyoFirst37Museigen = 8;   // 初回3･7無制限
inline constexpr std::int16_t kEigyoFirst7To4 = 9;         // 初回7→4交換
inline constexpr std::int16_t kEigyoFirst37To49 = 10;      // 初回3･7→4･9交換

// The codes a text gets when it names no business type, time service or
// box regulation: no valid code, refused by the premises check.
inline constexpr std::int16_t kEigyoUnknown = 11;
inline constexpr std::int16_t kTimeserviceUnknown = 5;
inline constexpr std::int16_t kHakokiseiUnknown = 7;

// The codes of timeservice and hakokisei that mean none.
inline constexpr std::int16_t kTimeserviceNone = 1;  // no lucky time service
inline constexpr std::int16_t kHakokiseiNone = 1;    // no box limit

inline constexpr float kGiveupUnlimited = 9999999.0f;
inline constexpr std::string_view kMuseigen = "無制限";

// Sets every field to its default.
void Zentei_Default(Zentei& z);

// Business type code to text: codes 1..9 give their text, any other code
// gives the text of code 10.
std::string_view eigyoText(int code);

// Returns the form in which a typed text of the parlour's rules is held
// against the lists' texts, read the way a user means it: blanks (half- or
// full-width) around it dropped, full-width digits, colon and hyphen made
// half-width, and either middle dot ("･" or "・") made "･". So "４箱", "4箱"
// and " ４箱" all name four boxes, and "3・7無制限" names "3･7無制限".
std::string typedRuleText(std::string_view text);

// Business type text to code; 11 (no valid code) when nothing matches.
int eigyoCode(std::string_view text);

// Lucky time service text to code; 5 (no valid code) when nothing matches.
int timeserviceCode(std::string_view text);
std::string_view timeserviceText(int code);

// Returns the lucky time service a run plays under these premises: none
// under オール無制限, whatever they name, else the one they name.
inline std::int16_t timeserviceInForce(const Zentei& z) {
    return z.eigyo == kEigyoAllMuseigen ? kTimeserviceNone : z.timeservice;
}

// Dollar-box regulation text to code; 7 (no valid code) when nothing
// matches. The dialog texts begin with one half-width blank.
int hakokiseiCode(std::string_view text);
std::string_view hakokiseiText(int code);
// The notice text of a code ("３箱" … "７箱"); empty for code 1 and others.
std::string_view hakokiseiNoticeText(int code);

// The nine texts of the premises panel, rows 0..8.
std::array<std::string, 9> Zentei_Hyouji(const Zentei& z);

}  // namespace zelbo
