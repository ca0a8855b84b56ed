#pragma once

#include <array>

#include "digi_state.h"
#include "sequencer.h"

namespace zelbo {

// Captions of the display menu items b2 and b4(0..3).
inline constexpr const char* kCaptionB2 = "表示(&O&ﾗ)";
inline constexpr std::array<const char*, 4> kCaptionB4 = {
    "全て(&A&ﾁ)", "リーチ以外(&R&ｽ)", "デジタル当り以外(&D&ｼ)", "大当り以外(&O&ﾗ)"};

// Enabled states of the display menu: the item of the current mode is
// disabled, the other four enabled.
struct DigiModeMenu {
    bool b2 = false;
    std::array<bool, 4> b4{true, true, true, true};
    bool operator==(const DigiModeMenu&) const = default;
};
DigiModeMenu digiModeMenu(int digiMode);

// Menu b4(index): hide spins. Sets digiMode to index + 1, aborts a spin being
// played (it is still booked in full) and silences the sound. An index
// outside 0..3 changes nothing and returns false. Setting the lottery's
// timer back to 1 ms while a run goes is the window's part.
bool hideSpins(DigiState& s, int index, DigiSurface& surface);

// Menu b2: show every spin. Sets digiMode to 0, shows the lamp of the present
// mode and hides the announcement; a spin being played goes on.
void showSpins(DigiState& s, DigiSurface& surface);

}  // namespace zelbo
