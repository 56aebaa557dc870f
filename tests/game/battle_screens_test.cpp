// What a player sees of a battle, played through the running game: the round
// label and the knocked-out fighter through a three-round match, the clock
// through arcade's stage talk and its "Fight", training's figures and menu,
// arcade training's plate and clock, and the screens from the main menu to a
// versus fight's pause menu. Screenshots are compared with goldens (halved,
// as the other headless pictures are) and copied to battle-screenshots for
// a person to look at. Each test is one run of the game, in its own process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "battle/hud/announce.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/player_plate.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "boot/mode_start.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "flow/vs_screen.h"
#include "gfx/golden_image.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "menu/options_scene.h"
#include "scene/pad_select.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kFrameLimit = 20000;
// Within reach of the fighters' normals, in position units.
constexpr int32_t kClose = 17000;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
bool Fighting() { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }
PLAYER_DATA& Fighter(int32_t side) { return g_BtlPlayerPool[side]; }
int32_t RoundLabel() {
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    return cockpit && cockpit->info ? cockpit->info->roundLabel : kRoundLabelNone;
}

class BattleScreens : public ::testing::Test {
protected:
    TempFolder temp{"talvorin-battle-screens"};
    GameRunOptions options{{}, temp.Path() / "user", {}};

    // The picture of the game's next frame, saved as its screenshot, held
    // against the golden `name` and copied out under that name.
    void Shoot(GameRun& game, const std::string& name) {
        game.Screenshot();
        game.Step();
        std::vector<fs::path> files;
        for (const auto& file : fs::directory_iterator(options.userFolder / "ScreenShot")) files.push_back(file.path());
        ASSERT_FALSE(files.empty()) << name;
        const fs::path newest = *std::max_element(files.begin(), files.end());
        fs::create_directories(TALVORIN_SCREENSHOT_DIR);
        fs::copy_file(newest, fs::path(TALVORIN_SCREENSHOT_DIR) / (name + ".png"), fs::copy_options::overwrite_existing);
        std::ifstream in(newest, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ImagePixels picture;
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture)) << name;
        ExpectMatchesGolden(ImageHalved(picture), std::string(TALVORIN_BATTLE_SCREEN_GOLDENS) + "/" + name + ".png");
    }
};

// Through the logos and the title with decide, into the main menu at rest;
// then the mode starts as the main menu's own items start it.
bool MainMenuAtRest() { return InScene(kSceneMainMenu) && MainMenu_State() == kMainMenuInput; }

// The frames until the main menu waits for input are not drawn: what they do
// is the same, and software rendering them would take long.
void ToMainMenu(GameRun& game) {
    ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBoot); }, 2000));
    for (int32_t press = 0; press < 300 && !MainMenuAtRest(); ++press) {
        game.Input("1 key J\n3 key\n");
        for (int32_t frame = 0; frame < 10 && !MainMenuAtRest(); ++frame) {
            g_FrameLoop.skipMode = kSkipDrawAndPace;
            game.Step();
        }
    }
    ASSERT_TRUE(MainMenuAtRest());
}

void StartMode(GameRun& game, const char* key) {
    ToMainMenu(game);
    if (::testing::Test::HasFatalFailure()) return;
    MainMenu_Release();
    MainMenu_StartByKey(key, 0);
}

// Decide every 40 frames until the battle: the fighters, colours and stage
// as they stand.
void ChooseUntilTheBattle(GameRun& game) {
    game.Input("1 key J\n3 key\n41 key J\n43 key\n81 key J\n83 key\n121 key J\n123 key\n");
    ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBattle); }, kFrameLimit)) << "scene " << g_SceneState.scene;
}

// Three rounds of two CPUs, each ended by a KO: side 1 loses the first,
// side 0 the second and side 1 the third (its life is brought down to one
// point once the round runs; the other CPU's next hit knocks it out). At
// every KO call and winner call the cockpit names the round being played,
// and at the winner call the knocked-out fighter lies on the floor.
TEST_F(BattleScreens, EachRoundsKoAndWinnerCallNameThatRoundAndTheLoserLiesOnTheFloor) {
    struct Round {
        int32_t loser;
        int32_t label;  // 0 the first round
    } const rounds[] = {{1, 0}, {0, 1}, {1, 2}};
    const int status = GameRun::Play(options, [&](GameRun& game) {
        StartMode(game, "VersusCvC_Auto");
        if (::testing::Test::HasFatalFailure()) return;
        ChooseUntilTheBattle(game);
        if (::testing::Test::HasFatalFailure()) return;
        for (int32_t round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            const Round& r = rounds[round];
            ASSERT_TRUE(game.StepUntil(Fighting, kFrameLimit));
            Fighter(r.loser).hp = 1;
            ASSERT_TRUE(game.StepUntil([] { return g_BtlRoundState.finishState == kFinishKoCall; }, kFrameLimit));
            EXPECT_EQ(g_BtlRoundState.endKind, kRoundKo);
            EXPECT_EQ(g_BtlRoundState.winner, 1 - r.loser);
            game.Step();
            EXPECT_EQ(RoundLabel(), r.label) << "at the KO call";
            if (round == 0) {
                // The call's letters are on the screen a little after it begins.
                for (int32_t i = 0; i < 20; ++i) game.Step();
                ASSERT_EQ(g_BtlRoundState.finishState, kFinishKoCall);
                EXPECT_NE(g_BtlAnnounceKo.active, 0);
                Shoot(game, "round_one_ko_call");
            }
            ASSERT_TRUE(game.StepUntil([] { return g_BtlRoundState.finishState == kFinishWinMarks; }, kFrameLimit));
            // The winner call is on the screen a little after its state begins.
            for (int32_t i = 0; i < 30; ++i) game.Step();
            EXPECT_EQ(RoundLabel(), r.label) << "at the winner call";
            EXPECT_EQ(Fighter(r.loser).posY, 0) << "the knocked-out fighter is on the floor";
            EXPECT_TRUE(Fighter(r.loser).IsMoveName("Mv_KoDown")) << Fighter(r.loser).move.mvName;
            if (round == 0) Shoot(game, "round_one_winner_call");
            if (round < 2) {
                ASSERT_TRUE(game.StepUntil([] { return g_BtlRoundState.finishState == kFinishFighting; }, kFrameLimit));
            }
        }
    });
    EXPECT_EQ(status, 0);
}

// Arcade's first fight opens on the stage talk; the round clock keeps its
// full time through the talk (skipped with L), the round call and "Fight",
// and runs from the fight on.
TEST_F(BattleScreens, ArcadesClockKeepsTheFullTimeUntilTheFight) {
    const int status = GameRun::Play(options, [&](GameRun& game) {
        g_TalkMessageOptions.autoSetting = 0;
        g_TalkMessageOptions.unattended = true;
        StartMode(game, "ArcadeCvC_Auto");
        if (::testing::Test::HasFatalFailure()) return;
        const auto talking = [] { return InScene(kSceneBattle) && g_BtlRoundFlowRecord.phase == kFlowTalk; };
        ASSERT_TRUE(game.StepUntil(talking, kFrameLimit)) << "the stage talk";
        const int32_t full = g_BtlRoundTimer.framesLeft;
        ASSERT_GT(full, 0);
        for (int32_t i = 0; i < 240; ++i) game.Step();
        ASSERT_TRUE(talking());
        EXPECT_EQ(g_BtlRoundTimer.framesLeft, full) << "during the talk";
        Shoot(game, "arcade_stage_talk");
        // L turns skip on: its bar slides in with its words.
        game.Input("1 key L\n3 key\n");
        for (int32_t i = 0; i < 14; ++i) game.Step();
        ASSERT_NE(Talk_Engine(), nullptr);
        EXPECT_TRUE(Talk_Engine()->skipIndicator);
        Shoot(game, "arcade_talk_skip");
        // The skipped talk closes its window and fades out over the stage,
        // with no empty window left standing through the fade.
        ASSERT_TRUE(game.StepUntil([] { return Talk_Engine() && Talk_Engine()->finishing; }, 600));
        for (int32_t i = 0; i < 8; ++i) game.Step();
        EXPECT_EQ(Talk_Engine()->window.state, TalkWindowFrame::kOff);
        Shoot(game, "arcade_talk_skipped_fading");
        ASSERT_TRUE(game.StepUntil([] { return g_BtlAnnounce.fight.active != 0; }, kFrameLimit)) << "\"Fight\"";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_EQ(g_BtlRoundTimer.framesLeft, full) << "at \"Fight\"";
        Shoot(game, "arcade_fight_call");
        ASSERT_TRUE(game.StepUntil(Fighting, kFrameLimit));
        for (int32_t i = 0; i < 120; ++i) game.Step();
        EXPECT_LT(g_BtlRoundTimer.framesLeft, full) << "the clock runs in the fight";
    });
    EXPECT_EQ(status, 0);
}

// A combo on the training dummy: its count and damage and the input history
// on screen together, neither under the other; then the training menu with
// its help picture and the disabled "State load" row under the cursor.
TEST_F(BattleScreens, TrainingShowsTheComboBesideTheInputHistoryAndItsMenu) {
    const int status = GameRun::Play(options, [&](GameRun& game) {
        StartMode(game, "TrainingQuick");
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(game.StepUntil(Fighting, kFrameLimit));
        // Walk in, then the light, medium and heavy attacks in a chain.
        game.Input("1 key D\n");
        ASSERT_TRUE(game.StepUntil([] { return Fighter(1).posX - Fighter(0).posX < kClose; }, 300));
        game.Input("1 key D U\n5 key D\n13 key D I\n17 key D\n25 key D K\n29 key D\n60 key -\n");
        int32_t life = Fighter(1).hp, hits = 0;
        ASSERT_TRUE(game.StepUntil(
            [&] {
                if (Fighter(1).hp < life) ++hits;
                life = Fighter(1).hp;
                return hits >= 2;
            },
            200))
            << "two hits of the chain; the fighters at " << Fighter(0).posX << " and " << Fighter(1).posX << ", "
            << Fighter(0).move.mvName << ", scene " << g_SceneState.scene;
        for (int32_t i = 0; i < 12; ++i) game.Step();
        Shoot(game, "training_combo_and_input_history");
        for (int32_t i = 0; i < 120; ++i) game.Step();
        // START opens the menu; down twice reaches "State load", which no
        // saved state enables yet.
        game.Input("1 key Return\n5 key -\n60 key S\n64 key -\n90 key S\n94 key -\n");
        for (int32_t i = 0; i < 130; ++i) game.Step();
        Shoot(game, "training_menu_state_load");
    });
    EXPECT_EQ(status, 0);
}

// Arcade training: the player's plate while the round opens, gone from the
// fight once it runs; the play time's three digits inside the timer frame.
TEST_F(BattleScreens, ArcadeTrainingsPlateLeavesTheFightAndItsClockFitsTheFrame) {
    const int status = GameRun::Play(options, [&](GameRun& game) {
        StartMode(game, "TrainingAC");
        if (::testing::Test::HasFatalFailure()) return;
        ChooseUntilTheBattle(game);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn(); }, kFrameLimit));
        EXPECT_GT(BtlPcInfo_TrainingPlateAlpha(g_BtlModeInfo.fightFrameCounter), 0) << "the opening shows the plate";
        Shoot(game, "arcade_training_opening");
        ASSERT_TRUE(game.StepUntil(Fighting, kFrameLimit));
        for (int32_t i = 0; i < 60; ++i) game.Step();
        EXPECT_EQ(BtlPcInfo_TrainingPlateAlpha(g_BtlModeInfo.fightFrameCounter), 0) << "the fight is left clear";
        EXPECT_GE(BtlCockpit_Get()->info->timer, 100.0f) << "three digits";
        Shoot(game, "arcade_training_fight");
    });
    EXPECT_EQ(status, 0);
}

// A person at the keyboard, from the main menu to a versus fight's pause
// menu: the main menu has no debug row, the rule page and the pause menu
// show their help picture, the controller select names the keyboard over an
// opaque screen, and the VS screen shows its badge.
TEST_F(BattleScreens, FromTheMainMenuToTheVersusPauseMenu) {
    const int status = GameRun::Play(options, [&](GameRun& game) {
        const auto press = [&game](const char* key) {
            game.Input(std::string("1 key ") + key + "\n3 key\n");
            for (int32_t i = 0; i < 12; ++i) game.Step();
        };
        ToMainMenu(game);
        if (::testing::Test::HasFatalFailure()) return;
        for (int32_t i = 0; i < 30; ++i) game.Step();
        for (int32_t top = 0; top < MainMenu_LoadedTable()->topCount; ++top)
            EXPECT_NE(MainMenu_LoadedTable()->topEntry[top], kMainMenuActionDebugMenu);
        Shoot(game, "main_menu");
        // Versus, then versus CPU: its rule page.
        press("S");
        press("J");
        press("S");
        press("J");
        ASSERT_TRUE(game.StepUntil([] { return OptionsScene_State() == kOptionsPage; }, 600));
        for (int32_t i = 0; i < 20; ++i) game.Step();
        Shoot(game, "versus_rule_page");
        press("J");
        ASSERT_TRUE(game.StepUntil([] { return PadSelect_Get().state == kPadSelectChoosing; }, 600));
        for (int32_t i = 0; i < 20; ++i) game.Step();
        Shoot(game, "controller_select_keyboard");
        press("J");
        press("J");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, 600));
        game.Input("1 key J\n3 key\n41 key J\n43 key\n81 key J\n83 key\n");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneVsScreen) && VsScreen_Scene().phase == kVsPhaseHolding; },
                                   kFrameLimit));
        for (int32_t i = 0; i < 10; ++i) game.Step();
        Shoot(game, "vs_screen");
        ASSERT_TRUE(game.StepUntil(Fighting, kFrameLimit));
        for (int32_t i = 0; i < 30; ++i) game.Step();
        press("Return");
        for (int32_t i = 0; i < 40; ++i) game.Step();
        Shoot(game, "versus_pause_menu");
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
