// The result a talk before a stage's fight ends with, as the round's opening
// acts on it: a won stage, the VS screen (marked as reached from a talk or
// not) and the ending leave the battle; any other result goes on into the
// fight. Each case runs the opening from its fade through the talk.
#include <gtest/gtest.h>

#include <string>

#include "battle/loop/battle_proc_state.h"
#include "battle/loop/pre_talk.h"
#include "battle/loop/round_intro.h"
#include "battle/records/mode_queries.h"
#include "battle/records/win_marks.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"
#include "shell/scene_state.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"
#include "battle_mode_fixture.h"
#include "support/temp_folder.h"

namespace {

// Steps the round opening frame by frame until a one-line talk is running, plants a result in the
// talk engine, finishes the talk and checks where the opening sent the scene. The fixture supplies
// what makes the talk due: a temporary game folder holding one script, stub talk services and a
// single-play mode record. The cases run in one loop over the same globals, so each first puts
// back the scene, the player's cleared mark and the VS screen's start words, then resets the flow.
class PreTalkResult : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        savedFolder_ = Os_GameFolder();
        Os_SetGameFolder(folder_.Path().string() + "/");
        folder_.Write("BattleRes/talk/script/kesra/talk_kesra_50_01.txt", "Kesra\nReady.\\e\n");
        // Comes after both the folder change and the write, so the script lookup does not answer
        // from a listing taken before them.
        DiskPath_ForgetListings();
        savedTalk_ = Talk_Services();
        TalkServices talk;
        talk.talkPrefix = [](int32_t, const char** prefix) {
            *prefix = "";
            return 1;
        };
        talk.category = [] { return 0; };
        talk.characterName = [] { return std::string("kesra"); };
        talk.stageTalkValue = [] { return -1; };
        Talk_SetServices(talk);
        g_BtlWinMarks = BtlWinMarkRecord{};
        g_BtlModeInfo.playKind = kPlayKindSingle;
        g_BtlModeInfo.subMode = kSubModeNormal;
        BtlRoundIntro_SetServices(BtlRoundIntroServices{});
    }
    void TearDown() override {
        // A case that stops at an ASSERT leaves its talk running, so the talk is released while
        // the stub services are still installed.
        Talk_Release();
        // Called for its side effect: taking the mark uses it up, so a case that stopped early
        // does not hand it to the next test.
        Talk_TakeVsReachedFromTalk();
        Talk_SetServices(savedTalk_);
        Os_SetGameFolder(savedFolder_);
        g_BtlWinMarks = BtlWinMarkRecord{};
        BattleModeTest::TearDown();
    }
    // Steps the opening until it leaves `phase`; false when it stays there.
    static bool StepPast(int32_t phase) {
        // The phase is compared before each step, so a phase already left returns true without
        // stepping. A change made by the 600th step is not seen and counts as staying.
        for (int32_t frame = 0; frame < 600; ++frame) {
            if (g_BtlRoundFlowRecord.phase != phase) return true;
            BtlRoundFlow_Step(true, false);
        }
        return false;
    }
    TempFolder folder_{"talvorin-pre-talk-result"};
    std::string savedFolder_;
    TalkServices savedTalk_;
};

TEST_F(PreTalkResult, TheOpeningActsOnTheResultItsTalkEndedWith) {
    // Serves both as the scene each case starts from and as the scene expected when the result
    // does not leave the battle.
    const int32_t host = BtlProc_GetHostScene();
    const struct {
        const char* what;
        int32_t result;
        int32_t scene, entered;
        int32_t cleared;
        bool vsFromTalk;
    } cases[] = {
        {"stage won without a fight", kPreTalkStageWon, kSceneVsScreen, kEnteredJust, 1, false},
        {"VS screen reached from the talk", kPreTalkToVsScreen, kSceneVsScreen, kEnteredJust, 0, true},
        {"ending", kPreTalkToEnding, kSceneEnding, kPreTalkEndingEntry, 0, false},
        {"next VS screen", kPreTalkToNextVs, kSceneVsScreen, kEnteredJust, 0, false},
        {"none", 0, host, kEnteredNone, 0, false},
        {"unknown", 0x123, host, kEnteredNone, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BtlRecord_GetPlayerSide().cleared = 0;
        // Start from a non-zero value, so the zeros expected after a move to the VS screen show
        // that the move wrote them.
        g_SceneStartWords.vsScreen[0] = g_SceneStartWords.vsScreen[1] = 7;
        // The case before may have left for the VS screen or the ending, so the scene goes back to
        // the battle's host before the flow is reset.
        Scene_Change(host, kEnteredNone);
        BtlRoundFlow_Reset();
        ASSERT_TRUE(StepPast(kFlowFadeIn));
        // StepPast tells that a phase was left, not which one followed, so the next phase is
        // checked separately.
        ASSERT_EQ(g_BtlRoundFlowRecord.phase, kFlowTalkStart);
        ASSERT_TRUE(StepPast(kFlowTalkStart));
        ASSERT_TRUE(StepPast(kFlowTalkFade));
        ASSERT_EQ(g_BtlRoundFlowRecord.phase, kFlowTalk);
        TalkEngine* engine = Talk_Engine();
        ASSERT_NE(engine, nullptr);
        // Set on the running engine, yet Result() must still read 0 until Finish(), or the opening
        // would act on it in the middle of the talk.
        engine->endResult = c.result;
        EXPECT_EQ(engine->Result(), 0) << "no result while the talk runs";
        engine->Finish();
        ASSERT_TRUE(StepPast(kFlowTalk)) << "the talk's closing fade ends";
        // The flow reaches this phase in all six cases, even those that change the scene; the
        // result shows in the scene words, not in the phase.
        EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowTalkRestart);
        EXPECT_EQ(Talk_Engine(), nullptr);
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneEntered, c.entered);
        EXPECT_EQ(BtlRecord_GetPlayerSide().cleared, c.cleared);
        EXPECT_EQ(Talk_TakeVsReachedFromTalk(), c.vsFromTalk);
        if (c.scene == kSceneVsScreen) {
            EXPECT_EQ(g_SceneStartWords.vsScreen[0], 0);
            EXPECT_EQ(g_SceneStartWords.vsScreen[1], 0);
        }
    }
}

}  // namespace
