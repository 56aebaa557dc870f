// The replay's information window in the running game: from the main menu
// ("Versus", "Replays") decide on the first slot of a file of offline
// matches opens the window with the match's date, the two sides' pictures
// and names and its rows, in the language the game shows; decide on its
// play row plays the match. The window is kept as the screenshots
// replay-info-English.png and replay-info-Japanese.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/list/replay_list_scene.h"
#include "replay_list_run.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

bool ListReady() {
    const ReplayListScene* list = ReplayList_Current();
    return InScene(kSceneReplayList) && list && list->state == kRepListInput && list->captionShown;
}

bool InfoTakesInput() {
    const ReplayListScene* list = ReplayList_Current();
    return InScene(kSceneReplayList) && list && list->state == kRepListInfo && list->info.state == kReplayInfoInput;
}

class ReplayInfoRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayInfoRun, DecideOnASlotShowsItsMatchAndDecideAgainPlaysIt) {
    TempFolder temp{"talvorin-replay-info"};
    fs::create_directories(temp.Path() / "user" / "Save");
    std::ofstream(temp.Path() / "user" / "Save" / "zevor.ini") << "[System]\r\nLanguage=" << GetParam() << "\r\n";
    bool shown = false, played = false;
    int32_t mode = -1, row = -1;
    const int status = GameRun::Play({{}, temp.Path() / "user", {}}, [&](GameRun& game) {
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        ReplaySlotSampleOptions options;
        options.used = 3;
        options.framesPerRound = 120;
        WriteReplaySlots(options);
        WalkToReplayList(game);
        ASSERT_TRUE(game.StepUntil(ListReady, 900)) << "scene " << g_SceneState.scene;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil(InfoTakesInput, 120)) << "the information window opens";
        // The result caption and the row highlight come to rest.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        mode = ReplayList_Current()->info.mode;
        row = ReplayList_Current()->info.Row();
        game.Screenshot();
        game.Step();
        // The menus' first button (U) shows the win mark over the winner.
        game.Press("key U");
        game.Step();
        game.Screenshot();
        game.Step();
        shown = true;
        game.Press("key J");
        played = game.StepUntil([] { return ReplayList_GetPlaybackSource() >= 0 && InScene(kSceneBattle); }, 900);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(mode, kReplayInfoOffline);
    EXPECT_EQ(row, 0) << "the play row";
    EXPECT_TRUE(played) << "decide on the play row plays the match";

    const fs::path shots = temp.Path() / "user" / "ScreenShot";
    std::vector<fs::path> taken;
    for (const auto& entry : fs::directory_iterator(shots)) taken.push_back(entry.path());
    std::sort(taken.begin(), taken.end());
    ASSERT_EQ(taken.size(), 2u);
    const fs::path to = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(to);
    fs::copy_file(taken[0], to / (std::string("replay-info-") + GetParam() + ".png"),
                  fs::copy_options::overwrite_existing);
    fs::copy_file(taken[1], to / (std::string("replay-info-marked-") + GetParam() + ".png"),
                  fs::copy_options::overwrite_existing);
    ImagePixels shot, marked;
    for (auto [path, picture] : {std::pair{taken[0], &shot}, std::pair{taken[1], &marked}}) {
        const std::vector<uint8_t> png = ReadFileBytes<std::vector<uint8_t>>(path);
        ASSERT_TRUE(Png_Decode(png.data(), uint32_t(png.size()), picture));
        ASSERT_EQ(picture->width, 1280);
    }
    // Mode 3's window is 390 high around y 360: the date and the match's
    // line under its title band, the sides' names, the rows, and the
    // result caption on its bottom band.
    EXPECT_GT(Lettered(shot, 500, 230, 780, 280), 100) << "the date and the offline match line";
    EXPECT_GT(Lettered(shot, 380, 330, 480, 365), 30) << "the first side's name";
    EXPECT_GT(Lettered(shot, 800, 330, 900, 365), 30) << "the second side's name";
    EXPECT_GT(Lettered(shot, 560, 405, 720, 480), 50) << "the play and back rows";
    EXPECT_GT(Lettered(shot, 1000, 490, 1280, 550), 50) << "the result caption";
    // The sample's second side won: the mark stands on its picture's top.
    EXPECT_GT(Differing(shot, marked, 700, 280, 800, 320), 200) << "the win mark over the winner";
    EXPECT_EQ(Differing(shot, marked, 480, 280, 580, 320), 0) << "none over the other side";
}

INSTANTIATE_TEST_SUITE_P(Languages, ReplayInfoRun, ::testing::Values("English", "Japanese"));

}  // namespace
