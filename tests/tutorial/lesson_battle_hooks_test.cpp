// What the lesson reads of a fighter without allocating: its current move
// and the moves its command check picked, cut to the slots there are; the
// game's lesson records, which are the system save's tutorial block; the
// button tags of the lesson texts; when the lessons are let go; and the
// filter's completion message.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "chara/objects/battle_object.h"
#include "replay/save/save_data_services.h"
#include "tutorial/lesson_battle_hooks.h"
#include "tutorial/tutorial_text.h"
#include "shell/scene_state.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {

TEST(LessonMoveNames, TheCurrentMoveThenThePicksWithinTheSlots) {
    PLAYER_DATA fighter;
    fighter.ownerPlayer = &fighter;
    const struct {
        std::string current;
        int32_t picks;
        int32_t count;
    } cases[] = {
        {"Mv_Walk", 0, 1},
        {"", 1, 2},               // no move: an empty first name
        {"Mv_Attack_A", 2, 3},
        {std::string(80, 'M'), 2, 3},  // a long name is cut to its slot
    };
    std::strcpy(fighter.movePicks[0], "Mv_Special");
    std::memset(fighter.movePicks[1], 'x', sizeof fighter.movePicks[1]);  // a pick that fills its buffer
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.size());
        fighter.move.mvName = c.current;
        fighter.movePickCount = c.picks;
        LessonMoveNames names;
        Tutorial_GetMoveNames(fighter, names);
        ASSERT_EQ(names.count, c.count);
        EXPECT_EQ(std::string(names.names[0]), c.current.substr(0, names.text[0].size() - 1));
        if (c.picks > 0) EXPECT_STREQ(names.names[1], "Mv_Special");
        if (c.picks > 1) EXPECT_EQ(std::string(names.names[2]), std::string(sizeof fighter.movePicks[1], 'x'));
    }
    fighter.ownerPlayer = nullptr;
}

TEST(LessonRecords, TheGamesRecordsAreTheSystemSavesTutorialBlock) {
    EXPECT_EQ(g_TutorialManager.recordBuffer.data(), g_TutorialProgressBlock.data());
    EXPECT_EQ(g_TutorialManager.recordBuffer.size(), size_t(kTutorialRecordBufferSize));
    CTutorialManager own;
    EXPECT_NE(own.recordBuffer.data(), g_TutorialProgressBlock.data()) << "another manager keeps its own";
}

TEST(LessonButtonTags, EachPadButtonHasItsTag) {
    const struct {
        int32_t button;
        const char* tag;
    } cases[] = {{-1, ""}, {0, "%SQUARE%"}, {3, "%CROSS%"}, {7, "%L2%"}, {8, ""}, {9, "%SELECT%"}, {11, "%L3%"}, {12, ""}};
    for (const auto& c : cases) EXPECT_STREQ(Tutorial_ButtonTagOf(c.button), c.tag) << c.button;
}

TEST(LessonRelease, TheLessonsStayForTheWinnerDemoAndTheVsScreen) {
    CTutorialChara set;
    set.Info = std::make_unique<CTutorialInfo>();
    for (const int32_t scene : {int32_t(kSceneWinDemo), int32_t(kSceneVsScreen), int32_t(kSceneTitle)}) {
        SCOPED_TRACE(scene);
        g_TutorialManager.Setup(&set);
        g_SceneState.scene = scene;
        Tutorial_ReleaseUnlessBattle();
        EXPECT_EQ(g_TutorialManager.dataSet != nullptr, scene != kSceneTitle);
    }
    g_TutorialManager.Setup(nullptr);
    g_SceneState = SceneState{};
}

TEST(LessonFilterMessage, TheChosenFiltersTextWithoutChoice) {
    CTutorialChara set;
    set.Info = std::make_unique<CTutorialInfo>();
    g_TutorialManager.Setup(&set);
    g_TutorialMenu.filterEntry = 0;
    EXPECT_EQ(g_TutorialManager.ShowFilterMessage(), 0) << "no filter";
    set.Info->filters.push_back(std::make_unique<CTutorialInfo_ItemFilter>());
    set.Info->filters[0]->compmessage = "Every lesson cleared";
    EXPECT_EQ(g_TutorialManager.ShowFilterMessage(), 1);
    const CSceneMessageDlg& dialog = g_TutorialManager.messageDialog;
    EXPECT_EQ(dialog.kind, kDlgButtonsTimed);
    EXPECT_EQ(dialog.holdFrames, 60);
    EXPECT_EQ(dialog.x, 920);
    EXPECT_FALSE(g_TutorialManager.IsMessageDone());
    g_TutorialManager.Setup(nullptr);
    EXPECT_NE(dialog.phase, kDlgPhaseFadeIn) << "a new binding closes it";
}

}  // namespace
