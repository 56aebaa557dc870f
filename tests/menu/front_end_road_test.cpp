// The front end's roads played in the running game with the keyboard, as a
// new player walks them from the title: the main menu's training, survival,
// time attack and score attack each reach their fight; a cleared lesson and
// a won arcade fight pay points, the main menu tells the gain, and a gallery
// picture is bought with them. (Only the arcade fight's outcome is decided
// for the player, as the arcade runs decide it: its rounds end on time with
// the player's side named the winner; the next fight is left through the
// pause menu.) Each case is a process of its own:
// the game lives in its globals.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/state/battle_flow_state.h"
#include "flow/points_notice.h"
#include "flow/scene_fade.h"
#include "menu/gallery/gallery_scene.h"
#include "menu/gallery/player_points.h"
#include "menu/main_menu.h"
#include "shell/frame_step.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "tutorial/tutorial_manager.h"
#include "../tutorial/lesson_run_support.h"

namespace {

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
bool Fighting() { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }

// One key press, then frames for the screen to take it.
void Tap(GameRun& game, const std::string& key, int32_t settle = 12) {
    game.Input("1 key " + key + "\n3 key\n");
    for (int32_t i = 0; i < settle; ++i) game.Step();
}

void PadTap(GameRun& game, const std::string& what) {
    game.Input("1 pad1 " + what + "\n3 pad1\n");
    for (int32_t i = 0; i < 12; ++i) game.Step();
}

// Frames until `done`, the player pressing decide every 30 frames (the
// fighters, the colours, the pages of a talk, the screens that wait).
bool DecideUntil(GameRun& game, const std::function<bool()>& done, int64_t limit, const std::string& decide = "key J") {
    const std::string device = decide.substr(0, decide.find(' '));
    for (int64_t frame = 0; frame < limit; ++frame) {
        if (done()) return true;
        if (frame % 30 == 0) game.Input("1 " + decide + "\n3 " + device + "\n");
        if (!game.Step()) return false;
    }
    return done();
}

// None of these frames is judged by its picture.
void Undrawn() { g_FrameLoop.skipAlways = kSkipDrawAndPace; }

struct ModeCase {
    const char* name;
    int32_t top, sub;
    int32_t playKind, subMode;
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class MainMenuModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(MainMenuModes, TheRowStartsItsModeThroughTheControllerSelectIntoItsFight) {
    const ModeCase c = GetParam();
    const TempFolder temp{"talvorin-menu-modes"};
    const int status = GameRun::Play({{}, temp.Path() / "user", "", 1}, [&](GameRun& game) {
        Undrawn();
        ASSERT_TRUE(game.WalkToMode("key J", "key S", c.top, c.sub)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_BtlModeInfo.playKind, c.playKind);
        ASSERT_TRUE(DecideUntil(game, Fighting, 4000)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_BtlModeInfo.playKind, c.playKind);
        if (c.playKind == kPlayKindSingle) EXPECT_EQ(g_BtlModeInfo.subMode, c.subMode);
    });
    EXPECT_EQ(status, 0);
}

// Practice is the fourth top item, training its first sub-item; the three
// challenges are the last rows.
INSTANTIATE_TEST_SUITE_P(Rows, MainMenuModes,
                         ::testing::Values(ModeCase{"training", 3, 0, kPlayKindTraining, 0},
                                           ModeCase{"survival", 8, -1, kPlayKindSingle, kSubModeSurvival},
                                           ModeCase{"time attack", 9, -1, kPlayKindSingle, kSubModeTimeAttack},
                                           ModeCase{"score attack", 10, -1, kPlayKindSingle, kSubModeScoreAttack}));

// The tutorial's first lesson (walk forward, then back) cleared on a pad pays
// its group's first-clear award.
TEST(PointsRoad, AClearedLessonPaysPoints) {
    const TempFolder temp{"talvorin-points-lesson"};
    const int status = GameRun::Play({{}, temp.Path() / "user", "", 1}, [&](GameRun& game) {
        Undrawn();
        game.WalkToMode("pad1 a", "pad1 down", 3, 1);
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneTutorialStart); }, 600));
        ASSERT_TRUE(game.StepUntil([] { return g_TutorialManager.dataSet != nullptr; }, 3000));
        for (int32_t i = 0; i < 120; ++i) game.Step();
        PadTap(game, "a");  // the filter
        PadTap(game, "down");  // from the header to the first lesson
        PadTap(game, "a");
        const uint32_t before = PlayerPoints_Get();
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kLessonRunToLesson))
            << "scene " << g_SceneState.scene;
        game.Input("1 pad1 right\n41 pad1 left\n81 pad1\n");
        ASSERT_TRUE(game.StepUntil([&] { return PlayerPoints_Get() > before; }, 900))
            << "the lesson is cleared: result " << g_TutorialManager.result << ", lesson " << g_TutorialManager.lessonIndex
            << ", step " << g_TutorialManager.stepIndex << ", record " << g_TutorialManager.GetRecord(0);
        EXPECT_GT(PointsGained_Get(), 0);
    });
    EXPECT_EQ(status, 0);
}

// Kesra's first arcade fight won pays points; back in the main menu the
// notice tells the gain, and the gallery sells a picture for them.
TEST(PointsRoad, AWonArcadeFightPaysPointsThatBuyAGalleryPicture) {
    const TempFolder temp{"talvorin-points-arcade"};
    const int status = GameRun::Play({{}, temp.Path() / "user", "", 1}, [&](GameRun& game) {
        Undrawn();
        game.WalkToMode("key J", "key S", 0, -1);
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneSingleMenu); }, 600));
        for (int32_t i = 0; i < 120; ++i) game.Step();
        Tap(game, "J", 40);  // Kesra
        Tap(game, "J", 40);  // Arcade: its rule page
        Tap(game, "J", 40);  // Leave Options
        ASSERT_TRUE(DecideUntil(game, Fighting, 6000)) << "scene " << g_SceneState.scene;
        ASSERT_EQ(g_BtlModeInfo.playKind, kPlayKindSingle);
        ASSERT_TRUE(game.StepUntil(
            [] {
                if (!InScene(kSceneBattle)) return true;
                g_BtlRoundState.winnerOverride = g_BtlModeInfo.side;
                if (Fighting()) g_BtlRoundTimer.expired = 1;
                return false;
            },
            20000));
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, 600));
        for (int32_t i = 0; i < 5; ++i) game.Step();
        const uint32_t earned = PlayerPoints_Get();
        EXPECT_GE(earned, 510u) << "a fight won pays 300 and the stage's 210 at the least";
        EXPECT_EQ(PointsGained_Get(), int64_t(earned));

        // The course goes on to its next fight, which the player leaves from
        // the pause menu (its Main Menu item, confirmed) for the title; the
        // main menu after it tells the gain first.
        // (The round's set-up has run once the scene is entered: until then
        // the flow's words are the last fight's.)
        ASSERT_TRUE(DecideUntil(game, [] { return Fighting() && g_SceneEntered == kEnteredNone; }, 6000))
            << "scene " << g_SceneState.scene;
        const auto paused = [] {
            return BtlPauseMenu_Get() && BtlPauseMenu_Get()->phase == kPausePhaseActive && BtlPauseMenu_Get()->inputActive;
        };
        game.Input("1 key Return\n4 key\n");
        ASSERT_TRUE(game.StepUntil(paused, 120)) << "scene " << g_SceneState.scene;
        for (int32_t i = 0; i < 12 && BtlPauseMenu_Get()->items.At(BtlPauseMenu_Get()->cursor)->id != kPauseItemExit; ++i)
            Tap(game, "W");
        ASSERT_EQ(BtlPauseMenu_Get()->items.At(BtlPauseMenu_Get()->cursor)->id, kPauseItemExit);
        Tap(game, "J", 16);
        Tap(game, "J", 0);
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneTitle); }, 300)) << "scene " << g_SceneState.scene;
        ASSERT_TRUE(DecideUntil(game, [] { return MainMenu_State() == kMainMenuPointsNotice; }, 1200, "key Return"))
            << "scene " << g_SceneState.scene;
        EXPECT_EQ(PointsGained_Get(), 0) << "told once";
        for (int32_t i = 0; i < 30; ++i) game.Step();  // the notice fades in
        Tap(game, "J", 40);
        ASSERT_TRUE(game.StepUntil([] { return MainMenu_State() == kMainMenuInput; }, 120));

        // The gallery (the sixth top item): the picture for sale, bought.
        MainMenuCursorPos = 0;
        for (int32_t i = 0; i < 5; ++i) Tap(game, "S");
        Tap(game, "J");
        ASSERT_TRUE(game.StepUntil(
            [] { return Gallery_Get() && Gallery_Get()->state == kGalleryCategories && !g_SceneFade.active; }, 900));
        Tap(game, "J");
        Tap(game, "D");
        Tap(game, "J");
        ASSERT_EQ(Gallery_Get()->state, kGalleryPurchase);
        Tap(game, "A");  // from "no" to "yes"
        Tap(game, "J", 60);
        EXPECT_EQ(PlayerPoints_Get(), earned - 500u) << "the picture costs 500";
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
