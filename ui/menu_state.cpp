#include "ui/menu_state.h"

namespace zelbo {

MenuState menuAfter(MenuState s, MenuEvent event, int index) {
    switch (event) {
        case MenuEvent::Load:
            return MenuState{};
        case MenuEvent::Premises:
            if (s.paused) {
                break;  // the paused run keeps its items
            }
            [[fallthrough]];
        case MenuEvent::Reset:
            s.a2 = true;
            s.a3 = true;
            s.a4 = false;
            if (event == MenuEvent::Reset) {
                s.e2 = true;
                s.e3 = false;
                s.a6 = false;
                s.paused = false;
            }
            break;
        case MenuEvent::Start:
            s.a2 = false;
            s.a3 = false;
            s.a4 = true;
            s.a6 = true;
            s.paused = false;
            break;
        case MenuEvent::Pause:
        case MenuEvent::Resume:
            if (!s.a6 || s.paused != (event == MenuEvent::Resume)) {
                break;  // no run, or already so
            }
            // While paused the premises dialog opens as between runs.
            s.paused = event == MenuEvent::Pause;
            s.a2 = s.paused;
            break;
        case MenuEvent::ShowDisplay:
            s.b2 = false;
            s.b4 = {true, true, true, true};
            break;
        case MenuEvent::HideDisplay:
            if (index < 0 || index > 3) {
                break;
            }
            s.b2 = true;
            for (int i = 0; i < 4; ++i) {
                s.b4[static_cast<std::size_t>(i)] = i != index;
            }
            break;
        case MenuEvent::ShowRuikei:
            s.c2 = false;
            s.c3 = true;
            break;
        case MenuEvent::HideRuikei:
            s.c2 = true;
            s.c3 = false;
            break;
        case MenuEvent::ShowReview:
            s.e2 = false;
            s.e3 = true;
            break;
        case MenuEvent::HideReview:
            s.e2 = true;
            s.e3 = false;
            break;
        case MenuEvent::SoundOn:
            s.f2 = false;
            s.f3 = true;
            break;
        case MenuEvent::SoundOff:
            s.f2 = true;
            s.f3 = false;
            break;
    }
    return s;
}

}  // namespace zelbo
