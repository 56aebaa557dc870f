// The back log in the running game: the first sample episode (as "--mode
// episode" starts it, from the main menu's mode list) waits on its first
// page, U opens the back log with the chosen entry in the sheet's rounded
// gold frame, K closes it, decide plays the talk to its end, which returns to
// the single-player menu, and back leads to the main menu. The back log is
// kept as the screenshot talk-backlog-frame.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gfx/image_file.h"
#include "menu/main_menu.h"
#include "menu/menu_demo.h"
#include "shell/scene_state.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/memory_episode.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kFrameLimit = 6000;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

bool WaitsOnAPage() {
    const TalkEngine* engine = Talk_Engine();
    return InScene(kSceneMemoryEpisode) && g_MemoryEpisode.state == kEpisodePlaying && engine &&
           engine->state == kTalkKeyWait;
}

bool InBackLog() {
    const TalkEngine* engine = Talk_Engine();
    return InScene(kSceneMemoryEpisode) && engine && engine->state == kTalkBackLog;
}

// The frame's gold (0.95, 0.82, 0.45 at full strength) in the rectangle.
int32_t Gold(const ImagePixels& shot, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t c = shot.argb[size_t(y) * size_t(shot.width) + size_t(x)];
            const int32_t r = int32_t(c >> 16 & 0xFF), g = int32_t(c >> 8 & 0xFF), b = int32_t(c & 0xFF);
            n += r > 200 && g > 170 && b < 150 && b + 40 < g;
        }
    return n;
}

struct BackLogSeen {
    bool opened = false, closed = false, endedInMenu = false, mainMenu = false;
};

TEST(TalkBackLogRun, UOpensTheBackLogFramedInGoldAndTheEpisodeGoesOnToTheMainMenu) {
    TempFolder temp{"talvorin-talk-backlog-run"};
    BackLogSeen seen;
    MenuDemo_SetEnabled(true);
    const int status = GameRun::Play({{}, temp.Path() / "user", {}, 1}, [&](GameRun& game) {
        MenuDemo_SetModeKey("MemoryEpisode", false);
        ASSERT_TRUE(game.StepUntil(WaitsOnAPage, kFrameLimit)) << "the first page never waited for a key";
        MenuDemo_SetEnabled(false);
        game.Press("key U");
        ASSERT_TRUE(game.StepUntil(InBackLog, 120)) << "U did not open the back log";
        // The log's window opens over a few frames.
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Screenshot();
        game.Step();
        seen.opened = true;
        game.Press("key K");
        seen.closed = game.StepUntil(WaitsOnAPage, 120);
        for (int32_t press = 0; press < 60 && InScene(kSceneMemoryEpisode); ++press) {
            game.Input("1 key J\n3 key\n");
            for (int32_t i = 0; i < 20 && InScene(kSceneMemoryEpisode); ++i) game.Step();
        }
        seen.endedInMenu = game.StepUntil([] { return InScene(kSceneSingleMenu); }, 600);
        for (int32_t press = 0; press < 4 && !InScene(kSceneMainMenu); ++press) {
            game.Press("key K");
            game.StepUntil([] { return InScene(kSceneMainMenu); }, 120);
        }
        seen.mainMenu = game.StepUntil([] { return InScene(kSceneMainMenu) && MainMenu_State() == kMainMenuInput; }, 600);
    });
    MenuDemo_SetModeKey(nullptr, false);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.closed) << "K did not close the back log";
    EXPECT_TRUE(seen.endedInMenu) << "scene " << g_SceneState.scene;
    EXPECT_TRUE(seen.mainMenu) << "scene " << g_SceneState.scene;

    const fs::path shots = temp.Path() / "user" / "ScreenShot";
    ASSERT_TRUE(fs::is_directory(shots));
    std::vector<fs::path> taken;
    for (const auto& entry : fs::directory_iterator(shots)) taken.push_back(entry.path());
    ASSERT_EQ(taken.size(), 1u);
    const fs::path to = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(to);
    fs::copy_file(taken[0], to / "talk-backlog-frame.png", fs::copy_options::overwrite_existing);
    const std::vector<uint8_t> png = ReadFileBytes<std::vector<uint8_t>>(taken[0]);
    ImagePixels shot;
    ASSERT_TRUE(Png_Decode(png.data(), uint32_t(png.size()), &shot));
    ASSERT_EQ(shot.width, 1280);
    // The chosen entry's frame: its left and right edges run down from x 16
    // and up to x 1248, beside the entries and below the title bar.
    EXPECT_GT(Gold(shot, 14, 90, 26, 680), 60) << "the frame's left edge";
    EXPECT_GT(Gold(shot, 1236, 90, 1250, 680), 60) << "the frame's right edge";
}

}  // namespace
