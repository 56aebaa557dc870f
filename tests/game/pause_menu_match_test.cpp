// The pause menu in the running game, played through the scripted pads as a
// person plays it: START in a versus fight opens the menu for that player
// with the versus items, the cursor moves and wraps, and each way out does
// what it says: Continue, START and cancel go back to the fight, a declined
// confirmation goes back to the menu, Character Select and Main Menu leave
// the battle once confirmed. Sound, Button and Keyboard Settings open over
// the menu with their heading and the chosen row's cursor (held against
// golden pictures), ask for no file the game does not ship, and close with
// the key their guide names as Back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/hud/cockpit_life_gauge.h"
#include "battle/loop/round_intro.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "gfx/golden_image.h"
#include "input/pad_config.h"
#include "menu/option_controller_page.h"
#include "menu/option_keyboard_page.h"
#include "scene/pad_set_screen.h"
#include "shell/scene_state.h"
#include "sprite/script_table_readers.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToFight = 3000;
constexpr int64_t kMenuFrames = 60;
// The main menu's versus item and, in its sub-menu, versus player.
constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusPlayer = 0;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
// The round's set-up has run (the flow's words are the last battle's until
// it does) and "Fight" has been called.
bool Fighting() {
    return InScene(kSceneBattle) && g_SceneEntered == kEnteredNone && BtlRoundFlow_IsPastFadeIn() &&
           g_BtlRoundIntroState == 0 && BtlPause_GetKind() == kBtlPauseNone;
}
CBtlPauseMenu* Menu() { return BtlPauseMenu_Get(); }
bool MenuTakesInput() { return Menu() && Menu()->phase == kPausePhaseActive && Menu()->inputActive; }
bool Resumed() { return !Menu() && BtlPause_GetKind() == kBtlPauseNone; }

// One press of `button` on pad 1 (held 3 frames), and the frames after it.
void Press(GameRun& game, const std::string& button, int frames = 8) {
    game.Input("1 pad1 " + button + "\n1 pad2\n4 pad1\n");
    for (int i = 0; i < frames; ++i) game.Step();
}

// Both players take the first fighter and colour and the fight begins.
void ChooseAndFight(GameRun& game) {
    ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, kToFight));
    game.Input("1 pad1 a\n1 pad2 a\n5 pad1\n5 pad2\n40 pad1 a\n40 pad2 a\n44 pad1\n44 pad2\n80 pad1 a\n84 pad1\n");
    ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;
}

void Pause(GameRun& game) {
    Press(game, "start", 0);
    ASSERT_TRUE(game.StepUntil(MenuTakesInput, kMenuFrames));
    EXPECT_EQ(BtlPause_GetKind(), kBtlPauseMenu);
}

std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const auto& item : Menu()->items.items) labels.push_back(item->text);
    return labels;
}

// Both panels' titles stand below the cockpit's life bars, whose gauge
// frames reach down to the page's frame.
void ExpectTitlesBelowTheLifeBars(const COptionController& page) {
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    ASSERT_TRUE(cockpit && cockpit->life[0] && cockpit->life[1]);
    for (int32_t panel = 0; panel < kControllerPanels; ++panel) {
        SCOPED_TRACE(panel);
        const SysSheetRect title = page.TitleRect(panel);
        EXPECT_GT(title.w, 0);
        EXPECT_GT(title.h, 0);
        for (const auto& life : cockpit->life) {
            const SysSheetRect bar = life->GaugeRect();
            const bool apart = title.y >= bar.y + bar.h || title.x + title.w <= bar.x || title.x >= bar.x + bar.w;
            EXPECT_TRUE(apart) << "title at " << title.x << "," << title.y << " over the life bar at " << bar.x << ","
                               << bar.y << " " << bar.w << "x" << bar.h;
        }
    }
}

// The keyboard page's title stands inside the page's frame, which covers the
// battle clock and the life bars' inner ends where it lies; the clock and the
// bars show only above the frame.
void ExpectTitleInsideTheFrame(const KeyboardPage& page) {
    const SysSheetRect title = page.TitleRect();
    const SysSheetRect frame = page.FrameRect();
    EXPECT_GT(title.w, 0);
    EXPECT_GE(title.x, frame.x);
    EXPECT_LE(title.x + title.w, frame.x + frame.w);
    EXPECT_GE(title.y, frame.y) << "the title stands above the frame, over the clock";
    EXPECT_LE(title.y + title.h, frame.y + frame.h);
}

TEST(PauseMenuMatch, StartOpensTheVersusMenuAndEachChoiceDoesWhatItSays) {
    const TempFolder user{"talvorin-pause-menu"};
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 5}, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusPlayer));
        ChooseAndFight(game);

        Pause(game);
        EXPECT_EQ(Menu()->player, 0);
        EXPECT_EQ(Menu()->params.kind, kPauseKindVersus);
        const std::vector<std::string> versus = {"Continue",          "Command List",      "Sound Settings",
                                                 "Button Settings",   "Keyboard Settings", "Character Select",
                                                 "Main Menu"};
        EXPECT_EQ(Labels(), versus);
        // The cursor moves by one and wraps at both ends.
        Press(game, "down");
        Press(game, "down");
        EXPECT_EQ(Menu()->cursor, 2);
        Press(game, "up");
        Press(game, "up");
        Press(game, "up");
        EXPECT_EQ(Menu()->cursor, 6);
        Press(game, "down");
        EXPECT_EQ(Menu()->cursor, 0);

        // Each way back to the fight: Continue, START, cancel.
        for (const char* button : {"a", "start", "b"}) {
            SCOPED_TRACE(button);
            if (!Menu()) Pause(game);
            ASSERT_TRUE(Menu());
            Press(game, button, 0);
            EXPECT_TRUE(game.StepUntil(Resumed, kMenuFrames));
            EXPECT_EQ(g_SceneState.scene, kSceneBattle);
            const int32_t clock = g_BtlModeInfo.frameCounter;
            for (int i = 0; i < 10; ++i) game.Step();
            EXPECT_GT(g_BtlModeInfo.frameCounter, clock) << "the fight goes on";
        }

        // Character Select asks first; declining keeps the menu as it was.
        Pause(game);
        for (int i = 0; i < 5; ++i) Press(game, "down");
        ASSERT_EQ(Menu()->cursor, 5);
        Press(game, "a", 16);
        EXPECT_FALSE(Menu()->inputActive) << "the confirmation takes the pad";
        Press(game, "b", 0);
        ASSERT_TRUE(game.StepUntil(MenuTakesInput, kMenuFrames));
        EXPECT_EQ(Menu()->cursor, 5);
        EXPECT_EQ(g_SceneState.scene, kSceneBattle);
        // Accepting leaves for character select.
        Press(game, "a", 16);
        Press(game, "a", 0);
        EXPECT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, kMenuFrames));
        EXPECT_EQ(BtlPause_GetKind(), kBtlPauseNone);

        // A new fight; Main Menu, confirmed, leaves for the title.
        ChooseAndFight(game);
        Pause(game);
        Press(game, "up");
        ASSERT_EQ(Menu()->cursor, 6);
        Press(game, "a", 16);
        Press(game, "a", 0);
        EXPECT_TRUE(game.StepUntil([] { return InScene(kSceneTitle); }, kMenuFrames));
    });
    EXPECT_EQ(status, 0);
}

// A keyboard player in a fight against the CPU opens each settings screen
// from the pause menu, as its guide reads it: J decides, K goes back (START,
// Return, on the keyboard page, where K is a key to bind). The screen stands
// open over the menu, which takes no input, until its Back key closes it;
// Button Settings left without a change keeps the pad's layout.
TEST(PauseMenuMatch, EachSettingsScreenShowsItsHeadingAndCursorAndClosesWithBack) {
    const TempFolder user{"talvorin-pause-settings"};
    const int status = GameRun::Play({{}, user.Path(), {}, 5}, [](GameRun& game) {
        const auto key = [&](const std::string& name, int frames) {
            game.Input("1 key " + name + "\n4 key -\n");
            for (int i = 0; i < frames; ++i) game.Step();
        };
        ASSERT_TRUE(game.WalkToMode("key J", "key S", kVersusItem, 1));
        game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
        ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;
        key("Return", 0);
        ASSERT_TRUE(game.StepUntil(MenuTakesInput, kMenuFrames));
        const std::vector<int32_t> layout(PadConfig_GetRecord(0)->assignment,
                                         PadConfig_GetRecord(0)->assignment + kGameButtonRows);
        // Sound Settings is the third item, Button Settings the fourth,
        // Keyboard Settings the fifth.
        for (int32_t item : {2, 3, 4}) {
            SCOPED_TRACE(item);
            while (Menu()->cursor != item) key("S", 8);
            key("J", 30);  // the page's opening
            ASSERT_FALSE(Menu()->inputActive) << "the settings screen takes the keys";
            const COptionCSComponent* page = Menu()->SettingsScreen()->Page();
            if (const auto* buttons = dynamic_cast<const COptionController*>(page))
                ExpectTitlesBelowTheLifeBars(*buttons);
            else
                EXPECT_NE(item, 3) << "Button Settings opens the controller page";
            if (const auto* keys = dynamic_cast<const KeyboardPage*>(page))
                ExpectTitleInsideTheFrame(*keys);
            else
                EXPECT_NE(item, 4) << "Keyboard Settings opens the keyboard page";
            game.Screenshot();
            game.Step();
            // On the keyboard page K is a key to bind: START (Return) goes back.
            const char* back = item == 4 ? "Return" : "K";
            key(back, 0);
            ASSERT_TRUE(game.StepUntil(MenuTakesInput, kMenuFrames)) << back << " leaves the settings screen";
            EXPECT_EQ(Menu()->cursor, item);
        }
        EXPECT_EQ(std::vector<int32_t>(PadConfig_GetRecord(0)->assignment,
                                      PadConfig_GetRecord(0)->assignment + kGameButtonRows),
                  layout);
        key("K", 0);
        EXPECT_TRUE(game.StepUntil(Resumed, kMenuFrames));
    });
    EXPECT_EQ(status, 0);
    // Nothing the screens ask for is missing from the game folder.
    std::ifstream logFile(user.Path() / "talvorin.log");
    const std::string log{std::istreambuf_iterator<char>(logFile), {}};
    ASSERT_FALSE(log.empty()) << "the run's log";
    EXPECT_EQ(log.find("cannot load"), std::string::npos) << log;
    const char* const goldens[] = {"pause_sound_settings", "pause_button_settings", "pause_keyboard_settings"};
    for (int32_t shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(goldens[shot]);
        char name[16];
        std::snprintf(name, sizeof name, "%08d.png", shot);
        std::ifstream in(user.Path() / "ScreenShot" / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ImagePixels picture;
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture));
        ExpectMatchesGolden(ImageHalved(picture), std::string(TALVORIN_PAUSE_GOLDENS) + "/" + goldens[shot] + ".png");
    }
}

}  // namespace
