// The playback controls' rules without the battle: which frames the speed
// settings hold, which rounds a round jump may reach, and the seek requests.
#include <gtest/gtest.h>

#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "battle/records/win_marks.h"
#include "chara/objects/object_pools.h"
#include "replay/input_recorder.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/state/replay_state.h"
#include "replay/replay_controller.h"
#include "replay/replay_pause_menu.h"
#include "replay/replay_seek.h"
#include "replay/replay_viewer.h"
#include "support/menu_pads.h"

namespace {

class ReplayControlsTest : public testing::Test {
protected:
    void SetUp() override {
        ReplayCtl_Construct();
        ReplaySeek_Reset();
        g_ReplayCtl.mode = kReplayCtlPlay;
        for (uint32_t r = 0; r < 3; ++r) ReplayInputSet_Init(g_ReplayCtl.replay.Round(r));
        g_BtlRoundFlow.phase = 2;
    }
    void TearDown() override {
        ReplayCtl_Construct();
        ReplaySeek_Reset();
        g_BtlRoundFlow.phase = 0;
    }
};

TEST_F(ReplayControlsTest, QuarterSpeedStepsEveryFourthFrameAndHalfSpeedEverySecond) {
    struct Case {
        const char* what;
        uint8_t speedA, speedB;
        const char* held;  // frames 0-7, 'x' where the battle is held
    };
    const Case cases[] = {
        {"normal speed", 0, 0, "........"},
        {"quarter speed", 0, 1, ".xxx.xxx"},
        {"half speed", 1, 0, ".x.x.x.x"},
    };
    for (const Case& c : cases) {
        g_ReplaySeek.speedA = c.speedA;
        g_ReplaySeek.speedB = c.speedB;
        for (int32_t frame = 0; frame < 8; ++frame) {
            g_ReplaySeek.speedPasses = frame;
            EXPECT_EQ(ReplaySeek_SpeedSkip(), c.held[frame] == 'x') << c.what << ", frame " << frame;
        }
    }
    // A running seek or a round that has not begun plays no speed.
    g_ReplaySeek.speedB = 1;
    g_ReplaySeek.speedPasses = 1;
    ReplaySeek_RequestSeek(0);
    EXPECT_FALSE(ReplaySeek_SpeedSkip());
    ReplaySeek_Resume();
    g_BtlRoundFlow.phase = 1;
    EXPECT_FALSE(ReplaySeek_SpeedSkip());
}

TEST_F(ReplayControlsTest, ARoundJumpReachesOnlyRecordedRounds) {
    struct Case {
        uint32_t current;
        int32_t delta;
        bool reachable;
    };
    const Case cases[] = {{0, -1, false}, {0, 1, true}, {1, -1, true}, {2, 1, false}, {1, 2, false}};
    for (const Case& c : cases) {
        g_ReplayCtl.replay.currentRound = c.current;
        EXPECT_EQ(ReplayCtl_SelectRound(c.delta, false), c.reachable) << c.current << " by " << c.delta;
        EXPECT_EQ(g_ReplayCtl.replay.currentRound, c.current) << "asking changes nothing";
    }
    g_ReplayCtl.replay.currentRound = 0;
    ASSERT_TRUE(ReplayCtl_SelectRound(2, true));
    EXPECT_EQ(g_ReplayCtl.replay.currentRound, 2u);
    EXPECT_EQ(g_ReplayCtl.battleRoundSeen, 2) << "the restarted round is the replay's, not a new one";
    g_ReplayCtl.mode = kReplayCtlRecord;
    EXPECT_FALSE(ReplayCtl_SelectRound(-1, false)) << "only while playing";
}

TEST_F(ReplayControlsTest, ASeekStartsOnceAndStepsOnlyWhileItRuns) {
    ReplaySeek_ReturnToLive();
    EXPECT_FALSE(ReplaySeek_Running()) << "nothing to return to";
    ReplaySeek_RequestSeek(-1);
    EXPECT_TRUE(ReplaySeek_Running());
    EXPECT_EQ(g_ReplaySeek.step, 0) << "the first request only starts the seek";
    ReplaySeek_RequestSeek(-1);
    EXPECT_EQ(g_ReplaySeek.step, -1);
    EXPECT_TRUE(ReplaySeek_Resume());
    EXPECT_FALSE(ReplaySeek_Resume());
}

// L2 and R2 pressed on a pad while a replay of three rounds plays. A round
// whose start the seek kept plays on from there; a later one not reached
// yet is played on to; a round before without its kept start (its state did
// not fit) is restarted by the battle, and its hashes are not compared. L2
// on the first round starts it again, R2 on the last does nothing; the guide
// offers R2 only when a round follows. Every jump ends a running seek.
TEST_F(ReplayControlsTest, L2AndR2JumpRoundsThroughThePad) {
    constexpr int32_t kL2 = 7, kR2 = 6;
    struct Case {
        uint32_t current;
        int32_t button;
        const char* kept;  // rounds 0-2: 'k' where the seek kept the round's start
        int32_t restore;   // the round whose start loads next (-1 none)
        int32_t skipTo;    // the round played on to (-1 none)
        uint32_t round;    // the replay's round after the press
        bool restart;      // the battle restarts the round itself
    };
    const Case cases[] = {
        {0, kL2, "k..", 0, -1, 0, false},  {1, kL2, "kk.", 0, -1, 1, false}, {2, kL2, "kkk", 1, -1, 2, false},
        {2, kL2, "k.k", -1, -1, 1, true},  {0, kR2, "k..", -1, 1, 0, false}, {0, kR2, "kk.", 1, -1, 0, false},
        {2, kR2, "kkk", -1, -1, 2, false},
    };
    MenuPads pads;
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.current) + (c.button == kL2 ? ", L2, " : ", R2, ") + c.kept);
        ReplaySeek_Reset();
        g_ReplaySeek.roundStarts.resize(3);
        for (int32_t r = 0; r < 3; ++r)
            if (c.kept[r] == 'k') g_ReplaySeek.roundStarts[size_t(r)].bytes.assign(8, 1);
        g_ReplayCtl.replay.currentRound = c.current;
        g_ReplayCtl.uncheckedRound = -1;
        g_BtlExitRequest = 0;
        EXPECT_EQ(ReplayHud_GuideLine(1).find("%R2%") != std::string::npos, c.current < 2);
        ReplaySeek_RequestSeek(0);
        pads.Set({c.button});
        ReplayHud_Controls();
        pads.Set({});
        const bool acted = c.restore >= 0 || c.skipTo >= 0 || c.restart;
        EXPECT_EQ(g_ReplaySeek.roundRestore, c.restore);
        EXPECT_EQ(g_ReplaySeek.skipToRound, c.skipTo);
        EXPECT_EQ(g_ReplayCtl.replay.currentRound, c.round);
        EXPECT_EQ(g_BtlExitRequest, c.restart ? kExitRestartRound : 0);
        EXPECT_EQ(g_ReplayCtl.uncheckedRound, c.restart ? int32_t(c.round) : -1);
        EXPECT_EQ(ReplaySeek_Running(), !acted);
    }
    g_BtlExitRequest = 0;
}

// The aids the viewer remembers: saved, changed, given back; the defaults
// are no input display and the guide shown.
TEST_F(ReplayControlsTest, TheToggleMemoryKeepsTheAidsForTheNextPlayback) {
    const struct {
        int32_t inputs, guide;
    } cases[] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        g_ReplayCtl.inputDisplayShown = c.inputs;
        g_ReplayCtl.guideShown = c.guide;
        ReplayCtl_SaveToggles();
        g_ReplayCtl.inputDisplayShown = !c.inputs;
        g_ReplayCtl.guideShown = !c.guide;
        ReplayCtl_RestoreToggles();
        EXPECT_EQ(g_ReplayCtl.inputDisplayShown, c.inputs);
        EXPECT_EQ(g_ReplayCtl.guideShown, c.guide);
    }
    ReplayCtl_DefaultToggles();
    ReplayCtl_RestoreToggles();
    EXPECT_EQ(g_ReplayCtl.inputDisplayShown, 0);
    EXPECT_EQ(g_ReplayCtl.guideShown, 1);
}

// A round jump's win marks come from the round's side blocks, not from the
// live battle: counts (shown and recorded), kinds, the match-point flag,
// and the decisive flag as recorded, or, for a block written without the
// flags' marker, worked out from the other side's counts.
TEST_F(ReplayControlsTest, TheWinMarksOfARoundComeFromItsSideBlocks) {
    struct Case {
        const char* what;
        uint32_t flags0;       // side 0's flags word in round 1
        uint32_t otherNow;     // side 1's recorded count in round 1
        uint32_t otherBefore;  // side 1's recorded count in round 0
        uint32_t otherFlags;   // side 1's flags word in round 1
        int32_t otherLive;     // side 1's live count before the jump
        uint8_t decisive;      // side 0's decisive flag after it
    };
    const Case cases[] = {
        {"recorded set", kReplaySideFlagsValid | 3u, 1, 0, kReplaySideFlagsValid, 5, 1},
        {"recorded clear", kReplaySideFlagsValid | 1u, 1, 0, kReplaySideFlagsValid | 2u, 2, 0},
        {"worked out: the other side just reached match point", 0, 1, 0, 1u, 2, 1},
        {"worked out: the other side's live count is past this round", 0, 1, 0, 1u, 3, 0},
        {"worked out: the other side is not at match point", 0, 1, 0, 0u, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BtlWinMark_Construct();
        g_ReplayCtl.replay.currentRound = 1;
        ReplayInputSet& before = g_ReplayCtl.replay.rounds[0];
        ReplayInputSet& round = g_ReplayCtl.replay.rounds[1];
        ReplaySideBlock& side0 = round.state.sides[0];
        side0.markCount = 2;
        side0.markKinds[0] = 3;
        side0.markKinds[1] = 4;
        side0.flags = c.flags0;
        round.state.sides[1].markCount = c.otherNow;
        round.state.sides[1].flags = c.otherFlags;
        before.state.sides[1].markCount = c.otherBefore;
        g_BtlWinMarks.sides[0].count = 7;
        g_BtlWinMarks.sides[1].count = c.otherLive;
        ReplayCtl_RestoreMarks();
        const BtlWinMarkSide& marks = g_BtlWinMarks.sides[0];
        EXPECT_EQ(marks.count, 2);
        EXPECT_EQ(marks.shownCount, 2);
        EXPECT_EQ(marks.kinds[0], 3);
        EXPECT_EQ(marks.kinds[1], 4);
        EXPECT_EQ(marks.matchPoint, int32_t(c.flags0 & 1u));
        EXPECT_EQ(marks.decisive, c.decisive);
    }
    BtlWinMark_Construct();
}

// The two halves of the input hook: a byte is recorded only in record mode
// while a round runs and recording is enabled; the byte at a stream's read
// position is read only in play mode while a round runs (else 0).
TEST_F(ReplayControlsTest, TheInputHalvesKeepTheHooksGates) {
    struct Case {
        int32_t mode, phase, enabled;
        bool records;
    };
    const Case cases[] = {{kReplayCtlRecord, 2, 1, true},  {kReplayCtlRecord, 1, 1, false},
                          {kReplayCtlRecord, 2, 0, false}, {kReplayCtlPlay, 2, 1, false},
                          {kReplayCtlOff, 2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.phase) + "/" + std::to_string(c.enabled));
        ReplayInputSet_Init(g_ReplayCtl.replay.Round(0));
        g_ReplayCtl.replay.currentRound = 0;
        g_ReplayCtl.mode = c.mode;
        g_ReplayCtl.recordingEnabled = c.enabled;
        g_BtlRoundFlow.phase = c.phase;
        ReplayCtl_RecordInput(1, 0x56);
        EXPECT_EQ(ReplayInputSet_Frames(g_ReplayCtl.replay.rounds[0]), c.records ? 1 : 0);
    }
    ReplayInputSet& round = g_ReplayCtl.replay.rounds[0];
    ReplayInputSet_Init(round);
    ReplayInputStream_Append(round.streams[2], 0x56);
    ReplayInputSet_Rewind(round);
    g_BtlRoundFlow.phase = 2;
    g_ReplayCtl.mode = kReplayCtlPlay;
    EXPECT_EQ(ReplayCtl_CurrentInput(2), 0x56);
    EXPECT_EQ(ReplayCtl_CurrentInput(3), 0) << "an empty stream reads neutral";
    EXPECT_EQ(ReplayCtl_CurrentInput(4), 0) << "slots above 3 have no stream";
    g_BtlRoundFlow.phase = 1;
    EXPECT_EQ(ReplayCtl_CurrentInput(2), 0) << "no round runs";
}

// A side's player for playback: its name, character and colour description
// (a stock colour eight times, an edited one its eight bytes), and its
// account id (0: no id, the side shows no name).
TEST_F(ReplayControlsTest, ASidePlayerTakesItsSetUpAndItsAccount) {
    ReplaySidePlayerSetup setup;
    setup.name = "Aoi";
    setup.chara = 1;
    setup.colour = 3;
    ReplayCtl_SetupSidePlayer(1, setup);
    const ReplaySidePlayer& player = g_ReplayCtl.sidePlayers[1];
    EXPECT_EQ(player.name, "Aoi");
    EXPECT_EQ(player.chara, 1);
    for (uint32_t word : player.colourDesc) EXPECT_EQ(word, 3u);
    const uint8_t edited[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    setup.name = nullptr;
    setup.colour = kReplayEditedColourFirst;
    ReplayCtl_SetupSidePlayer(1, setup, edited);
    EXPECT_EQ(player.name, "") << "a record without a name empties the side's";
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(player.colourDesc[k], edited[k]);

    const struct {
        uint64_t id;
        const char* text;
        int32_t set, anonymous;
        uint32_t word;
    } ids[] = {{76561198000000042ull, "76561198000000042", 1, 0, 7}, {0, "0", 0, 1, 0}};
    for (const auto& c : ids) {
        ReplayCtl_SetSideOnlineId(0, {c.id, 7});
        const ReplaySidePlayer& side = g_ReplayCtl.sidePlayers[0];
        EXPECT_STREQ(side.onlineIdText, c.text);
        EXPECT_EQ(side.onlineIdSet, c.set);
        EXPECT_EQ(side.anonymous, c.anonymous);
        EXPECT_EQ(side.onlineWord, c.word);
    }
    ReplayCtl_SetupSidePlayer(2, setup);  // no third side: nothing happens
}

// A person takes a side over: recording keeps the streams driving the
// fighters, playing gives the side's slots (or both sides') to the takeover
// recorder; the fighters are pad-driven meanwhile and get their control
// bytes back when it stops. The battle repeating a frame does not count it,
// unless a seek runs or the takeover records.
TEST_F(ReplayControlsTest, ATakeoverDrivesItsSidesAndGivesThemBack) {
    ReplayPlayback_ResetTakeover();
    g_BtlPlayerPool[0].isCpu = 1;
    g_BtlPlayerPool[1].isCpu = 1;
    struct Case {
        int32_t side;
        bool record;
        bool coverBoth;
        const char* takes;  // slots 0-3: 't' where the takeover drives the slot
        uint8_t cpu0, cpu1;  // the fighters' control bytes while it runs
    };
    const Case cases[] = {
        {0, true, false, "....", 0, 1},
        {1, false, false, ".t.t", 0, 0},
        {0, false, true, "tttt", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + (c.record ? " recording" : " playing"));
        ReplayTakeover_Start(c.side, c.record);
        g_ReplayTakeover.coverBoth = c.coverBoth;
        for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(ReplayTakeover_TakesSlot(slot), c.takes[slot] == 't') << slot;
        EXPECT_EQ(g_BtlPlayerPool[0].isCpu, c.cpu0);
        EXPECT_EQ(g_BtlPlayerPool[1].isCpu, c.cpu1);
        g_ReplaySeek.frame = 10;
        ReplaySeek_Unstep();
        EXPECT_EQ(g_ReplaySeek.frame, c.record ? 10 : 9);
        ReplayTakeover_Stop();
        EXPECT_EQ(g_BtlPlayerPool[0].isCpu, 1);
        EXPECT_EQ(g_BtlPlayerPool[1].isCpu, 1);
        EXPECT_FALSE(ReplayTakeover_TakesSlot(c.side));
    }
    ReplayTakeover_Start(0, true);
    g_TakeoverRecorder.frame = g_TakeoverRecorder.maxLength;
    EXPECT_TRUE(ReplayTakeover_AtLimit());
    ReplayTakeover_Restart();
    EXPECT_EQ(g_ReplaySeek.state, kSeekRoundStartAsked) << "the round's start is shown";
    EXPECT_EQ(g_TakeoverRecorder.state, kRecorderIdle);
    EXPECT_FALSE(ReplayTakeover_AtLimit());
    ReplaySeek_RequestSeek(0);
    g_ReplaySeek.frame = 10;
    ReplaySeek_Unstep();
    EXPECT_EQ(g_ReplaySeek.frame, 10) << "a running seek keeps its frame";
    ReplayTakeover_Stop();
}

// A takeover from the round's start waits for the seek to load that start,
// then drives its side; while it runs the round's hashes are not compared,
// and stopping it drops a start still asked for.
TEST_F(ReplayControlsTest, ATakeoverFromTheRoundsStartBeginsOnceTheStartIsLoaded) {
    ReplayPlayback_ResetTakeover();
    g_ReplayCtl.replay.currentRound = 1;
    g_ReplayCtl.uncheckedRound = -1;
    g_ReplayTakeover.side = 1;
    ReplayTakeover_Restart();
    EXPECT_EQ(g_ReplaySeek.roundRestore, 1) << "the seek loads round 2's start once";
    ReplayTakeover_Serve();
    EXPECT_FALSE(g_ReplayTakeover.active) << "not before the start is loaded";
    g_ReplaySeek.roundRestore = -1;  // as the seek's step leaves it once loaded
    ReplayTakeover_Serve();
    EXPECT_TRUE(g_ReplayTakeover.active);
    EXPECT_FALSE(g_ReplayTakeover.recording);
    EXPECT_EQ(g_TakeoverRecorder.state, kRecorderPlaying);
    EXPECT_TRUE(ReplayTakeover_TakesSlot(1));
    EXPECT_FALSE(ReplayTakeover_TakesSlot(0));
    EXPECT_EQ(g_ReplayCtl.uncheckedRound, 1);
    ReplayTakeover_Restart();
    ReplayTakeover_Stop();
    g_ReplaySeek.roundRestore = -1;
    ReplayTakeover_Serve();
    EXPECT_FALSE(g_ReplayTakeover.active) << "a stopped takeover does not start again";
    g_ReplayCtl.replay.currentRound = 0;
    g_ReplayCtl.uncheckedRound = -1;
}

// The replay's pause opens on the replay's kind (no next round on the last
// round), on the take-over's kind while one runs; the side the menu shows
// is the take-over's; both sides are taken over only during a take-over,
// each side so taken reads its pad, and ending it gives the sides back and
// plays the round again from its start.
TEST_F(ReplayControlsTest, TheReplaysPauseMenuOpensOnItsKindAndItsChoicesActOnTheTakeOver) {
    ReplayPauseMenu_Install();
    ReplayPlayback_ResetTakeover();
    const BtlPauseReplayServices& menu = BtlPauseMenu_ReplayServices();
    const struct {
        uint32_t round;
        bool takenOver;
        int32_t kind;
        bool noNextRound;
    } cases[] = {
        {0, false, kPauseKindReplayList, false},
        {2, false, kPauseKindReplayList, true},
        {1, true, kPauseKindAssistList, false},
    };
    for (const auto& c : cases) {
        g_ReplayCtl.replay.currentRound = c.round;
        if (c.takenOver) ReplayTakeover_Start(0, false);
        BtlPauseOpenParams params;
        ASSERT_TRUE(menu.params(params));
        EXPECT_EQ(params.kind, c.kind) << c.round;
        EXPECT_EQ((params.flags & kPauseFlagNoNextRound) != 0, c.noNextRound) << c.round;
        ReplayTakeover_Stop();
    }
    g_ReplayCtl.replay.currentRound = 0;
    const BtlPauseMenuValues& values = BtlPauseMenu_Values();
    values.setTakeOverSide(1);
    values.setTakeOverSide(7);  // no such side: kept
    EXPECT_EQ(values.takeOverSide(), 1);
    values.setTakeOverSide(0);

    ReplayPauseMenu_Act(kPauseOutcomeBothSidesStart);
    EXPECT_FALSE(menu.bothSidesTakenOver()) << "not without a take-over";
    ReplayTakeover_Start(0, false);
    ReplayTakeover_Serve();
    EXPECT_EQ(g_BtlReplayState.padSides, 1);
    ReplayPauseMenu_Act(kPauseOutcomeBothSidesStart);
    EXPECT_TRUE(menu.bothSidesTakenOver());
    ReplayTakeover_Serve();
    EXPECT_EQ(g_BtlReplayState.padSides, 3);
    ReplayPauseMenu_Act(kPauseOutcomeBothSidesEnd);
    ReplayTakeover_Serve();
    EXPECT_EQ(g_BtlReplayState.padSides, 1);
    g_BtlExitRequest = 0;
    ReplayPauseMenu_Act(kPauseOutcomeTakeOverEnd);
    EXPECT_FALSE(g_ReplayTakeover.active);
    EXPECT_EQ(g_BtlReplayState.padSides, 0);
    // No kept start here: the round restarts from its recorded start values.
    EXPECT_EQ(g_BtlExitRequest, kExitRestartRound);
    g_BtlExitRequest = 0;
    BtlPauseMenu_SetReplayServices({});
    BtlPauseMenu_SetValues({});
}

}  // namespace
