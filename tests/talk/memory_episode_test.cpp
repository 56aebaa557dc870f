// The character episode player in the running game: the first sample
// episode (as "--mode episode" starts it) plays its talk over the stage and
// returns to the single-player menu once decide pressed through its pages;
// a talk that ends for the title leads there; an episode whose script is
// missing shows its green cover for 181 frames and returns all the same.
// The talk's first page is compared with a stored golden, and so is the page
// of Kesra's memory, whose pictures show in grey over a darkened yard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/golden_image.h"
#include "gfx/image_file.h"
#include "menu/menu_demo.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/memory_episode.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"

namespace {

constexpr int64_t kFrameLimit = 6000;
constexpr const char* kFirstEpisode = "BattleRes/talk/script/chr000/talk_chr000_01.txt";

struct EpisodeSeen {
    int status = -1;
    bool pageShown = false;
    bool memoryShown = false;
    bool loaderJoined = false;
    int32_t leftFor = -1, leftWith = -1;              // the finished talk
    int32_t titleScene = -1, titleEntered = -1;       // the talk ended for the title
    int32_t missingScene = -1, missingEntered = -1;   // the missing script
    int32_t waitCount = 0;
    uint32_t cover = 0;
    std::filesystem::path screenshots;
};
EpisodeSeen g_seen;

bool Playing() {
    const TalkEngine* engine = Talk_Engine();
    return g_SceneState.scene == kSceneMemoryEpisode && g_MemoryEpisode.state == kEpisodePlaying && engine &&
           engine->state == kTalkKeyWait;
}

// Presses decide every few frames until the scene leaves the episode.
bool PressThrough(GameRun& game) {
    for (int32_t press = 0; press < 60 && g_SceneState.scene == kSceneMemoryEpisode; ++press) {
        game.Input("1 key J\n3 key\n");
        for (int32_t i = 0; i < 20 && g_SceneState.scene == kSceneMemoryEpisode; ++i) game.Step();
    }
    return g_SceneState.scene != kSceneMemoryEpisode;
}

void StartEpisode(GameRun& game, const char* path) {
    MemoryEpisode_SetScriptAndValue(path, -1);
    Scene_Change(kSceneMemoryEpisode, kEnteredJust);
    game.Step();
}

void PlayEpisodes(GameRun& game) {
    // The demo walks to the main menu and starts the episode from its mode list.
    MenuDemo_SetModeKey("MemoryEpisode", false);
    ASSERT_TRUE(game.StepUntil(Playing, kFrameLimit)) << "the first page never waited for a key";
    MenuDemo_SetEnabled(false);
    g_seen.loaderJoined = g_MemoryEpisode.loaderDone == 1 && !g_MemoryEpisode.loader.joinable();
    game.Screenshot();
    game.Step();
    g_seen.pageShown = true;
    // The next page is her memory.
    game.Input("1 key J\n3 key\n");
    ASSERT_TRUE(game.StepUntil([] { return Playing() && Talk_Engine()->MonoShown(); }, kFrameLimit));
    game.Screenshot();
    game.Step();
    g_seen.memoryShown = true;
    ASSERT_TRUE(PressThrough(game));
    g_seen.leftFor = g_SceneState.scene;
    g_seen.leftWith = g_SceneEntered;

    // The talk's pause menu may end it for the title.
    StartEpisode(game, kFirstEpisode);
    ASSERT_TRUE(game.StepUntil(Playing, kFrameLimit));
    Talk_Engine()->endingMode = kTalkEndingToTitle;
    ASSERT_TRUE(PressThrough(game));
    g_seen.titleScene = g_SceneState.scene;
    g_seen.titleEntered = g_SceneEntered;

    // The loader runs in real time while the frames do not wait for it.
    StartEpisode(game, "BattleRes/talk/script/chr009/talk_chr009_01.txt");
    ASSERT_TRUE(game.StepUntil([] { return g_MemoryEpisode.state == kEpisodePlaying; }, kFrameLimit));
    for (int32_t i = 0; i < 400 && g_SceneState.scene == kSceneMemoryEpisode; ++i) {
        if (g_MemoryEpisode.waitCount == 100) game.Screenshot();
        game.Step();
    }
    g_seen.waitCount = g_MemoryEpisode.waitCount;
    g_seen.missingScene = g_SceneState.scene;
    g_seen.missingEntered = g_SceneEntered;
}

class MemoryEpisodeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static TempFolder temp{"talvorin-memory-episode"};
        g_seen.screenshots = temp.Path() / "user" / "ScreenShot";
        MenuDemo_SetEnabled(true);
        g_seen.status = GameRun::Play({{}, temp.Path() / "user", {}, 1}, PlayEpisodes);
        MenuDemo_SetEnabled(false);
        MenuDemo_SetModeKey(nullptr, false);
    }
    static ImagePixels Shot(int32_t n) {
        char name[32];
        std::snprintf(name, sizeof name, "%08d.png", n);
        std::ifstream in(g_seen.screenshots / name, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ImagePixels picture;
        EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture)) << name;
        return picture;
    }
};

TEST_F(MemoryEpisodeTest, TheEpisodesTalkPlaysOverTheStageAndReturnsToTheMenu) {
    ASSERT_TRUE(g_seen.pageShown);
    EXPECT_TRUE(g_seen.loaderJoined) << "the talk starts once the loader was joined";
    EXPECT_EQ(g_seen.leftFor, kSceneSingleMenu);
    EXPECT_EQ(g_seen.leftWith, kEpisodeMenuEntered);
    ExpectMatchesGolden(ImageHalved(Shot(0)), std::string(TALVORIN_TALK_GOLDENS) + "/episode_first_page.png");
}

// The red of Kesra's shirt on her first page is grey in her memory.
TEST_F(MemoryEpisodeTest, HerMemoryShowsItsPicturesInGreyOverADarkenedYard) {
    ASSERT_TRUE(g_seen.memoryShown);
    const auto redPixels = [](const ImagePixels& shot) {
        int32_t red = 0;
        for (int32_t y = 300; y < 400; ++y)
            for (int32_t x = 260; x < 360; ++x) {
                const uint32_t c = shot.argb[size_t(y) * size_t(shot.width) + size_t(x)];
                const int32_t r = int32_t(c >> 16 & 0xFF), g = int32_t(c >> 8 & 0xFF), b = int32_t(c & 0xFF);
                red += r > g + 20 && r > b + 20;
            }
        return red;
    };
    // Her shirt fills most of the box; in grey only the stage behind her,
    // which is no picture of the talk, keeps a few warm pixels.
    EXPECT_GT(redPixels(Shot(0)), 4000) << "her shirt on the first page";
    EXPECT_LT(redPixels(Shot(1)), 200) << "her shirt in her memory";
    ExpectMatchesGolden(ImageHalved(Shot(1)), std::string(TALVORIN_TALK_GOLDENS) + "/episode_memory_page.png");
}

TEST_F(MemoryEpisodeTest, ATalkEndedForTheTitleLeadsThere) {
    EXPECT_EQ(g_seen.titleScene, kSceneTitle);
    EXPECT_EQ(g_seen.titleEntered, kEpisodeTitleEntered);
}

// The cover waits 181 frames; the frame after them ends the episode.
TEST_F(MemoryEpisodeTest, AMissingScriptShowsTheCoverFor181FramesThenReturns) {
    EXPECT_EQ(g_seen.missingScene, kSceneSingleMenu);
    EXPECT_EQ(g_seen.missingEntered, kEpisodeMenuEntered);
    EXPECT_EQ(g_seen.waitCount, 182);
    const ImagePixels cover = Shot(2);
    ASSERT_FALSE(cover.argb.empty());
    EXPECT_EQ(cover.argb[size_t(360) * size_t(cover.width) + 640] & 0xFFFFFFu, 0x006400u);
}

}  // namespace
