// The tutorial as a player meets it, in the running game on the sample
// data: the main menu's tutorial item enters the tutorial scene, whose
// loader shows its cover while the lesson set loads and then the lesson
// menu with its filter window; a lesson chosen there comes up through the
// VS screen in a battle, its start talk is paged through, the lesson's
// header and step list show, the scripted pad clears it and its end talk
// follows (the lesson menu and the header show the lesson's title
// character); with the clear in the system save, the finished fight's menu
// offers the next lesson, played until the pause leaves for the title.
// Before the clear, the battle's pause shows the lesson's hint, starts the
// next lesson and opens the lesson menu over itself to go back to the first.
// Leaving the menu asks first and returns to the title with every lesson set
// let go, also when the title is forced while the loader's worker still
// reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chara/objects/object_pools.h"
#include "gfx/image_pixels.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/state/battle_flow_state.h"
#include "menu/main_menu.h"
#include "replay/save/system_save_buffer.h"
#include "scene/pad_select.h"
#include "scene/scene_leave.h"
#include "shell/scene_state.h"
#include "lesson_run_support.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/lesson_overlay.h"
#include "tutorial/tutorial_loader.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"
#include "tutorial/tutorial_menu_screen.h"
#include "tutorial/tutorial_title_chara.h"

namespace {

constexpr int32_t kPracticeItem = 3;
constexpr int64_t kRoadFrames = 3000;
constexpr int32_t kTitleEnteredFromTutorial = 2;
constexpr size_t kPackedTutorialSection = 90112;

bool MenuOpen() {
    return g_SceneState.scene == kSceneTutorialStart && g_TutorialMenuScreen.state == kTutorialMenuActive;
}
bool FilterWindowOpen() { return MenuOpen() && g_TutorialMenuScreen.filterLevel == kTutorialMenuLevelMax; }

// Where a lesson's record byte lies in the packed system save.
size_t PackedRecordOffset(int32_t lesson) {
    const size_t block = size_t(kTutorialRecordSharedBlock) * size_t(kTutorialRecordBlockSize);
    return kPackedTutorialSection + block + size_t(g_TutorialManager.dataSet->Info->items[size_t(lesson)]->saveslot);
}

// To the main menu's practice group (from the boot, or from a main menu
// that keeps its cursor on the group), then its tutorial item; returns on
// the frame the tutorial scene is chosen, before it first runs.
void EnterTutorial(GameRun& game, bool fromBoot) {
    if (fromBoot) {
        LessonRun_Undrawn([&] { game.WalkToMode("pad1 a", "pad1 down", kPracticeItem, -1); });
    } else {
        LessonRun_Undrawn([&] {
            game.StepUntil([] { return MainMenu_State() == kMainMenuInput || MainMenu_State() == kMainMenuPointsNotice; },
                           600);
        });
        // A cleared lesson paid points: the menu tells them first.
        if (MainMenu_State() == kMainMenuPointsNotice) {
            for (int32_t i = 0; i < 30; ++i) game.Step();
            LessonRun_Press(game, "a");
            game.StepUntil([] { return MainMenu_State() == kMainMenuInput; }, 120);
        }
        ASSERT_EQ(MainMenu_State(), kMainMenuInput);
        ASSERT_EQ(MainMenuCursorPos, kPracticeItem);
        LessonRun_Press(game, "a");
    }
    game.Input("1 pad1 down\n3 pad1\n11 pad1 a\n13 pad1\n");
    // The tutorial asks for the controller first: the pad takes its side
    // and confirms it.
    ASSERT_TRUE(game.StepUntil([] { return PadSelect_Get().state == kPadSelectChoosing; }, 600));
    for (int32_t press = 0; press < 2; ++press) LessonRun_Press(game, "a");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneTutorialStart; }, 120))
        << "scene " << g_SceneState.scene;
    EXPECT_EQ(g_SceneEntered, kEnteredJust);
    EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindTutorial);
}

// Pause in the lesson's fight and wait for the menu's items.
void OpenLessonPause(GameRun& game) {
    LessonRun_Press(game, "start");
    ASSERT_TRUE(game.StepUntil(LessonRun_PauseMenuReady, 120)) << "scene " << g_SceneState.scene;
}

// Once the lesson menu has come up: cancel closes its filter window, a
// second cancel asks, and yes leaves for the title, every lesson set let go.
void LeaveLessonMenuForTitle(GameRun& game) {
    ASSERT_TRUE(game.StepUntil(FilterWindowOpen, 600));
    LessonRun_Press(game, "b");
    EXPECT_EQ(g_TutorialMenuScreen.window, kTutorialMenuList) << "cancel closes the filter window";
    LessonRun_Press(game, "b");
    ASSERT_NE(g_TutorialMenuScreen.dialog, nullptr) << "leaving asks first";
    LessonRun_Press(game, "left");
    LessonRun_Press(game, "a");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneTitle; }, 120));
    EXPECT_EQ(g_SceneEntered, kTitleEnteredFromTutorial);
    EXPECT_EQ(g_TutorialManager.dataSet, nullptr);
    EXPECT_EQ(g_TutorialMenu.dataSet, nullptr);
    EXPECT_EQ(Tutorial_SetForKind(kTutorialKindTutorial)->Info, nullptr);
    EXPECT_EQ(g_TutorialLoader.thread.handle, nullptr);
    EXPECT_EQ(TutorialTitleChara_Sheet(), nullptr);
}

// The filter window's title stands inside the window's frame, below its
// top edge.
void ExpectFilterTitleInsideItsWindow() {
    const TutorialFilterLayout place = TutorialMenu_FilterLayout();
    const SysSheetRect& frame = place.frame;
    const SysSheetRect& title = place.title;
    EXPECT_GT(title.w, 0) << "the title has words";
    EXPECT_GT(title.y, frame.y) << "the title stands on the window's top edge";
    EXPECT_LE(title.y + title.h, frame.y + frame.h);
    EXPECT_GE(title.x, frame.x);
    EXPECT_LE(title.x + title.w, frame.x + frame.w);
}

// Pixels lighter than the box's dimmed fill in the explanation box's text
// lines of the run's screenshot `name`, left of the box's right edge.
size_t ExplanationTextPixels(const std::filesystem::path& user, const char* name) {
    const auto bytes = ReadFileBytes<std::vector<uint8_t>>(user / "ScreenShot" / name);
    ImagePixels screen;
    if (!Png_Decode(bytes.data(), uint32_t(bytes.size()), &screen) || screen.width != 1280) return 0;
    size_t lit = 0;
    for (int32_t y = 570; y < 630; ++y)
        for (int32_t x = 352; x < 1064; ++x) lit += (screen.argb[size_t(y) * 1280 + size_t(x)] & 0xFF) > 64 ? 1 : 0;
    return lit;
}

size_t ScreenshotCount(const std::filesystem::path& user) {
    const std::filesystem::path folder = user / "ScreenShot";
    if (!std::filesystem::exists(folder)) return 0;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
    return count;
}

TEST(TutorialRoad, FromTheMainMenuThroughTheLessonMenuToAClearedLesson) {
    const TempFolder user{"talvorin-tutorial-road"};
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [&](GameRun& game) {
        EnterTutorial(game, true);
        // The loader's cover while the set loads.
        game.Step();
        EXPECT_GE(g_TutorialLoader.State, kTutorialLoaderFiles);
        game.Screenshot();
        game.Step();

        // The menu fades in with the filter window open: every sample lesson
        // is the first filter's, under two category headers.
        ASSERT_TRUE(game.StepUntil(FilterWindowOpen, 600));
        EXPECT_EQ(g_TutorialMenuScreen.window, kTutorialMenuFilters);
        EXPECT_EQ(g_TutorialMenu.listSize, 8);
        EXPECT_NE(TutorialTitleChara_Sheet(), nullptr) << "the lessons' title-character sheet";
        ExpectFilterTitleInsideItsWindow();
        game.Screenshot();
        game.Step();

        // The filter taken, the cursor from the first header to the first
        // lesson, and decide starts it.
        LessonRun_Press(game, "a");
        EXPECT_EQ(g_TutorialMenuScreen.window, kTutorialMenuList);
        EXPECT_EQ(TutorialMenu_GetCursorEntry(), kTutorialMenuHeader);
        LessonRun_Press(game, "down");
        EXPECT_EQ(TutorialMenu_GetCursorEntry(), 0);
        game.Screenshot();
        LessonRun_Press(game, "a");
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneVsScreen; }, 120));
        EXPECT_EQ(g_TutorialLoader.State, kTutorialLoaderIdle);
        EXPECT_EQ(g_TutorialManager.lessonIndex, 0u);

        // The start talk: its page waits for decide, then a highlight box
        // pulses while the page fades.
        const CTutorialTalkReader& talk = g_TutorialManager.talkReader;
        ASSERT_TRUE(game.StepUntil([&] { return talk.windowFade == kTalkFadeWaiting; }, kRoadFrames))
            << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_TutorialManager.lessonActive, 0) << "the round call waits for the talk";
        EXPECT_EQ(talk.pageIndex, 1);
        game.Screenshot();
        LessonRun_Press(game, "a");
        ASSERT_TRUE(game.StepUntil([&] { return talk.box[0] != 0 && talk.boxFrames >= 8; }, 60));
        game.Screenshot();

        // The lesson's battle with its step list.
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kRoadFrames))
            << "scene " << g_SceneState.scene;
        game.Screenshot();

        // The battle's pause is the lesson's: its back button shows the
        // lesson's hint, its next-lesson item starts the crouch.
        OpenLessonPause(game);
        EXPECT_EQ(BtlPauseMenu_Get()->params.kind, kPauseKindTutorial);
        LessonRun_Press(game, "back");
        ASSERT_TRUE(game.StepUntil([] { return g_LessonPanel.state == kLessonPanelShown; }, 60));
        EXPECT_NE(g_LessonPanel.hint, nullptr);
        game.Screenshot();
        LessonRun_Press(game, "a");
        ASSERT_TRUE(game.StepUntil([] { return g_LessonPanel.done == 1; }, 60));
        LessonRun_ChoosePauseItem(game, kPauseItemNextChallenge);
        ASSERT_TRUE(game.StepUntil([] { return !BtlPauseMenu_IsOpen(); }, 120));
        EXPECT_EQ(g_TutorialManager.lessonIndex, 1u);

        // Its challenge select opens the lesson menu over it; the walk
        // chosen there comes back, and a clean walk clears it.
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kRoadFrames))
            << "scene " << g_SceneState.scene << " entered " << g_SceneEntered << " active "
            << g_TutorialManager.lessonActive << " result " << g_TutorialManager.result << " intro "
            << g_BtlRoundIntroState << " move " << BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide)->move.mvName
            << " pause " << g_BtlMenuPause.requested << " talk " << g_TutorialManager.talkReader.IsRunning();
        OpenLessonPause(game);
        LessonRun_ChoosePauseItem(game, kPauseItemChallengeSelect);
        ASSERT_TRUE(game.StepUntil([] { return g_TutorialMenuScreen.state == kTutorialMenuActive; }, 60));
        EXPECT_EQ(TutorialMenu_GetCursorEntry(), 1) << "the cursor starts on the running lesson";
        game.Screenshot();
        LessonRun_Press(game, "up");
        EXPECT_EQ(TutorialMenu_GetCursorEntry(), 0);
        LessonRun_Press(game, "a");
        ASSERT_TRUE(game.StepUntil([] { return !BtlPauseMenu_IsOpen(); }, 120));
        EXPECT_EQ(g_TutorialManager.lessonIndex, 0u);
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kRoadFrames));
        game.Input("1 pad1 right\n41 pad1 left\n81 pad1\n");
        ASSERT_TRUE(game.StepUntil([] { return g_TutorialManager.result != 0; }, 600));
        EXPECT_EQ(g_TutorialManager.result, 1);
        EXPECT_EQ(g_TutorialManager.GetRecord(0), kLessonRecordCleared);

        // The end talk follows, and is paged away.
        ASSERT_TRUE(game.StepUntil([&] { return talk.windowFade == kTalkFadeWaiting; }, 600));
        EXPECT_EQ(g_TutorialManager.talkRow, 1);
        game.Screenshot();
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, [&] { return !talk.IsRunning(); }, 600));

        // The finished fight opens the lesson's menu by itself, without the
        // way back into it; the clear is in the system save.
        ASSERT_TRUE(game.StepUntil(LessonRun_PauseMenuReady, 300)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(BtlPauseMenu_Get()->params.cancellable, 0);
        EXPECT_EQ(SaveDataBuffer_Pack()[PackedRecordOffset(0)], kLessonRecordCleared);
        game.Screenshot();
        LessonRun_ChoosePauseItem(game, kPauseItemNextChallenge);
        ASSERT_TRUE(game.StepUntil([] { return !BtlPauseMenu_IsOpen(); }, 120));
        EXPECT_EQ(g_TutorialManager.lessonIndex, 1u);
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kRoadFrames))
            << "scene " << g_SceneState.scene << " finish " << g_BtlRoundFlow.finishState;

        // Out of the next lesson through the pause's exit and its question.
        OpenLessonPause(game);
        LessonRun_ChoosePauseItem(game, kPauseItemExit);
        EXPECT_FALSE(BtlPauseMenu_Get()->inputActive) << "leaving asks first";
        for (int32_t i = 0; i < 6; ++i) game.Step();
        LessonRun_Press(game, "a");
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneTitle; }, 120));

        // The title passes on to the main menu; the tutorial again, left
        // from its lesson menu.
        EnterTutorial(game, false);
        LeaveLessonMenuForTitle(game);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ScreenshotCount(user.Path()), 10u);
    // Under the filter window the explanation box keeps the text of the row
    // under the cursor (the first category's) instead of standing empty.
    EXPECT_GT(ExplanationTextPixels(user.Path(), "00000001.png"), 200u);
}

// The title forced while the worker reads: the scene lets go of the loader.
int32_t g_roadSignedOut = 0;

TEST(TutorialRoad, LeavingTheMenuOrAForcedTitleLetsGoOfEveryLessonSet) {
    const TempFolder user{"talvorin-tutorial-leave"};
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [&](GameRun& game) {
        SceneLeaveServices leave;
        leave.signedOut = [] { return g_roadSignedOut; };
        SceneLeave_SetServices(leave);
        // The scene's first frame starts the worker and is then told to go.
        EnterTutorial(game, true);
        g_roadSignedOut = 1;
        game.Step();
        g_roadSignedOut = 0;
        EXPECT_EQ(g_SceneState.scene, kSceneTitle);
        EXPECT_EQ(g_TutorialLoader.thread.handle, nullptr) << "the worker was joined";
        EXPECT_EQ(g_TutorialManager.dataSet, nullptr);
        EXPECT_EQ(Tutorial_SetForKind(kTutorialKindTutorial)->Info, nullptr);

        // The title passes on to the main menu; into the lesson menu again,
        // and out through its leave question.
        EnterTutorial(game, false);
        LeaveLessonMenuForTitle(game);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
