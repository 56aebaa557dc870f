// The battle's menus of a game set to Japanese, in the running game: the
// training menu and a versus fight's pause menu name their buttons' actions
// in their key guides in Japanese, the word between two buttons that do the
// same included. Each guide's band is kept as a golden.
#include "training_game.h"

#include "gfx/golden_image.h"
#include "support/game_run_language.h"
#include "support/temp_folder.h"

using namespace training_game;

namespace {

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

TEST(TrainingMenuLanguageGame, ThePauseMenuKeyGuideOfAJapaneseGameIsJapanese) {
    const TempFolder user{"talvorin-pause-japanese"};
    GameRun_SetLanguage(user.Path(), "Japanese");
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 5}, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusPlayer));
        // Both players take the first fighter and colour.
        game.Input("1 pad1 a\n1 pad2 a\n5 pad1\n5 pad2\n40 pad1 a\n40 pad2 a\n44 pad1\n44 pad2\n80 pad1 a\n84 pad1\n");
        ASSERT_TRUE(game.StepUntil(
            [] { return RoundRunning() && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }, kToFight))
            << "scene " << g_SceneState.scene;
        Press(game, "start", 0);
        ASSERT_TRUE(game.StepUntil(PauseMenuShown, kMenuFrames)) << "the pause menu did not open";
        game.Screenshot();
        game.Step();
    });
    ASSERT_EQ(status, 0);
    ExpectKeyGuide(user, "pause_key_guide_japanese.png");
}
