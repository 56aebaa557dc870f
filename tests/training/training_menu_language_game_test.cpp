// The training menu of a game set to Japanese, in the running game: its key
// guide names its buttons' actions in Japanese, the word between two buttons
// that do the same included. The guide's band is kept as a golden.
#include "training_game.h"

#include "gfx/golden_image.h"
#include "support/game_run_language.h"
#include "support/temp_folder.h"

using namespace training_game;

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
    const ImagePixels screen = GameRun_FirstScreenshot(user.Path());
    ASSERT_FALSE(screen.argb.empty());
    // The key guide's band across the foot of the screen.
    EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(screen, 0, 664, 1280, 48),
                                  std::string(TALVORIN_TRAINING_GOLDENS) + "/training_key_guide_japanese.png"),
              size_t(1000))
        << "no key guide";
}
