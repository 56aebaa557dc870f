// The round and match flow: a scripted two-round match to its exit, the end
// conditions, the fade, the snapshot block and the progress records.
#include "battle/loop/round_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/hud/announce.h"
#include "battle/records/battle_setup_record.h"
#include "battle/records/game_settings.h"
#include "battle/records/net_session_state.h"
#include "battle/records/progress_records.h"
#include "battle/records/win_marks.h"
#include "battle_mode_fixture.h"
#include "chara/battle_object_fixture.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/pressure_meter.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"

namespace {

// Drives the round flow frame by frame with scripted KOs, life values and timer flags, and checks
// how a round ends, who wins and where the match goes next. A round begins with StartRound;
// RunToExit then steps the flow and the announcements together until g_BtlExitRequest is set, and
// BtlExit_Step acts on that request. Tests of a single rule skip the full run and call the finish
// step or the rule function on hand-set records. All of this state is global, so SetUp rebuilds
// it, and loops over cases reset whatever the previous case left behind.
class RoundFlow : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        ResetBattleObjects();
        SceneState_Reset();
        g_BtlExitRequest = 0;
        BtlAnnounce_ResetAll();
        g_SaveDataUnlocks = SaveDataUnlocks{};
        g_BtlModeInfo.playKind = kPlayKindVersusCpu;
        // The number of rounds is set before the marks are reset; the tests that change it keep
        // the same order.
        g_BtlModeInfo.ruleWords[kRuleRounds] = 2;
        g_BtlPlayerRecords[0].chara = 3;
        g_BtlPlayerRecords[1].chara = 5;
        BtlWinMark_Reset();
    }
    void TearDown() override {
        ResetBattleObjects();
        BattleModeTest::TearDown();
    }

    // Round set-up as far as the flow reads it: both fighters fresh, the
    // finish record cleared, the marks' flags updated, 99 seconds.
    static void StartRound() {
        for (int32_t slot : {0, 1}) {
            PLAYER_DATA& fighter = TestFighter(slot, uint8_t(slot));
            fighter.koFlag = 0;
            fighter.resultFlags = 0;
            fighter.statusRecord = std::make_unique<CharaStatusData>();
            fighter.statusRecord->HpDivValue[0] = 10000;  // one bar of 10000
            // With one bar of 10000, life turns into percent directly: 4000 left is 40.
            fighter.statusRecord->HpDivRatio[0] = 100;
            fighter.hp = 10000;
        }
        BtlRound_ResetFinish();
        // Refreshes the match point flags from the wins so far: with two rounds needed and one
        // win, side 0 reads matchPoint 1 here.
        BtlWinMark_Update();
        BtlRoundTimer_SetKind(2);
        BtlRoundTimer_Reset();
    }

    // Runs frames until the flow asks to leave; the finish states in the
    // order they came, and the frame (counted from the KO) that confirmed
    // the round end.
    static std::vector<int32_t> RunToExit(int32_t koFrame, int32_t& confirmedAfter) {
        std::vector<int32_t> states{g_BtlRoundState.finishState};
        // The frame limit ends the run even when the flow never asks to leave, as in the tutorial,
        // which stops in an idle state.
        for (int32_t frame = 0; frame < 10000 && g_BtlExitRequest == 0; ++frame) {
            // Set before the update, so the KO frame itself is the first one the flow can count.
            if (frame == koFrame) g_BtlPlayerPool[1].koFlag = 1;
            // Read before the update, because the step that takes the sixth confirmation also
            // leaves the fighting state.
            const int32_t before = g_BtlRoundState.confirmations;
            BtlRound_Update(true);
            BtlAnnounce_UpdateOthers();  // the KO and winner calls run beside the flow
            // A KO at frame 20 is confirmed at frame 25, and 25 - 20 + 1 gives 6. If the round end
            // is never confirmed, the caller's value stays unchanged.
            if (before == 5 && g_BtlRoundState.finishState != kFinishFighting) confirmedAfter = frame - koFrame + 1;
            // Only the state left at the end of a frame is recorded, once per change; a state
            // entered and left within one update does not appear.
            if (g_BtlRoundState.finishState != states.back()) states.push_back(g_BtlRoundState.finishState);
        }
        return states;
    }
};

TEST_F(RoundFlow, ATwoRoundMatchRunsToItsExitWithScriptedKos) {
    StartRound();
    int32_t confirmed = 0;
    // The match is still open after this win, so the path goes through 209 before 253.
    EXPECT_EQ(RunToExit(20, confirmed), (std::vector<int32_t>{0, 199, 2, 201, 203, 208, 209, 253, 255, 200}));
    EXPECT_EQ(confirmed, 6);
    EXPECT_EQ(g_BtlRoundState.endKind, kRoundKo);
    EXPECT_EQ(g_BtlRoundState.winner, 0);
    EXPECT_EQ(g_BtlRoundState.matchDecided, 0);
    EXPECT_EQ(g_BtlExitRequest, kExitNextRound);
    EXPECT_EQ(g_BtlRoundPhase, kFinishLeave);  // the pressure meter rests
    EXPECT_EQ(g_BtlWinMarks.sides[0].count, 1);
    // The step for the next round returns 0, raises the round index to 1 and clears the request.
    // With the request still set, the second RunToExit would stop before its first frame.
    EXPECT_EQ(BtlExit_Step(g_BtlExitRequest), 0);
    EXPECT_EQ(g_BtlWinMarks.roundWords[kWinWordRoundIndex], 1);
    EXPECT_EQ(g_BtlExitRequest, 0);

    StartRound();
    EXPECT_EQ(g_BtlWinMarks.sides[0].matchPoint, 1);
    // Side 0's second win decides the match, so 208 leads to 253 without 209.
    EXPECT_EQ(RunToExit(3, confirmed), (std::vector<int32_t>{0, 199, 2, 201, 203, 208, 253, 255, 200}));
    EXPECT_EQ(g_BtlRoundState.matchDecided, 1);
    EXPECT_EQ(g_BtlExitRequest, 1);
    EXPECT_EQ(g_BtlWinMarks.historyCount, 2);
    // For a decided match the step returns 1 and has chosen the next scene.
    EXPECT_EQ(BtlExit_Step(g_BtlExitRequest), 1);
    EXPECT_EQ(g_SceneState.scene, kSceneWinDemo);
}

// The system sound list with blank elements at the round's calls; what the
// round asks to play waits in the manager's queue.
class SystemSounds {
public:
    SystemSounds() : list_(*Manager().AddList("normal_se")) {
        // Only these indices get an element, so a call for another sound cannot show up in Take().
        for (int32_t n : {90, 91, 93, 95}) list_.SetElement(n, CSoundEffect_Element::Create(&Manager()));
    }
    ~SystemSounds() {
        // The queue is emptied before the list is removed, so no queued play is left pointing at
        // one of the list's elements.
        Manager().ClearPending();
        Manager().RemoveList("normal_se");
    }
    // The elements queued since the last call, by their index in the list.
    std::vector<int32_t> Take() {
        std::vector<int32_t> queued;
        // A play is matched to its index by element address. The null test keeps a play without an
        // element from matching list slots that are empty too.
        for (const std::unique_ptr<SePendingPlay>& play : Manager().pending)
            for (size_t n = 0; n < list_.elements.size(); ++n)
                if (play->element && play->element == list_.elements[n].get()) queued.push_back(int32_t(n));
        // Clearing here makes each call report just the sounds asked for since the one before.
        Manager().ClearPending();
        return queued;
    }

private:
    static CSoundEffect_Manager& Manager() { return SoundEffect_GetManager(); }
    CSEff_ElementList& list_;
};

// The first case has a KO and an expired timer at once, and the KO must win. A draw gives both
// sides a mark, while a win leaves the loser's mark at 0.
TEST_F(RoundFlow, EndConditionsDecideKindWinnerMarksAndCalls) {
    SystemSounds sounds;
    struct Case {
        const char* name;
        bool ko0, ko1, timeOver;
        int32_t life0, life1;
        int32_t endKind, winner, mark0, mark1;
        int32_t sound, koCall, winnerResult;
    } const cases[] = {
        {"KO on the timer's last frame", false, true, true, 10000, 10000, kRoundKo, 0, kWinMarkPerfect, 0, 90, 0, 1},
        {"double KO", true, true, false, 0, 0, kRoundDoubleKo, -1, kWinMarkDoubleKo, kWinMarkDoubleKo, 91, 2, 0},
        {"time over, equal life", false, false, true, 5000, 5000, kRoundTimeOver, -1, kWinMarkTimeOver,
         kWinMarkTimeOver, 95, 4, 4},
        {"time over, side 1 ahead", false, false, true, 4000, 6000, kRoundTimeOver, 1, 0, kWinMarkTimeOver, 95, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops sounds left in the queue, so that the check below sees this case's single call.
        sounds.Take();
        // With the marks cleared, kinds[0] is the mark of this very round.
        BtlWinMark_Reset();
        StartRound();
        g_BtlPlayerPool[0].koFlag = c.ko0;
        g_BtlPlayerPool[1].koFlag = c.ko1;
        g_BtlPlayerPool[0].hp = c.life0;
        g_BtlPlayerPool[1].hp = c.life1;
        // The timer is not run down; its flag is set directly, after StartRound has reset the
        // timer.
        g_BtlRoundTimer.expired = c.timeOver;
        // The end condition has to hold for six steps in a row: the first five return 0 and the
        // sixth returns 1.
        for (int32_t frame = 0; frame < 6; ++frame) EXPECT_EQ(BtlRound_StepFinish(), frame == 5 ? 1 : 0);
        EXPECT_EQ(g_BtlRoundState.endKind, c.endKind);
        EXPECT_EQ(g_BtlRoundState.winner, c.winner);
        EXPECT_EQ(g_BtlWinMarks.sides[0].kinds[0], c.mark0);
        EXPECT_EQ(g_BtlWinMarks.sides[1].kinds[0], c.mark1);
        EXPECT_EQ(g_BtlRoundState.noDamage, 255);
        EXPECT_EQ(sounds.Take(), std::vector<int32_t>{c.sound});
        EXPECT_EQ(g_BtlAnnounceKo.active, 1);
        EXPECT_EQ(g_BtlAnnounceKo.koKind, c.koCall);
        EXPECT_EQ(g_BtlAnnounceWinner.result, c.winnerResult);
    }
    // A KO seen for five frames and then gone never ends the round.
    StartRound();
    // Five steps are one short of the confirmation. The step without the KO sets the count back to
    // 0, so a later KO would again need all six.
    g_BtlPlayerPool[1].koFlag = 1;
    for (int32_t frame = 0; frame < 5; ++frame) BtlRound_StepFinish();
    g_BtlPlayerPool[1].koFlag = 0;
    BtlRound_StepFinish();
    EXPECT_EQ(g_BtlRoundState.confirmations, 0);
    EXPECT_EQ(g_BtlRoundState.finishState, kFinishFighting);
}

TEST_F(RoundFlow, LessonsAndRankedMatchesEndTheirOwnWay) {
    // Static, so that the hook below can reach it without a capture.
    static std::vector<int32_t> pauseMenus;
    BtlRoundServices services;
    services.lessonMessagePending = [] { return true; };
    services.openLessonMessage = [] { return true; };
    services.requestPauseMenu = [](int32_t side) { pauseMenus.push_back(side); };
    BtlRound_SetServices(services);
    int32_t confirmed = 0;

    g_BtlModeInfo.playKind = kPlayKindTutorial;
    StartRound();
    // The lesson path skips the KO and winner states and comes to rest in 206. No exit is
    // requested, so this run uses up all 10000 frames.
    EXPECT_EQ(RunToExit(3, confirmed), (std::vector<int32_t>{0, 199, 204, 207, 205, 206}));
    // The pause menu is asked for once, for side 0, although the flow stays in 206 for thousands
    // of frames.
    EXPECT_EQ(pauseMenus, std::vector<int32_t>{0});
    EXPECT_EQ(g_BtlExitRequest, 0);  // the pause menu takes over

    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    g_BtlModeInfo.ruleWords[kRuleRounds] = 1;
    // These two words together make the flow treat the match as ranked, which adds state 210
    // between 208 and 253.
    g_NetSession.onlineState = 1;
    g_NetSession.onlineSubState = 1;
    BtlWinMark_Reset();
    StartRound();
    EXPECT_EQ(RunToExit(3, confirmed), (std::vector<int32_t>{0, 199, 2, 201, 203, 208, 210, 253, 255, 200}));
    // The ranked display has run to its end before the flow leaves: its counters stand at their
    // final values and it is fully opaque.
    EXPECT_EQ(g_BtlRoundState.displayStage, 999);
    EXPECT_EQ(g_BtlRoundState.displayCount, 1000);
    EXPECT_EQ(g_BtlRoundState.displayAlpha, 1.0f);
    EXPECT_EQ(g_BtlExitRequest, 1);
    // Takes the hooks out again; SetUp in this class does not, so they could reach a later test.
    BtlRound_SetServices({});
}

// Streaks and session counts exclude each other: a counted versus session moves the streaks and
// leaves the match counts at 0, and an offline one does the reverse.
TEST_F(RoundFlow, ADecidedVersusMatchCountsTheWinnersStreak) {
    constexpr int32_t kOtherChara = 77;
    struct Case {
        const char* name;
        int32_t versusSession, playKind;
        int32_t streak0, best0, streak1, matches0, matches1, playerSide;
        // The winner's best streak before the match, with its character.
        int32_t bestBefore, bestCharaBefore;
        bool bestCharaIsWinner;
    } const cases[] = {
        {"counted versus session", 1, kPlayKindVersusCpu, 1, 1, 0, 0, 0, 0, 0, kOtherChara, true},
        {"offline session", 0, kPlayKindVersusCpu, 0, 0, 0, 1, 1, 0, 0, kOtherChara, false},
        // Reaching the best streak of another character takes it over.
        {"streak ties the best", 1, kPlayKindVersusCpu, 1, 1, 0, 0, 0, 0, 1, kOtherChara, true},
        {"streak below the best", 1, kPlayKindVersusCpu, 1, 2, 0, 0, 0, 0, 2, kOtherChara, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Streaks and counts add up from match to match, so every case needs fresh player records.
        BattleModeTest::Reset();
        g_BtlExitRequest = 0;
        // The loser starts with a streak of 4, so the drop to 0 in a versus session can be told
        // from a streak that was never touched.
        g_BtlPlayerRecords[1].winStreak = 4;
        g_BtlPlayerRecords[0].bestStreak = c.bestBefore;
        g_BtlPlayerRecords[0].bestStreakChara = c.bestCharaBefore;
        BtlSetup_Get().versusSession = c.versusSession;
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.ruleWords[kRuleRounds] = 1;
        BtlWinMark_Reset();
        StartRound();
        int32_t confirmed = 0;
        RunToExit(3, confirmed);
        EXPECT_EQ(g_BtlPlayerRecords[0].winStreak, c.streak0);
        EXPECT_EQ(g_BtlPlayerRecords[0].bestStreak, c.best0);
        // A best streak of 1 is tied by the new streak of 1 and changes character; a best of 2 is
        // not reached and keeps character 77.
        EXPECT_EQ(g_BtlPlayerRecords[0].bestStreakChara,
                  c.bestCharaIsWinner ? g_BtlPlayerRecords[0].chara : c.bestCharaBefore);
        EXPECT_EQ(g_BtlPlayerRecords[1].winStreak, c.versusSession ? 0 : 4);
        EXPECT_EQ(g_BtlPlayerRecords[0].sessionMatches, c.matches0);
        EXPECT_EQ(g_BtlPlayerRecords[1].sessionMatches, c.matches1);
        // The winner's wins equal its matches because the one match played was won.
        EXPECT_EQ(g_BtlPlayerRecords[0].sessionWins, c.matches0);
    }
}

// The versus win limit ends the session once the winner's streak reaches
// it; setting 1 ends it after every decided match.
TEST_F(RoundFlow, TheVersusWinLimitEndsTheSession) {
    struct Case {
        int32_t setting, winnersStreakBefore;
        bool limitReached;
    } const cases[] = {{0, 9, false}, {1, 0, true}, {2, 1, false}, {2, 2, true}, {5, 9, true}, {6, 50, false}};
    // The streaks are those before the match: with setting 2, a streak of 1 does not end the
    // session and 2 does. Settings 0 and 6 set no limit, even at a streak of 50 for 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", streak " << c.winnersStreakBefore);
        BattleModeTest::Reset();
        g_BtlExitRequest = 0;
        g_GameSetting.vsWinLimit = c.setting;
        g_BtlPlayerRecords[0].winStreak = c.winnersStreakBefore;
        g_BtlModeInfo.playKind = kPlayKindVersusCpu;
        g_BtlModeInfo.ruleWords[kRuleRounds] = 1;
        BtlWinMark_Reset();
        StartRound();
        int32_t confirmed = 0;
        RunToExit(3, confirmed);
        EXPECT_EQ(g_BtlRoundState.matchEndKind == kMatchEndWinLimit, c.limitReached);
    }
    // The setting is global and would otherwise stay at 6 for later tests.
    g_GameSetting.vsWinLimit = 0;
}

// A special finish (KO kind 2) makes the round's finish kind 2 and the
// winner's mark 2; a plain KO gives 1 for both.
TEST_F(RoundFlow, SpecialFinishKindReachesTheFinishAndTheMark) {
    for (int32_t koKind : {1, 2}) {
        SCOPED_TRACE(koKind);
        BtlWinMark_Reset();
        StartRound();
        g_BtlPlayerPool[1].koFlag = koKind;
        // At full life the winner would get the perfect mark, as in the end condition cases, and
        // the KO kind would not show in it.
        g_BtlPlayerPool[0].hp = 5000;  // no perfect
        for (int32_t frame = 0; frame < 6; ++frame) BtlRound_StepFinish();
        EXPECT_EQ(g_BtlRoundState.finishKind, koKind);
        EXPECT_EQ(g_BtlWinMarks.sides[0].kinds[0], koKind);
    }
}

// A versus match that ends in a draw game marks the set-up record's draw
// byte when the round flow stores the battle's end; the flags answer for
// any byte set.
TEST_F(RoundFlow, VersusDrawGameMarksTheSetUpRecord) {
    BtlSetup_Construct();
    g_BtlModeInfo.ruleWords[kRuleRounds] = 1;
    BtlWinMark_Reset();
    // The first double KO leaves both sides one win away; the second one
    // ends the match as a draw game.
    for (int32_t round = 0; round < 2; ++round) {
        // Checked ahead of both rounds: the first double KO must not set the draw byte, since the
        // match goes on.
        EXPECT_EQ(BtlSetup_Get().versusDraw, 0);
        StartRound();
        // BtlExit_Step is not called here, so the request of the round before is cleared by hand;
        // otherwise the loop would not run.
        g_BtlExitRequest = 0;
        for (int32_t frame = 0; frame < 10000 && g_BtlExitRequest == 0; ++frame) {
            // Both flags are set on the same frame from the start, so neither KO can be confirmed
            // alone.
            g_BtlPlayerPool[0].koFlag = g_BtlPlayerPool[1].koFlag = 1;
            BtlRound_Update(true);
            BtlAnnounce_UpdateOthers();
        }
        EXPECT_EQ(g_BtlRoundState.endKind, kRoundDoubleKo);
    }
    EXPECT_EQ(g_BtlRoundState.matchDecided, 1);
    EXPECT_EQ(BtlSetup_Get().versusDraw, kBtlSetupVersusDraw);

    // Building the record again clears the draw byte, so the flag checks start from nothing set.
    BtlSetupRecord& setup = BtlSetup_Construct();
    EXPECT_EQ(setup.versusDraw, 0);
    EXPECT_FALSE(BtlSetup_AnyFlag());
    // The extra flag counts for BtlSetup_AnyFlag but lies outside the bytes that
    // BtlSetup_AnyFlagByte looks at.
    setup.extraFlag = 1;
    EXPECT_FALSE(BtlSetup_AnyFlagByte());
    EXPECT_TRUE(BtlSetup_AnyFlag());
    setup.flagBytes[11] = 1;
    EXPECT_TRUE(BtlSetup_AnyFlagByte());
    // Leaves an empty set-up record, without the flags set above, for the next test.
    BtlSetup_Construct();
}

TEST_F(RoundFlow, FadeAndFramesSinceEndHoldTheirLimits) {
    BtlRound_ResetFinish();
    BtlRoundFade_Start(30, 0);
    // In this state the finish step still moves the fade and the frame count but starts nothing
    // that could disturb them.
    g_BtlRoundState.finishState = 206;  // idles
    for (int32_t frame = 1; frame <= 30; ++frame) {
        // Asked before each step, so the fade may be done only after the thirtieth step, not
        // earlier.
        EXPECT_FALSE(BtlRoundFade_IsDone()) << frame;
        BtlRound_StepFinish();
    }
    EXPECT_EQ(g_BtlRoundState.fadeAlpha, 255);
    EXPECT_TRUE(BtlRoundFade_IsDone());
    // Two steps from 65534 must end at 65535: the first reaches the limit and the second has to
    // stay there instead of wrapping to 0.
    g_BtlRoundState.framesSinceEnd = 65534;
    BtlRound_StepFinish();
    BtlRound_StepFinish();
    EXPECT_EQ(g_BtlRoundState.framesSinceEnd, 65535);
}

TEST_F(RoundFlow, SnapshotBlocksRoundTrip) {
    g_BtlRoundState.displayAlpha = 0.75f;
    g_BtlRoundState.sideCpu[1] = 1;
    g_BtlRoundState.framesWaited = 77;
    uint8_t bytes[kRoundStateSnapshotBytes];
    ASSERT_EQ(BtlRoundState_Save(bytes, sizeof bytes), kRoundStateSnapshotBytes);
    const BtlRoundState saved = g_BtlRoundState;
    // The record is wiped between save and load, so the values checked below can only come from
    // the bytes.
    g_BtlRoundState = BtlRoundState{};
    ASSERT_EQ(BtlRoundState_Load(bytes, sizeof bytes), kRoundStateSnapshotBytes);
    EXPECT_EQ(g_BtlRoundState.displayAlpha, saved.displayAlpha);
    EXPECT_EQ(g_BtlRoundState.sideCpu[1], 1);
    EXPECT_EQ(g_BtlRoundState.framesWaited, 77);
    // A buffer one byte short is refused with 0 instead of being read in part.
    EXPECT_EQ(BtlRoundState_Load(bytes, sizeof bytes - 1), 0u);

    BtlWinMark_Add(0, 9);  // stored as 1
    // -1 stands for a draw, so the block has to keep the sign of a history entry.
    g_BtlWinMarks.history[0] = -1;
    g_BtlWinMarks.historyCount = 1;
    uint8_t marks[kWinMarkSnapshotBytes];
    ASSERT_EQ(BtlWinMark_SaveRecord(g_BtlWinMarks, marks, sizeof marks), kWinMarkSnapshotBytes);
    BtlWinMarkRecord restored;
    ASSERT_EQ(BtlWinMark_LoadRecord(restored, marks, sizeof marks), kWinMarkSnapshotBytes);
    EXPECT_EQ(restored.sides[0].kinds[0], kWinMarkNormal);
    EXPECT_EQ(restored.history[0], -1);
    EXPECT_EQ(BtlWinMark_SaveRecord(g_BtlWinMarks, marks, sizeof marks - 1), 0u);

    // The finish step's views come back as saved, not as the round record
    // would give them.
    g_BtlRoundPhase = 3;
    g_BtlRoundFlow.finishState = 3;
    g_BtlRoundFlow.finishCounter = 2;
    g_BtlRoundFlow.finishFlag = 255;
    uint8_t views[kRoundFinishViewSnapshotBytes];
    ASSERT_EQ(BtlRoundFinishView_Save(views, sizeof views), kRoundFinishViewSnapshotBytes);
    EXPECT_EQ(BtlRoundFinishView_Save(views, sizeof views - 1), 0u);
    g_BtlRoundPhase = 0;
    g_BtlRoundFlow = BtlRoundFlowRecord{};
    // The refused load comes first, while the views are still blank, and the full one then fills
    // them.
    EXPECT_EQ(BtlRoundFinishView_Load(views, sizeof views - 1), 0u);
    ASSERT_EQ(BtlRoundFinishView_Load(views, sizeof views), kRoundFinishViewSnapshotBytes);
    EXPECT_EQ(std::vector<int32_t>({g_BtlRoundPhase, g_BtlRoundFlow.finishState, g_BtlRoundFlow.finishCounter,
                                    g_BtlRoundFlow.finishFlag}),
              std::vector<int32_t>({3, 3, 2, 255}));
    // SetUp in this class does not clear these views, so they are blanked here.
    g_BtlRoundPhase = 0;
    g_BtlRoundFlow = BtlRoundFlowRecord{};
}

TEST_F(RoundFlow, WinMarksCountFlagsAndTheFinalRound) {
    // Win, draw, draw with two wins needed: the second draw is the final round.
    for (int32_t winner : {0, -1, -1}) {
        BtlWinMarkRecord& r = g_BtlWinMarks;
        // The history entry is written by hand, as no round is played. A draw enters the history
        // as -1 but adds no mark to either side here.
        r.history[r.historyCount++] = winner;
        if (winner >= 0) BtlWinMark_Add(winner, kWinMarkNormal);
        BtlWinMark_Update();
    }
    EXPECT_EQ(g_BtlWinMarks.finalRound, 1);
    // Twelve more wins must stop at kWinMarkMax, which keeps the marks within their array.
    for (int32_t i = 0; i < 12; ++i) BtlWinMark_Add(1, kWinMarkNormal);
    EXPECT_EQ(g_BtlWinMarks.sides[1].count, kWinMarkMax);
    // Side 0 already has its one win, as many as are now needed, and its match point flag must
    // still read 1 after the update.
    BtlWinMark_SetRounds(1);
    BtlWinMark_Update();
    EXPECT_EQ(g_BtlWinMarks.sides[0].matchPoint, 1);
}

// The perfect count must rise for every pair, while characters outside the tables, such as 64 or
// -1, must not lead to a write past them.
TEST_F(RoundFlow, ProgressRecordsStayInsideTheSaveRecord) {
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeNormal;
    g_BtlPlayerRecords[0].isHuman = 1;
    g_BtlPlayerRecords[0].stageIndex = 4;
    struct Case {
        int32_t winnerChara, opponent;
        bool beaten;
    } const cases[] = {{3, 5, true}, {3, 28, false}, {64, 5, false}, {-1, 5, false}};
    for (const Case& c : cases) {
        // Cleared for each case, so a count of 1 belongs to this call alone.
        g_SaveDataUnlocks = SaveDataUnlocks{};
        g_BtlPlayerRecords[0].chara = c.winnerChara;
        g_BtlPlayerRecords[1].chara = c.opponent;
        BtlProgress_RecordRound(0, 1, 1);
        EXPECT_EQ(g_SaveDataUnlocks.perfectWins, 1);
        // The tables are read only for the pair that is in range; indexing them with -1 here would
        // itself leave the record.
        if (c.beaten) {
            EXPECT_EQ(g_SaveDataUnlocks.beaten[c.winnerChara][c.opponent], 1);
            // The stored stage is one more than the index: stageIndex 4 gives 5.
            EXPECT_EQ(g_SaveDataUnlocks.bestStage[c.winnerChara], 5);
        }
    }
    g_SaveDataUnlocks.perfectWins = 255;
    // A count already at 255 has to stay there and must not roll over to 0.
    BtlProgress_RecordRound(0, 1, 0);
    EXPECT_EQ(g_SaveDataUnlocks.perfectWins, 255);
}

}  // namespace

namespace {

// The winner rules on their own: how each end kind names the winner, the
// life tie, a knocked-out fighter left out of the life count, and whether
// the battle is then over.
TEST_F(RoundFlow, WinnerRulesByEndKindAndLife) {
    struct Case {
        const char* name;
        int32_t endKind;
        bool ko0, ko1;
        int32_t life0, life1;
        bool arcadeTraining;
        int32_t playerSide;
        int32_t winner, perfect, lifePercent, playerLost;
    } const cases[] = {
        {"KO, the winner untouched", kRoundKo, false, true, 10000, 0, false, 0, 0, 1, 100, 0},
        {"KO, the player's side lost", kRoundKo, true, false, 0, 4000, false, 0, 1, 0, 40, 1},
        {"both knocked out", kRoundDoubleKo, true, true, 0, 0, false, 0, -1, 0, 0, 0},
        {"time over, life tie", kRoundTimeOver, false, false, 5000, 5000, false, 0, -1, 0, 50, 0},
        {"time over, side 0 ahead, full life", kRoundTimeOver, false, false, 10000, 3000, false, 0, 0, 0, 100, 0},
        {"time over in arcade training", kRoundTimeOver, false, false, 9000, 3000, true, 0, -1, 0, 0, 0},
        {"a player's end request", kRoundEndRequest, false, false, 5000, 9000, false, 1, 1, 0, 0, 0},
    };
    // Percent and perfect follow the end kind as well as the life. A tie at 5000 has no winner yet
    // reports 50, an end request reports 0 with 9000 life left, and full life at time over gives
    // 100 but no perfect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRound();
        g_BtlModeInfo.playKind = c.arcadeTraining ? kPlayKindSingle : kPlayKindVersusCpu;
        g_BtlModeInfo.subMode = c.arcadeTraining ? kSubModeArcadeTraining : kSubModeNormal;
        g_BtlModeInfo.side = c.playerSide;
        g_BtlPlayerPool[0].koFlag = c.ko0;
        g_BtlPlayerPool[1].koFlag = c.ko1;
        g_BtlPlayerPool[0].hp = c.life0;
        g_BtlPlayerPool[1].hp = c.life1;
        // Set by hand after StartRound, which has cleared the finish record, so the rule runs
        // without the six confirming frames.
        g_BtlRoundState.endKind = c.endKind;
        EXPECT_EQ(BtlRound_DecideWinner(), c.winner);
        EXPECT_EQ(g_BtlRoundState.winner, c.winner);
        EXPECT_EQ(g_BtlRoundState.perfect, c.perfect);
        EXPECT_EQ(g_BtlRoundState.winnerLifePercent, c.lifePercent);
        EXPECT_EQ(g_BtlRoundState.playerLost, c.playerLost);
        // Without a winner the character is -1; the test on the sign also keeps -1 from being used
        // as an index.
        EXPECT_EQ(g_BtlRoundState.winnerChara, c.winner < 0 ? -1 : g_BtlPlayerRecords[c.winner].chara);
    }
    // By life alone a knocked-out fighter does not count, whatever its life.
    StartRound();
    // Side 0 has 10000 life against 100, so only its KO flag can make side 1 the winner.
    g_BtlPlayerPool[0].koFlag = 1;
    g_BtlPlayerPool[0].hp = 10000;
    g_BtlPlayerPool[1].hp = 100;
    EXPECT_EQ(BtlRound_WinnerByLife(), 1);
}

// The mode is asked before the marks: training goes on even at match point, and arcade training
// ends on time over but not on a KO. A draw ends the battle only in the final round, with 2 for a
// versus draw game and 1 in single play.
TEST_F(RoundFlow, BattleOverByModeWinnerAndMarks) {
    struct Case {
        const char* name;
        int32_t playKind, subMode;
        bool demo;
        int32_t endKind, winner;
        bool matchPoint, finalRound;
        int32_t over;
    } const cases[] = {
        {"attract mode", kPlayKindVersusCpu, kSubModeNormal, true, kRoundKo, 0, false, false, 1},
        {"training never ends", kPlayKindTraining, kSubModeNormal, false, kRoundKo, 0, true, false, 0},
        {"arcade training, time over", kPlayKindSingle, kSubModeArcadeTraining, false, kRoundTimeOver, -1, false, false,
         1},
        {"arcade training, KO", kPlayKindSingle, kSubModeArcadeTraining, false, kRoundKo, 0, true, false, 0},
        {"winner at match point", kPlayKindVersusCpu, kSubModeNormal, false, kRoundKo, 1, true, false, 1},
        {"winner needs another round", kPlayKindVersusCpu, kSubModeNormal, false, kRoundKo, 1, false, false, 0},
        {"versus draw game", kPlayKindVersusPlayers, kSubModeNormal, false, kRoundDoubleKo, -1, false, true, 2},
        {"single play draw game", kPlayKindSingle, kSubModeNormal, false, kRoundDoubleKo, -1, false, true, 1},
        {"a draw, the match goes on", kPlayKindVersusPlayers, kSubModeNormal, false, kRoundDoubleKo, -1, false, false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.demoMode = c.demo ? 1 : 0;
        g_BtlRoundState.endKind = c.endKind;
        g_BtlRoundState.winner = c.winner;
        // Both sides get the same flag, so the result does not depend on which side won.
        g_BtlWinMarks.sides[0].matchPoint = g_BtlWinMarks.sides[1].matchPoint = c.matchPoint ? 1 : 0;
        g_BtlWinMarks.finalRound = c.finalRound ? 1 : 0;
        EXPECT_EQ(BtlRound_GetBattleOver(), c.over);
    }
}

TEST_F(RoundFlow, ClosingStatesAreTheLeaveFadeAndMatchOverOnes) {
    // The range goes one state past the closing ones at each end, 199 and 256, to catch a limit
    // that is off by one.
    for (int32_t state = 199; state <= 256; ++state) {
        const bool closing = state == 200 || state == 209 || (state >= 253 && state <= 255);
        // The function takes the state counted from 200, so 253 is passed as 53 and 199 as -1.
        EXPECT_EQ(BtlRound_IsClosing(state - 200), closing) << state;
    }
}

}  // namespace
