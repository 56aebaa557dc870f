// A frame of the sample movie, read from the game data and drawn over the
// whole screen in a headless window, saved as a screenshot and checked in
// real pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gfx/dx_movie.h"
#include "gfx/gfx_fixture.h"
#include "gfx/screenshot.h"
#include "movie_sample.h"
#include "support/fake_clock.h"

namespace {

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr int32_t kMovieWidth = 320;
constexpr int32_t kMovieHeight = 180;

// The shift binds tighter than the mask, so shift 16 gives red, 8 green and 0 blue: 0xFF204060
// yields 0x20, 0x40 and 0x60.
int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

TEST(MovieScreenshot, AFrameOfTheSampleMovieFillsTheScreen) {
    FakeClock clock;
    std::unique_ptr<GpuBackend> backend;
    OpenTestWindow(kScreenWidth, kScreenHeight, &backend);
    Gpu_SetBackend(backend.get());
    StartTestDevice(kScreenWidth, kScreenHeight);
    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    // Clears what an earlier run left, so that the existence check below can only be met by a
    // screenshot saved in this run.
    std::filesystem::remove_all(shots);
    Os_SetUserFolder(shots.string());
    DrawList_InitDefault();
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);

    DxMovie_Create();
    ASSERT_EQ(DxMovie_Open("grpdat/Movie/sample.mkv"), 1);
    DxTexHandle texture = DxTex_CreateManaged(kMovieWidth, kMovieHeight, kDxFmtX8R8G8B8);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(DxMovie_Play(), 1);
    clock.AdvanceMs(1020.0);
    EXPECT_EQ(DxMovie_IsPlaying(), 1);
    ASSERT_TRUE(DxMovie_WaitForFrame(10000));
    ASSERT_EQ(DxMovie_CopyFrame(texture), kMovieOk);
    const int32_t frame = DxMovie_Get()->GetFrameIndex();
    EXPECT_EQ(frame, 30);

    // Stretches 320x180 to 1280x720, a factor of 4 both ways, so movie column x starts at screen
    // column 4x.
    ASSERT_EQ(DrawList_AddTexRect(nullptr, texture, 0, 0, kScreenWidth, kScreenHeight, 0, 0, kMovieWidth,
                                  kMovieHeight, 0xFFFFFFFFu, 0, 0, 0),
              1);
    ASSERT_EQ(DrawList_Flush(nullptr), 1);
    Screenshot_Request();
    ASSERT_EQ(Screenshot_Save(nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(shots / "ScreenShot" / "00000000.png"));

    std::vector<uint32_t> screen(size_t(kScreenWidth) * kScreenHeight);
    ASSERT_EQ(DxDevice_ReadPixels(nullptr, 0, 0, kScreenWidth, kScreenHeight, screen.data()), 1);
    auto pixel = [&screen](int32_t x, int32_t y) { return screen[size_t(y) * kScreenWidth + size_t(x)]; };
    // The top band carries the frame's number; below it, the dark ground
    // and the white bar that has swept halfway across.
    const uint32_t band = pixel(kScreenWidth / 2, 80);
    // Turns the band's colour back into a frame number, so the picture drawn and the index the
    // movie reports have to agree.
    EXPECT_EQ(MovieSample_FrameOfColour(uint8_t(band >> 16), uint8_t(band >> 8), uint8_t(band)), frame);
    const uint32_t ground = pixel(40, 600);
    EXPECT_GT(Channel(ground, 0), Channel(ground, 16));
    EXPECT_LT(Channel(ground, 8), 60);
    // The bar's left edge runs from 0 to 312 over frames 0 to 59, and 4 more reaches the middle of
    // its 8 columns. Integer division makes the order matter: for frame 30, 30 * 312 / 59 = 158,
    // plus 4 is 162, times 1280 / 320 gives column 648.
    const int32_t barX = (frame * (kMovieWidth - 8) / 59 + 4) * kScreenWidth / kMovieWidth;
    const uint32_t bar = pixel(barX, 500);
    EXPECT_GT(Channel(bar, 8), 200);

    // The movie, texture and draw list go while the test device still stands, and the backend
    // collects its garbage before it is detached and the window closes.
    DxMovie_Destroy();
    DxTex_Release(texture);
    DrawList_FreeDefault();
    StopTestDevice();
    backend->CollectGarbage();
    Gpu_SetBackend(nullptr);
    CloseTestWindow(&backend);
}

}  // namespace
