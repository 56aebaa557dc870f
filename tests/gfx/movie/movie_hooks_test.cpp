/*
 * Drives a movie through the hook tables that Sound_ShellHooks returns and checks the outcome
 * against the DxMovie functions. Before each test the fixture writes a clip into a temporary game
 * folder, starts sound in pull mode and loads the global resources. The fake clock then moves
 * playback on without real waiting.
 */
#include "sound/sound_shell_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/dx_movie.h"
#include "platform/movie/movie_clip_fixture.h"
#include "platform/os/folders.h"
#include "sound/bgm_player.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

class MovieHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp.Write("Movie/clip.mkv", MovieClip_Make());
        Os_SetGameFolder(folder.string());
        AudioDeviceConfig config;
        config.mode = AudioOutputMode::Pull;
        Sound_Init(config);
        hooks.loadGlobalResources();
    }
    void TearDown() override {
        DxMovie_Destroy();
        Sound_Shutdown();
    }

    const ShellHooks hooks = Sound_ShellHooks();
    FakeClock clock;
    const TempFolder temp{"talvorin-movie-hooks"};
    // A reference into temp, so temp has to stay declared above it: members are initialised in
    // declaration order.
    const std::filesystem::path& folder = temp.Path();
};

TEST_F(MovieHooksTest, TheFrameStepFollowsTheMovieAndAResetReopensIt) {
    DxMovie_Create();
    ASSERT_EQ(DxMovie_Open("Movie/clip.mkv"), 1);
    CDxDShowMovie& movie = *DxMovie_Get();
    EXPECT_TRUE(movie.stream->HasSound());  // through the game's sound output
    EXPECT_FALSE(hooks.frame.moviePlaying());

    DxMovie_Play();
    hooks.frame.movieUpdate();
    EXPECT_TRUE(hooks.frame.moviePlaying());
    clock.AdvanceMs(500);
    hooks.display.restartMovie();
    EXPECT_EQ(movie.state, kMovieRunning);
    EXPECT_NEAR(movie.GetPosition(), 0.5, 1e-6);
    EXPECT_TRUE(movie.stream->HasSound());

    // Play began 500 + 3000 = 3500 ms ago by now, and the update has to run before the playing
    // hook is asked again.
    clock.AdvanceMs(3000);
    hooks.frame.movieUpdate();
    EXPECT_FALSE(hooks.frame.moviePlaying());
}

TEST_F(MovieHooksTest, TheGlobalReleaseEndsTheMovie) {
    DxMovie_Create();
    ASSERT_EQ(DxMovie_Open("Movie/clip.mkv"), 1);
    DxMovie_Play();
    hooks.releaseGlobalResources();
    EXPECT_EQ(DxMovie_Get(), nullptr);
    EXPECT_EQ(DxMovie_GetPlayingFlag(), 0);
}

}  // namespace
