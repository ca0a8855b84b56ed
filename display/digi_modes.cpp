#include "display/digi_modes.h"

namespace zelbo {

std::optional<DigiModeChange> hideSpins(const DigiState& s, AnimRecord& anim, int index,
                                        DigiSurface& surface) {
    if (index < 0 || index > 3) {
        return std::nullopt;
    }
    DigiModeChange change;
    change.digiMode = static_cast<std::int16_t>(kDigiHideAll + index);  // b4(0..3): 1..4
    change.displayEnded = abortSpin(s, anim, surface);
    surface.soundStop();
    return change;
}

DigiModeChange showSpins(const DigiState& s, DigiSurface& surface) {
    showLamp(surface, restLamp(s.modeNo));
    surface.hideInformation();
    return DigiModeChange{kDigiShowAll, false};
}

}  // namespace zelbo
