// The battle's menus of a game set to Japanese, in the running game: the
// training menu and a versus fight's pause menu name their buttons' actions
// in their key guides in Japanese, the word between two buttons that do the
// same included. Each guide's band is kept as a golden. In the versus fight
// the name plate of the side no player's name stands for and the
// hold-to-pause gauge's words are Japanese too, and so are the winner
// demo's words after it; both screens are kept.
#include "training_game.h"

#include <filesystem>

#include "battle/hud/player_plate.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "chara/state/battle_side_record.h"
#include "files/code_page.h"
#include "flow/win_demo.h"
#include "gfx/golden_image.h"
#include "menu/system_setting_record.h"
#include "scene/sys_string.h"
#include "support/game_run_language.h"
#include "support/temp_folder.h"

using namespace training_game;

namespace {

// Frames from the fight to the winner demo's menu.
constexpr int64_t kToWinDemo = 6000;

// The main menu's versus item and, in its sub-menu, versus player.
constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusPlayer = 0;

// The first screenshot of the run in `user`: its key guide's band across
// the foot of the screen matches the golden `name`.
void ExpectKeyGuide(const TempFolder& user, const std::string& name) {
    const ImagePixels screen = GameRun_FirstScreenshot(user.Path());
    ASSERT_FALSE(screen.argb.empty());
    EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(screen, 0, 664, 1280, 48),
                                  std::string(TALVORIN_TRAINING_GOLDENS) + "/" + name),
              size_t(1000))
        << "no key guide";
}

// The text in the game's code page.
std::string Japanese(const char* utf8) {
    std::string text;
    EXPECT_TRUE(CodePage_FromUtf8(CodePage_Japanese, utf8, text)) << utf8;
    return text;
}

// How many pixels of the rectangle are light grey to white: the words drawn
// there, lighter than the stage's sky around them.
int32_t WhitePixels(const ImagePixels& screen, int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t white = 0;
    for (const uint32_t pixel : GameRun_Cut(screen, x, y, width, height).argb)
        white += (pixel >> 16 & 0xFF) > 170 && (pixel >> 8 & 0xFF) > 170 && (pixel & 0xFF) > 170;
    return white;
}

bool PauseMenuShown() {
    const CBtlPauseMenu* menu = BtlPauseMenu_Get();
    return menu && menu->phase == kPausePhaseActive && menu->inputActive && menu->menuAlpha == 255;
}

}  // namespace

TEST(TrainingMenuLanguageGame, TheKeyGuideOfAJapaneseGameIsJapanese) {
    const TempFolder user{"talvorin-training-japanese"};
    GameRun_SetLanguage(user.Path(), "Japanese");
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [](GameRun& game) {
        ReachFight(game);
        OpenMenu(game);
        ASSERT_TRUE(game.StepUntil([] { return Menu()->windowAlpha == 255; }, kMenuFrames));
        game.Screenshot();
        game.Step();
    });
    ASSERT_EQ(status, 0);
    ExpectKeyGuide(user, "training_key_guide_japanese.png");
}

TEST(TrainingMenuLanguageGame, AJapaneseVersusFightNamesItsPlatesThePauseAndTheKeyGuideInJapanese) {
    const TempFolder user{"talvorin-pause-japanese"};
    GameRun_SetLanguage(user.Path(), "Japanese");
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 5}, [&](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusPlayer));
        // Both players take the first fighter and colour.
        game.Input("1 pad1 a\n1 pad2 a\n5 pad1\n5 pad2\n40 pad1 a\n40 pad2 a\n44 pad1\n44 pad2\n80 pad1 a\n84 pad1\n");
        ASSERT_TRUE(game.StepUntil(
            [] { return RoundRunning() && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }, kToFight))
            << "scene " << g_SceneState.scene;
        // Player 2 plays as a guest: the plate names the side from the
        // Japanese table.
        EXPECT_EQ(BtlPlate_Profile(1, g_BtlPlayerRecords[1].chara).name, Japanese("プレイヤー2"));
        // With hold-to-pause on (the rule page's item), START held 12
        // frames fills the gauge under who pauses, in Japanese.
        EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrPlayerPause), 1), Japanese("プレイヤー1 ポーズ"));
        SystemSetting_Live().SetByte(kSetOverlayMenuHold, 1);
        game.Input("1 pad1 start\n1 pad2\n40 pad1\n");
        for (int i = 0; i < 11; ++i) game.Step();
        game.Screenshot();
        game.Step();
        EXPECT_EQ(g_BtlPauseHold.counter, 12) << "the hold counts its frames";
        const ImagePixels fight = GameRun_FirstScreenshot(user.Path());
        ASSERT_FALSE(fight.argb.empty());
        EXPECT_GT(WhitePixels(fight, 440, 126, 400, 28), 150) << "the gauge's words";
        EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(fight, 440, 126, 400, 28),
                                      std::string(TALVORIN_TRAINING_GOLDENS) + "/hold_pause_words_japanese.png"),
                  size_t(100));
        EXPECT_GT(WhitePixels(fight, 900, kBtlNameBandTop, 280, kBtlNameBandHeight), 50) << "player 2's plate";
        EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(fight, 900, kBtlNameBandTop, 280, kBtlNameBandHeight),
                                      std::string(TALVORIN_TRAINING_GOLDENS) + "/name_plate_japanese.png"),
                  size_t(100));
        // The screen is kept; the key guide's shot that follows is the run's
        // first again.
        const std::filesystem::path shot = user.Path() / "ScreenShot" / "00000000.png";
        std::filesystem::create_directories(TALVORIN_SCREENSHOT_DIR);
        std::filesystem::copy_file(shot, std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "versus_japanese_hold_pause.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(shot);
        // Held on, the pause menu opens.
        ASSERT_TRUE(game.StepUntil(PauseMenuShown, kMenuFrames)) << "the pause menu did not open";
        game.Screenshot();
        game.Step();
        ExpectKeyGuide(user, "pause_key_guide_japanese.png");
        std::filesystem::remove(shot);

        // Back to the fight, whose rounds end by time-over, won by player 1:
        // the winner demo names the winner, the rounds and its menu in
        // Japanese.
        Press(game, "b", 0);
        ASSERT_TRUE(game.StepUntil([] { return BtlPause_GetKind() == kBtlPauseNone; }, kMenuFrames));
        ASSERT_TRUE(game.StepUntil(
            [] {
                g_BtlRoundState.winnerOverride = 0;
                if (RoundRunning() && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0)
                    g_BtlRoundTimer.expired = 1;
                return g_SceneState.scene == kSceneWinDemo && WinDemo_Scene().phase == kWinDemoMenu;
            },
            kToWinDemo))
            << "scene " << g_SceneState.scene;
        EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrSideWins), 1), Japanese("1Pの勝利"));
        EXPECT_STREQ(SysString_Get(kSysStrRematch), Japanese("再戦").c_str());
        game.Screenshot();
        game.Step();
    });
    ASSERT_EQ(status, 0);
    const ImagePixels demo = GameRun_FirstScreenshot(user.Path());
    ASSERT_FALSE(demo.argb.empty());
    EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(demo, 790, 170, 400, 430),
                                  std::string(TALVORIN_TRAINING_GOLDENS) + "/win_demo_menu_japanese.png"),
              size_t(1000))
        << "the winner demo's words";
    std::filesystem::copy_file(user.Path() / "ScreenShot" / "00000000.png",
                               std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "versus_japanese_win_demo.png",
                               std::filesystem::copy_options::overwrite_existing);
}
