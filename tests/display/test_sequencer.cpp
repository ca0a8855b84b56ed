#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "display/sequencer.h"
#include "recording_surface.h"

namespace zelbo {
namespace {

using test::playSpin;
using test::RecordingSurface;
using test::tick;
using Cue = RecordingSurface::Cue;
using At = RecordingSurface::At;

// A spin as the lottery hands it to the display.
DigiState spinState(int left, int middle, int right, int reachKind, int reachSub, bool hit) {
    DigiState s;
    s.phase = kPhaseDisplay;
    s.reelNo = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(middle),
                static_cast<std::int16_t>(right)};
    s.reachKind = static_cast<std::int16_t>(reachKind);
    s.reachFlag = reachKind > 0 ? 1 : 0;
    s.reachSub = static_cast<std::int16_t>(reachSub);
    s.hitFlag = hit ? 1.0f : 0.0f;
    s.luckyNo = static_cast<float>(reachKind > 0 ? left : 0);
    return s;
}

int firstTickOf(const std::vector<Cue>& cues, const std::string& what) {
    for (const Cue& c : cues) {
        if (c.what == what) {
            return c.t;
        }
    }
    return -1;
}

int digitAt(const RecordingSurface& f, int t) {
    int d = -1;
    for (const At& a : f.rightTrack) {
        if (a.t <= t) {
            d = a.value;
        }
    }
    return d;
}

// ---- reels without reach -------------------------------------------------

struct StopRow {
    int left, middle, right, reachSub;
    std::array<std::int16_t, 3> startTops;
};

const std::array<std::int16_t, 3> kReelsAtRest{0, -44, 0};

void PrintTo(const StopRow& r, std::ostream* os) {
    *os << "reels " << r.left << r.middle << r.right << " sub " << r.reachSub << " from tops "
        << r.startTops[0] << ',' << r.startTops[1] << ',' << r.startTops[2];
}

// "reels137", then "_lateMiddle" when the middle reel stops at 250, and
// "_afterASpin" when the reels start where an earlier spin left them.
std::string stopRowName(const ::testing::TestParamInfo<StopRow>& p) {
    const StopRow& r = p.param;
    return "reels" + std::to_string(r.left) + std::to_string(r.middle) + std::to_string(r.right) +
           (r.reachSub == 1 ? "_lateMiddle" : "") +
           (r.startTops == kReelsAtRest ? "" : "_afterASpin");
}

class StopTicks : public ::testing::TestWithParam<StopRow> {};

TEST_P(StopTicks, ReelsStopInTheirWindowsAndTheSpinIsHandedOnAtJudgeTick) {
    const StopRow row = GetParam();
    RecordingSurface face;
    face.tops = row.startTops;
    Sequencer seq(face);
    Zentei z;
    DigiState s = spinState(row.left, row.middle, row.right, 0, row.reachSub, false);

    const int last = playSpin(seq, s, z, face);
    const int mid = row.reachSub == 1 ? 250 : 200;

    EXPECT_EQ(s.phase, kPhaseAccounting);
    EXPECT_EQ(seq.anim().animTick, 0);
    EXPECT_EQ(last, mid + 60);
    EXPECT_EQ(seq.anim().midStopTick, mid);
    EXPECT_EQ(seq.anim().judgeTick, mid + 60);
    EXPECT_EQ(face.reelDigit(0), row.left);
    EXPECT_EQ(face.reelDigit(1), row.middle);
    EXPECT_EQ(face.reelDigit(2), row.right);
    EXPECT_GE(face.lastReelChange[0], 160);
    EXPECT_LE(face.lastReelChange[0], 169);
    EXPECT_GE(face.lastReelChange[1], mid - 10);
    EXPECT_LE(face.lastReelChange[1], mid - 1);
    EXPECT_LE(face.lastReelChange[2], mid + 20);
    EXPECT_GE(face.lastReelChange[2], mid + 19);

    const std::vector<Cue> cues = {
        {1, "digi_1.wav/loop"}, {170, "digi_2.wav/once"}, {mid + 21, "stop"}, {mid + 60, "stop"}};
    EXPECT_EQ(face.cues, cues);
    const std::vector<At> intervals = {{1, 10}, {170, 20}, {mid + 20, 10}};
    EXPECT_EQ(face.intervals, intervals);
}

std::vector<StopRow> stopRows() {
    std::vector<StopRow> rows;
    for (int l = 0; l < 10; ++l) {
        const int m = (l + 1 + l % 9) % 10;  // never equal to the left digit
        rows.push_back({l, m, (3 * l + 7) % 10, l % 2, kReelsAtRest});
        // From where an earlier spin left the reels.
        rows.push_back({l,
                        (l + 5) % 10,
                        l,
                        (l + 1) % 2,
                        {digitTop((l + 4) % 10), digitTop(9 - l), digitTop(l)}});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(AllDigits, StopTicks, ::testing::ValuesIn(stopRows()), stopRowName);

// ---- reaches ----------------------------------------------------------------

struct ReachRow {
    int kind;
    int reachDigit;
    int right;
    int reachSub;
    bool hit;
};

void PrintTo(const ReachRow& r, std::ostream* os) {
    *os << "kind " << r.kind << " reach " << r.reachDigit << " right " << r.right << " sub "
        << r.reachSub << (r.hit ? " hit" : " miss");
}

// "kind4_reach9_right3_sub1_miss"
std::string reachRowName(const ::testing::TestParamInfo<ReachRow>& p) {
    const ReachRow& r = p.param;
    return "kind" + std::to_string(r.kind) + "_reach" + std::to_string(r.reachDigit) + "_right" +
           std::to_string(r.right) + "_sub" + std::to_string(r.reachSub) +
           (r.hit ? "_hit" : "_miss");
}

class Reach : public ::testing::TestWithParam<ReachRow> {};

TEST_P(Reach, SlowsPastTheReachDigitAndStopsOnTheRightDigitInItsWindow) {
    const ReachRow row = GetParam();
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    DigiState s =
        spinState(row.reachDigit, row.reachDigit, row.right, row.kind, row.reachSub, row.hit);
    const int mid = row.reachSub == 1 ? 250 : 200;
    const int reachStart = mid + 20;
    const int reachEnd = mid + reachLengths(row.kind).reach;
    const int settle = mid + reachLengths(row.kind).settle;
    const int judge = settle + 40;

    const int last = playSpin(seq, s, z, face, judge);
    ASSERT_EQ(last, judge);
    EXPECT_EQ(s.phase, row.hit ? kPhaseDisplay : kPhaseAccounting);
    EXPECT_EQ(face.reelDigit(0), row.reachDigit);
    EXPECT_EQ(face.reelDigit(1), row.reachDigit);
    EXPECT_EQ(face.reelDigit(2), row.right);

    // The slow-down: when the right reel first shows the digit past the
    // reach digit, within the first ten ticks of the reach.
    const int slowMs = row.kind == 4 ? 500 : 250;
    int slowTick = -1;
    for (const At& a : face.intervals) {
        if (a.value == slowMs) {
            slowTick = a.t;
            break;
        }
    }
    ASSERT_GT(slowTick, reachStart);
    EXPECT_LE(slowTick, reachStart + 10);
    EXPECT_EQ(digitAt(face, slowTick), (row.reachDigit + 1) % 10);
    for (const At& a : face.intervals) {
        if (a.t > reachStart && a.value != 10 && a.value != 1) {
            EXPECT_EQ(a.value, slowMs);
            EXPECT_LT(a.t, reachStart + 20);
        }
    }

    if (row.kind == 5) {
        // Revival when the reel stands two past the reach digit, then fast
        // to the jackpot digit within the last ten ticks before settleTick.
        const int revival = firstTickOf(face.cues, "Reach_3.wav/loop");
        EXPECT_GE(revival, reachEnd - 10);
        EXPECT_LE(revival, reachEnd - 1);
        EXPECT_EQ(digitAt(face, revival), (row.reachDigit + 2) % 10);
        EXPECT_NE(std::find(face.intervals.begin(), face.intervals.end(), At{revival, 1}),
                  face.intervals.end());
        EXPECT_GE(face.lastReelChange[2], settle - 10);
        EXPECT_LE(face.lastReelChange[2], settle - 1);
    } else {
        EXPECT_GE(face.lastReelChange[2], reachEnd - 10);
        EXPECT_LE(face.lastReelChange[2], reachEnd - 1);
        EXPECT_EQ(firstTickOf(face.cues, "Reach_3.wav/loop"), -1);
        if (row.kind == 1 && row.hit) {
            // Nine symbols at the slow pace from one past the reach digit.
            EXPECT_EQ(face.lastReelChange[2], slowTick + 9);
        }
    }
    EXPECT_EQ(face.intervals.back().value, 10);
    EXPECT_LE(face.intervals.back().t, row.hit ? judge : settle);

    // The cues: no stop sound on a reach; Reach_2 only for kind 4, at each
    // pass of the slow-down digit.
    std::vector<std::string> heard;
    for (const Cue& c : face.cues) {
        if (c.what == "Reach_2.wav/loop") {
            EXPECT_LT(c.t, reachStart + 20);
            EXPECT_EQ(digitAt(face, c.t), (row.reachDigit + 1) % 10);
            if (!heard.empty() && heard.back() == c.what) {
                continue;
            }
        }
        heard.push_back(c.what);
    }
    std::vector<std::string> expected = {"digi_1.wav/loop", "Reach_l.wav/loop"};
    if (row.kind == 4) {
        expected.push_back("Reach_2.wav/loop");
    }
    if (row.kind == 5) {
        expected.push_back("Reach_3.wav/loop");
    }
    expected.insert(expected.end(), {"stop", "stop"});
    if (row.hit) {
        expected.push_back("Crun_1.wav/once");
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(firstTickOf(face.cues, "Reach_l.wav/loop"), reachStart);
    EXPECT_EQ(firstTickOf(face.cues, "stop"), settle + 1);
}

std::vector<ReachRow> reachRows() {
    std::vector<ReachRow> rows;
    for (int kind = 1; kind <= 4; ++kind) {
        for (int r : {0, 4, 9}) {
            rows.push_back({kind, r, r, kind % 2, true});
            rows.push_back({kind, r, (r + 1) % 10, 1, false});
            rows.push_back({kind, r, (r + 9) % 10, 0, false});
            rows.push_back({kind, r, (r + 5) % 10, 1, false});
        }
    }
    for (int r = 0; r < 10; ++r) {
        rows.push_back({5, r, r, r % 2, true});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Reach, ::testing::ValuesIn(reachRows()), reachRowName);

TEST(Reach, KindFiveOnNineRevivesOnOneAndEndsOnNine) {
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    DigiState s = spinState(9, 9, 9, 5, 1, true);
    playSpin(seq, s, z, face, 250 + 180 + 40);
    EXPECT_EQ(digitAt(face, firstTickOf(face.cues, "Reach_3.wav/loop")), 1);
    EXPECT_EQ(face.reelDigit(2), 9);
}

// ---- display modes filter ---------------------------------------------------

TEST(ModeFilter, SpinsTheModeDoesNotShowAreBookedAtOnceWithoutTouchingTheFace) {
    struct Row {
        int digiMode;
        int reachKind;
        bool hit;
        float kenri;
        bool shown;
    };
    // clang-format off
    const Row rows[] = {
        {0, 0, false, 0, true},
        {2, 0, false, 0, false}, {2, 3, false, 0, true}, {2, 2, true, 0, true},
        {3, 3, false, 0, false}, {3, 1, true, 0, true},
        {4, 1, true, 0, false},  {4, 5, true, 1, true},  {4, 0, false, 0, false},
    };
    // clang-format on
    for (const Row& r : rows) {
        RecordingSurface face;
        Sequencer seq(face);
        Zentei z;
        DigiState s = spinState(3, 3, 3, r.reachKind, 0, r.hit);
        s.digiMode = static_cast<std::int16_t>(r.digiMode);
        s.kenriFlag = r.kenri;
        tick(seq, s, z);
        EXPECT_EQ(digiModeShows(s), r.shown) << r.digiMode;
        if (r.shown) {
            EXPECT_EQ(s.phase, kPhaseDisplay) << r.digiMode;
            EXPECT_EQ(seq.anim().animTick, 1);
        } else {
            EXPECT_EQ(s.phase, kPhaseAccounting) << r.digiMode;
            EXPECT_EQ(seq.anim().animTick, 0);
            EXPECT_TRUE(face.cues.empty());
            EXPECT_TRUE(face.intervals.empty());
            EXPECT_EQ(face.tops, (std::array<std::int16_t, 3>{0, -44, 0}));
        }
    }
}

TEST(Sequencer, TicksOutsideTheDisplayPhaseDoNothing) {
    for (std::int16_t phase : {kPhaseLottery, kPhaseAccounting}) {
        RecordingSurface face;
        Sequencer seq(face);
        Zentei z;
        DigiState s = spinState(1, 1, 1, 2, 0, true);
        s.phase = phase;
        for (int i = 0; i < 5; ++i) {
            tick(seq, s, z);
        }
        EXPECT_EQ(seq.anim().animTick, 0);
        EXPECT_EQ(s.phase, phase);
        EXPECT_TRUE(face.cues.empty());
    }
}

}  // namespace
}  // namespace zelbo
