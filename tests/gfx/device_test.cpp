// Device parameters, display modes, the camera and the debug font.
#include "gfx_fixture.h"

#include "gfx/debug_font.h"
#include "gfx/dx_camera.h"

#include <cmath>

namespace {
using DeviceTest = RecordingDeviceTest;

// One request is altered field by field and turned into parameters again after each change, so
// later checks carry the earlier settings: the immediate interval is read with full screen already
// chosen, and the multisample check runs full screen without vsync.
TEST_F(DeviceTest, PresentParametersFollowWindowedAndVSync) {
    DxDeviceRequest request;
    request.windowed = 1;
    request.vsync = 1;
    DxPresentParams params = DxDevice_MakePresentParams(request);
    EXPECT_EQ(params.backBufferCount, 0);
    EXPECT_EQ(params.backBufferFormat, 0);
    EXPECT_EQ(params.presentationInterval, kDxPresentIntervalOne);
    request.windowed = 0;
    params = DxDevice_MakePresentParams(request);
    EXPECT_EQ(params.fullScreenRefreshRate, 60);
    EXPECT_EQ(params.backBufferCount, 1);
    request.vsync = 0;
    EXPECT_EQ(DxDevice_MakePresentParams(request).presentationInterval, kDxPresentIntervalImmediate);
    request.antialias = 2;
    // Setting 2 comes out as type 4, so the request's value is translated rather than copied.
    EXPECT_EQ(DxDevice_MakePresentParams(request).multiSampleType, 4);

    DxDevice_SetWindowed(0);
    // The full-screen format is noted first and compared after a trip through windowed mode, which
    // reports 0. Going windowed must not lose the format used for full screen.
    const int32_t fullScreenFormat = DxDevice_GetBackBufferFormat();
    DxDevice_SetWindowed(1);
    EXPECT_EQ(DxDevice_GetBackBufferFormat(), 0);
    DxDevice_SetWindowed(0);
    EXPECT_EQ(DxDevice_GetBackBufferFormat(), fullScreenFormat);
    EXPECT_NE(fullScreenFormat, 0);
}

TEST_F(DeviceTest, SecondCreateIsRefusedAndKeepsTheDevice) {
    GpuSurface* backBuffer = DxDevice_GetBackBuffer();
    EXPECT_EQ(DxDevice_Create(DxDeviceRequest{}), 0);
    // The answer 0 alone would not show that nothing was replaced, so the back buffer pointer is
    // compared across the refused call.
    EXPECT_EQ(DxDevice_GetBackBuffer(), backBuffer);
}

TEST_F(DeviceTest, ResetTakesTheNewBackBufferSize) {
    DxDevice_SetBackBufferSize(640, 360);
    DxDevice_SimulateLost();
    ASSERT_EQ(DxDevice_Reset(), 1);
    // The back buffer is fetched again after the reset; a pointer taken before it could not be
    // relied on here.
    EXPECT_EQ(DxDevice_GetBackBuffer()->Width(), 640);
    EXPECT_EQ(DxDevice_GetBackBuffer()->Height(), 360);
}

TEST_F(DeviceTest, WrappersAnswerZeroWithoutADevice) {
    StopTestDevice();
    EXPECT_EQ(DxDevice_SetRenderState(kDxRsZEnable, 1), 0);
    EXPECT_EQ(DxDevice_Clear(kDxClearTarget, 0), 0);
    EXPECT_EQ(DxDevice_GetRenderTarget(0), nullptr);
    EXPECT_EQ(DxDevice_Present(0.0f), 0);
    // Having no device does not count as having lost one.
    EXPECT_EQ(DxDevice_IsLost(), 0);
    // The device is started again so that whatever runs after this body finds one, as it does
    // after the other tests.
    StartTestDevice(1280, 720);
}

TEST_F(DeviceTest, NearestModeWeighsWidthAndSixteenByNineShape) {
    DxDevice* device = DxDevice_Get();
    device->modes = {{1280, 1024, 60, 22}, {1280, 720, 60, 22}, {1366, 768, 60, 22}};
    DxDisplayMode mode;
    // Height alone would favour 1280 x 1024, only 25 lines from the 999 asked for against 279 for
    // 720. The exact width together with the 16:9 shape wins; 1366 x 768 has nearly that shape but
    // is 86 pixels too wide.
    ASSERT_EQ(DxDisplay_FindNearestMode(1280, 999, &mode), 1);
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 720);
    // These two modes differ only in refresh rate, so size and shape cannot separate them; the 60
    // Hz entry, listed first, is expected.
    device->modes = {{800, 600, 60, 22}, {800, 600, 75, 22}};
    DxDisplay_FindNearestMode(1920, 1080, &mode);
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.refreshRate, 60);
}

TEST(Camera, OrbitStopsOneDegreeFromThePoles) {
    CDxCamera camera;
    EXPECT_EQ(camera.Orbit(0.0f, 0.0f), 0);
    // The angle between the view direction and the up axis in degrees: for a unit vector the
    // cosine of that angle is simply its y component.
    auto angleToUp = [&camera] {
        const DxVec3 d = DxVec3_Normalize(camera.direction);
        return std::acos(d.y) * 180.0f / 3.14159265f;
    };
    // Orbit answers 1 when the camera moved, even if the limit cut the movement short, and 0 for a
    // zero step.
    EXPECT_EQ(camera.Orbit(500.0f, 0.0f), 1);
    EXPECT_NEAR(angleToUp(), 1.0f, 0.01f);
    camera.Orbit(-500.0f, 30.0f);
    EXPECT_NEAR(angleToUp(), 179.0f, 0.01f);
    // A positive pitch lowers the angle: 179 - 89 = 90. This also shows that the part of the -500
    // beyond the limit was not stored up.
    camera.Orbit(89.0f, 0.0f);
    EXPECT_NEAR(angleToUp(), 90.0f, 0.01f);
    camera.Update();
    EXPECT_NEAR(DxVec3_Length({camera.eye.x - camera.at.x, camera.eye.y - camera.at.y, camera.eye.z - camera.at.z}),
                camera.distance, 1e-5f);
}

TEST_F(DeviceTest, DebugFontCellsAndGlyphs) {
    float u = 0, v = 0;
    DxDebugFont_GetCell('A', &u, &v);
    // 'A' is character 65, so it is cell 33 counted from 32. With 256 / 8 = 32 cells in a row that
    // is row 1, column 1: texel (8, 10).
    EXPECT_FLOAT_EQ(u, 8.0f / 256.0f);
    EXPECT_FLOAT_EQ(v, 10.0f / 256.0f);
    uint32_t pixels[7][5] = {};
    // The row step is given in bytes, here 5 pixels of 4 bytes, so the glyph fills the 5 x 7 array
    // without gaps. A T has its bar across row 0 and its stem in column 2.
    DxDebugFont_DrawGlyph('T' - kDebugFontFirstChar, pixels, sizeof pixels[0]);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[0][x], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[6][2], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[6][0], 0u);
    // The managed texture holds the same picture in A1R5G5B5.
    DxTexHandle font = DxDebugFont_GetTexture();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(DxTex_GetFormat(font), kDxFmtA1R5G5B5);
    const auto* bits = static_cast<const uint16_t*>(DxTex_Lock(font));
    // The pitch is in bytes; halving it gives a step in 16-bit texels.
    const int32_t pitch = DxTex_GetPitch(font) / 2;
    // 'T' is cell 52: 8 * 52 = 416, which wraps to x 160 in the second row, y 10.
    const int32_t cellX = 8 * ('T' - 32) % 256, cellY = 10 * (8 * ('T' - 32) / 256);
    // In this format white with the alpha bit set is all sixteen bits.
    EXPECT_EQ(bits[cellY * pitch + cellX], 0xFFFFu);
    EXPECT_EQ(bits[(cellY + 6) * pitch + cellX], 0u);
    DxTex_Unlock(font);
}
}  // namespace
