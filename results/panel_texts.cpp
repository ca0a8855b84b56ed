#include "results/panel_texts.h"

#include "engine/numbers.h"
#include "engine/tariff.h"

namespace zelbo {

// clang-format off
const std::array<const char*, 11> kHyoujimei = {
    "回転数(通常)", "当り数", "初当り数", "はまり数", "最大はまり", "連荘数",
    "最大連荘数", "持ち玉数", "換金額", "支出額", "収支"};
const std::array<const char*, 12> kRhyoujimei = {
    "延時間", "回転数(通常)", "当り数", "初当り数", "初当り確率", "最大はまり",
    "最大連荘数", "換金額", "支出額", "収支", "時給", "最大収支"};
// clang-format on

namespace {

std::array<double, 11> toujituValues(const DigiState& s) {
    return {s.spinsNormal, s.hitsToday, s.firstHitsToday, s.hamari,    s.maxHamari, s.renchan,
            s.maxRenchan,  s.mochidama, s.kankinDone,     s.shishutsu, s.shushi};
}

}  // namespace

std::array<std::string, 11> toujituTexts(const DigiState& s) {
    const auto v = toujituValues(s);
    std::array<std::string, 11> t;
    for (std::size_t i = 0; i < v.size(); ++i) {
        t[i] = groupedText(v[i]);
    }
    return t;
}

std::array<std::string, 3> clockTexts(const DigiState& s) {
    return {plainText(s.dayNo), numText(static_cast<float>(double(s.clockHour) + 9.0)),
            numText(s.clockMinute)};
}

std::array<std::string, 12> ruikeiTexts(const DigiState& s) {
    const auto v = ruikeiValues(s);
    std::array<std::string, 12> t;
    for (std::size_t i = 0; i < v.size(); ++i) {
        t[i] = groupedText(v[i]);
    }
    t[4] = s.ruiFirstHits != 0 ? oneDecimalText(v[4]) : "0";
    t[10] = s.ruiHours != 0 ? groupedText(v[10]) : "0";
    return t;
}

std::array<std::string, 11> toujituPlainTexts(const DigiState& s) {
    const auto v = toujituValues(s);
    std::array<std::string, 11> t;
    for (std::size_t i = 0; i < v.size(); ++i) {
        t[i] = plainText(v[i]);
    }
    return t;
}

std::array<std::string, 3> clockPlainTexts(const DigiState& s) {
    return {plainText(s.dayNo), plainText(s.clockHour), plainText(s.clockMinute)};
}

std::array<std::string, 12> ruikeiPlainTexts(const DigiState& s) {
    const auto v = ruikeiValues(s);
    std::array<std::string, 12> t;
    for (std::size_t i = 0; i < v.size(); ++i) {
        t[i] = plainText(v[i]);
    }
    return t;
}

std::string zenteiTitle(float kasidama) {
    if (kasidama == kStandardKasidama) {
        return "（前　　提）";
    }
    return "（前提 " + numText(kasidama) + "円）";
}

bool ruikeiRow10Blue(const DigiState& s) {
    return s.ruiShushi >= 0;
}

bool timeServiceShown(int timeservice, float playSec) {
    return static_cast<double>(timeservice) * 3600.0 - 3600.0 > static_cast<double>(playSec);
}

BoxPlace boxPlace(int k) {
    return {(k - 1) / 10, (k - 1) % 10 + 1};
}

}  // namespace zelbo
