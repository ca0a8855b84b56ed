#pragma once

#include <cstdint>
#include <optional>

#include "display/sequencer.h"
#include "engine/digi_state.h"

namespace zelbo {

// What a display menu leaves to the engine: the display mode to keep, and
// whether the display step of the spin being played is over by it.
struct DigiModeChange {
    std::int16_t digiMode = kDigiShowAll;
    bool displayEnded = false;
};

// Menu b4(index): hide spins. The mode is index + 1; a spin being played is
// aborted (it is still booked in full) and the sound is silenced. An index
// outside 0..3 changes nothing and gives no change. Setting the lottery's
// timer back to 1 ms while a run goes is the window's part.
std::optional<DigiModeChange> hideSpins(const DigiState& s, AnimRecord& anim, int index,
                                        DigiSurface& surface);

// Menu b2: show every spin. The mode is 0; the lamp of the present mode is
// shown and the announcement hidden; a spin being played goes on.
DigiModeChange showSpins(const DigiState& s, DigiSurface& surface);

}  // namespace zelbo
