// The replay list in the running game with a slot file of offline and online
// matches: from the main menu ("Versus", "Replays") the list opens with its
// two title rows as the header caption at the top of the screen, and the
// online rows show their players' platform marks (ranked matches) and points
// (the other online kinds, with points shown); back leaves through the
// list's question for the title and on to the main menu. The list is kept as
// the screenshot replay-list-caption.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "online/ui/net_menu_bg.h"
#include "online/ui/net_network_bg.h"
#include "replay/list/replay_list_scene.h"
#include "replay_list_run.h"
#include "sprite/pani_anime.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

bool CaptionShown() {
    const ReplayListScene* list = ReplayList_Current();
    return InScene(kSceneReplayList) && list && list->state == kRepListInput && list->captionShown;
}

void WriteOnlineSlots() {
    ReplaySlotSampleOptions options;
    options.used = 10;
    options.onlineKinds = true;
    options.framesPerRound = 60;
    WriteReplaySlots(options);
}

TEST(ReplayListCaptionRun, TheListShowsItsHeaderCaptionAndPlatformMarksAndPointsOnOnlineRows) {
    TempFolder temp{"talvorin-replay-list-caption"};
    bool shown = false, backInMenu = false;
    std::string caption, subCaption;
    const int status = GameRun::Play({{}, temp.Path() / "user", {}}, [&](GameRun& game) {
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        WriteOnlineSlots();
        WalkToReplayList(game);
        ASSERT_TRUE(game.StepUntil(CaptionShown, 900)) << "scene " << g_SceneState.scene;
        // The caption's slide and the cursor come to rest.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        const ReplayListScene* list = ReplayList_Current();
        EXPECT_EQ(list->viewCount, 10);
        ASSERT_TRUE(NetNetworkBg_Active());
        EXPECT_TRUE(NetRandomMenuBg_Active());
        EXPECT_GE(NetRandomMenuBg_Number(), 1);
        EXPECT_LE(NetRandomMenuBg_Number(), 9);
        const CPaniData_Anime& main = *NetNetworkBg_Set().animations.at(0);
        const int32_t firstPicture = main.tagIndex;
        for (int32_t i = 0; i < 240; ++i) game.Step();
        EXPECT_EQ(main.tagIndex, (firstPicture + 1) % kNetNetworkBgPictures) << "the network background moves on behind the list";
        caption = list->Text(0);
        subCaption = list->Text(1);
        game.Screenshot();
        game.Step();
        // The points instead of the placeholders (the menus' seventh button,
        // the = key).
        game.Press("key =");
        game.Screenshot();
        game.Step();
        shown = true;
        game.Press("key K");
        game.Press("key A");
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneTitle); }, 600)) << "scene " << g_SceneState.scene;
        backInMenu = game.WalkToMainMenu("key J");
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(backInMenu);
    EXPECT_EQ(caption, "REPLAYS");
    EXPECT_FALSE(subCaption.empty());

    const fs::path shots = temp.Path() / "user" / "ScreenShot";
    std::vector<fs::path> taken;
    for (const auto& entry : fs::directory_iterator(shots)) taken.push_back(entry.path());
    std::sort(taken.begin(), taken.end());
    ASSERT_EQ(taken.size(), 2u);
    const fs::path to = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(to);
    fs::copy_file(taken[0], to / "replay-list-caption.png", fs::copy_options::overwrite_existing);
    fs::copy_file(taken[1], to / "replay-list-points.png", fs::copy_options::overwrite_existing);
    ImagePixels list, points;
    for (auto [path, picture] : {std::pair{taken[0], &list}, std::pair{taken[1], &points}}) {
        const std::vector<uint8_t> png = ReadFileBytes<std::vector<uint8_t>>(path);
        ASSERT_TRUE(Png_Decode(png.data(), uint32_t(png.size()), picture));
        ASSERT_EQ(picture->width, 1280);
    }
    EXPECT_GT(Lettered(list, 60, 10, 420, 60), 100) << "the title rows at the top";
    // The second row is the first ranked match: a platform mark before each
    // player's text.
    EXPECT_GT(Differing(list, points, 180, 100, 1100, 700), 500) << "the points replace the placeholders";
}

}  // namespace
