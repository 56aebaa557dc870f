// The gallery played in the running game with a scripted pad, as a person
// plays it: from the main menu into scene 44, a locked picture bought with
// exactly its price, viewed, zoomed and paged, a voice played and paused,
// the rest of the voice folder bought at once, a music track played, and
// back to the main menu, whose auto-save keeps the purchases. The game then
// starts again on a copy of the user folder: the bought picture is open, and so
// is the picture that follows the bought voice's key.
// Screenshots: the category menu, the grid, the purchase dialog, the viewer
// zoomed, the sound player, and the grid after the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/scene_fade.h"
#include "gfx/image_pixels.h"
#include "menu/gallery/gallery_scene.h"
#include "menu/gallery/player_points.h"
#include "menu/main_menu.h"
#include "replay/save/system_save_flow.h"
#include "scene/movie_screen.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "support/game_run.h"
#include "gallery_pad_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kGalleryItem = 5;
constexpr int32_t kPicturePrice = 500;
constexpr int32_t kVoiceFolderPrice = 300;
constexpr int32_t kBoughtPictureFlag = 2;
constexpr int32_t kCheerFlag = 1025;
constexpr int32_t kDecideFlag = 1026;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

GalleryScene& G() { return *Gallery_Get(); }

// The gallery in the state with no fade running, so that it takes input.
bool InState(GameRun& game, int32_t state) {
    return game.StepUntil([state] { return Gallery_Get() && G().state == state && !g_SceneFade.active; }, 600);
}

// Accepts the open yes/no dialog: the cursor starts on "no".
void Accept(GameRun& game) {
    GalleryPad_Press(game, "left");
    GalleryPad_Press(game, "a");
}

void PlayGallery(GameRun& game) {
    game.WalkToMode("pad1 a", "pad1 down", kGalleryItem, -1);
    ASSERT_TRUE(InState(game, kGalleryCategories)) << "scene " << g_SceneState.scene;
    GalleryPad_Shot(game);

    // Illustrations: one open picture, the picture for sale, two locked.
    GalleryPad_Press(game, "a");
    ASSERT_EQ(G().state, kGalleryGrid);
    GalleryPad_Press(game, "right");
    const GalleryEntry* forSale = GalleryGrid_SelectedEntry(&G().grid);
    ASSERT_NE(forSale, nullptr);
    EXPECT_EQ(forSale->flag, kBoughtPictureFlag);
    EXPECT_FALSE(GalleryFlag_IsOpen(kBoughtPictureFlag));
    GalleryPad_Shot(game);

    // Bought with exactly its price.
    PlayerPoints_Set(kPicturePrice);
    GalleryPad_Press(game, "a");
    ASSERT_EQ(G().state, kGalleryPurchase);
    GalleryPad_Shot(game);
    Accept(game);
    ASSERT_TRUE(InState(game, kGalleryGrid));
    EXPECT_EQ(PlayerPoints_Get(), 0u);
    EXPECT_TRUE(GalleryFlag_IsOpen(kBoughtPictureFlag));

    // The viewer: zoomed in with the right trigger, then the second page.
    GalleryPad_Press(game, "a");
    ASSERT_TRUE(InState(game, kGalleryViewer));
    ASSERT_NE(G().viewer.texture, nullptr);
    const float fit = G().viewer.minScale;
    EXPECT_FLOAT_EQ(fit, Gallery_FitScale(640, 960));
    game.Input("1 pad1 rt\n31 pad1\n");
    for (int32_t i = 0; i < 32; ++i) game.Step();
    EXPECT_GT(G().viewer.scale, fit + 0.3f);
    GalleryPad_Shot(game);
    GalleryPad_Press(game, "a");
    ASSERT_TRUE(InState(game, kGalleryViewer));
    EXPECT_EQ(G().viewer.page, 1);
    EXPECT_FLOAT_EQ(G().viewer.scale, fit) << "a new page is fitted again";
    GalleryPad_Press(game, "b");
    ASSERT_EQ(G().state, kGalleryGrid);

    // Voices: the first line played, paused, then the rest bought at once.
    GalleryPad_Press(game, "b");
    for (int32_t i = 0; i < kGalleryVoice; ++i) GalleryPad_Press(game, "down");
    GalleryPad_Press(game, "a");
    GalleryPad_Press(game, "a");
    ASSERT_EQ(G().state, kGallerySoundPlayer);
    ASSERT_TRUE(game.StepUntil([] { return G().sound.Ready() && !g_SceneFade.active; }, 600));
    ASSERT_EQ(G().sound.RowCount(), 3);
    GalleryPad_Press(game, "a", 3);
    EXPECT_EQ(G().sound.Playing(), 0);
    EXPECT_FALSE(G().sound.Paused());
    GalleryPad_Shot(game);
    GalleryPad_Press(game, "a", 3);
    EXPECT_EQ(G().sound.Playing(), 0);
    EXPECT_TRUE(G().sound.Paused()) << "decide on the playing voice pauses it";
    PlayerPoints_Set(kVoiceFolderPrice);
    EXPECT_EQ(G().sound.BuyAllTotal(), kVoiceFolderPrice);
    GalleryPad_Press(game, "start");
    ASSERT_TRUE(G().sound.DialogOpen());
    Accept(game);
    EXPECT_FALSE(G().sound.DialogOpen());
    EXPECT_EQ(PlayerPoints_Get(), 0u);
    EXPECT_TRUE(GalleryFlag_IsOpen(kCheerFlag));
    EXPECT_TRUE(GalleryFlag_IsOpen(kDecideFlag));
    // Nothing is left to buy: the one-button notice.
    GalleryPad_Press(game, "start");
    ASSERT_TRUE(G().sound.DialogOpen());
    EXPECT_EQ(G().sound.Dialog().kind, kDlgButtonsOk);
    GalleryPad_Press(game, "a");
    GalleryPad_Press(game, "b");
    ASSERT_TRUE(InState(game, kGalleryGrid));

    // Music: the first track plays.
    GalleryPad_Press(game, "b");
    GalleryPad_Press(game, "down");
    GalleryPad_Press(game, "a");
    GalleryPad_Press(game, "a");
    ASSERT_TRUE(game.StepUntil([] { return G().sound.Ready() && !g_SceneFade.active; }, 600));
    // Drawn while the track starts: the music player's thread works in real
    // time, and undrawn frames pass too quickly for it to start in a press.
    game.DrawEveryFrame(true);
    GalleryPad_Press(game, "a");
    game.DrawEveryFrame(false);
    EXPECT_EQ(Bgm_GetPlayingNo(), 0);
    GalleryPad_Press(game, "b");
    ASSERT_TRUE(InState(game, kGalleryGrid));

    // The movie plays on the movie screen until cancel.
    GalleryPad_Press(game, "b");
    for (int32_t i = kGalleryBgm; i > kGalleryMovie; --i) GalleryPad_Press(game, "up");
    GalleryPad_Press(game, "a");
    GalleryPad_Press(game, "a", 30);
    ASSERT_EQ(G().state, kGalleryMoviePlaying);
    EXPECT_EQ(g_MovieScreen.opened, 1);
    GalleryPad_Press(game, "b");
    EXPECT_EQ(G().state, kGalleryGrid);
    EXPECT_EQ(g_MovieScreen.opened, 0);

    // Back to the main menu, whose entry saves.
    GalleryPad_Press(game, "b");
    for (int32_t i = kGalleryMovie; i > kGalleryMain; --i) GalleryPad_Press(game, "up");
    GalleryPad_Press(game, "b");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneMainMenu && !Gallery_Get(); }, 120));
    ASSERT_TRUE(game.StepUntil([] { return !SaveDataFlow_IsBusy(); }, 600));

    // The next visit: the picture that follows the bought voice is open. Its
    // picture is not in the sample data: the viewer shows nothing, and
    // cancel still leaves it.
    ASSERT_TRUE(game.StepUntil([] { return MainMenu_State() == kMainMenuInput; }, 600));
    GalleryPad_Press(game, "a");
    ASSERT_TRUE(InState(game, kGalleryCategories));
    GalleryPad_Press(game, "a");
    for (int32_t i = 0; i < 3; ++i) GalleryPad_Press(game, "right");
    const GalleryEntry* keyed = GalleryGrid_SelectedEntry(&G().grid);
    ASSERT_NE(keyed, nullptr);
    EXPECT_TRUE(GalleryFlag_IsOpen(keyed->flag));
    GalleryPad_Press(game, "a");
    ASSERT_TRUE(InState(game, kGalleryViewer));
    EXPECT_EQ(G().viewer.texture, nullptr);
    GalleryPad_Press(game, "b");
    EXPECT_EQ(G().state, kGalleryGrid);
    GalleryPad_Press(game, "b");
    GalleryPad_Press(game, "b");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneMainMenu && !Gallery_Get(); }, 120));
}

// The grid of illustrations after a restart, as the game binary shows it.
std::string RestartScript() {
    std::string lines;
    const auto press = [&lines](int32_t frame, const char* key) {
        lines += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 4) + " key\n";
    };
    // Decide skips the opening movie, which plays on the wall clock, so the
    // title takes the start at the same frame in a run without drawing.
    press(540, "J");
    press(620, "Return");
    for (int32_t i = 0; i < kGalleryItem; ++i) press(730 + 12 * i, "S");
    press(820, "J");
    press(920, "J");
    return lines;
}

ImagePixels ReadPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ImagePixels image;
    Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &image);
    return image;
}

// An open thumbnail is painted in colour; a locked one is grey.
bool CellInColour(const ImagePixels& shot, int32_t cell) {
    const uint32_t p = shot.argb[size_t(200 * shot.width + 464 + 130 * cell)];
    const int32_t r = int32_t(p >> 16 & 0xFF), g = int32_t(p >> 8 & 0xFF), b = int32_t(p & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 40;
}

TEST(GalleryPlay, PurchasesViewingAndTheSoundPlayerKeepOverARestart) {
    fs::remove_all(kShots);
    const fs::path user = kShots / "user";
    const int status = GameRun::Play({{}, user, "1 pad1\n", 1}, [](GameRun& game) {
        PlayGallery(game);
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The restarted game gets a copy of the player's folder: the first run's
    // instance lock stays with this process until it ends.
    const fs::path again = kShots / "again";
    fs::create_directories(again);
    for (const char* kept : {"Save", "winsave", "store_user.txt", "lobby_secret"})
        fs::copy(user / kept, again / kept, fs::copy_options::recursive);
    const fs::path input = kShots / "restart.txt";
    std::ofstream(input) << RestartScript();
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                TALVORIN_GAME_BINARY + "' --no-draw --no-demo --seed 1 --frames 1000 --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + again.string() +
                                "' --screenshot-frames 990 --input '" + input.string() + "' > '" +
                                (kShots / "restart.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::path shot;
    for (const auto& entry : fs::directory_iterator(again / "ScreenShot")) shot = entry.path();
    const ImagePixels grid = ReadPng(shot);
    ASSERT_EQ(grid.width, 1280);
    EXPECT_TRUE(CellInColour(grid, 0)) << "open from the start";
    EXPECT_TRUE(CellInColour(grid, 1)) << "bought";
    EXPECT_FALSE(CellInColour(grid, 2)) << "still locked";
    EXPECT_TRUE(CellInColour(grid, 3)) << "follows the bought voice's key";
}

}  // namespace
