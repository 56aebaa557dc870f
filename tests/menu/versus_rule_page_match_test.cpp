// The main menu and the versus-CPU rule page in the running game, played at
// the keyboard. Left alone, the main menu sounds its idle cue 601 frames
// after it was entered; deciding an item speaks that item's name. The main
// menu's versus CPU opens the rule page; back returns to the menu without a
// match; opened again, the rounds and the time limit changed, hold-to-pause
// turned on and its leave-options item chosen, the controller select asks
// for one player (cancelling it returns to the menu), and once a side is
// taken the game goes to character select and the fight's rules
// (BtlRule_Setup) carry the new rounds and time. In the fight a short press
// of the pause key only shows the hold gauge; a hold of 20 frames pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_intro.h"
#include "battle/records/battle_rule.h"
#include "boot/single_play_scenes.h"
#include "chara/state/battle_flow_state.h"
#include "gfx/image_pixels.h"
#include "input/player_pad.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "menu/options_scene.h"
#include "menu/system_setting_record.h"
#include "scene/pad_select.h"
#include "scene/option_page.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_manager.h"
#include "sprite/script_table_readers.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToRuleFight = 3000;
constexpr int32_t kRuleVersusItem = 1;
constexpr int32_t kRuleVersusCpu = 1;

bool RuleInScene(int32_t scene) { return g_SceneState.scene == scene; }
bool RuleFighting() { return RuleInScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }
bool RulePageOpen() {
    return MainMenu_State() == kMainMenuOptionPage && OptionsScene_GetOpenPageKind() == kOptionPageVersusCpu &&
           OptionsScene_State() == kOptionsPage;
}

bool PadSelectChoosing() {
    return MainMenu_State() == kMainMenuPadSelect && PadSelect_Get().state == kPadSelectChoosing;
}

void RuleTap(GameRun& game, const std::string& key, int frames = 10) {
    game.Input("1 key " + key + "\n3 key -\n");
    for (int i = 0; i < frames; ++i) game.Step();
}

bool IdleCueSounds() {
    const CSoundEffect_Element* cue = SoundEffect_GetManager().GetElement("normal_se", kMainMenuIdleSe);
    return cue && cue->IsPlaying();
}

// Pixels of the rectangle [x0, x1) x [y0, y1) of a light grey: the hold
// gauge's white words and bar, drawn translucent while the hold is short
// of its end, over the dusk sky, which has no such grey.
int LightGreyPixels(const ImagePixels& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t argb = image.argb[size_t(y) * 1280 + size_t(x)];
            const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
            count += std::min({r, g, b}) > 0xA0 && std::max({r, g, b}) - std::min({r, g, b}) < 0x30;
        }
    return count;
}

// The main menu as a person who reaches it and waits: the idle cue sounds
// 601 frames after the menu was entered, not before. The frames here run far
// faster than the sound device plays, so the title's decide sound would
// still play in the cue's group and hold the quieter cue back: the person's
// ten seconds are given to the sound device before the frames run on.
void WaitForTheIdleCue(GameRun& game) {
    int64_t entered = -1;
    game.EachFrame([&] {
        if (entered < 0 && RuleInScene(kSceneMainMenu)) entered = game.Frames();
    });
    ASSERT_TRUE(game.WalkToMainMenu("key J"));
    game.EachFrame({});
    ASSERT_GE(entered, 0);
    CSoundEffect_Manager& sounds = SoundEffect_GetManager();
    const CSoundEffect_Element* cue = sounds.GetElement("normal_se", kMainMenuIdleSe);
    ASSERT_NE(cue, nullptr);
    for (int i = 0; i < 500 && sounds.FindPlayingInGroup(sounds.FindList("normal_se"), cue->group); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(IdleCueSounds()) << "no cue while the menu opens";
    ASSERT_TRUE(game.StepUntil(IdleCueSounds, kMainMenuIdleFrames + 20)) << "the idle cue never sounded";
    EXPECT_NEAR(double(game.Frames() - entered), kMainMenuIdleFrames + 1, 2) << "frames from the menu's entry";
}

TEST(VersusRulePageMatch, TheMenuCuesAndSpeaksAndTheRulePageStartsAFightUnderItsRulesAndHoldToPause) {
    const TempFolder temp{"talvorin-versus-rules"};
    const int status = GameRun::Play({{}, temp.Path() / "user", "", 1}, [&](GameRun& game) {
        WaitForTheIdleCue(game);
        if (::testing::Test::HasFatalFailure()) return;
        // The versus item opens its sub-menu (the walk goes no further).
        game.ChooseMode("key J", "key S", kRuleVersusItem, -1);
        ASSERT_EQ(MainMenu_Level(), 1) << "the versus sub-menu";
        for (int i = 0; i < kRuleVersusCpu; ++i) RuleTap(game, "S");
        game.Input("1 key J\n3 key -\n");
        for (int i = 0; i < 3; ++i) game.Step();
        EXPECT_EQ(MainMenu_SpeakingEntry(), kMainMenuActionVersusCpu) << "versus CPU speaks its name";
        ASSERT_TRUE(game.StepUntil(RulePageOpen, 120)) << "main menu state " << MainMenu_State();
        for (int i = 0; i < 6; ++i) game.Step();
        RuleTap(game, "K", 30);
        EXPECT_EQ(MainMenu_State(), kMainMenuInput) << "back leaves for the menu";
        EXPECT_TRUE(RuleInScene(kSceneMainMenu));

        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(RulePageOpen, 120));
        for (int i = 0; i < 6; ++i) game.Step();
        // Item 2: rounds 2 -> 3; item 3: time kind 2 -> 1.
        RuleTap(game, "S");
        RuleTap(game, "S");
        RuleTap(game, "D");
        RuleTap(game, "S");
        RuleTap(game, "A");
        // Item 4: hold-to-pause off -> on.
        RuleTap(game, "S");
        RuleTap(game, "D");
        EXPECT_EQ(SystemSetting_Live().Byte(kSetVersusRounds), 3) << "stored at once";
        EXPECT_EQ(SystemSetting_Live().Byte(kSetVersusTime), 1);
        EXPECT_EQ(SystemSetting_Live().Byte(kSetOverlayMenuHold), 1);
        for (int i = 0; i < 4; ++i) RuleTap(game, "W");
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(PadSelectChoosing, 120)) << "main menu state " << MainMenu_State();
        EXPECT_EQ(PadSelect_Get().mode, kPadSelectOneSide);
        RuleTap(game, "K", 30);
        EXPECT_EQ(MainMenu_State(), kMainMenuInput) << "cancel leaves the controller select for the menu";
        EXPECT_TRUE(RuleInScene(kSceneMainMenu));

        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(RulePageOpen, 120));
        for (int i = 0; i < 6; ++i) game.Step();
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(PadSelectChoosing, 120));
        RuleTap(game, "J");
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil([] { return RuleInScene(kSceneCharaSelect); }, 600)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindVersusCpu);
        EXPECT_EQ(g_PlayerPadTable.pad[0], 0) << "the keyboard's pad plays side 1";
        game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
        ASSERT_TRUE(game.StepUntil(RuleFighting, kToRuleFight)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_BtlModeInfo.ruleWords[kRuleRounds], 3);
        EXPECT_EQ(g_BtlModeInfo.ruleWords[kRuleTimeKind], 1);

        // The pause key (Return) held 12 frames: the gauge fills, shot on its
        // twelfth frame, and the key let go pauses nothing.
        game.Input("1 key Return\n13 key -\n");
        for (int i = 0; i < 11; ++i) game.Step();
        game.Screenshot();
        game.Step();
        EXPECT_EQ(g_BtlPauseHold.counter, 12) << "the hold counts its frames";
        for (int i = 0; i < 10; ++i) game.Step();
        EXPECT_EQ(BtlPause_GetKind(), kBtlPauseNone) << "let go after 12 frames";
        const std::filesystem::path shotFile = temp.Path() / "user" / "ScreenShot" / "00000000.png";
        std::filesystem::create_directories(TALVORIN_SCREENSHOT_DIR);
        std::filesystem::copy_file(shotFile, std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "hold_to_pause_gauge.png",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto shot = ReadFileBytes<std::vector<uint8_t>>(shotFile);
        ImagePixels gauge;
        ASSERT_TRUE(Png_Decode(shot.data(), uint32_t(shot.size()), &gauge));
        // "PLAYER 1 PAUSE" over the bar, which is filled 12 twentieths of its
        // 100 pixels: 60 filled, the rest dark.
        EXPECT_GT(LightGreyPixels(gauge, 440, 100, 840, 150), 150) << "the words over the gauge";
        EXPECT_GT(LightGreyPixels(gauge, 590, 158, 650, 164), 300) << "the bar's filled part";
        EXPECT_EQ(LightGreyPixels(gauge, 652, 158, 690, 164), 0) << "the bar's rest";

        // Held 20 frames: the pause menu opens.
        game.Input("1 key Return\n26 key -\n");
        EXPECT_TRUE(game.StepUntil([] { return BtlPause_GetKind() == kBtlPauseMenu; }, kPauseHoldFrames + 4))
            << "held 20 frames";
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
