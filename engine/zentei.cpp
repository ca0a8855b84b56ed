#include "zentei.h"

#include "numbers.h"

namespace zelbo {

namespace {

// clang-format off
constexpr std::string_view kEigyoTexts[10] = {
    "確変中持玉", "オール無制限", "7無制限", "3･7無制限", "7→4交換",
    "3･7→4･9交換", "初回7無制限", "初回3･7無制限", "初回7→4交換", "初回3･7→4･9交換",
};
constexpr std::string_view kTimeserviceTexts[4] = {
    "なし", "9:00-10:00", "9:00-11:00", "9:00-12:00",
};
constexpr std::string_view kHakokiseiTexts[6] = {
    "規制なし", " ３箱", " ４箱", " ５箱", " ６箱", " ７箱",
};
constexpr std::string_view kHakokiseiNotices[6] = {
    "", "３箱", "４箱", "５箱", "６箱", "７箱",
};
// clang-format on

}  // namespace

void Zentei_Default(Zentei& z) {
    z = Zentei{};
}

std::string_view eigyoText(int code) {
    if (code >= 1 && code <= 9) {
        return kEigyoTexts[code - 1];
    }
    return kEigyoTexts[9];
}

int eigyoCode(std::string_view text) {
    for (int code = 1; code <= 9; ++code) {
        if (text == kEigyoTexts[code - 1]) {
            return code;
        }
    }
    return 10;
}

int timeserviceCode(std::string_view text) {
    for (int code = 1; code <= 4; ++code) {
        if (text == kTimeserviceTexts[code - 1]) {
            return code;
        }
    }
    return 5;
}

std::string_view timeserviceText(int code) {
    return code >= 1 && code <= 4 ? kTimeserviceTexts[code - 1] : std::string_view{};
}

int hakokiseiCode(std::string_view text) {
    for (int code = 1; code <= 6; ++code) {
        if (text == kHakokiseiTexts[code - 1]) {
            return code;
        }
    }
    return 7;
}

std::string_view hakokiseiText(int code) {
    return code >= 1 && code <= 6 ? kHakokiseiTexts[code - 1] : std::string_view{};
}

std::string_view hakokiseiNoticeText(int code) {
    return code >= 1 && code <= 6 ? kHakokiseiNotices[code - 1] : std::string_view{};
}

std::array<std::string, 9> Zentei_Hyouji(const Zentei& z) {
    std::array<std::string, 9> t;
    t[0] = numText(z.kaitensu);
    t[1] = numText(z.syoritu);
    t[2] = numText(z.digiritu);
    t[3] = numText(z.crunritu);
    t[4] = numText(z.crunsu[0]) + "-" + numText(z.crunsu[1]) + "-" + numText(z.crunsu[2]);
    t[5] = numText(z.playjikan);
    t[6] = numText(z.kankin);
    t[7] = z.giveup >= kGiveupUnlimited ? std::string(kMuseigen) : numText(z.giveup);
    t[8] = std::string(eigyoText(z.eigyo));
    return t;
}

}  // namespace zelbo
