#pragma once

#include <array>

namespace zelbo {

// The enabled state of the menu items that change; every other item (b3,
// the help items and the top-level menus) is always enabled. `paused` is
// the caption of a6: "再開" while the run is paused, "一時停止" otherwise.
struct MenuState {
    bool a2 = true;
    bool a3 = true;
    bool a4 = false;
    bool b2 = false;
    std::array<bool, 4> b4{true, true, true, true};
    bool c2 = true;
    bool c3 = false;
    bool e2 = true;
    bool e3 = false;
    bool f2 = false;
    bool f3 = true;
    bool a6 = false;
    bool paused = false;

    bool operator==(const MenuState&) const = default;
};

// Events that change the menu.
enum class MenuEvent {
    Load,
    Premises,     // a2
    Start,        // a3
    Reset,        // a4
    ShowDisplay,  // b2
    HideDisplay,  // b4(index)
    ShowRuikei,   // c2
    HideRuikei,   // c3
    ShowReview,   // e2
    HideReview,   // e3
    SoundOn,      // f2
    SoundOff,     // f3
    Pause,        // a6 while the run goes
    Resume,       // a6 while it is paused
};

// The menu after an event; `index` is the b4 item for HideDisplay.
MenuState menuAfter(MenuState state, MenuEvent event, int index = 0);

}  // namespace zelbo
