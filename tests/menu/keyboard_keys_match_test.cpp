// The keyboard pages played by a person at the keyboard: battle keys set on
// the battle-key page (an arrow, W, a keypad key, refused keys, a swap with
// player 2) are stored, and in the battle that follows the new right key
// walks player 1's fighter while D, its old key and still its menu key, does
// nothing: the battle reads the battle keys, the menus the menu keys.
#include <gtest/gtest.h>

#include <string>

#include "battle/loop/round_intro.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "menu/main_menu.h"
#include "menu/options_scene.h"
#include "menu/system_setting_record.h"
#include "scene/pad_select.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToFight = 3000;
constexpr int32_t kOptionsItem = 6;
constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusCpu = 1;
constexpr int32_t kKeyboardEntry = 5;
constexpr int32_t kRightArrow = 0x27;
constexpr int32_t kKeypad7 = 0x67;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
bool Fighting() { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }
PLAYER_DATA& KeysFighter() { return g_BtlPlayerPool[0]; }

// One key press (held two frames) and the frames after it.
void Tap(GameRun& game, const std::string& key, int frames = 10) {
    game.Input("1 key " + key + "\n3 key -\n");
    for (int i = 0; i < frames; ++i) game.Step();
}

TEST(KeyboardKeysMatch, KeysSetOnTheKeyboardPagesAreStoredAndTheNewRightKeyWalksTheFighter) {
    const TempFolder temp{"talvorin-keyboard-keys"};
    const std::filesystem::path user = temp.Path() / "user";
    const int status = GameRun::Play({{}, user, "", 1}, [](GameRun& game) {
        game.WalkToMode("key J", "key S", kOptionsItem, -1);
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneOptions) && OptionsScene_State() == kOptionsList; }, 600));
        for (int i = 0; i < kKeyboardEntry; ++i) Tap(game, "S");
        Tap(game, "J");

        // Row 1 (right, D) takes the right arrow from player 2: they swap.
        Tap(game, "S");
        Tap(game, "J");
        Tap(game, "Right");
        // Row 3 (left, A) takes W: up gets A.
        Tap(game, "S");
        Tap(game, "S");
        Tap(game, "J");
        Tap(game, "W");
        // Row 8 (empty) refuses Escape, Insert and F9, then takes keypad 7.
        for (int i = 0; i < 5; ++i) Tap(game, "S");
        for (const char* refused : {"Escape", "Insert", "F9", "Keypad_7"}) {
            Tap(game, "J");
            Tap(game, refused);
        }
        const uint8_t* keys = SystemSetting_Live().BattleKeys(0);
        EXPECT_EQ(keys[0], 'A');
        EXPECT_EQ(keys[1], kRightArrow);
        EXPECT_EQ(keys[3], 'W');
        EXPECT_EQ(keys[8], kKeypad7) << "the refused keys changed nothing";
        EXPECT_EQ(SystemSetting_Live().BattleKeys(1)[1], 'D') << "player 2 got the old key";

        // Out through the sub button (Enter), the list and the main menu to
        // versus CPU; the menus still answer W, S and J.
        Tap(game, "Return");
        Tap(game, "K", 40);
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneMainMenu) && MainMenu_State() == kMainMenuInput; }, 600));
        for (int i = 0; i < kOptionsItem - kVersusItem; ++i) Tap(game, "W");
        Tap(game, "J");
        for (int i = 0; i < kVersusCpu; ++i) Tap(game, "S");
        Tap(game, "J", 30);
        Tap(game, "J");  // the rule page's first item: go ahead
        // The controller select: the keyboard takes player 1's side and
        // confirms it.
        ASSERT_TRUE(game.StepUntil([] { return PadSelect_Get().state == kPadSelectChoosing; }, 600));
        Tap(game, "J");
        Tap(game, "J");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, 600)) << "scene " << g_SceneState.scene;
        game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
        ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;

        // D, the old right key, leaves the fighter standing.
        const int32_t start = KeysFighter().posX;
        game.Input("1 key D\n");
        for (int i = 0; i < 30; ++i) game.Step();
        EXPECT_EQ(KeysFighter().posX, start) << "D no longer walks";
        game.Input("1 key Right\n");
        for (int i = 0; i < 30; ++i) game.Step();
        EXPECT_GT(KeysFighter().posX, start) << "the right arrow walks right";
        game.Input("1 key -\n");
        game.Step();
    });
    ASSERT_EQ(status, 0);
}

}  // namespace
