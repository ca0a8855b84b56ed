#include <gtest/gtest.h>

#include "ui/menu_state.h"

namespace zelbo {
namespace {

// One row of the menu table: an event and the items it must leave on or
// off. -1 leaves an item unchecked ("as it was").
struct Expect {
    int a2 = -1, a3 = -1, a4 = -1, b2 = -1;
    std::array<int, 4> b4{-1, -1, -1, -1};
    int c2 = -1, c3 = -1, e2 = -1, e3 = -1, f2 = -1, f3 = -1;
    int a6 = -1, paused = -1;
};

void check(const MenuState& s, const Expect& e, const std::string& what) {
    const auto eq = [&](int want, bool got, const char* name) {
        if (want >= 0) {
            EXPECT_EQ(got, want == 1) << what << ": " << name;
        }
    };
    eq(e.a2, s.a2, "a2");
    eq(e.a3, s.a3, "a3");
    eq(e.a4, s.a4, "a4");
    eq(e.b2, s.b2, "b2");
    for (int i = 0; i < 4; ++i) {
        eq(e.b4[i], s.b4[i], "b4");
    }
    eq(e.c2, s.c2, "c2");
    eq(e.c3, s.c3, "c3");
    eq(e.e2, s.e2, "e2");
    eq(e.e3, s.e3, "e3");
    eq(e.f2, s.f2, "f2");
    eq(e.f3, s.f3, "f3");
    eq(e.a6, s.a6, "a6");
    eq(e.paused, s.paused, "paused");
}

TEST(MenuState, LoadStates) {
    Expect e;
    e.a2 = 1, e.a3 = 1, e.a4 = 0, e.b2 = 0, e.b4 = {1, 1, 1, 1};
    e.c2 = 1, e.c3 = 0, e.e2 = 1, e.e3 = 0, e.f2 = 0, e.f3 = 1;
    e.a6 = 0, e.paused = 0;
    check(menuAfter(MenuState{}, MenuEvent::Load), e, "load");
    // Load puts everything back, whatever came before.
    MenuState messy = menuAfter(menuAfter(MenuState{}, MenuEvent::Start), MenuEvent::SoundOff);
    check(menuAfter(messy, MenuEvent::Load), e, "load again");
}

// Each event from a state where every item is the opposite of what the event
// sets, so that an event that forgets an item is caught; items the event must
// leave alone are checked to be left alone.
TEST(MenuState, EachEventSetsItsItemsAndLeavesTheOthers) {
    struct Row {
        MenuEvent event;
        int index;
        Expect expect;
        const char* name;
    };
    const auto ex = [](auto f) {
        Expect e;
        f(e);
        return e;
    };
    const std::vector<Row> rows = {
        {MenuEvent::Premises, 0, ex([](Expect& e) { e.a2 = 1, e.a3 = 1, e.a4 = 0; }), "a2"},
        {MenuEvent::Start, 0,
         ex([](Expect& e) { e.a2 = 0, e.a3 = 0, e.a4 = 1, e.a6 = 1, e.paused = 0; }), "a3"},
        {MenuEvent::Reset, 0, ex([](Expect& e) {
             e.a2 = 1, e.a3 = 1, e.a4 = 0, e.e2 = 1, e.e3 = 0, e.a6 = 0, e.paused = 0;
         }),
         "a4"},
        {MenuEvent::ShowDisplay, 0, ex([](Expect& e) {
             e.b2 = 0, e.b4 = {1, 1, 1, 1};
         }),
         "b2"},
        {MenuEvent::HideDisplay, 0, ex([](Expect& e) {
             e.b2 = 1, e.b4 = {0, 1, 1, 1};
         }),
         "b4(0)"},
        {MenuEvent::HideDisplay, 2, ex([](Expect& e) {
             e.b2 = 1, e.b4 = {1, 1, 0, 1};
         }),
         "b4(2)"},
        {MenuEvent::HideDisplay, 3, ex([](Expect& e) {
             e.b2 = 1, e.b4 = {1, 1, 1, 0};
         }),
         "b4(3)"},
        {MenuEvent::ShowRuikei, 0, ex([](Expect& e) { e.c2 = 0, e.c3 = 1; }), "c2"},
        {MenuEvent::HideRuikei, 0, ex([](Expect& e) { e.c2 = 1, e.c3 = 0; }), "c3"},
        {MenuEvent::ShowReview, 0, ex([](Expect& e) { e.e2 = 0, e.e3 = 1; }), "e2"},
        {MenuEvent::HideReview, 0, ex([](Expect& e) { e.e2 = 1, e.e3 = 0; }), "e3"},
        {MenuEvent::SoundOn, 0, ex([](Expect& e) { e.f2 = 0, e.f3 = 1; }), "f2"},
        {MenuEvent::SoundOff, 0, ex([](Expect& e) { e.f2 = 1, e.f3 = 0; }), "f3"},
    };
    for (const Row& r : rows) {
        // Two starting states: every item on, every item off.
        for (bool on : {true, false}) {
            MenuState from{on, on, on, on, {on, on, on, on}, on, on, on, on, on, on, on, false};
            const MenuState to = menuAfter(from, r.event, r.index);
            check(to, r.expect, std::string(r.name) + (on ? " from all on" : " from all off"));
            // Items the row does not name stay as they were.
            Expect same;
            const int keep = on ? 1 : 0;
            const auto unnamed = [&](int want) { return want < 0 ? keep : -1; };
            same.a2 = unnamed(r.expect.a2), same.a3 = unnamed(r.expect.a3);
            same.a4 = unnamed(r.expect.a4), same.b2 = unnamed(r.expect.b2);
            for (int i = 0; i < 4; ++i) {
                same.b4[i] = unnamed(r.expect.b4[i]);
            }
            same.c2 = unnamed(r.expect.c2), same.c3 = unnamed(r.expect.c3);
            same.e2 = unnamed(r.expect.e2), same.e3 = unnamed(r.expect.e3);
            same.f2 = unnamed(r.expect.f2), same.f3 = unnamed(r.expect.f3);
            same.a6 = unnamed(r.expect.a6);
            check(to, same, std::string(r.name) + " leaves the rest");
        }
    }
}

// a6 pauses a run and resumes it; while paused the premises dialog opens as
// between runs, and its opening leaves the paused run's items as they are.
TEST(MenuState, PauseAndResumeWithinARun) {
    const MenuState idle = menuAfter(MenuState{}, MenuEvent::Load);
    EXPECT_EQ(menuAfter(idle, MenuEvent::Pause), idle) << "no run to pause";
    EXPECT_EQ(menuAfter(idle, MenuEvent::Resume), idle);
    const MenuState going = menuAfter(idle, MenuEvent::Start);
    EXPECT_EQ(menuAfter(going, MenuEvent::Resume), going) << "not paused";

    const MenuState paused = menuAfter(going, MenuEvent::Pause);
    Expect e;
    e.a2 = 1, e.a3 = 0, e.a4 = 1, e.a6 = 1, e.paused = 1;
    check(paused, e, "paused");
    EXPECT_EQ(menuAfter(paused, MenuEvent::Pause), paused);
    EXPECT_EQ(menuAfter(paused, MenuEvent::Premises), paused);
    EXPECT_EQ(menuAfter(paused, MenuEvent::Resume), going);

    Expect reset;
    reset.a2 = 1, reset.a3 = 1, reset.a4 = 0, reset.a6 = 0, reset.paused = 0;
    check(menuAfter(paused, MenuEvent::Reset), reset, "reset while paused");
}

TEST(MenuState, HideDisplayWithABadIndexChangesNothing) {
    const MenuState s = menuAfter(MenuState{}, MenuEvent::HideDisplay, 1);
    EXPECT_EQ(menuAfter(s, MenuEvent::HideDisplay, 4), s);
    EXPECT_EQ(menuAfter(s, MenuEvent::HideDisplay, -1), s);
}

}  // namespace
}  // namespace zelbo
