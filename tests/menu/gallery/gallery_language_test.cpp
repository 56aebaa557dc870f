// The gallery of a game set to Japanese, in the running game: from the main
// menu into the gallery with a scripted pad, its category menu names the
// categories in Japanese, and the illustrations' open thumbnail carries its
// word in Japanese. The label column and the thumbnails are kept as goldens.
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

bool InState(int32_t state) { return Gallery_Get() && Gallery_Get()->state == state && !g_SceneFade.active; }

struct Cut {
    int32_t x, y, width, height;
};

// A Japanese game walked into the gallery's category menu, where `there`
// goes on and takes one screenshot: its rectangle `cut` matches the golden
// `golden`.
void ExpectJapaneseGallery(const std::string& folder, const GameRun::Body& there, Cut cut, const std::string& golden) {
    const TempFolder user{folder};
    GameRun_SetLanguage(user.Path(), "Japanese");
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 1}, [&](GameRun& game) {
        game.WalkToMode("pad1 a", "pad1 down", kGalleryItem, -1);
        ASSERT_TRUE(game.StepUntil([] { return InState(kGalleryCategories); }, 600));
        there(game);
    });
    ASSERT_EQ(status, 0);
    const ImagePixels screen = GameRun_FirstScreenshot(user.Path());
    ASSERT_FALSE(screen.argb.empty());
    EXPECT_GT(ExpectMatchesGolden(GameRun_Cut(screen, cut.x, cut.y, cut.width, cut.height),
                                  std::string(TALVORIN_MENU_GOLDENS) + "/" + golden),
              size_t(10000))
        << "nothing drawn where " << golden << " shows";
}

}  // namespace

TEST(GalleryLanguage, AJapaneseGameNamesTheCategoriesInJapanese) {
    // The category labels' column.
    ExpectJapaneseGallery("talvorin-gallery-japanese", GalleryPad_Shot, {60, 90, 320, 490}, "gallery_categories_jp.png");
}

TEST(GalleryLanguage, AJapaneseGamesThumbnailsCarryJapaneseWords) {
    // The illustrations (the first picture open, the others locked): the
    // grid's row of thumbnails.
    ExpectJapaneseGallery(
        "talvorin-gallery-thumbnails-japanese",
        [](GameRun& game) {
            GalleryPad_Press(game, "a");
            ASSERT_TRUE(game.StepUntil([] { return InState(kGalleryGrid); }, 600));
            GalleryPad_Shot(game);
        },
        {390, 66, 536, 280}, "gallery_thumbnails_jp.png");
}
