#include "sound/movie_hooks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gfx/dx_movie.h"
#include "platform/movie/movie_clip_fixture.h"
#include "platform/os/folders.h"
#include "shell/frame_step.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "sound/bgm_player.h"
#include "support/fake_clock.h"

namespace {

class MovieHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameStep_Reset();
        g_DisplayHooks = DisplayHooks{};
        g_StartupHooks = StartupHooks{};
        folder = std::filesystem::temp_directory_path() / ("talvorin-movie-hooks-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "Movie");
        const std::vector<uint8_t> clip = MovieClip_Make();
        std::ofstream(folder / "Movie/clip.mkv", std::ios::binary)
            .write(reinterpret_cast<const char*>(clip.data()), std::streamsize(clip.size()));
        Os_SetGameFolder(folder.string());
        AudioDeviceConfig config;
        config.mode = AudioOutputMode::Pull;
        Sound_Init(config);
        Movie_Register();
    }
    void TearDown() override {
        DxMovie_Destroy();
        Sound_Shutdown();
        FrameStep_Reset();
        g_DisplayHooks = DisplayHooks{};
        g_StartupHooks = StartupHooks{};
        std::filesystem::remove_all(folder);
    }

    FakeClock clock;
    std::filesystem::path folder;
};

TEST_F(MovieHooksTest, TheFrameStepFollowsTheMovieAndAResetReopensIt) {
    DxMovie_Create();
    ASSERT_EQ(DxMovie_Open("Movie/clip.mkv"), 1);
    CDxDShowMovie& movie = *DxMovie_Get();
    EXPECT_TRUE(movie.stream->HasSound());  // through the game's sound output
    EXPECT_FALSE(g_FrameServices.moviePlaying());

    DxMovie_Play();
    g_FrameServices.movieUpdate();
    EXPECT_TRUE(g_FrameServices.moviePlaying());
    clock.AdvanceMs(500);
    g_DisplayHooks.restartMovie();
    EXPECT_EQ(movie.state, kMovieRunning);
    EXPECT_NEAR(movie.GetPosition(), 0.5, 1e-6);
    EXPECT_TRUE(movie.stream->HasSound());

    clock.AdvanceMs(3000);
    g_FrameServices.movieUpdate();
    EXPECT_FALSE(g_FrameServices.moviePlaying());
}

TEST_F(MovieHooksTest, TheGlobalReleaseEndsTheMovie) {
    DxMovie_Create();
    ASSERT_EQ(DxMovie_Open("Movie/clip.mkv"), 1);
    DxMovie_Play();
    g_StartupHooks.releaseGlobalResources();
    EXPECT_EQ(DxMovie_Get(), nullptr);
    EXPECT_EQ(DxMovie_GetPlayingFlag(), 0);
}

}  // namespace
