// Customize in the running game, played at the keyboard as a person plays
// it: main menu, Customize, the card parts, the frame list; a frame bought
// with exactly its price (the balance ends at 0) goes on the card; in the
// card texts an info row is given an item; back at the top menu the card
// shows both; back to the main menu, whose auto-save keeps them. The game
// then starts again on a copy of the user folder and its customize top menu
// shows the same card. The scene asks the online resources for their
// system font as it loads and lets them go as it leaves. Last, customize is
// entered once more and the connection drops while the top menu still
// loads: the scene is let go (its loader joined) and the title follows.
// Screenshots: the top menu with its sub-list open, the frame list with a
// price and a locked row, the purchase dialog, the info item chooser, the
// top menu with the dressed card, and the restarted game's top menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow/customize_unlock.h"
#include "menu/main_menu.h"
#include "online/res/resource_record.h"
#include "playercard/card/info_rows.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/customize/item_lists.h"
#include "playercard/customize/top_menu.h"
#include "playercard/record/player_result.h"
#include "playercard/screenshot_pixels.h"
#include "replay/save/save_customize.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_leave.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "shell/scene_state.h"
#include "support/game_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCustomizeItem = 4;
constexpr int32_t kSilverFrame = 1;
constexpr int32_t kSilverPrice = 300;
constexpr int32_t kMatchesItem = 3;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

CustomizeSceneView Scene() { return CustomizeScene_View(); }

// The scene showing a sub-menu of the kind, faded in and taking input.
bool Showing(GameRun& game, int32_t kind) {
    return game.StepUntil(
        [kind] { return Scene().state == kCustomizeActive && Scene().currentKind == kind; }, 600);
}

void Key(GameRun& game, const std::string& key) { game.Press("key " + key); }

void Shot(GameRun& game) {
    game.Screenshot();
    game.Step();
}

// Accepts the open yes/no question: its cursor starts on "no".
void Accept(GameRun& game) {
    Key(game, "A");
    Key(game, "J");
    game.StepUntil([] { return !CustomizeMenu_DialogOpen(); }, 60);
}

void PlayCustomize(GameRun& game) {
    ASSERT_TRUE(game.WalkToMainMenu("key J"));
    game.ChooseMode("key J", "key S", kCustomizeItem, -1);
    ASSERT_TRUE(Showing(game, kCustomizeTop)) << "scene " << g_SceneState.scene;
    EXPECT_EQ(g_NetMenuRes.loadSteps, std::vector<int32_t>{kNetStepSystemFont}) << "the online system font asked for";
    EXPECT_TRUE(g_NetMenuRes.loadFinished) << "its load finished on the game thread";

    // The top menu: the player card item opens its sub-list.
    Key(game, "J");
    for (int32_t i = 0; i < 12; ++i) game.Step();
    Shot(game);

    // Card parts, then frames: the silver frame is for sale, the crimson one locked.
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeCardParts));
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeFrames));
    auto& list = *static_cast<CCustomizeItemList*>(Scene().menu);
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.StateText(*list.Rows()[2]), "Locked");
    PlayerResult_SetIp(kSilverPrice);
    Key(game, "S");
    ASSERT_EQ(list.Rows()[size_t(list.CursorRow())]->id, kSilverFrame);
    EXPECT_EQ(list.StateText(*list.Rows()[1]), "300 IP");
    EXPECT_EQ(list.PreviewBoard().partId[0], kSilverFrame) << "the upper card previews the frame under the cursor";
    Shot(game);

    // Bought with exactly its price: on the card at once, the balance 0.
    Key(game, "J");
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(CustomizeMenu_Dialog().kind, kDlgButtonsYesNo);
    for (int32_t i = 0; i < 10; ++i) game.Step();
    Shot(game);
    Accept(game);
    EXPECT_EQ(PlayerResult_GetIp(), 0u);
    EXPECT_TRUE(SaveOwnedItems_Has(kCardPartFrame, kSilverFrame));
    EXPECT_EQ(PlayerResult_GetCardPart(PlayerResult_GetLocalRecord(), kCardPartFrame), kSilverFrame);
    EXPECT_EQ(list.CurrentBoard().partId[0], kSilverFrame);
    EXPECT_EQ(list.StateText(*list.Rows()[1]), "Owned");

    // Back to the top menu, then the card texts and the first info row.
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeCardParts));
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));
    Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeCardTexts));
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeInfoItems));
    for (int32_t i = 0; i < kMatchesItem; ++i) Key(game, "S");
    Shot(game);
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeCardTexts));
    EXPECT_EQ(PlayerResult_Word(PlayerResult_GetLocalRecord(), prb::kInfoItems), uint32_t(kMatchesItem));
    EXPECT_EQ(SaveProfile_InfoRow(0), kMatchesItem);

    // The top menu's card shows the frame and the row, with its value.
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));
    for (int32_t i = 0; i < 12; ++i) game.Step();
    EXPECT_STREQ(static_cast<CCustomizeMenuTop*>(Scene().menu)->Board().rowText[0], "0 matches")
        << "the row reads the record's matches";
    Shot(game);

    // Back to the main menu, whose entry saves.
    Key(game, "K");
    Key(game, "K");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneMainMenu && !Scene().exists; }, 120));
    EXPECT_FALSE(g_NetMenuRes.loadFinished) << "let go with the scene";
    ASSERT_TRUE(game.StepUntil([] { return !SaveDataFlow_IsBusy() && MainMenu_State() == kMainMenuInput; }, 600));

    // Once more in, and the connection drops while the top menu loads on
    // its own thread: the scene goes, its loader joined, and the title follows.
    // Drawn from here on: the loads are not waited for, so the scene's
    // loader works in real time, and undrawn frames pass too quickly for
    // the top menu's load to be caught while it runs.
    game.DrawEveryFrame(true);
    SceneResourceThread_SetWaitOnPoll(false);
    Key(game, "J");
    ASSERT_TRUE(game.StepUntil([] { return Scene().state == kCustomizeMenuLoading; }, 120));
    SceneLeaveServices lost;
    lost.connectionLost = [] { return 1; };
    SceneLeave_SetServices(lost);
    game.Step();
    EXPECT_FALSE(Scene().exists);
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
    SceneLeave_SetServices(SceneLeaveServices{});
    SceneResourceThread_SetWaitOnPoll(true);
}

// The restarted game into customize, as the game binary plays it.
std::string RestartScript() {
    std::string lines;
    const auto press = [&lines](int32_t frame, const char* key) {
        lines += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 4) + " key\n";
    };
    // Decide skips the opening movie, which plays on the wall clock, so the
    // title takes the start at the same frame in a run without drawing.
    press(540, "J");
    press(620, "Return");
    for (int32_t i = 0; i < kCustomizeItem; ++i) press(730 + 12 * i, "S");
    press(820, "J");
    return lines;
}

// The card's frame at the top menu's card (the brightest pixel across its
// left edge, halfway down): the silver frame is grey, the gold one yellow.
bool SilverFrame(const ImagePixels& shot) {
    uint32_t p = 0;
    int32_t brightest = -1;
    for (int32_t x = 740; x < 758; ++x) {
        const uint32_t q = Pixel(shot, x, 232);
        const int32_t sum = int32_t(q >> 16 & 0xFF) + int32_t(q >> 8 & 0xFF) + int32_t(q & 0xFF);
        if (sum > brightest) brightest = sum, p = q;
    }
    const int32_t r = int32_t(p >> 16 & 0xFF), g = int32_t(p >> 8 & 0xFF), b = int32_t(p & 0xFF);
    return std::abs(r - b) < 40 && std::abs(r - g) < 40 && r > 100;
}

// Lettering on the card's first info row.
bool FirstRowLettered(const ImagePixels& shot) {
    int32_t bright = 0;
    for (int32_t y = 226; y < 246; ++y)
        for (int32_t x = 796; x < 900; ++x) bright += (Pixel(shot, x, y) & 0xFF) > 200 ? 1 : 0;
    return bright > 20;
}

TEST(CustomizePlay, AFrameBoughtAndAnInfoRowChosenStayOnTheCardOverARestart) {
    fs::remove_all(kShots);
    const fs::path user = kShots / "user";
    const int status = GameRun::Play({{}, user, {}, 1}, [](GameRun& game) {
        PlayCustomize(game);
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The restarted game gets a copy of the player's folder: the first run's
    // instance lock stays with this process until it ends.
    const fs::path again = kShots / "again";
    fs::create_directories(again);
    for (const char* kept : {"Save", "winsave", "store_user.txt", "lobby_secret"})
        if (fs::exists(user / kept)) fs::copy(user / kept, again / kept, fs::copy_options::recursive);
    const fs::path input = kShots / "restart.txt";
    std::ofstream(input) << RestartScript();
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                TALVORIN_GAME_BINARY + "' --no-draw --no-demo --seed 1 --frames 900 --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + again.string() +
                                "' --screenshot-frames 890 --input '" + input.string() + "' > '" +
                                (kShots / "restart.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::path shot;
    for (const auto& entry : fs::directory_iterator(again / "ScreenShot")) shot = entry.path();
    const ImagePixels top = ReadPng(shot);
    ASSERT_EQ(top.width, 1280);
    EXPECT_TRUE(SilverFrame(top)) << "the bought frame is on the card";
    EXPECT_TRUE(FirstRowLettered(top)) << "the chosen info row shows on the card";
}

}  // namespace
