#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/digi_modes.h"
#include "display/sequencer.h"
#include "recording_surface.h"

namespace zelbo {
namespace {

using test::playSpin;
using test::RecordingSurface;
using test::tick;
using Cue = RecordingSurface::Cue;
using At = RecordingSurface::At;

// A jackpot of reach kind 1 on digit d (judgeTick 280) whose croon takes the
// given hole codes, one per entering ball, in mode modeNo; modeStep is what
// the lottery drew for the whole croon.
DigiState jackpot(int d, int modeNo, const std::vector<int>& holes, int modeStep) {
    DigiState s;
    s.phase = kPhaseDisplay;
    s.reelNo = {static_cast<std::int16_t>(d), static_cast<std::int16_t>(d),
                static_cast<std::int16_t>(d)};
    s.reachFlag = 1;
    s.reachKind = 1;
    s.hitFlag = 1;
    s.luckyNo = static_cast<float>(d);
    s.modeNo = static_cast<std::int16_t>(modeNo);
    s.modeStep = static_cast<std::int16_t>(modeStep);
    s.kenriFlag = static_cast<float>(modeStep % 2);
    for (std::size_t i = 0; i < holes.size() && i < 11; ++i) {
        s.crunTable[i] = {1, static_cast<std::int16_t>(holes[i] % 3 == 0 ? 1 : 0),
                          static_cast<std::int16_t>(holes[i])};
    }
    return s;
}

// ---- counting, announcement and the wing ------------------------------------

struct CroonRow {
    float crunsu;
    std::vector<int> holes;
    int modeStep;
    int announceTick;  // -1: never
    int wingCloses;
    int ballsShown;
};

class Croon : public ::testing::TestWithParam<CroonRow> {};

TEST_P(Croon, CountsEveryBallAndAnnouncesWhenAllEntriesAreCounted) {
    const CroonRow row = GetParam();
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    z.crunsu = {row.crunsu, 1.0f, 6.0f};
    DigiState s = jackpot(7, 0, row.holes, row.modeStep);

    int shownAtStart = -1;
    std::vector<int> counted;
    while (s.phase == kPhaseDisplay) {
        const int before = seq.anim().crunDone;
        face.t = seq.anim().animTick + 1;
        tick(seq, s, z);
        if (face.t == 1999) {
            shownAtStart = face.shownBalls();
            EXPECT_EQ(face.luckyNo, "7 7 7");
            EXPECT_TRUE(face.wing);
        }
        for (int i = before; i < seq.anim().crunDone; ++i) {
            counted.push_back(face.t);
        }
    }
    EXPECT_EQ(shownAtStart, row.ballsShown);
    EXPECT_EQ(face.t, 2700);
    EXPECT_EQ(seq.anim().animTick, 0);
    EXPECT_EQ(face.intervals.back(), (At{2700, 10}));

    // Ball i is counted at 2100 + 10 i, rolled in or not, until the
    // announcement cuts the croon short.
    std::vector<int> expected;
    for (int i = 0; i < 11; ++i) {
        const int t = 2100 + 10 * i;
        if (row.announceTick < 0 || t <= row.announceTick) {
            expected.push_back(t);
        }
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(face.infoTick, row.announceTick);
    EXPECT_FALSE(face.infoShown);  // hidden again at the end

    const std::vector<At> wing = {{1999, 1}, {row.wingCloses, 0}};
    EXPECT_EQ(face.wingChanges, wing);
    EXPECT_EQ(face.shownBalls(), 0);

    std::vector<Cue> cues = {
        {1, "digi_1.wav/loop"}, {220, "Reach_l.wav/loop"}, {241, "stop"},
        {280, "stop"},          {280, "Crun_1.wav/once"},  {1999, "Crun_2.wav/loop"}};
    if (row.wingCloses < 2700) {
        cues.push_back({row.wingCloses, "stop"});
    }
    if (row.announceTick >= 0 && row.modeStep % 2 == 1) {
        cues.push_back({row.announceTick, "oatari.wav/loop"});
    }
    cues.push_back({2700, "stop"});
    // The reach part is covered elsewhere; compare from the first stop on.
    std::vector<Cue> heard(face.cues.begin() + 2, face.cues.end());
    EXPECT_EQ(heard, std::vector<Cue>(cues.begin() + 2, cues.end()));
}

// clang-format off
const CroonRow kCroonRows[] = {
    // No entries: announced at once; the wing closes with the presentation.
    {0.0f,  {},                                   0, 2000, 2700, 0},
    {6.0f,  {1, 2, 3, 4, 5, 1},                   1, 2150, 2070, 6},
    {6.0f,  {1, 2, 4, 5, 1, 2},                   0, 2150, 2070, 6},
    {8.0f,  {1, 1, 1, 1, 1, 1, 1, 3},             1, 2170, 2110, 8},
    {11.0f, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},    5, 2200, 2110, 11},
    {11.0f, {1, 2, 4, 5, 1, 2, 4, 5, 1, 2, 4},    0, 2200, 2110, 11},
    // A fractional number of entries is never reached by the count.
    {6.5f,  {1, 2, 3, 4, 5, 1, 2},                1, -1,   2070, 7},
    {7.5f,  {1, 2, 3, 4, 5, 1, 2, 4},             1, -1,   2110, 8},
};
// clang-format on

void PrintTo(const CroonRow& r, std::ostream* os) {
    *os << "entries " << r.crunsu << " holes";
    for (int h : r.holes) {
        *os << ' ' << h;
    }
    *os << " step " << r.modeStep;
}

// "entries6_5_holes1234512_step1": the entries with "_" for the point, the
// hole of each ball, the rights step drawn.
std::string croonRowName(const ::testing::TestParamInfo<CroonRow>& p) {
    const CroonRow& r = p.param;
    const double whole = std::floor(r.crunsu);
    const int tenths = static_cast<int>(std::lround((r.crunsu - whole) * 10));
    std::string name = "entries" + std::to_string(static_cast<int>(whole));
    if (tenths != 0) {
        name += '_';
        name += std::to_string(tenths);
    }
    name += "_holes";
    if (r.holes.empty()) {
        name += "None";
    }
    for (int h : r.holes) {
        name += std::to_string(h);
    }
    return name + "_step" + std::to_string(r.modeStep);
}

INSTANTIATE_TEST_SUITE_P(Entries, Croon, ::testing::ValuesIn(kCroonRows), croonRowName);

// The count starts afresh with every spin shown, whether the spin before
// was played to its end or hidden in the middle of its croon: the next
// jackpot is announced when its own entries are counted.
TEST(CroonCount, StartsAfreshWithEveryShownSpin) {
    for (const int hideAt : {0, 2125}) {
        RecordingSurface face;
        Sequencer seq(face);
        Zentei z;  // six entries in normal mode
        DigiState first = jackpot(7, 0, {1, 2, 4, 5, 1, 2}, 0);
        if (hideAt > 0) {
            playSpin(seq, first, z, face, hideAt);
            ASSERT_EQ(seq.anim().crunDone, 3);
            ASSERT_TRUE(abortSpin(first, seq.anim(), face));
        } else {
            playSpin(seq, first, z, face);
            ASSERT_EQ(seq.anim().crunDone, 6);
        }
        face.infoTick = -1;
        DigiState next = jackpot(7, 0, {1, 2, 4, 5, 1, 2}, 0);
        playSpin(seq, next, z, face);
        EXPECT_EQ(face.infoTick, 2150) << "first spin hidden at " << hideAt;
        EXPECT_EQ(seq.anim().crunDone, 6) << "first spin hidden at " << hideAt;
        EXPECT_EQ(next.phase, kPhaseAccounting);
    }
}

// ---- the path of one ball ---------------------------------------------------

TEST(CroonBall, RollsInRoundTheRimAndSinksIntoItsHole) {
    struct Hole {
        int h;
        int left;
        int top;
    };
    const Hole holes[] = {{1, 40, 126}, {2, 78, 126}, {3, 60, 142},
                          {4, 40, 126}, {5, 78, 126}, {6, 60, 142}};
    for (const Hole& hole : holes) {
        for (int i : {0, 4, 10}) {
            RecordingSurface face;
            Sequencer seq(face);
            seq.setClockReseed(false);
            seq.seed(42 + i);
            Zentei z;
            z.crunsu = {11.0f, 1.0f, 6.0f};
            std::vector<int> codes(11, 1);
            codes[i] = hole.h;
            DigiState s = jackpot(3, 0, codes, 0);
            playSpin(seq, s, z, face, 1999);
            const int rimEnd = 120 * hole.h + 980;
            const int gone = 2000 + 10 * i + (120 * hole.h + 1280) / 20;
            // With eleven entries the announcement comes at 2200.
            for (int t = 2000; t < std::min(gone + 5, 2201); ++t) {
                face.t = t;
                tick(seq, s, z);
                if (t == 2200) {
                    ASSERT_EQ(seq.anim().animTick, 2599);  // all eleven counted: announced
                } else {
                    ASSERT_EQ(seq.anim().animTick, t);
                }
                const auto& b = face.balls[i];
                const int k = t - 2000 - 10 * i;
                const int p = 20 * k - 100;
                SCOPED_TRACE("h " + std::to_string(hole.h) + " ball " + std::to_string(i) + " T " +
                             std::to_string(t));
                if (k < 10) {
                    // Entry with a jitter of up to nine pixels left and up.
                    const int x = static_cast<int>(std::nearbyint(32 + k * 3.2));
                    const int y = static_cast<int>(std::nearbyint(80 + k * 4.8));
                    EXPECT_LE(b.left, std::max(x, 24));
                    EXPECT_GE(b.left, std::max(x - 9, 24));
                    if (b.top != -100) {
                        EXPECT_LE(b.top, y);
                        EXPECT_GE(b.top, std::max(y - 9, 70));
                    } else {
                        EXPECT_LT(y - 9, 70);
                    }
                    EXPECT_TRUE(b.shown);
                } else if (p < rimEnd) {
                    const double a = p * 3.141592 / 180;
                    EXPECT_EQ(b.left, std::lround(59 - std::cos(a) * 37));
                    EXPECT_EQ(b.top, std::lround(138 - std::sin(a) * 15));
                    EXPECT_EQ(b.picture, kBallPlain);
                    EXPECT_TRUE(b.shown);
                } else if (t < gone) {
                    const int sink = p - rimEnd;
                    EXPECT_EQ(b.left, hole.left);
                    EXPECT_EQ(b.top, hole.top + sink / 20);
                    EXPECT_EQ(b.picture, sink >= 100 ? kBallInHole : kBallPlain);
                    EXPECT_TRUE(b.shown);
                } else {
                    EXPECT_FALSE(b.shown);
                    EXPECT_EQ(b.picture, kBallPlain);
                }
            }
            // The start of the rim: 100 degrees, one ball's width right of
            // the centre line.
            if (i == 0) {
                EXPECT_EQ(std::lround(59 - std::cos(100 * 3.141592 / 180) * 37), 65);
            }
            const bool wins = hole.h == 3 || hole.h == 6;
            EXPECT_EQ(face.lampPath.size(), wins ? 2u : 1u);
            if (wins) {
                EXPECT_EQ(face.lampPath.back(), (At{gone, 1}));
            }
        }
    }
}

TEST(CroonBall, BallsThatDoNotEnterStayHidden) {
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    z.crunsu = {3.0f, 1.0f, 6.0f};
    DigiState s = jackpot(5, 0, {1, 2, 4}, 0);
    int maxShown = 0;
    while (s.phase == kPhaseDisplay) {
        face.t = seq.anim().animTick + 1;
        tick(seq, s, z);
        for (int j = 3; j < 11; ++j) {
            EXPECT_FALSE(face.balls[j].shown) << j << " at " << face.t;
        }
        maxShown = std::max(maxShown, face.shownBalls());
    }
    EXPECT_EQ(maxShown, 3);
}

// ---- the lamps through a croon ---------------------------------------------

struct LampRow {
    const char* name;
    int modeNo;
    std::vector<int> holes;
    int modeStep;
    std::vector<int> path;  // lamps switched on, in order, from the first tick
    const char* text;
    Rgb colour;
};

class LampPath : public ::testing::TestWithParam<LampRow> {};

TEST_P(LampPath, WinningBallsAdvanceTheLampAndTheEndSettlesIt) {
    const LampRow row = GetParam();
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;  // 6, 1, 6 entries
    DigiState s = jackpot(2, row.modeNo, row.holes, row.modeStep);
    playSpin(seq, s, z, face);
    std::vector<int> path;
    for (const At& a : face.lampPath) {
        path.push_back(a.value);
    }
    EXPECT_EQ(path, row.path);
    if (row.modeStep % 2 == 1) {
        EXPECT_EQ(face.lampPath.back().t, 2700);  // the rights lamp moves on at the end
    }
    EXPECT_EQ(std::count(face.lamps.begin(), face.lamps.end(), true), 1);
    EXPECT_EQ(face.info.text, row.text);
    EXPECT_EQ(face.info.background, row.colour);
    EXPECT_EQ(face.infoTick, 2150);
    const bool fanfare = std::find(face.cues.begin(), face.cues.end(),
                                   Cue{2150, "oatari.wav/loop"}) != face.cues.end();
    EXPECT_EQ(fanfare, row.modeStep % 2 == 1);
}

// clang-format off
const LampRow kLampRows[] = {
    {"NormalWinsOnce", 0, {1, 3, 2, 4, 5, 1}, 1, {0, 1, 2},
     "大当り！高確率モードへ突入です。", kAnnounceGreen},
    {"HighTwoWinsTwice", 2, {6, 1, 3, 2, 4, 5}, 0, {4, 5, 0},
     "パンク！高確率モードは終了です。", kAnnounceRed},
    {"NormalWinsFiveTimes", 0, {3, 6, 3, 6, 3, 1}, 5, {0, 1, 2, 3, 4, 5, 0},
     "大当り！高確率モードには突入出来ませんでした。", kAnnounceYellow},
};
// clang-format on

void PrintTo(const LampRow& r, std::ostream* os) {
    *os << r.name;
}

INSTANTIATE_TEST_SUITE_P(Examples, LampPath, ::testing::ValuesIn(kLampRows),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- hiding and showing during a spin ------------------------------------

// What the window has the engine do with a display menu's change, done on
// the spin in `s`.
void take(DigiState& s, const DigiModeChange& change) {
    s.digiMode = change.digiMode;
    if (change.displayEnded) {
        s.phase = kPhaseAccounting;
    }
}

class HideDuringSpin : public ::testing::TestWithParam<int> {};

TEST_P(HideDuringSpin, AbortsAndHandsTheWholeSpinToAccounting) {
    const int hideAt = GetParam();
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    // Ball 0 drops into a winning hole 6 and wears the in-hole picture from
    // T 2095; the lottery drew rights.
    DigiState s = jackpot(4, 0, {6, 1, 2, 3, 4, 5}, 1);
    const DigiState drawn = s;
    playSpin(seq, s, z, face, hideAt);
    ASSERT_EQ(face.t, hideAt);
    const auto tops = face.tops;
    const auto lamps = face.lamps;
    const std::size_t cuesBefore = face.cues.size();

    const std::optional<DigiModeChange> change = hideSpins(s, seq.anim(), 0, face);
    ASSERT_TRUE(change);

    EXPECT_EQ(change->digiMode, 1);
    EXPECT_TRUE(change->displayEnded);
    EXPECT_EQ(seq.anim().animTick, 0);
    EXPECT_EQ(face.interval, 10);
    EXPECT_FALSE(face.wing);
    EXPECT_FALSE(face.infoShown);
    for (const auto& b : face.balls) {
        EXPECT_FALSE(b.shown);
        EXPECT_EQ(b.picture, kBallPlain);
    }
    EXPECT_EQ(face.tops, tops);
    EXPECT_EQ(face.lamps, lamps);
    ASSERT_EQ(face.cues.size(), cuesBefore + 1);
    EXPECT_EQ(face.cues.back().what, "stop");
    // The spin goes to the accounting step with what the lottery drew.
    EXPECT_EQ(s.hitFlag, drawn.hitFlag);
    EXPECT_EQ(s.kenriFlag, drawn.kenriFlag);
    EXPECT_EQ(s.modeStep, drawn.modeStep);
    EXPECT_EQ(s.crunTable, drawn.crunTable);
    // A later tick has nothing to play.
    take(s, *change);
    tick(seq, s, z);
    EXPECT_EQ(s.phase, kPhaseAccounting);
    EXPECT_EQ(face.cues.size(), cuesBefore + 1);
}

// Mid reels, mid reach, in the pause, mid croon with a ball in its hole, and
// during the announcement.
INSTANTIATE_TEST_SUITE_P(Moments, HideDuringSpin, ::testing::Values(100, 225, 1950, 2096, 2650),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "atTick" + std::to_string(p.param);
                         });

TEST(HideDuringSpin, MidCroonStateBeforeHiding) {
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    DigiState s = jackpot(4, 0, {6, 1, 2, 3, 4, 5}, 1);
    playSpin(seq, s, z, face, 2096);
    // What the hide has to undo is really there.
    EXPECT_FALSE(face.wing);  // closed at 2070 with six entries
    EXPECT_TRUE(face.balls[0].shown);
    EXPECT_EQ(face.balls[0].picture, kBallInHole);
    EXPECT_EQ(face.shownBalls(), 4);  // balls 1 and 2 have gone into their holes
}

TEST(HideSpins, OutsideASpinOnlySetsTheModeAndSilences) {
    for (int index = 0; index < 4; ++index) {
        RecordingSurface face;
        DigiState s;
        AnimRecord anim;
        s.phase = kPhaseLottery;
        face.wing = true;
        const std::optional<DigiModeChange> change = hideSpins(s, anim, index, face);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->digiMode, index + 1);
        EXPECT_FALSE(change->displayEnded);
        EXPECT_TRUE(face.wing);
        EXPECT_EQ(face.cues, (std::vector<Cue>{{0, "stop"}}));
    }
    RecordingSurface face;
    DigiState s;
    AnimRecord anim;
    s.digiMode = 2;
    EXPECT_FALSE(hideSpins(s, anim, 4, face));
    EXPECT_FALSE(hideSpins(s, anim, -1, face));
    EXPECT_TRUE(face.cues.empty());
}

TEST(ShowSpins, ResetsLampsAndAnnouncementWithoutInterruptingTheSpin) {
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    DigiState s = jackpot(8, 1, {3}, 3);  // high mode 1, one ball wins
    s.digiMode = 3;
    playSpin(seq, s, z, face, 2640);  // announcement standing, lamp 3
    ASSERT_TRUE(face.infoShown);
    ASSERT_TRUE(face.lamps[3]);

    const DigiModeChange change = showSpins(s, face);
    EXPECT_EQ(change.digiMode, 0);
    EXPECT_FALSE(face.infoShown);
    EXPECT_TRUE(face.lamps[2]);
    EXPECT_EQ(std::count(face.lamps.begin(), face.lamps.end(), true), 1);
    EXPECT_FALSE(change.displayEnded);
    EXPECT_EQ(seq.anim().animTick, 2640);
    take(s, change);

    playSpin(seq, s, z, face);
    EXPECT_EQ(face.t, 2700);
    EXPECT_EQ(s.phase, kPhaseAccounting);
    EXPECT_TRUE(face.lamps[2]);  // an even lamp stays at the end
}

// ---- the sequencer never changes the spin's outcome -------------------------

TEST(Sequencer, LeavesTheDrawnOutcomeAlone) {
    RecordingSurface face;
    Sequencer seq(face);
    Zentei z;
    DigiState s = jackpot(6, 2, {3, 6, 1, 2, 4, 5}, 0);
    s.dayNo = 4;
    s.mochidama = 1234;
    const DigiState drawn = s;
    playSpin(seq, s, z, face);
    EXPECT_EQ(s.reelNo, drawn.reelNo);
    EXPECT_EQ(s.crunTable, drawn.crunTable);
    EXPECT_EQ(s.modeStep, drawn.modeStep);
    EXPECT_EQ(s.modeNo, drawn.modeNo);
    EXPECT_EQ(s.hitFlag, drawn.hitFlag);
    EXPECT_EQ(s.kenriFlag, drawn.kenriFlag);
    EXPECT_EQ(s.luckyNo, drawn.luckyNo);
    EXPECT_EQ(s.reachKind, drawn.reachKind);
    EXPECT_EQ(s.dayNo, drawn.dayNo);
    EXPECT_EQ(s.mochidama, drawn.mochidama);
    EXPECT_EQ(seq.anim().crunDone, 6);
}

}  // namespace
}  // namespace zelbo
