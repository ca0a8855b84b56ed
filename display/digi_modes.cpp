#include "digi_modes.h"

namespace zelbo {

DigiModeMenu digiModeMenu(int digiMode) {
    DigiModeMenu m;
    m.b2 = digiMode != 0;
    for (int i = 0; i < 4; ++i) {
        m.b4[i] = digiMode != i + 1;
    }
    return m;
}

bool hideSpins(DigiState& s, int index, DigiSurface& surface) {
    if (index < 0 || index > 3) {
        return false;
    }
    s.digiMode = static_cast<std::int16_t>(index + 1);
    abortSpin(s, surface);
    surface.soundStop();
    return true;
}

void showSpins(DigiState& s, DigiSurface& surface) {
    s.digiMode = 0;
    showLamp(surface, restLamp(s.modeNo));
    surface.hideInformation();
}

}  // namespace zelbo
