// The talk before a stage's fight: when the battle asks for it (single play
// of the course, first round, a script for the player's character), the
// script it takes (50 by the course position before 51 by the stage's talk
// value), and an opening that cannot start its talk waiting in its talk
// phase for the next try.
#include "battle/loop/pre_talk.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle/records/net_session_state.h"
#include "battle/records/win_marks.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"
#include "shell/scene_state.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"
#include "battle_mode_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kByPosition = "BattleRes/talk/script/kesra/talk_kesra_50_01.txt";
constexpr const char* kByValue = "BattleRes/talk/script/kesra/talk_kesra_51.txt";

class PreTalk : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        savedFolder_ = Os_GameFolder();
        Os_SetGameFolder(folder_.Path().string() + "/");
        savedTalk_ = Talk_Services();
        TalkServices talk;
        talk.talkPrefix = [](int32_t category, const char** prefix) {
            *prefix = "";
            return category == 0 ? 1 : 0;
        };
        talk.category = [] { return 0; };
        talk.characterName = [] { return std::string("kesra"); };
        talk.stageTalkValue = [] { return -1; };
        Talk_SetServices(talk);
        g_BtlWinMarks = BtlWinMarkRecord{};
        g_BtlPlayerRecords[0].stageIndex = 0;
    }
    void TearDown() override {
        Talk_Release();
        Talk_SetServices(savedTalk_);
        Os_SetGameFolder(savedFolder_);
        g_BtlWinMarks = BtlWinMarkRecord{};
        BattleModeTest::TearDown();
    }
    TempFolder folder_{"talvorin-pre-talk"};
    std::string savedFolder_;
    TalkServices savedTalk_;
};

TEST_F(PreTalk, OnlyTheCoursesFirstRoundOfSinglePlayWithAScriptOpensOnATalk) {
    const struct {
        const char* what;
        const char* script;
        int32_t playKind, subMode, online, demo, round, retry, stageIndex;
        bool due;
    } cases[] = {
        {"script by course position", kByPosition, kPlayKindSingle, kSubModeNormal, 0, 0, 0, 0, 0, true},
        {"script by talk value", kByValue, kPlayKindSingle, kSubModeNormal, 0, 0, 0, 0, 0, true},
        {"no script", nullptr, kPlayKindSingle, kSubModeNormal, 0, 0, 0, 0, 0, false},
        {"another stage's position", kByPosition, kPlayKindSingle, kSubModeNormal, 0, 0, 0, 0, 1, false},
        {"second round", kByPosition, kPlayKindSingle, kSubModeNormal, 0, 0, 1, 0, 0, false},
        {"round played again", kByPosition, kPlayKindSingle, kSubModeNormal, 0, 0, 0, 1, 0, false},
        {"survival", kByPosition, kPlayKindSingle, kSubModeSurvival, 0, 0, 0, 0, 0, false},
        {"versus", kByPosition, kPlayKindVersusCpu, kSubModeNormal, 0, 0, 0, 0, 0, false},
        {"online", kByPosition, kPlayKindSingle, kSubModeNormal, 1, 0, 0, 0, 0, false},
        {"attract battle", kByPosition, kPlayKindSingle, kSubModeNormal, 0, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        TempFolder data{"talvorin-pre-talk-case"};
        Os_SetGameFolder(data.Path().string() + "/");
        if (c.script) data.Write(c.script, "Kesra\nReady.\\e\n");
        DiskPath_ForgetListings();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.demoMode = c.demo;
        g_NetSession.onlineBattle = c.online;
        g_BtlWinMarks.roundWords[kWinWordRoundIndex] = c.round;
        g_BtlWinMarks.roundWords[kWinWordRetry] = c.retry;
        g_BtlPlayerRecords[0].stageIndex = c.stageIndex;
        EXPECT_EQ(BtlRoundFlow_NeedsPreTalk(), c.due) << c.what;
    }
}

TEST_F(PreTalk, WithoutATalkRunningItHasEndedAndNothingIsSkipped) {
    EXPECT_TRUE(BtlPreTalk_Step());
    EXPECT_FALSE(BtlPreTalk_Skipped());
    EXPECT_FALSE(BtlPreTalk_Start()) << "no script to start";
    EXPECT_EQ(Talk_Engine(), nullptr);
}

TEST_F(PreTalk, AnOpeningWhoseTalkCannotStartWaitsInItsTalkPhase) {
    folder_.Write(kByPosition, "Kesra\nReady.\\e\n");
    DiskPath_ForgetListings();
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeNormal;
    g_SceneState.scene = BtlProc_GetHostScene();
    BtlRoundIntro_SetServices(BtlRoundIntroServices{});
    BtlRoundFlow_Reset();
    ASSERT_TRUE(BtlRoundFlow_NeedsPreTalk());
    BtlRoundFlow_Step(true, false);
    ASSERT_EQ(g_BtlRoundFlowRecord.phase, kFlowTalkStart);
    EXPECT_EQ(g_BtlStageShown, 0) << "the stage waits behind the talk";
    // The script went before the talk could start it.
    std::filesystem::remove(folder_ / kByPosition);
    DiskPath_ForgetListings();
    for (int32_t i = 0; i < 3; ++i) BtlRoundFlow_Step(true, false);
    EXPECT_EQ(g_BtlRoundFlowRecord.phase, kFlowTalkStart);
    EXPECT_EQ(Talk_Engine(), nullptr);
}

// The talk's pause menu offers character select and the main menu: leaving
// the talk that way leaves the battle for the title scene, which opens on
// the screen chosen; a talk read to its end goes on into the fight.
TEST_F(PreTalk, ATalkLeftThroughItsPauseMenuLeavesTheBattle) {
    folder_.Write(kByPosition, "Kesra\nReady.\\e\n");
    DiskPath_ForgetListings();
    const struct {
        const char* what;
        bool fromMenu;
        int32_t endingMode, scene, entered;
    } cases[] = {
        {"character select", true, kTalkEndingMenuCharaSelect, kSceneTitle, kTalkEnteredCharaSelect},
        {"main menu", true, kTalkEndingMenuMainMenu, kSceneTitle, kEnteredJust},
        {"read to its end", false, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t host = BtlProc_GetHostScene();
        Scene_Change(host, 0);
        ASSERT_TRUE(BtlPreTalk_Start());
        TalkEngine* engine = Talk_Engine();
        engine->endedFromMenu = c.fromMenu;
        engine->endingMode = c.endingMode;
        engine->Finish();
        int32_t frames = 0;
        while (!BtlPreTalk_Step() && frames < 600) ++frames;  // the closing fade runs first
        EXPECT_LT(frames, 600);
        EXPECT_EQ(Talk_Engine(), nullptr);
        EXPECT_EQ(g_SceneState.scene, c.scene < 0 ? host : c.scene);
        EXPECT_EQ(g_SceneEntered, c.entered < 0 ? 0 : c.entered);
    }
}

// The talk may show another stage than the course's; the fight is fought
// on the one it showed last. A stage the list lacks, none, or the loaded one
// leave the loaded stage.
TEST_F(PreTalk, TheFightTakesTheStageTheTalkShowed) {
    folder_.Write(kByPosition, "Kesra\nReady.\\e\n");
    folder_.Write("bg/BgList.txt", "BgList <- { Bg_001 = { DataFile = \"one\" }, Bg_002 = { DataFile = \"two\" } };\n");
    folder_.Write("bg/one/object.txt", "");
    folder_.Write("bg/two/object.txt", "");
    DiskPath_ForgetListings();
    ASSERT_EQ(BtlBg_LoadStageList(), 1);
    const struct {
        int32_t shown, fought;
    } cases[] = {{2, 2}, {1, 1}, {7, 1}, {0, 1}, {-1, 1}};
    for (const auto& c : cases) {
        BtlBg_LoadStage(1);
        Scene_Change(BtlProc_GetHostScene(), 0);
        ASSERT_TRUE(BtlPreTalk_Start());
        Talk_Engine()->stage = c.shown;
        Talk_Engine()->Finish();
        int32_t frames = 0;
        while (!BtlPreTalk_Step() && frames < 600) ++frames;
        EXPECT_EQ(BtlBg_GetCurrentStage(), c.fought) << c.shown;
    }
    BtlBg_ReleaseStage();
    BtlBg_FreeStageList();
}

}  // namespace
