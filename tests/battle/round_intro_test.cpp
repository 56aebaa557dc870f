// The round's opening: the fade steps, the phases to the fight, the
// entrance wait and its skip, the round-intro gate with the round call and
// "Fight", and the snapshot blocks.
#include "battle/loop/round_intro.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/hud/announce.h"
#include "battle/records/win_marks.h"
#include "chara/battle_object_fixture.h"
#include "chara/moves/named_script_calls.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "input/input_lock.h"
#include "input/pad_state.h"
#include "sound/bgm_player.h"
#include "battle_mode_fixture.h"

namespace {

constexpr int32_t kDecideButton = 2;

class RoundIntro : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        ResetBattleObjects();
        PadInputLock_Reset();
        PadState_SetDecideCancelSwap(0);
        g_MenuPadInput = &pads_;
        g_BtlWinMarks = BtlWinMarkRecord{};
        BtlAnnounce_ResetAll();
        BtlRoundIntro_SetServices(BtlRoundIntroServices{});
        BtlRoundFlow_Reset();
        g_BtlRoundIntroState = 2;
    }
    void TearDown() override {
        g_MenuPadInput = nullptr;
        g_BtlOnlineInputState = BtlOnlineInputState{};
        g_BtlReplayState = BtlReplayState{};
        ResetBattleObjects();
        BattleModeTest::TearDown();
    }
    // The first `count` pool fighters are in play and still in their
    // entrance move; the others are out.
    static void Entering(int32_t count) {
        for (int32_t i = 0; i < kBtlPlayerCount; ++i) {
            g_BtlPlayerPool[i].inUse = i < count ? 1 : 0;
            g_BtlPlayerPool[i].resultFlags = 0;
        }
    }
    // Side 0 is played by a person who holds decide down, pressed this frame.
    void PressDecide() {
        g_BtlPlayerRecords[0].isHuman = 1;
        pads_.pads[0].buttons[kDecideButton] = kPadHeld | kPadPressed;
    }
    CPadInput pads_;
    // The phases in the order they came, over at most `frames` update
    // steps of the round flow.
    static std::vector<int32_t> RunPhases(int32_t frames) {
        std::vector<int32_t> phases{g_BtlRoundFlowRecord.phase};
        for (int32_t i = 0; i < frames && g_BtlRoundFlowRecord.phase != kFlowFight; ++i) {
            BtlRoundFlow_Step(true, false);
            if (g_BtlRoundFlowRecord.phase != phases.back()) phases.push_back(g_BtlRoundFlowRecord.phase);
        }
        return phases;
    }
};

TEST_F(RoundIntro, FadeStepsReachFullAndStayThere) {
    struct Case {
        int32_t kind, step, steps;
    } const cases[] = {{kFadeInFixed, 333, 31}, {kFadeInScreen, 1000, 10}};
    for (const Case& c : cases) {
        BtlRoundFlow_Reset();
        g_BtlRoundFlowRecord.phase = kFlowFight;  // nothing but the fade runs
        g_BtlRoundFlowRecord.fadeKind = c.kind;
        g_BtlRoundFlowRecord.fadeStep = c.step;
        for (int32_t i = 1; i <= c.steps; ++i) {
            EXPECT_FALSE(BtlRoundFlow_IsFadeDone(0)) << i;
            BtlRoundFlow_Run();
        }
        EXPECT_TRUE(BtlRoundFlow_IsFadeDone(0));
        BtlRoundFlow_Run();
        BtlRoundFlow_Run();
        EXPECT_EQ(g_BtlRoundFlowRecord.fadeLevel, 10000);
        EXPECT_TRUE(BtlRoundFlow_IsFadeDone(2));
    }
}

TEST_F(RoundIntro, ALaterRoundCallsFightDuringTheEntrance) {
    g_BtlWinMarks.roundWords[kWinWordRoundIndex] = 1;
    Entering(1);
    std::vector<int32_t> phases = RunPhases(40);
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g_BtlAnnounce.round.roundIndex, 1);
    EXPECT_EQ(g_BtlRoundFlow.phase, kFlowEntrance);  // the fighters' view follows
    EXPECT_EQ(g_BtlRoundIntroState, 1);               // "Fight" shows
    EXPECT_EQ(g_BtlAnnounce.fight.active, 1);
    // The entrance wait ends at 900 frames even while someone still enters.
    phases = RunPhases(1000);
    EXPECT_EQ(phases, (std::vector<int32_t>{3, 6, 14}));
    EXPECT_EQ(g_BtlRoundIntroState, 0);
    EXPECT_TRUE(BtlRoundFlow_IsPastFadeIn());
}

TEST_F(RoundIntro, TheFirstRoundRevealsItsCallAfterTheOpening) {
    int32_t callStart = -1, shown = -1, fight = -1;
    for (int32_t step = 0; step < 400 && fight < 0; ++step) {
        BtlRoundFlow_Step(true, false);
        if (callStart < 0 && g_BtlAnnounce.round.active) callStart = step;
        if (shown < 0 && g_BtlRoundIntroState == 1) shown = step;
        if (g_BtlRoundIntroState == 0) fight = step;
    }
    EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowFight);
    EXPECT_EQ(g_BtlAnnounce.round.versionState, CBtlAnnounce_Round::kReady);
    // The round text shows after 91 frames of the opening, for 80 frames;
    // "Fight" then reaches its frame 40.
    EXPECT_EQ(shown - callStart, 91);
    EXPECT_EQ(fight - callStart, 91 + 80 + 41);
}

TEST_F(RoundIntro, AFirstRoundEntranceMayBeSkipped) {
    Entering(2);
    PressDecide();
    EXPECT_EQ(RunPhases(60), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The entrances end: each fighter's move marks itself finished.
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) fighter.resultFlags |= kResultNoEntranceMotion;
    EXPECT_EQ(RunPhases(60), (std::vector<int32_t>{4, 6, 14}));
}

// Who may skip the first round's entrance, and with what: the replay's
// viewer with any button; online only a press that both machines see, in
// the inputs the match exchanged (a local pad's decide is not one); offline
// a person's decide.
TEST_F(RoundIntro, EntranceSkipTestsByHowTheBattleIsPlayed) {
    constexpr int32_t kOtherButton = 5;
    struct Case {
        const char* name;
        bool replay, online, padDecide, padOther, syncedPress;
        bool skips;
    } const cases[] = {
        {"offline decide", false, false, true, false, false, true},
        {"offline other button", false, false, false, true, false, false},
        {"replay any button", true, false, false, true, false, true},
        {"replay nothing", true, false, false, false, false, false},
        {"online exchanged press", false, true, false, false, true, true},
        {"online local decide only", false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        BtlRoundFlow_Reset();
        for (PadRecord& pad : pads_.pads) pad = PadRecord{};
        Entering(2);
        g_BtlPlayerRecords[0].isHuman = 1;
        g_BtlReplayState.playback = c.replay ? 1 : 0;
        g_BtlOnlineInputState.active = c.online ? 1 : 0;
        g_BtlPlayerPool[0].keyStateRaw = KeyStateRecord{};
        RunPhases(40);
        ASSERT_EQ(g_BtlRoundFlowRecord.phase, kFlowEntrance) << c.name;
        if (c.padDecide) pads_.pads[0].buttons[kDecideButton] = kPadHeld | kPadPressed;
        if (c.padOther) pads_.pads[1].buttons[kOtherButton] = kPadHeld | kPadPressed;
        g_BtlPlayerPool[0].keyStateRaw.pressed = c.syncedPress ? 0xFF000001u : 0xFF000000u;
        BtlRoundFlow_Step(true, false);
        EXPECT_EQ(g_BtlRoundFlowRecord.phase, c.skips ? kFlowEntranceSkipped : kFlowEntrance) << c.name;
    }
}

// Training's music switch holds the battle music back when it is off;
// outside training the switch is not asked.
TEST_F(RoundIntro, BattleMusicRequestFollowsTrainingsSwitch) {
    static bool musicOn = false;
    BtlRoundIntroServices services;
    services.trainingMusicOn = [] { return musicOn; };
    BtlRoundIntro_SetServices(services);
    Bgm_SetBattleNo(3);
    struct Case {
        int32_t playKind;
        bool switchOn;
        int32_t request;
    } const cases[] = {
        {kPlayKindTraining, false, 0}, {kPlayKindTraining, true, 1}, {kPlayKindVersusPlayers, false, 1}};
    for (const Case& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        musicOn = c.switchOn;
        BtlRoundFlow_Reset();
        g_BtlRoundFlowRecord.musicChanged = 1;
        BtlRoundFlow_RequestBgm();
        EXPECT_EQ(g_BtlRoundFlowRecord.musicRequest, c.request) << c.playKind << c.switchOn;
        EXPECT_EQ(g_BtlRoundFlowRecord.musicChanged, 1 - c.request);
    }
    Bgm_SetBattleNo(0);
}

TEST_F(RoundIntro, TrainingGoesStraightToTheFight) {
    g_BtlModeInfo.playKind = kPlayKindTraining;
    RunPhases(100);
    EXPECT_EQ(g_BtlAnnounce.round.roundIndex, CBtlAnnounce_Round::kFightOnly);
    EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowFight);
    EXPECT_EQ(g_BtlRoundIntroState, 0);
}

TEST_F(RoundIntro, SnapshotBlocksRoundTrip) {
    g_BtlRoundFlowRecord.fadeLevel = 4321;
    g_BtlRoundFlowRecord.musicRequest = 1;
    g_BtlStartFrames = 1;
    g_BtlRepeatFrame = 1;
    uint8_t flow[kRoundFlowSnapshotBytes];
    uint8_t repeat[kRoundRepeatSnapshotBytes];
    ASSERT_EQ(BtlRoundFlow_Save(flow, sizeof flow), kRoundFlowSnapshotBytes);
    ASSERT_EQ(BtlRoundRepeat_Save(repeat, sizeof repeat), kRoundRepeatSnapshotBytes);
    BtlRoundFlow_Reset();
    g_BtlStartFrames = 0;
    ASSERT_EQ(BtlRoundFlow_Load(flow, sizeof flow), kRoundFlowSnapshotBytes);
    ASSERT_EQ(BtlRoundRepeat_Load(repeat, sizeof repeat), kRoundRepeatSnapshotBytes);
    EXPECT_EQ(g_BtlRoundFlowRecord.fadeLevel, 4321);
    EXPECT_EQ(g_BtlRoundFlowRecord.musicRequest, 1);
    EXPECT_EQ(g_BtlStartFrames, 1);
    EXPECT_EQ(g_BtlRepeatFrame, 1);
    EXPECT_EQ(BtlRoundFlow_Load(flow, sizeof flow - 1), 0u);
    EXPECT_EQ(BtlRoundRepeat_Load(repeat, sizeof repeat - 1), 0u);
}

}  // namespace
