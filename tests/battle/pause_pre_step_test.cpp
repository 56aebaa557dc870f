// The pause at the start of a fight's update pass, driven through the pad
// state as the battle reads it: start on a side's pad pauses, a second press
// resumes, the hold-to-pause option needs the full 20 frames, the round's
// opening refuses, the menu's results restart the round or leave the
// battle, and the five words round-trip.
#include "battle/loop/pause_pre_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "battle/loop/battle_proc_services.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle_mode_fixture.h"
#include "chara/state/battle_flow_state.h"
#include "input/input_lock.h"
#include "input/pad_input.h"
#include "shell/scene_state.h"
#include "sprite/script_table_readers.h"

namespace {

constexpr int32_t kStartButton = 8;  // the sub button: START on a pad

// The services installed in SetUp read these two flags at the moment they are asked, so a test can
// switch the option or go online halfway through without installing the services again.
bool g_holdOption = false;
bool g_online = false;

// Feeds made-up pad states to the pre-step, one Frame call per battle frame, and then asks for the
// pause kind as the battle would. SetUp leaves a versus fight in which nothing stands in the way
// of a pause, so a test has to change just the condition it is about.
class PausePreStep : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        PadInputLock_Reset();
        // The global points into this fixture object, so TearDown has to set it back to null
        // before the object goes away.
        g_MenuPadInput = &pads;
        g_holdOption = g_online = false;
        BtlPauseQueries queries;
        // Answers from the menu pause's live word rather than a fixed value, so that the kind read
        // by Kind() follows what the pre-step did.
        queries.menuPause = [] { return g_BtlMenuPause.active != 0; };
        BtlPause_SetQueries(queries);
        BtlPauseMenuServices menu;
        menu.holdToPauseOption = [] { return g_holdOption; };
        BtlPauseMenu_SetServices(menu);
        BtlProcServices proc;
        proc.isOnlineBattle = [] { return g_online; };
        // Side 1 is the local player, which makes side 0 the remote one in the online checks.
        proc.localSide = [] { return 1; };
        BtlProc_SetServices(proc);
        BtlPause_Clear();
        g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
        // The fight runs: past the round call, the opening's fade full.
        g_BtlRoundFlowRecord.phase = kFlowFight;
        g_BtlRoundFlowRecord.fadeLevel = 10000;
        g_BtlRoundIntroState = 0;
        g_BtlExitRequest = 0;
    }
    // One test calls SetUp and TearDown itself for each of its cases, so both have to stay
    // repeatable on the same object. The pads and the drew list are not reset by either.
    void TearDown() override {
        g_MenuPadInput = nullptr;
        BtlPause_SetQueries({});
        BtlPauseMenu_SetServices({});
        BtlProc_SetServices({});
        BtlPause_Clear();
        g_BtlRoundFlowRecord = BtlRoundFlow{};
        g_BtlRoundIntroState = 0;
        g_BtlExitRequest = 0;
        SceneState_Reset();
        BattleModeTest::TearDown();
    }

    // One frame of the pads: `down` tells whether each side's START is down;
    // a button down now and up the frame before is pressed.
    void Frame(bool side0, bool side1 = false) {
        const bool down[2] = {side0, side1};
        for (int32_t side = 0; side < 2; ++side) {
            uint8_t& button = pads.pads[side].buttons[kStartButton];
            // The old held bit has to be read before the byte is overwritten, because press and
            // release are both worked out from the change. Up, down, down, up gives 0, held with
            // pressed, held alone, then released alone.
            const bool was = button & kPadHeld;
            button = uint8_t((down[side] ? kPadHeld : 0) | (down[side] && !was ? kPadPressed : 0) |
                             (!down[side] && was ? kPadReleased : 0));
        }
        // The pre-step's answer tells whether it drew the hold gauge. One entry is added per
        // frame, so drew[i] belongs to frame i + 1 of the test.
        drew.push_back(BtlPause_PreStep());
    }
    // Of several frames with the button down, the first alone can count as a press; the rest are a
    // plain hold.
    void Frames(int32_t count, bool side0, bool side1 = false) {
        for (int32_t i = 0; i < count; ++i) Frame(side0, side1);
    }
    // What the battle frame reads after the pre-step.
    static int32_t Kind() {
        // The state is refreshed before the kind is read, so the answer takes in the frame that
        // has just run and not an earlier one.
        BtlPause_UpdateState();
        return BtlPause_GetKind();
    }

    CPadInput pads;
    std::vector<bool> drew;
};

// The pause belongs to the side that opened it and reacts to presses, not to the button being
// down. SetUp installs no menu step, and here the owner's second press ends the pause.
TEST_F(PausePreStep, StartOnSideZeroPausesAndASecondPressResumes) {
    Frame(true);
    EXPECT_EQ(Kind(), kBtlPauseMenu);
    EXPECT_EQ(g_BtlMenuPause.menuPlayer, 0);
    // The button has been down since the first frame, so these ten frames bring no new press. If a
    // held button counted, the pause would flip back off here.
    Frames(10, true);  // held on: still paused
    EXPECT_EQ(Kind(), kBtlPauseMenu);
    Frames(5, false);
    EXPECT_EQ(Kind(), kBtlPauseMenu);
    Frame(false, true);  // the other side's press does not resume
    Frame(false, false);
    EXPECT_EQ(Kind(), kBtlPauseMenu);
    // Side 0 has been up since the five released frames, so this counts as a fresh press.
    Frame(true);
    EXPECT_EQ(Kind(), kBtlPauseNone);
    EXPECT_EQ(g_BtlExitRequest, 0) << "resuming leaves the round as it is";
    Frames(3, false);
    EXPECT_EQ(Kind(), kBtlPauseNone);
}

// A pending pause is a request left for the scene to collect. Offline the poll takes it and the
// menu pause starts; online the poll answers false and the battle runs on.
TEST_F(PausePreStep, APendingPauseIsTakenOnceBeforeTheSceneAndNeverOnline) {
    struct Case {
        bool online;
        int32_t kind;  // after the poll
    };
    for (const Case c : {Case{false, kBtlPauseMenu}, Case{true, kBtlPauseNone}}) {
        // Clearing and then refreshing brings the kind back to none, so the second case does not
        // start with the pause the first one left.
        BtlPause_Clear();
        BtlPause_UpdateState();
        g_online = c.online;
        EXPECT_FALSE(Scene_PausePoll()) << "nothing pending";
        BtlPause_SetPending();
        EXPECT_EQ(Scene_PausePoll(), !c.online) << c.online;
        // The pending word is cleared in the online case too: the request is dropped there and
        // does not wait for the battle to go offline.
        EXPECT_EQ(g_BtlPendingPause, 0);
        EXPECT_EQ(Kind(), c.kind) << c.online;
        EXPECT_EQ(g_BtlMenuPause.counter, 0);
        EXPECT_FALSE(Scene_PausePoll()) << "taken once";
    }
    g_online = false;
    BtlPause_Clear();
}

// Online a menu pause would halt one machine's battle only: until the
// online pause menu exists, neither side's start pauses.
TEST_F(PausePreStep, SideOneMayPauseInVersusButOnlineNeitherSidePauses) {
    Frame(false, true);
    EXPECT_EQ(Kind(), kBtlPauseMenu);
    EXPECT_EQ(g_BtlMenuPause.menuPlayer, 1);
    BtlPause_Clear();
    g_online = true;
    // Side 1 still has START down from the first press. These frames let it go, so that the
    // presses below are new ones and the refusal is due to being online.
    Frames(2, false, false);
    Frame(true, false);  // the remote side
    EXPECT_EQ(Kind(), kBtlPauseNone);
    Frame(false, true);  // the local side
    EXPECT_EQ(Kind(), kBtlPauseNone);
}

// Each case spoils one of the conditions SetUp has put in place for a pause, and one spoiled
// condition is enough to refuse.
TEST_F(PausePreStep, TheRoundRefusesAPauseWhileItOpensTalksOrFinishes) {
    const struct {
        const char* what;
        void (*set)();
    } cases[] = {
        {"before the round call", [] { g_BtlRoundIntroState = 2; }},
        {"during a talk", [] { g_BtlRoundFlowRecord.phase = kFlowTalk; }},
        {"while the fade is not full", [] { g_BtlRoundFlowRecord.fadeLevel = 6000; }},
        {"while the round finishes", [] { g_BtlRoundFlow.finishState = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The condition is set after SetUp, which would otherwise write the fighting state back
        // over it.
        c.set();
        // The case before leaves START held, since SetUp does not touch the pads. Without this
        // released frame the next one would be a hold and not a press, and the pause would be
        // absent for the wrong reason.
        Frame(false);
        Frame(true);
        EXPECT_EQ(Kind(), kBtlPauseNone);
        // Asked directly, the rule gives the same answer, which shows that the round refused and
        // not that the press went unseen.
        EXPECT_FALSE(BtlPause_CanPause());
        TearDown();
    }
}

// Training pauses whenever its player asks, except while the round is
// being closed (fading out, leaving, the match over).
TEST_F(PausePreStep, TrainingTakesNoPauseWhileTheRoundCloses) {
    // Training comes in two forms, a play kind of its own and a sub mode of single play, and both
    // follow the same rule. The finish states on either side of the limit are listed for each.
    const struct {
        int32_t playKind, subMode, finishState;
        bool pauses;
    } cases[] = {
        {kPlayKindTraining, kSubModeNormal, kFinishFighting, true},
        {kPlayKindTraining, kSubModeNormal, kFinishWinMarks, true},
        {kPlayKindTraining, kSubModeNormal, kFinishFadeOut, false},
        {kPlayKindTraining, kSubModeNormal, kFinishLeave, false},
        {kPlayKindSingle, kSubModeArcadeTraining, kFinishRoundEnd, true},
        {kPlayKindSingle, kSubModeArcadeTraining, kFinishClosing, false},
        {kPlayKindSingle, kSubModeArcadeTraining, kFinishBattleOver, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playKind << " " << c.finishState);
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlRoundState.finishState = c.finishState;
        // The button is set by hand as freshly pressed and the side test is asked without a
        // pre-step, so no pause starts that could affect the next case.
        pads.pads[0].buttons[kStartButton] = kPadHeld | kPadPressed;
        EXPECT_EQ(BtlPause_TestSideButton(0, false), c.pauses);
    }
    // This fixture's own TearDown does not put this record back, so the test does.
    g_BtlRoundState = BtlRoundState{};
}

// The limit is tried from both sides: 19 frames held leave the battle running, and the pause is
// there after a hold of 20.
TEST_F(PausePreStep, HoldToPauseNeedsTwentyFramesAndShowsItsGaugeFromTheFourth) {
    g_holdOption = true;
    Frames(19, true);
    EXPECT_EQ(Kind(), kBtlPauseNone);
    EXPECT_EQ(std::count(drew.begin(), drew.end(), true), 16) << "frames 4 to 19 draw the gauge";
    // The list counts from 0, so index 2 is the third frame and index 3 the fourth, the first with
    // a gauge.
    EXPECT_FALSE(drew[2]);
    EXPECT_TRUE(drew[3]);
    Frame(false);
    EXPECT_EQ(Kind(), kBtlPauseNone) << "let go after 19 frames";
    // Letting go keeps the length of the broken hold in lastCount, while side goes back to -1
    // because nobody is holding any more.
    EXPECT_EQ(g_BtlPauseHold.lastCount, 19);
    EXPECT_EQ(g_BtlPauseHold.side, -1);

    Frames(20, true);
    EXPECT_EQ(Kind(), kBtlPauseMenu);
    EXPECT_EQ(g_BtlMenuPause.menuPlayer, 0);
}

TEST_F(PausePreStep, MenuResultsRestartTheRoundOrLeaveTheBattle) {
    // Leaving goes through exit request 254 on the same frame; the battle's
    // exit step then changes to the scene the result chose.
    const struct {
        // The exit request is compared right after the frame that takes the menu's result. The
        // remaining columns are compared after the leave step, which runs just for the rows that
        // ask for character select. That request covers several destinations; the scene word tells
        // them apart.
        int32_t result;
        int32_t exitRequest;
        int32_t scene;
        int32_t entered;
        int32_t titleReturn;
    } cases[] = {
        {kPauseResultResume, 0, kSceneBattle, kEnteredNone, 0},
        {kPauseResultRestartRound, kExitRestartRound, kSceneBattle, kEnteredNone, 0},
        {kPauseResultCharaSelect, kExitCharaSelect, kSceneCharaSelect, kEnteredJust, 0},
        {kPauseResultLeaveToCharaSelect, kExitCharaSelect, kSceneCharaSelect, kEnteredJust, 0},
        {kPauseResultTitle, kExitCharaSelect, kSceneTitle, kEnteredJust, 1},
        {kPauseResultSinglePlayMenu, kExitCharaSelect, kSceneTitle, kEnteredSinglePlayMenu, 0},
        {kPauseResultRestartBattle, kExitCharaSelect, kSceneArcadeLoading, kEnteredJust, 0},
        {kPauseResultTutorial, kExitCharaSelect, kSceneTutorialStart, kEnteredJust, 0},
        {kPauseResultReenterScene, 0, kSceneBattle, kEnteredJust, 0},
    };
    BtlPauseMenuServices menu;
    menu.step = [] {};  // a menu that waits for its result
    // This replaces the whole set from SetUp, the hold option included. With no option to ask, a
    // single frame of START is enough to pause.
    BtlPauseMenu_SetServices(menu);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The case before may have changed the scene, so each one starts again from the battle
        // scene with no exit request.
        SceneState_Reset();
        g_SceneState.scene = kSceneBattle;
        g_BtlExitRequest = 0;
        Frame(true);
        Frames(2, false);
        ASSERT_EQ(Kind(), kBtlPauseMenu);
        // The result is set between two frames, and the pre-step of the next frame picks it up.
        BtlPause_SetMenuResult(c.result);
        Frame(false);
        // The same frame's exit step sees the request.
        EXPECT_EQ(g_BtlExitRequest, c.exitRequest);
        // Called by hand in place of the battle's exit step. The restart request is not carried
        // out here; the next test runs it through BtlExit_Step.
        if (c.exitRequest == kExitCharaSelect) BtlPause_LeaveBattle();
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneEntered, c.entered);
        EXPECT_EQ(g_SceneState.titleReturnValue, c.titleReturn);
        EXPECT_EQ(g_BtlMenuPause.requested, 0);
        EXPECT_EQ(Kind(), kBtlPauseNone);
    }
}

// The two requests end differently: restarting keeps the scene and marks it as just entered, while
// leaving changes the scene and also drops the pause. Both are cleared by the step, so a request
// is carried out once.
TEST_F(PausePreStep, ExitRequestTwoHundredRestartsInPlaceAndTwoFiftyFourLeavesForCharacterSelect) {
    g_SceneState.scene = kSceneBattle;
    g_BtlExitRequest = kExitRestartRound;
    EXPECT_EQ(BtlExit_Step(g_BtlExitRequest), 0);
    EXPECT_EQ(g_BtlExitRequest, 0);
    EXPECT_EQ(g_SceneEntered, kEnteredJust) << "the round is set up again";
    EXPECT_EQ(g_SceneState.scene, kSceneBattle);

    // Opens a pause first, so that the last check has something to be let go.
    Frame(true);
    g_BtlExitRequest = kExitCharaSelect;
    BtlExit_Step(g_BtlExitRequest);
    EXPECT_EQ(g_BtlExitRequest, 0);
    EXPECT_EQ(g_SceneState.scene, kSceneCharaSelect);
    EXPECT_EQ(g_BtlMenuPause.requested, 0) << "leaving the battle lets the pause go";
}

TEST_F(PausePreStep, TheFiveWordsRoundTripInTwentyBytes) {
    g_BtlMenuPause = {1, 1, 0, 1, 0};
    // The buffer has four bytes to spare, so the returned size has to be the block's own 20 and
    // not the size that was passed in.
    uint8_t bytes[kBtlPauseSnapshotBytes + 4] = {};
    ASSERT_EQ(BtlPause_Save(bytes, sizeof bytes), kBtlPauseSnapshotBytes);
    // Five 32-bit words with the high byte first: a 1 is stored as 0, 0, 0, 1, so the ones land in
    // bytes 3, 7 and 15.
    const uint8_t expected[kBtlPauseSnapshotBytes] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), bytes));
    EXPECT_EQ(BtlPause_Save(bytes, kBtlPauseSnapshotBytes - 1), 0u);

    // Cleared before the short load, so the zero found afterwards shows that a refused load leaves
    // the words alone.
    g_BtlMenuPause = {};
    EXPECT_EQ(BtlPause_Load(bytes, kBtlPauseSnapshotBytes - 1), 0u) << "cut short";
    EXPECT_EQ(g_BtlMenuPause.active, 0);
    ASSERT_EQ(BtlPause_Load(bytes, kBtlPauseSnapshotBytes), kBtlPauseSnapshotBytes);
    EXPECT_EQ(g_BtlMenuPause.active, 1);
    EXPECT_EQ(g_BtlMenuPause.menuPlayer, 1);
}

}  // namespace

namespace {

// The credit display shows over the lessons and single play's challenges,
// and a single-play pause hides it until the menu's answer.
TEST_F(PausePreStep, TheCreditDisplayShowsInTheLessonsAndChallengesAndHidesUnderSinglePlaysPause) {
    static int32_t shown = -1;
    BtlCreditServices credit;
    credit.show = [](int32_t on) { shown = on; };
    BtlCredit_SetServices(credit);
    const struct {
        // Either sub mode can make a challenge: survival is found in subMode and time attack in
        // chosenSubMode. Single play with neither, or with the CPU battle, shows nothing.
        int32_t playKind, subMode, chosenSubMode, shown;
    } cases[] = {
        {kPlayKindTutorial, kSubModeNormal, kSubModeNormal, 1},
        {kPlayKindSkillTraining, kSubModeNormal, kSubModeNormal, 1},
        {kPlayKindSingle, kSubModeSurvival, kSubModeNormal, 1},
        {kPlayKindSingle, kSubModeNormal, kSubModeTimeAttack, 1},
        {kPlayKindSingle, kSubModeNormal, kSubModeNormal, 0},
        {kPlayKindSingle, kSubModeCpuBattle, kSubModeNormal, 0},
        {kPlayKindVersusPlayers, kSubModeNormal, kSubModeNormal, 0},
    };
    for (const auto& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.chosenSubMode = c.chosenSubMode;
        // Set to -1 so that a row expecting 0 passes when the display is really told to hide, and
        // not when it is told nothing.
        shown = -1;
        BtlCredit_UpdateVisible();
        EXPECT_EQ(shown, c.shown) << c.playKind << " " << c.subMode << " " << c.chosenSubMode;
    }
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = g_BtlModeInfo.chosenSubMode = kSubModeSurvival;
    g_BtlModeInfo.side = 0;
    Frame(true);
    ASSERT_EQ(Kind(), kBtlPauseMenu);
    EXPECT_EQ(shown, 0) << "hidden under the pause menu";
    // A released frame is needed in between, as the pause ends on a new press.
    Frame(false);
    Frame(true);
    EXPECT_EQ(Kind(), 0);
    EXPECT_EQ(shown, 1) << "back once the menu answered";
    BtlCredit_SetServices({});
}

// Kinds 1 to 5 add their own number to a running sum, and reaching ten raises event 1: 5 and 5
// make 10, the sum goes back to 0, and the 2 that follows leaves 2. Kinds 7, 9 and -1 set an event
// without counting, and kind 0 empties the sum, so 4 then 0 leaves nothing.
TEST_F(PausePreStep, CreditEventsCountKindsOneToFiveInTensAndNameTheOthers) {
    const struct {
        std::vector<int32_t> kinds;
        int32_t accumulator, event, secondEvent;
    } cases[] = {
        {{3, 4}, 7, 0, 0},
        {{5, 5, 2}, 2, 1, 0},
        {{7}, 0, 3, 0},
        {{9}, 0, 9, 0},
        {{-1}, 0, 0, 2},
        {{4, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        g_BtlCreditEvents = BtlCreditEvents{};
        for (int32_t kind : c.kinds) BtlCredit_Count(kind, 0);
        EXPECT_EQ(g_BtlCreditEvents.accumulator, c.accumulator);
        EXPECT_EQ(g_BtlCreditEvents.event, c.event);
        EXPECT_EQ(g_BtlCreditEvents.secondEvent, c.secondEvent);
    }
    g_BtlCreditEvents = BtlCreditEvents{};
    BtlCredit_Count(5, 1);
    EXPECT_EQ(g_BtlCreditEvents.accumulator, 0) << "nothing counts while the training runs its own step";
    Frame(true);
    ASSERT_NE(Kind(), 0);
    BtlCredit_Count(5, 0);
    EXPECT_EQ(g_BtlCreditEvents.accumulator, 0) << "nor while the battle is halted";
}

// The poll answers 1 whether or not the check has succeeded, so done is the word to look at. The
// check fails on its first call and succeeds on its second, and a third poll does not call it.
TEST_F(PausePreStep, ACheckIsDoneFromItsFirstSuccessAndMenuArgumentsCarryTheirFlagWord) {
    static int32_t answers = 0;
    BtlPauseCheck check;
    check.check = [](void*) { return ++answers >= 2; };
    EXPECT_EQ(BtlPauseCheck_Poll(check), 1);
    EXPECT_EQ(check.done, 0);
    EXPECT_EQ(BtlPauseCheck_Poll(check), 1);
    EXPECT_EQ(check.done, 1);
    BtlPauseCheck_Poll(check);
    EXPECT_EQ(answers, 2) << "a done check is asked no more";
    // With no function to ask, a check does not become done.
    BtlPauseCheck none;
    BtlPauseCheck_Poll(none);
    EXPECT_EQ(none.done, 0);

    BtlPauseMenuArgs args;
    EXPECT_EQ(args.words[4], 1);
    // Flags() gives access to the word itself, so the assignment changes args. The value is 0x140,
    // which has no 0x80 bit, and the copy has to carry it along.
    args.Flags() = 0x40 | 0x100;
    EXPECT_TRUE(BtlPauseMenuArgs_HasFlag(args, 0x40));
    EXPECT_FALSE(BtlPauseMenuArgs_HasFlag(args, 0x80));
    BtlPauseMenuArgs copy;
    BtlPauseMenuArgs_Copy(copy, args);
    EXPECT_TRUE(BtlPauseMenuArgs_HasFlag(copy, 0x100));
}

}  // namespace
