#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_listener.h"

namespace zelbo {
namespace {

// Notes the calls that reach the window, today's panel with its spin count.
struct Recorder : NullListener {
    std::vector<std::string> calls;
    bool mayFail() const override { return true; }
    bool spinNotices() const override { return true; }
    void toujituHyouji(const DigiState& s) override {
        calls.push_back("today " + std::to_string(static_cast<int>(s.spinsToday)));
    }
    void hideAnnouncements() override { calls.push_back("hide"); }
    void resetPanels(const DigiState&) override { calls.push_back("reset"); }
    void timeServiceNotice(bool) override { calls.push_back("timeservice"); }
    void rirekiAdd(std::string_view text) override { calls.push_back(std::string(text)); }
    void graphSegment(GraphPoint, GraphPoint) override { calls.push_back("segment"); }
    void errorHyouji(const ErrorReport&, int) override { calls.push_back("error"); }
};

DigiState spins(int n) {
    DigiState s;
    s.spinsToday = static_cast<float>(n);
    return s;
}

TEST(BatchListener, TodaysPanelShowsTheLastStateAndKeepsItsPlaceAmongTheOtherCalls) {
    Recorder window;
    {
        BatchListener batch(window);
        batch.toujituHyouji(spins(1));
        batch.rirekiAdd("row");
        batch.toujituHyouji(spins(2));
        batch.graphSegment({}, {});
        batch.toujituHyouji(spins(3));
        batch.hideAnnouncements();  // a day end: the panel first shows spin 3
        batch.toujituHyouji(spins(4));
        batch.toujituHyouji(spins(5));
        batch.errorHyouji(ErrorReport{}, 2);
        batch.toujituHyouji(spins(6));
        batch.resetPanels(spins(0));
        batch.toujituHyouji(spins(7));
        batch.timeServiceNotice(true);
        batch.toujituHyouji(spins(8));
    }  // the end of the batch brings the panel up to date
    const std::vector<std::string> expected = {"row",     "segment",     "today 3", "hide",
                                               "today 5", "error",       "today 6", "reset",
                                               "today 7", "timeservice", "today 8"};
    EXPECT_EQ(window.calls, expected);
}

TEST(BatchListener, FlushWithNothingHeldBackCallsNothing) {
    Recorder window;
    BatchListener batch(window);
    batch.flush();
    batch.toujituHyouji(spins(1));
    batch.flush();
    batch.flush();
    EXPECT_EQ(window.calls, std::vector<std::string>{"today 1"});
}

}  // namespace
}  // namespace zelbo
