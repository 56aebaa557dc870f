// A character's missions as a player reaches them in the running game: the
// main menu's single-player item, a fighter on the grid, the mode list's
// lesson row, the mission menu over the dimmed menu, a mission chosen there
// and its battle through the VS screen, for each sample fighter (where a jab
// without the special's motion fails the first mission with the FAILED call,
// and the whole combo clears it and keeps its record, which the fighter's
// records panel then counts); the main menu's missions item, a fighter
// decided in character select, the mission menu over it (left once, back to
// the fighter's colour), the mission's battle and its pause back to
// character select for the other fighter, and to the title; and the title
// forced while the mission set still loads.
#include <gtest/gtest.h>

#include <string>

#include "battle/hud/announce.h"
#include "battle/pause_menu/pause_menu.h"
#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/select_records.h"
#include "flow/scene_fade.h"
#include "lesson_run_support.h"
#include "menu/single/single_menu.h"
#include "scene/scene_leave.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/tutorial_loader.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"
#include "tutorial/tutorial_menu_screen.h"
#include "tutorial/tutorial_title_chara.h"

namespace {

constexpr int32_t kSingleItem = 0;
constexpr int64_t kToBattle = 4000;
constexpr int64_t kMissionFrames = 600;
// The KO call's kind that says a lesson failed.
constexpr int32_t kLessonFailedCall = 9;
// The first mission: a jab (A, the pad's X), then the special move (a
// quarter circle forward with A) once the jab is over.
const std::string kComboCleared = "1 pad1 x\n3 pad1\n40 pad1 down\n42 pad1 down right\n44 pad1 right\n46 pad1 right x\n48 pad1\n";
const std::string kComboMissed = "1 pad1 x\n3 pad1\n46 pad1 x\n48 pad1\n";

bool ModeListReady() {
    const CSingleMenuCS* m = SingleMenu_Get();
    return m && m->outer == kSingleRunning && m->sub == kSingleModeList && m->phase == kSinglePhaseIdle;
}

bool GridReady() {
    const CSingleMenuCS* m = SingleMenu_Get();
    return m && m->outer == kSingleRunning && m->sub == kSingleGrid && m->phase == kSinglePhaseIdle &&
           m->visuals.introFrames >= m->visuals.introLength && !g_SceneFade.active;
}

bool MissionMenuOpen() {
    return g_TutorialLoader.State == kTutorialLoaderMenu && g_TutorialMenuScreen.state == kTutorialMenuActive;
}

// From the grid (its cursor on Kesra) to fighter `chara`'s lesson row, and
// decide; returns once the mission set's loader runs.
void OpenMissions(GameRun& game, int32_t chara) {
    LessonRun_Undrawn([&] { game.StepUntil(GridReady, 2000); });
    ASSERT_TRUE(GridReady()) << "scene " << g_SceneState.scene;
    for (int32_t i = 0; i < chara; ++i) LessonRun_Press(game, "right");
    ASSERT_EQ(SingleMenu_Get()->cursor, chara);
    LessonRun_Press(game, "a");
    ASSERT_TRUE(game.StepUntil(ModeListReady, 200));
    while (SingleMenu_Get()->row != kSingleRowLessons) LessonRun_Press(game, "down");
    game.Input("1 pad1 a\n3 pad1\n");
    game.Step();
    ASSERT_EQ(SingleMenu_Get()->sub, kSingleLessonLoader);
    EXPECT_EQ(g_TutorialLoader.Kind, chara);
    EXPECT_EQ(g_TutorialLoader.Mode, kTutorialRunMissions);
}

TEST(MissionRoad, EachSampleFighterPlaysAMissionFromTheSinglePlayerMenu) {
    const TempFolder user{"talvorin-mission-road"};
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [&](GameRun& game) {
        LessonRun_Undrawn([&] { game.WalkToMode("pad1 a", "pad1 down", kSingleItem, -1); });
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneSingleMenu; }, 200));
        for (int32_t chara : {0, 1}) {
            SCOPED_TRACE(chara);
            OpenMissions(game, chara);
            // The mission menu over the dimmed single-player menu: two
            // category headers, a mission under each.
            ASSERT_TRUE(game.StepUntil(MissionMenuOpen, 600));
            EXPECT_EQ(g_TutorialMenu.listSize, 4);
            EXPECT_EQ(g_TutorialLoader.OverlayType, kTutorialOverlayDim);
            EXPECT_EQ(TutorialTitleChara_Sheet(), nullptr) << "missions show no title characters";
            for (int32_t i = 0; i < 12; ++i) game.Step();
            game.Screenshot();
            game.Step();
            if (TutorialMenu_GetCursorEntry() >= kTutorialMenuHeader) LessonRun_Press(game, "down");
            ASSERT_EQ(TutorialMenu_GetCursorEntry(), 0);

            if (chara == 0) {
                // Cancel leaves the mission menu for the mode list, with the
                // set let go; decide on the row loads it again.
                LessonRun_Press(game, "b");
                ASSERT_TRUE(game.StepUntil(ModeListReady, 120));
                EXPECT_EQ(Tutorial_SetForKind(chara)->Info, nullptr);
                EXPECT_EQ(g_TutorialLoader.thread.handle, nullptr);
                game.Input("1 pad1 a\n3 pad1\n");
                ASSERT_TRUE(game.StepUntil(MissionMenuOpen, 600));
                if (TutorialMenu_GetCursorEntry() >= kTutorialMenuHeader) LessonRun_Press(game, "down");
            }

            // Decide plays it: through the VS screen into the mission's battle
            // with the fighter as the player's and the mission's opponent.
            LessonRun_Press(game, "a");
            ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneVsScreen; }, 600))
                << "scene " << g_SceneState.scene;
            EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindSkillTraining);
            ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kToBattle))
                << "scene " << g_SceneState.scene;
            EXPECT_EQ(g_TutorialManager.runKind, kTutorialRunMissions);
            EXPECT_EQ(g_TutorialManager.lessonIndex, 0u);
            EXPECT_EQ(g_BtlPlayerRecords[g_BtlModeInfo.humanSide].chara, chara);
            EXPECT_GT(g_TutorialManager.GetStepCount(), 0);
            game.Screenshot();
            game.Step();

            // A jab with the special's quarter circle left out fails the
            // mission when its five seconds run out, and stores nothing; a
            // retry with the quarter circle clears it and stores the record.
            ASSERT_TRUE(LessonRun_PlayToResult(game, kComboMissed, kMissionFrames));
            EXPECT_EQ(g_TutorialManager.result, 2);
            EXPECT_EQ(g_TutorialManager.GetRecord(0), 0);
            // The failure is told: the lesson's FAILED call stands over the fight.
            ASSERT_TRUE(game.StepUntil([] { return g_BtlAnnounceKo.active == 1; }, 120));
            EXPECT_EQ(g_BtlAnnounceKo.koKind, kLessonFailedCall);
            for (int32_t i = 0; i < 30; ++i) game.Step();
            game.Screenshot();
            game.Step();
            g_TutorialManager.Retry();
            ASSERT_TRUE(game.StepUntil([] { return g_SceneEntered == kEnteredJust; }, kMissionFrames));
            ASSERT_TRUE(LessonRun_PlayToResult(game, kComboCleared, kMissionFrames));
            EXPECT_EQ(g_TutorialManager.result, 1);
            EXPECT_EQ(g_TutorialManager.GetRecord(0), kLessonRecordCleared);
            EXPECT_EQ(g_TutorialManager.GetRecord(1), 0);

            // Back to the single-player menu, where the fighter's records
            // panel counts the cleared mission of its two.
            Scene_Change(kSceneSingleMenu, kEnteredJust);
            game.Step();
            LessonRun_Undrawn([&] { game.StepUntil(GridReady, 2000); });
            ASSERT_TRUE(GridReady());
            while (SingleMenu_Get()->cursor != chara) LessonRun_Press(game, SingleMenu_Get()->cursor < chara ? "right" : "left");
            LessonRun_Press(game, "a");
            ASSERT_TRUE(game.StepUntil(ModeListReady, 200));
            EXPECT_EQ(SingleMenu_Get()->panel.values[4], "1/2(50%)");
            game.Screenshot();
            game.Step();
            LessonRun_Press(game, "b");
        }
    });
    EXPECT_EQ(status, 0);
}

constexpr int32_t kPracticeItem = 3;
constexpr int32_t kMissionsItem = 2;

bool InCharaSelect() { return g_SceneState.scene == kSceneCharaSelect && g_SceneEntered == kEnteredNone; }

// Character select's player side onto fighter `chara`, then decide on it
// and on its colour; returns once the fighter's mission set loads.
void DecideFighter(GameRun& game, int32_t chara) {
    ASSERT_TRUE(game.StepUntil(InCharaSelect, 600)) << "scene " << g_SceneState.scene;
    const CharaSelSideRecord& side = g_CharaSelSides[0];
    for (int32_t i = 0; i < g_BtlCharaTable.selectColumns && side.state == kSideChoosing; ++i) {
        const auto& row = g_BtlCharaTable.selectGrid[size_t(side.cursorRow)];
        if (row[size_t(side.cursorColumn)] == chara) break;
        LessonRun_Press(game, "right");
    }
    LessonRun_Press(game, "a");
    ASSERT_EQ(side.chara, chara);
    LessonRun_Press(game, "a");
    ASSERT_EQ(CharaSelect_Scene().phase, kCharaSelPhaseMissions);
    EXPECT_EQ(g_TutorialLoader.Kind, chara);
    EXPECT_EQ(g_TutorialLoader.Mode, kTutorialRunMissions);
    EXPECT_EQ(g_TutorialLoader.OverlayType, kTutorialOverlayNone);
}

// The mission menu over character select, its cursor on the first mission.
void OpenMissionMenu(GameRun& game) {
    ASSERT_TRUE(game.StepUntil(MissionMenuOpen, 600));
    for (int32_t i = 0; i < 12; ++i) game.Step();
    if (TutorialMenu_GetCursorEntry() >= kTutorialMenuHeader) LessonRun_Press(game, "down");
    ASSERT_EQ(TutorialMenu_GetCursorEntry(), 0);
}

TEST(MissionRoad, EachSampleFighterPlaysAMissionFromTheMainMenu) {
    const TempFolder user{"talvorin-mission-menu"};
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [&](GameRun& game) {
        bool walked = false;
        LessonRun_Undrawn([&] { walked = game.WalkToMode("pad1 a", "pad1 down", kPracticeItem, kMissionsItem); });
        ASSERT_TRUE(walked);
        EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindSkillTraining);
        for (int32_t chara : {0, 1}) {
            SCOPED_TRACE(chara);
            DecideFighter(game, chara);
            OpenMissionMenu(game);
            if (chara == 0) {
                game.Screenshot();
                // Leaving the mission menu takes the player back to the
                // fighter's colour, the set let go.
                LessonRun_Press(game, "b");
                ASSERT_TRUE(game.StepUntil([] { return CharaSelect_Scene().phase == kCharaSelPhaseChoosing; }, 60));
                EXPECT_EQ(g_CharaSelSides[0].state, kSideColouring);
                EXPECT_EQ(Tutorial_SetForKind(chara)->Info, nullptr);
                EXPECT_EQ(g_TutorialLoader.thread.handle, nullptr);
                LessonRun_Press(game, "a");
                OpenMissionMenu(game);
            }

            // The mission through the VS screen, as the player's fighter.
            LessonRun_Press(game, "a");
            ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneVsScreen; }, 120))
                << "scene " << g_SceneState.scene;
            ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kToBattle))
                << "scene " << g_SceneState.scene;
            EXPECT_EQ(g_TutorialManager.runKind, kTutorialRunMissions);
            EXPECT_EQ(g_TutorialManager.lessonIndex, 0u);
            EXPECT_EQ(g_BtlPlayerRecords[g_BtlModeInfo.humanSide].chara, chara);

            // Its pause: the next fighter from character select, then the
            // title; each asks first.
            LessonRun_Press(game, "start");
            ASSERT_TRUE(game.StepUntil(LessonRun_PauseMenuReady, 120));
            EXPECT_EQ(BtlPauseMenu_Get()->params.kind, kPauseKindSkillTraining);
            if (chara == 0) game.Screenshot();
            LessonRun_ChoosePauseItem(game, chara == 0 ? kPauseItemCharaSelect : kPauseItemExit);
            for (int32_t i = 0; i < 6; ++i) game.Step();
            LessonRun_Press(game, "a");
        }
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneTitle; }, 120));
    });
    EXPECT_EQ(status, 0);
}

int32_t g_missionSignedOut = 0;

TEST(MissionRoad, AForcedTitleWhileTheMissionSetLoadsJoinsItsWorker) {
    const TempFolder user{"talvorin-mission-leave"};
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [&](GameRun& game) {
        SceneLeaveServices leave;
        leave.signedOut = [] { return g_missionSignedOut; };
        SceneLeave_SetServices(leave);
        LessonRun_Undrawn([&] { game.WalkToMode("pad1 a", "pad1 down", kSingleItem, -1); });
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneSingleMenu; }, 200));
        OpenMissions(game, 1);
        game.Step();
        ASSERT_NE(g_TutorialLoader.State, kTutorialLoaderIdle);
        g_missionSignedOut = 1;
        game.Step();
        g_missionSignedOut = 0;
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneTitle; }, 10));
        EXPECT_EQ(SingleMenu_Get(), nullptr);
        EXPECT_EQ(g_TutorialLoader.thread.handle, nullptr) << "the worker was joined";
        EXPECT_EQ(Tutorial_SetForKind(1)->Info, nullptr);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
