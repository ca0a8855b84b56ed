#pragma once

#include <array>
#include <string>

#include "engine/digi_state.h"

// What the results and status panels show for a run state, as plain values
// that need no window.
namespace zelbo {

// Today's panel hyouji(0..10), each in the "##,##0" form.
std::array<std::string, 11> toujituTexts(const DigiState& s);

// The day and clock jikan(0..2): day, hour from 9 on, minute, in plain form.
std::array<std::string, 3> clockTexts(const DigiState& s);

// The cumulative panel rhyouji(0..11): "##,##0", the first-hit rate in
// "###.0" and the hourly result, each ratio "0" while its divisor is 0.
std::array<std::string, 12> ruikeiTexts(const DigiState& s);

// Reset writes the cleared values as plain numbers: today's panel, the
// clock and the cumulative panel.
std::array<std::string, 11> toujituPlainTexts(const DigiState& s);
std::array<std::string, 3> clockPlainTexts(const DigiState& s);
std::array<std::string, 12> ruikeiPlainTexts(const DigiState& s);

// Row 10 of the cumulative panel is blue while the cumulative balance is not
// negative, red otherwise.
bool ruikeiRow10Blue(const DigiState& s);

// The lucky time bar is shown while timeservice * 3600 - 3600 > playSec.
bool timeServiceShown(int timeservice, float playSec);

// Box k (1..40) of the status panel: its stack 0..3 and its place 1..10
// from the bottom of the stack.
struct BoxPlace {
    int stack;
    int place;
};
BoxPlace boxPlace(int k);

// The panel captions, in row order.
extern const std::array<const char*, 11> kHyoujimei;
extern const std::array<const char*, 12> kRhyoujimei;

// The premises panel's header: "（前　　提）" at the standard ball price,
// else the price the premises were played at, "（前提 1円）".
std::string zenteiTitle(float kasidama);

}  // namespace zelbo
