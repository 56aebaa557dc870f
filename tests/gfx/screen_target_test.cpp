// The screen target, the present, the shadow layer and device loss, in real
// pixels on a 1280 x 720 offscreen OpenGL window.
#include "gfx_fixture.h"

#include "gfx/render_target.h"
#include "gfx/screen_target.h"
#include "gfx/screenshot.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "gfx/shadow_layer.h"
#include "platform/gpu/gpu_objects.h"
#include "shell/settings_file.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
// Draws flat colours through the default list into the screen target, presents them to the back
// buffer and reads single pixels back from either. The fixture creates the draw list, the screen
// targets and the shadow layer for each test and takes them down again, because they are global
// state. FillScreenTarget makes the scene, Present runs the three present calls in order, and Near
// compares the result within a small rounding tolerance. Other tests follow target handles through
// a device reset, saved render targets, and the request word that drives screenshots.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGrey100 = 0xFF646464u;

class ScreenTargetTest : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        DrawList_InitDefault();
        ScreenTargetSet_Reset();
        ScreenTargetSet_CreateDefault();
        ShadowLayer_Reset();
        ShadowLayer_CreateDefault();
        // Level 4 presents with white diffuse and no specular, so colours arrive on the back
        // buffer unchanged unless a test picks another level.
        g_DisplaySettings.Brightness = 4;
    }
    void TearDown() override {
        ShadowLayer_Release();
        // The alpha source and the display settings are globals, so both go back to their defaults
        // lest one test's choice reach the next.
        ShadowLayer_SetStageAlphaSource(nullptr);
        ScreenTargetSet_Release();
        DrawList_FreeDefault();
        g_DisplaySettings = DisplaySettings{};
        GlPictureTest::TearDown();
    }

    // Fills the screen target with one colour through the default list, as a
    // frame does: the list is reset before anything is queued.
    static void FillScreenTarget(uint32_t colour) {
        DrawList_Reset(nullptr);
        ScreenTarget_Bind();
        // Clearing to black first means a quad that fails to draw shows up as black rather than as
        // the previous picture.
        DxDevice_Clear(kDxClearTarget, kBlack);
        DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, colour, 1, 0);
        Screen_DrawDefaultList();
    }
    static void FillBackBuffer(uint32_t colour) {
        // A null surface in slot 0 selects the back buffer, so the clear misses the screen target.
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, colour);
    }
    static void Present(const ScreenPresentParams& params) {
        // The present's list has to be selected before the quad is queued, and nothing reaches the
        // back buffer until the flush.
        ScreenPresent_SelectList();
        ScreenPresent_Draw(params);
        ScreenPresent_Flush();
    }
    static ScreenPresentParams WholeScreen() {
        return ScreenPresent_BuildParams(1280, 720, 0, false, false);
    }
    // Pixel reads the back buffer when no surface is given; here the screen target's own surface
    // is passed instead.
    static uint32_t TargetPixel(int32_t x, int32_t y) { return Pixel(x, y, DxTex_GetSurface(ScreenTarget_Current())); }
};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Shifts 0, 8 and 16 compare blue, green and red; alpha is left out, so a difference there
    // does not fail a test.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "got 0x%08X, want 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ScreenPresentColours, BrightnessLevelsDarkenLeaveOrBrighten) {
    // Below level 4 the diffuse falls by a tenth per step, cut to whole numbers: level 1 gives 0.7
    // * 255 = 178.5, so 0xB2. Above 4 the diffuse stays white and the specular adds 9 per step:
    // level 8 gives 4 * 9 = 36, so 0x24.
    const struct {
        int32_t brightness;
        uint32_t diffuse, specular;
    } cases[] = {
        {0, 0xFF999999u, 0},          {1, 0xFFB2B2B2u, 0},          {2, 0xFFCCCCCCu, 0},
        {3, 0xFFE5E5E5u, 0},          {4, 0xFFFFFFFFu, 0},          {5, 0xFFFFFFFFu, 0x09090909u},
        {6, 0xFFFFFFFFu, 0x12121212u}, {8, 0xFFFFFFFFu, 0x24242424u},
    };
    for (const auto& c : cases) {
        const PresentColours colours = ScreenPresent_Colours(c.brightness);
        EXPECT_EQ(colours.diffuse, c.diffuse) << "brightness " << c.brightness;
        EXPECT_EQ(colours.specular, c.specular) << "brightness " << c.brightness;
    }
}

TEST_F(ScreenTargetTest, ScenesDrawIntoTheScreenTargetNotTheBackBuffer) {
    FillBackBuffer(kRed);
    FillScreenTarget(kGrey100);
    EXPECT_TRUE(Near(TargetPixel(640, 360), kGrey100));
    EXPECT_TRUE(Near(Pixel(640, 360), kRed)) << "the back buffer is untouched until the present";
}

TEST_F(ScreenTargetTest, PresentAppliesTheBrightnessOption) {
    // The grey is 100 in each channel. Level 0 multiplies it by 0.6 to 60 (0x3C), and level 8 adds
    // 36 to make 136 (0x88).
    const struct {
        int32_t brightness;
        uint32_t expected;
    } cases[] = {{4, kGrey100}, {0, 0xFF3C3C3Cu}, {8, 0xFF888888u}};
    // One fill serves all three presents, as presenting reads the target without changing it.
    FillScreenTarget(kGrey100);
    for (const auto& c : cases) {
        g_DisplaySettings.Brightness = c.brightness;
        Present(WholeScreen());
        EXPECT_TRUE(Near(Pixel(640, 360), c.expected)) << "brightness " << c.brightness;
        EXPECT_TRUE(Near(Pixel(0, 0), c.expected)) << "brightness " << c.brightness;
    }
}

TEST_F(ScreenTargetTest, AFourByThreeMonitorGetsBlackBarsAboveAndBelow) {
    FillScreenTarget(kGrey100);
    // Red under the picture proves that the black bars come from the present's own clear and not
    // from what was there before.
    FillBackBuffer(kRed);
    const ScreenPresentParams params = ScreenPresent_BuildParams(1280, 720, 1, false, false);
    ASSERT_EQ(params.clearFirst, 1);
    Present(params);
    // The picture keeps its 16:9 shape on a 4:3 screen by shrinking to 3/4 of 720, that is 540
    // rows, with bars of 90 above and below. The rows next to the edges, 89 and 91, 628 and 630,
    // pin this down without testing the blended edge itself.
    for (int32_t row : {0, 45, 89, 630, 675, 719}) EXPECT_TRUE(Near(Pixel(640, row), kBlack)) << "row " << row;
    for (int32_t row : {91, 360, 628}) EXPECT_TRUE(Near(Pixel(640, row), kGrey100)) << "row " << row;
}

TEST_F(ScreenTargetTest, WithoutClearFirstThePresentLeavesTheRestOfTheBackBuffer) {
    FillScreenTarget(kGrey100);
    FillBackBuffer(kRed);
    ScreenPresentParams params = WholeScreen();
    // The picture covers x 100 to 739 and y 100 to 459, so (50, 50) and (800, 600) lie outside it
    // and (400, 300) inside.
    params.dstX = 100;
    params.dstY = 100;
    params.dstWidth = 640;
    params.dstHeight = 360;
    params.clearFirst = 0;
    Present(params);
    EXPECT_TRUE(Near(Pixel(50, 50), kRed));
    EXPECT_TRUE(Near(Pixel(800, 600), kRed));
    EXPECT_TRUE(Near(Pixel(400, 300), kGrey100));
}

TEST_F(ScreenTargetTest, WithoutAScreenTargetTheFrameIsDrawnStraightIntoTheBackBuffer) {
    // With the set released, binding the screen target must fall back to the back buffer, and the
    // present must then leave the picture drawn there as it is.
    ScreenTargetSet_Release();
    FillBackBuffer(kBlack);
    FillScreenTarget(kGrey100);
    Present(WholeScreen());
    EXPECT_TRUE(Near(Pixel(640, 360), kGrey100));
}

TEST_F(ScreenTargetTest, TheCopyTargetShowsThePictureCopiedLast) {
    FillScreenTarget(kGrey100);
    // The copy is made on request, and the word drops to 0 once it is done.
    g_ScreenTargets.copyRequested = 1;
    ScreenTargetSet_CopyToCopyTarget();
    EXPECT_EQ(g_ScreenTargets.copyRequested, 0);
    // Painting the target red after the copy proves that the grey read at the end comes from the
    // copy target.
    FillScreenTarget(kRed);
    DrawList_Reset(nullptr);
    ScreenTargetSet_DrawCopy(0xFFFFFFFFu, 2);
    Screen_DrawDefaultList();
    EXPECT_TRUE(Near(TargetPixel(640, 360), kGrey100));
}

TEST_F(ScreenTargetTest, ShadowLayerIsLaidOverTheScreenWithTheStageOpacity) {
    // Opacity is alpha * 255 cut to a whole number, 0.7 giving 178, and is held within 0 to 255.
    // When the first field is false the alpha is ignored and a fixed 180 is used.
    EXPECT_EQ(ShadowLayer_Opacity({true, 0.7f}), 178);
    EXPECT_EQ(ShadowLayer_Opacity({false, 0.7f}), 180);
    EXPECT_EQ(ShadowLayer_Opacity({true, 2.0f}), 255);
    EXPECT_EQ(ShadowLayer_Opacity({true, -1.0f}), 0);

    // A white shadow over the whole layer, at the default 0.7.
    DrawList_AddSolidRect(&g_ShadowLayer.list, 0, 0, 1024, 1024, 0xFFFFFFFFu, 1, 0);
    ScreenTarget_Bind();
    // This draws the layer's list into the layer's texture and queues one overlay quad in the
    // default list. The clear that follows has to hit the screen target again, so that white at
    // 178 of 255 over black reads 0xB2.
    ShadowLayer_Draw();
    EXPECT_EQ(g_ShadowLayer.list.nextFree, 0) << "the layer's list is emptied";
    DxDevice_Clear(kDxClearTarget, kBlack);
    Screen_DrawDefaultList();
    EXPECT_TRUE(Near(TargetPixel(640, 360), 0xFFB2B2B2u, 3));

    ShadowLayer_SetStageAlphaSource([] { return ShadowStageAlpha{true, 0.2f}; });
    // The first overlay quad is dropped here, otherwise it could be drawn again beneath the
    // second. At 0.2 the opacity is 51, hence 0x33.
    DrawList_Reset(nullptr);
    DrawList_AddSolidRect(&g_ShadowLayer.list, 0, 0, 1024, 1024, 0xFFFFFFFFu, 1, 0);
    ShadowLayer_Draw();
    DxDevice_Clear(kDxClearTarget, kBlack);
    Screen_DrawDefaultList();
    EXPECT_TRUE(Near(TargetPixel(640, 360), 0xFF333333u, 3));
}

TEST_F(ScreenTargetTest, DisabledShadowLayerOnlyEmptiesItsList) {
    DrawList_AddSolidRect(&g_ShadowLayer.list, 0, 0, 1024, 1024, 0xFFFFFFFFu, 1, 0);
    g_ShadowLayer.enabled = 0;
    ScreenTarget_Bind();
    // Reading a render target takes a reference, so both results are released below.
    GpuSurface* before = DxDevice_GetRenderTarget(0);
    ShadowLayer_Draw();
    GpuSurface* after = DxDevice_GetRenderTarget(0);
    EXPECT_EQ(before, after);
    before->Release();
    after->Release();
    EXPECT_EQ(g_ShadowLayer.list.nextFree, 0);
    EXPECT_EQ(DrawList_Default()->nextFree, 0) << "nothing laid over the screen";
}

TEST_F(ScreenTargetTest, TargetsAreRebuiltAfterADeviceLoss) {
    DxTexHandle screen = ScreenTarget_Current();
    // Kept just to compare addresses after the reset; it must not be used as a texture from then
    // on.
    GpuTexture* oldTexture = DxTex_GetTexture(screen);
    // The record asks for a 64 x 32 surface and starts without one. Creating it also enters it
    // among the resources that a reset rebuilds, which the size checks below confirm.
    DxSurfaceRecord depth{nullptr, 64, 32, 0, kDxSurfaceOther, 0};
    ASSERT_EQ(DxSurface_CreateDepthStencil(&depth, 0), 1);
    EXPECT_EQ(depth.kind, kDxSurfaceDepthStencil);

    DxDevice_SimulateLost();
    ASSERT_EQ(DxDevice_Reset(), 1);

    EXPECT_EQ(ScreenTarget_Current(), screen) << "holders keep their handles";
    ASSERT_NE(DxTex_GetTexture(screen), nullptr);
    EXPECT_NE(DxTex_GetTexture(screen), oldTexture);
    EXPECT_EQ(DxTex_GetSurfaceWidth(screen), 1280);
    ASSERT_NE(depth.surface, nullptr);
    EXPECT_EQ(depth.surface->Width(), 64);
    EXPECT_EQ(depth.surface->Height(), 32);
    ASSERT_NE(DxTex_GetTexture(g_ShadowLayer.target), nullptr);
    ASSERT_NE(g_ShadowLayer.depth.surface, nullptr);

    FillScreenTarget(kGrey100);
    Present(WholeScreen());
    EXPECT_TRUE(Near(Pixel(640, 360), kGrey100));
    // The record is a local variable, so it has to be released before it goes out of scope.
    DxSurface_Release(&depth);
}

TEST_F(ScreenTargetTest, RestoringSavedTargetsKeepsEmptySlotsEmpty) {
    ScreenTarget_Bind();
    CDxTargetArray saved;
    // Three slots are saved while one is bound; the empty ones are stored as null so that
    // positions in the array still match slot numbers.
    DxRenderTargets_Save(3, &saved, 1);
    ASSERT_EQ(saved.targets.size(), 3u);
    EXPECT_NE(saved.targets[0], nullptr);
    EXPECT_EQ(saved.targets[1], nullptr);
    EXPECT_EQ(saved.targets[2], nullptr);

    // Slots 0 and 1 are changed so that the restore has something to undo: slot 0 must return to
    // the saved surface and slot 1 to empty.
    DxDevice_SetRenderTargetTextureAlways(g_ScreenTargets.targets[1]);
    DxDevice_SetRenderTarget(1, DxTex_GetSurface(g_ScreenTargets.targets[2]));
    DxRenderTargets_Restore(&saved, 1);
    GpuSurface* slot0 = DxDevice_GetRenderTarget(0);
    EXPECT_EQ(slot0, saved.targets[0]);
    EXPECT_EQ(DxDevice_GetRenderTarget(1), nullptr);
    slot0->Release();
    // Gives up the references held by the array, which are separate from the one just released for
    // slot0.
    saved.ReleaseAll();
    EXPECT_TRUE(saved.targets.empty());

    CDxTargetArray empty;
    empty.targets.push_back(nullptr);
    DxRenderTargets_Restore(&empty, 0);
    GpuSurface* back = DxDevice_GetRenderTarget(0);
    EXPECT_EQ(back, DxDevice_GetBackBuffer()) << "an empty slot 0 means the back buffer";
    back->Release();
}
TEST_F(ScreenTargetTest, ScreenshotsFollowTheRequestWord) {
    namespace fs = std::filesystem;
    const TempFolder temp("talvorin-shots");
    const fs::path user = temp.Path();
    Os_SetUserFolder(user.string());
    // A folder that does not exist yet counts as zero pictures, since it is made on the first
    // save.
    auto count = [&] {
        size_t n = 0;
        if (fs::is_directory(user / "ScreenShot"))
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(user / "ScreenShot")) ++n;
        return n;
    };
    FillScreenTarget(kGrey100);

    g_ScreenshotRequest = kScreenshotNone;
    EXPECT_EQ(Screenshot_Save(ScreenTarget_Current()), 0);
    EXPECT_EQ(count(), 0u);

    g_ScreenshotRequest = kScreenshotEveryFrame;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Screenshot_Save(ScreenTarget_Current()), 1);
    EXPECT_EQ(count(), 3u) << "one picture per frame";
    EXPECT_TRUE(Screenshot_IsRequested());

    // A single request replaces the every-frame mode: the next save writes one picture and uses
    // the request up, so the save after it returns 0.
    Screenshot_Request();
    EXPECT_EQ(Screenshot_Save(ScreenTarget_Current()), 1);
    EXPECT_EQ(Screenshot_Save(ScreenTarget_Current()), 0);
    EXPECT_EQ(count(), 4u) << "exactly one picture";

    // Files are numbered from zero, so the three frames took 0 to 2 and the single request took 3.
    std::ifstream in(user / "ScreenShot" / "00000003.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ImagePixels image;
    ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &image));
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
    EXPECT_TRUE(Near(image.argb[360 * 1280 + 640], kGrey100));

    // A picture texture is saved whole, at the picture's own size.
    std::vector<uint8_t> png;
    // A size of 3 x 2 cannot be mistaken for the screen's, and shows that the picture's own size
    // is used.
    ASSERT_TRUE(Png_Encode(ImagePixels{3, 2, std::vector<uint32_t>(6, 0xFF102030u)}, &png));
    DxTexHandle picture = DxTex_CreateFromMemory(png.data(), uint32_t(png.size()));
    Screenshot_Request();
    EXPECT_EQ(Screenshot_Save(picture), 1);
    DxTex_Release(picture);
    std::ifstream saved(user / "ScreenShot" / "00000004.png", std::ios::binary);
    const std::vector<uint8_t> savedBytes{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(Png_Decode(savedBytes.data(), uint32_t(savedBytes.size()), &image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.argb[0], 0xFF102030u);
    EXPECT_EQ(image.argb[5], 0xFF102030u);

    // A folder that cannot be made keeps the request for a later frame.
    fs::remove_all(user / "ScreenShot");
    // A plain file under the folder's name makes creating the folder fail.
    std::ofstream(user / "ScreenShot") << "in the way";
    Screenshot_Request();
    EXPECT_EQ(Screenshot_Save(ScreenTarget_Current()), 0);
    EXPECT_TRUE(Screenshot_IsRequested());
    // The request word is global and TearDown does not touch it, so the pending request is cleared
    // here.
    g_ScreenshotRequest = kScreenshotNone;
    std::error_code ec;
    fs::remove_all(user, ec);
}
}  // namespace
