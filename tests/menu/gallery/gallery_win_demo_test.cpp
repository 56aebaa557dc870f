// The gallery's winner demos in the running game with a scripted pad: a
// demo a match has shown is offered in the winner-demo folder, plays in the
// winner-demo scene (12) and comes back to the same gallery and folder,
// with the menu music loaded on the sound player's music thread; a forced
// return to the title while the gallery's demo shows frees the waiting
// gallery. Every frame of the gallery's animations names a pattern of the
// files the game ships. Screenshots: the folder, the demo, the folder again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/play_records.h"
#include "flow/scene_fade.h"
#include "flow/win_demo.h"
#include "menu/gallery/gallery_scene.h"
#include "replay/list/replay_list_scene.h"
#include "scene/scene_leave.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "support/game_run.h"
#include "gallery_pad_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kGalleryMainMenuItem = 5;
const fs::path kDemoShots = TALVORIN_SCREENSHOT_DIR;

GalleryScene& Gallery() { return *Gallery_Get(); }

bool FolderReady(GameRun& game) {
    return game.StepUntil(
        [] {
            return g_SceneState.scene == kSceneGallery && Gallery_Get() && Gallery().state == kGallerySoundPlayer &&
                   Gallery().sound.Ready() && !g_SceneFade.active && !Gallery().sound.MusicRunning();
        },
        600);
}

// The pattern names of animation frames that their pattern file lacks.
std::vector<std::string> MissingPatterns(std::initializer_list<CPaniData_AnimeManager*> managers) {
    std::vector<std::string> missing;
    for (CPaniData_AnimeManager* manager : managers)
        for (auto& anime : manager->animations)
            for (auto& tag : anime->tags)
                if (tag->kind == kPAniTagFrame && (!anime->data || !anime->data->ResolveTagPattern(tag.get())))
                    missing.push_back(tag->PatternName());
    return missing;
}

// A match won by character 0 shows its winner demo: the demo counts as seen.
void WinAMatch() {
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    g_BtlRoundState.winner = 0;
    g_BtlPlayerRecords[0].chara = 0;
    WinDemo_Scene().Start();
    WinDemo_Scene().Release();
}

// The leave services as the game sets them, with the connection lost or not.
void SetConnectionLost(bool lost) {
    SceneLeaveServices leave;
    leave.replayPlaying = [] { return ReplayList_IsListPlayback() ? 1 : 0; };
    if (lost) leave.connectionLost = [] { return 1; };
    SceneLeave_SetServices(leave);
}

void PlayWinnerDemos(GameRun& game) {
    game.WalkToMode("pad1 a", "pad1 down", kGalleryMainMenuItem, -1);
    ASSERT_TRUE(game.StepUntil([] { return Gallery_Get() && Gallery().state == kGalleryCategories; }, 600));
    GalleryAnimations& scene = Gallery().anims;
    ASSERT_EQ(scene.panels.animations.size(), 4u);
    EXPECT_TRUE(MissingPatterns({&scene.background, &scene.panels, &scene.thumbCursor}).empty());
    for (CPaniData_AnimeManager& cursor : scene.categoryCursors) EXPECT_TRUE(MissingPatterns({&cursor}).empty());
    EXPECT_FALSE(WinDemoSeen_Get(0, 0));
    WinAMatch();
    EXPECT_TRUE(WinDemoSeen_Get(0, 0));

    ASSERT_TRUE(game.StepUntil([] { return !g_SceneFade.active; }, 60));
    for (int32_t i = 0; i < kGalleryWinDemo; ++i) GalleryPad_Press(game, "down");
    GalleryPad_Press(game, "a");
    ASSERT_EQ(Gallery().state, kGalleryGrid);
    GalleryPad_Press(game, "a");
    ASSERT_TRUE(FolderReady(game));
    ASSERT_EQ(Gallery().sound.RowCount(), 1);
    EXPECT_TRUE(Gallery().sound.DemoAvailable(0));
    GallerySoundAnimations& player = Gallery().sound.Animations();
    ASSERT_EQ(player.textBacks.animations.size(), 24u);
    EXPECT_TRUE(MissingPatterns({&player.textBacks, &player.rowCursor, &player.panels, &player.background,
                                 &player.playButton, &player.loopButton})
                    .empty());
    GalleryPad_Shot(game);

    // The demo: scene 12 shows it while the gallery waits.
    const GalleryScene* waiting = Gallery_Get();
    GalleryPad_Press(game, "a", 1);
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneWinDemo; }, 60));
    EXPECT_TRUE(g_GalleryDemoRequest.active);
    EXPECT_EQ(g_WinDemoState.winner, 0);
    EXPECT_NE(g_WinDemoState.stage, -1) << "a random stage was drawn";
    EXPECT_EQ(Gallery_Get(), waiting);
    for (int32_t i = 0; i < 30; ++i) game.Step();
    GalleryPad_Shot(game);

    // Back in the same gallery and folder, with the menu music.
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneGallery; }, 300));
    EXPECT_EQ(g_SceneEntered, kEnteredNone);
    ASSERT_TRUE(FolderReady(game));
    EXPECT_EQ(Gallery_Get(), waiting);
    EXPECT_FALSE(g_GalleryDemoRequest.pending);
    EXPECT_EQ(Bgm_GetPlayingNo(), kGalleryMenuBgm);
    GalleryPad_Shot(game);

    // Abandoned for the title while the demo shows: the gallery goes too.
    GalleryPad_Press(game, "a", 1);
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneWinDemo; }, 60));
    SetConnectionLost(true);
    game.Step();
    SetConnectionLost(false);
    EXPECT_EQ(Gallery_Get(), nullptr);
    EXPECT_FALSE(g_GalleryDemoRequest.active);
    EXPECT_NE(g_SceneState.scene, kSceneWinDemo);
}

TEST(GalleryWinDemo, ASeenDemoPlaysFromTheGalleryAndComesBack) {
    fs::remove_all(kDemoShots);
    const int status = GameRun::Play({{}, kDemoShots / "user", "1 pad1\n", 1}, [](GameRun& game) {
        PlayWinnerDemos(game);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
