// The default colours in the running game, played at the keyboard: main
// menu, Customize, Colours, Default Colours; the fighter grid on Kesra, her
// colour list from colour 1 three to the right to colour 4 (number 3),
// decided; back to the main menu, whose auto-save keeps it; Single Player,
// whose colour select opens on Kesra in colour 3. The game then starts
// again on a copy of the user folder and walks into Kesra's colour list,
// which opens on colour 3. Screenshots: the grid with Kesra's preview, the
// colour list on the new default, the single-player colour select, and the
// restarted game's colour list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "charaselect/select_records.h"
#include "menu/main_menu.h"
#include "menu/single/single_menu.h"
#include "playercard/colour_list_restart.h"
#include "playercard/customize_play_support.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/customize/default_colours.h"
#include "playercard/record/player_result.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/restarted_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCustomizeItem = 4;
constexpr int32_t kKesra = 0;
constexpr int32_t kChosenColour = 3;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

void PlayDefaultColour(GameRun& game) {
    ASSERT_TRUE(game.WalkToMainMenu("key J"));
    game.ChooseMode("key J", "key S", kCustomizeItem, -1);
    ASSERT_TRUE(Showing(game, kCustomizeTop)) << "scene " << g_SceneState.scene;
    // The colours' sub-list, its default colours.
    Key(game, "S");
    Settle(game, 8);
    Key(game, "J");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeDefaultColourCharas));
    auto& grid = *static_cast<CCustomizeMenuDefaultColorCSel*>(Scene().menu);
    ASSERT_TRUE(game.StepUntil([&grid] { return grid.Frame() > kDefaultColourInputFrame + 20; }, 200));
    EXPECT_EQ(CustomizeColorChara, kKesra) << "the grid starts on the order's first fighter";
    Shot(game);
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeColourList));
    auto& list = *static_cast<CCustomizeMenuColor*>(Scene().menu);
    ASSERT_EQ(list.Items().size(), 47u);
    EXPECT_EQ(list.Cursor(), 0) << "the list opens on the default colour";
    for (int32_t i = 0; i < kChosenColour; ++i) {
        Key(game, "D");
        Settle(game, 6);
    }
    ASSERT_EQ(list.Cursor(), kChosenColour);
    Key(game, "J");
    EXPECT_EQ(PlayerResult_GetDefaultColour(PlayerResult_GetLocalRecord(), kKesra), kChosenColour);
    Settle(game, 12);
    Shot(game);

    // Back to the grid, which shows at once, the top menu and the main menu,
    // which saves.
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeDefaultColourCharas));
    EXPECT_GE(static_cast<CCustomizeMenuDefaultColorCSel*>(Scene().menu)->Frame(), kDefaultColourInputFrame);
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));
    ASSERT_TRUE(LeaveCustomize(game));

    // Single Player, four places up: Kesra comes up in colour 3.
    ASSERT_TRUE(OpenSingleColourSelect(game, kCustomizeItem));
    EXPECT_EQ(SingleMenu_Get()->cursor, kKesra);
    EXPECT_EQ(g_CharaSelSides[0].color, kChosenColour);
    Settle(game, 30);
    Shot(game);
}

// Kesra's default colour in the profile the system save file on disk holds.
int32_t SavedDefaultColour(const fs::path& user) {
    const std::string bytes = RestartedGame_SystemSave(user);
    if (bytes.empty()) return -1;
    return uint8_t(bytes[kSystemPackedOffset + prb::kOptions + prb::kOptDefaultColour + kKesra]);
}

TEST(DefaultColoursPlay, KesrasDefaultColourSetInCustomizeIsTheSinglePlayerColourAndStays) {
    fs::remove_all(kShots);
    const fs::path user = kShots / "user";
    const int status = GameRun::Play({{}, user, {}, 1}, [](GameRun& game) { PlayDefaultColour(game); });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(SavedDefaultColour(user), kChosenColour) << "the auto-save kept it";

    // The restarted game into Kesra's colour list.
    const fs::path again = kShots / "again";
    const RestartedGame run = ColourListRestart_Run(user, again);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.screenshots, 1) << "the restarted game's colour list";
    EXPECT_EQ(SavedDefaultColour(again), kChosenColour);
}

}  // namespace
