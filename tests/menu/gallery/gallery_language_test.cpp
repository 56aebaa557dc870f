// The gallery of a game set to Japanese, in the running game: from the main
// menu into the gallery with a scripted pad, its category menu names the
// categories in Japanese. The label column is kept as a golden.
#include <gtest/gtest.h>

#include <string>

#include "flow/scene_fade.h"
#include "gfx/golden_image.h"
#include "menu/gallery/gallery_scene.h"
#include "support/game_run.h"
#include "support/game_run_language.h"
#include "support/temp_folder.h"
#include "gallery_pad_steps.h"

namespace {

constexpr int32_t kGalleryItem = 5;

}  // namespace

TEST(GalleryLanguage, AJapaneseGameNamesTheCategoriesInJapanese) {
    const TempFolder user{"talvorin-gallery-japanese"};
    GameRun_SetLanguage(user.Path(), "Japanese");
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 1}, [](GameRun& game) {
        game.WalkToMode("pad1 a", "pad1 down", kGalleryItem, -1);
        ASSERT_TRUE(game.StepUntil(
            [] { return Gallery_Get() && Gallery_Get()->state == kGalleryCategories && !g_SceneFade.active; }, 600));
        GalleryPad_Shot(game);
    });
    ASSERT_EQ(status, 0);
    const ImagePixels screen = GameRun_FirstScreenshot(user.Path());
    ASSERT_FALSE(screen.argb.empty());
    // The category labels' column.
    EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(screen, 60, 90, 320, 490),
                                  std::string(TALVORIN_MENU_GOLDENS) + "/gallery_categories_jp.png"),
              size_t(10000))
        << "no category labels";
}
