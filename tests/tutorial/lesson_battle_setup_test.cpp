// Both sides set up for a lesson, and the lesson changes inside a running
// battle: what the set-up answers (rebuild, nothing, the lesson's or the
// default CPU script), the colours it gives, and where a change of lesson
// leaves the battle.
#include <gtest/gtest.h>

#include <memory>

#include "battle/loop/round_state.h"
#include "boot/scene_requests.h"
#include "charaselect/select_records.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "replay/save/save_data_services.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {

int32_t g_restarts = 0;

// The game's lesson run with a set built in code: lessons listed under two
// menu categories, category 1 first.
class LessonBattleSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.Info = std::make_unique<CTutorialInfo>();
        for (const int32_t category : {1, 2}) {
            set.Info->menus.push_back(std::make_unique<CTutorialInfo_Menu>());
            set.Info->menus.back()->category = category;
        }
        g_BtlModeInfo.playKind = kPlayKindTutorial;
        g_TutorialProgressBlock.fill(0);
        CharaSel_ResetRecords();
        g_restarts = 0;
        TutorialBattleServices services;
        services.requestRestart = [] { ++g_restarts; };
        TutorialManager_SetServices(services);
    }
    void TearDown() override {
        g_TutorialManager.Setup(nullptr);
        g_TutorialManager.lastEnemyType = 0;
        g_TutorialManager.playerChara = 0;
        TutorialMenu_BindData(nullptr);
        TutorialManager_SetServices({});
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlExitRequest = 0;
        g_SceneStartWords = SceneStartWords{};
        std::fill(std::begin(g_BtlPlayerRecords), std::end(g_BtlPlayerRecords), BTL_PLAYER_RECORD{});
        g_TutorialProgressBlock.fill(0);
    }

    CTutorialInfo_Item& AddLesson(int32_t player, int32_t enemy, int32_t enemytype, int32_t category = 1) {
        set.Info->items.push_back(std::make_unique<CTutorialInfo_Item>());
        CTutorialInfo_Item& lesson = *set.Info->items.back();
        lesson.player = player;
        lesson.enemy = enemy;
        lesson.enemytype = enemytype;
        lesson.category = category;
        lesson.saveslot = int32_t(set.Info->items.size()) - 1;
        return lesson;
    }
    void Bind(uint32_t lesson = 0) {
        g_TutorialManager.Setup(&set);
        g_TutorialManager.SetRecordBlock(kTutorialKindTutorial);
        TutorialMenu_BindData(&set);
        g_TutorialManager.SetLesson(0, lesson);
    }

    CTutorialChara set;
};

TEST_F(LessonBattleSetupTest, TheAnswerSaysWhatTheBattleMustDo) {
    AddLesson(0, 1, 0);
    AddLesson(0, 1, 0);
    AddLesson(0, 1, kLessonEnemyScripted);
    AddLesson(0, 1, 0);
    AddLesson(0, 1, 0);
    Bind();
    EXPECT_EQ(Tutorial_SetupBattlePlayers(1), kLessonSetupRebuild) << "forced";
    EXPECT_EQ(Tutorial_SetupBattlePlayers(0), kLessonSetupNothing) << "the same characters and colours";
    const struct {
        uint32_t lesson;
        int32_t answer;
    } sequence[] = {
        {1, kLessonSetupNothing},
        {2, kLessonSetupLessonCom},   // a lesson with its CPU script
        {3, kLessonSetupDefaultCom},  // the one after it goes back to the default script
        {4, kLessonSetupNothing},
    };
    for (const auto& step : sequence) {
        g_TutorialManager.SetLesson(0, step.lesson);
        EXPECT_EQ(Tutorial_SetupBattlePlayers(0), step.answer) << "lesson " << step.lesson;
    }
    AddLesson(1, 1, 0);
    g_TutorialManager.SetLesson(0, 5);
    EXPECT_EQ(Tutorial_SetupBattlePlayers(0), kLessonSetupRebuild) << "another player character";
}

TEST_F(LessonBattleSetupTest, BothSidesTakeTheLessonsCharactersAndColours) {
    AddLesson(1, 0, 0);
    Bind();
    for (const int32_t playKind : {kPlayKindTutorial, kPlayKindSkillTraining}) {
        SCOPED_TRACE(playKind);
        g_BtlModeInfo.playKind = playKind;
        g_BtlPlayerRecords[0].color = 3;
        g_TutorialManager.playerChara = 1;
        Tutorial_SetupBattlePlayers(1);
        // Tutorial lessons play colour 0; missions keep the player's own.
        const int32_t colour = playKind == kPlayKindTutorial ? 0 : 3;
        EXPECT_EQ(g_BtlSelectSlots[0].color, colour);
        EXPECT_EQ(g_BtlPlayerRecords[0].color, colour);
        EXPECT_EQ(g_TutorialManager.runKind, playKind == kPlayKindTutorial ? kTutorialRunLessons : kTutorialRunMissions);
        for (const int32_t side : {0, 1}) {
            const int32_t chara = side == 0 ? 1 : 0;
            EXPECT_EQ(g_BtlSelectSlots[side].chara, chara);
            EXPECT_EQ(g_CharaSelSides[side].chara, chara);
            EXPECT_EQ(g_BtlPlayerRecords[side].chara, chara);
            EXPECT_EQ(g_BtlSelectSlots[side].control, side);
            EXPECT_EQ(g_BtlSelectSlots[side + 2].chara, kCharaNone) << "no partner";
        }
        EXPECT_EQ(g_BtlPlayerRecords[0].stageTable[0].opponent, 0) << "the player's next opponent";
    }
}

TEST_F(LessonBattleSetupTest, ANextLessonFollowsTheMenuAndRebuildsOnlyForNewCharacters) {
    AddLesson(0, 1, 0, 2);  // listed last
    AddLesson(0, 1, 0, 1);
    AddLesson(0, 1, 0, 1);
    Bind(1);
    Tutorial_SetupBattlePlayers(1);
    g_TutorialManager.demoLimited = g_TutorialManager.restartPending = 1;
    // 1 -> 2 -> 0 in the menu's order, with the same characters: the
    // battle only restarts.
    EXPECT_EQ(g_TutorialManager.NextLesson(), 2);
    EXPECT_EQ(g_TutorialManager.NextLesson(), 0);
    EXPECT_EQ(g_restarts, 2);
    EXPECT_EQ(g_BtlExitRequest, 0) << "the battle stays";
    EXPECT_EQ(g_TutorialManager.demoLimited, 0);
    EXPECT_EQ(g_TutorialManager.restartPending, 0);
    EXPECT_EQ(TutorialMenu_GetCursorEntry(), 0) << "the menu's cursor follows";
    EXPECT_EQ(g_TutorialManager.NextLesson(), -1) << "the last lesson";
    EXPECT_EQ(g_TutorialManager.lessonIndex, 0u);

    // The lesson under the menu's cursor with another enemy: back through
    // the VS screen.
    set.Info->items[1]->enemy = 0;
    TutorialMenu_MoveCursorToLesson(1);
    EXPECT_EQ(g_TutorialManager.StartMenuLesson(), 1);
    EXPECT_EQ(g_BtlExitRequest, kExitCharaSelect);
    EXPECT_EQ(g_SceneStartWords.vsScreen[0], 1);
    EXPECT_EQ(g_SceneStartWords.vsScreen[1], 0);
}

}  // namespace
