// Real pixels from OpenGL on a hidden offscreen window, read back after the
// draw list was flushed.
#include "gfx_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, uint32_t tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t a = int32_t(Channel(actual, shift)), e = int32_t(Channel(expected, shift));
        if (std::abs(a - e) > int32_t(tolerance))
        {
            char text[64];
            std::snprintf(text, sizeof text, "got 0x%08X, want 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PixelTest, HigherLayersLieOnTopWhateverTheQueueOrder) {
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, kRed, 5, 0);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, kGreen, 4, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    EXPECT_TRUE(Near(Pixel(4, 4), kRed));
}

TEST_F(PixelTest, InsideALayerTheFirstQueuedLiesOnTop) {
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, kRed, 3, 0);
    DrawList_AddSolidRect(&list, 4, 4, 8, 8, kBlue, 3, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    EXPECT_TRUE(Near(Pixel(5, 5), kRed));
    EXPECT_TRUE(Near(Pixel(10, 10), kBlue));
}

TEST_F(PixelTest, OnePixelWideQuadAtAnIntegerColumnCoversExactlyThatColumn) {
    // Lines always go to the default list.
    DrawList_InitDefault();
    DrawList_Reset(nullptr);
    DrawList_AddSolidRect(nullptr, 3, 2, 1, 5, 0xFFFFFFFFu, 1, 0);
    DrawList_AddLine(0, 12, 16, 12, kGreen, 0, 1, 0);
    DrawList_Flush(nullptr);
    DrawList_FreeDefault();
    uint32_t row[kSize] = {};
    ASSERT_EQ(DxDevice_ReadPixels(nullptr, 0, 4, kSize, 1, row), 1);
    for (int x = 0; x < kSize; ++x) EXPECT_TRUE(Near(row[x], x == 3 ? 0xFFFFFFFFu : 0xFF000000u)) << "column " << x;
    EXPECT_TRUE(Near(Pixel(3, 1), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(3, 2), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(3, 6), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(3, 7), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(7, 12), kGreen)) << "lines lie on pixel centres too";
    EXPECT_TRUE(Near(Pixel(7, 11), 0xFF000000u));
}

TEST_F(PixelTest, TexelsLandOnTheirPixelsAtOneToOneScale) {
    DxTexHandle texture = DxTex_CreateManaged(4, 4, kDxFmtA8R8G8B8);
    auto* bits = static_cast<uint32_t*>(DxTex_Lock(texture));
    for (uint32_t i = 0; i < 16; ++i) bits[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16);
    DxTex_Unlock(texture);
    DrawList_AddTexRect(&list, texture, 2, 3, 4, 4, 0, 0, 4, 4, 0xFFFFFFFFu, 0, 1, 0);
    DrawList_Flush(&list);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t i = uint32_t(y * 4 + x);
            EXPECT_TRUE(Near(Pixel(2 + x, 3 + y), 0xFF000000u | (i * 16) << 16 | (255 - i * 16), 0))
                << x << "," << y;
        }
    DxTex_Release(texture);
}

TEST_F(PixelTest, DrawingIntoANewTargetKeepsTheTextureThatIsDrawn) {
    DxTexHandle picture = DxTex_CreateManaged(2, 2, kDxFmtA8R8G8B8);
    auto* bits = static_cast<uint32_t*>(DxTex_Lock(picture));
    for (int i = 0; i < 4; ++i) bits[i] = kRed;
    DxTex_Unlock(picture);
    DrawList_AddTexRect(&list, picture, 0, 0, 4, 4, 0, 0, 2, 2, 0xFFFFFFFFu, 0, 1, 0);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(1, 1), kRed));

    // The new target gets its device texture while the picture stays bound.
    DxTexHandle target = DxTex_CreateRenderTarget(4, 4, kDxFmtA8R8G8B8);
    ASSERT_EQ(DxDevice_SetRenderTargetTexture(target), 1);
    DxDevice_Clear(kDxClearTarget, kBlue);
    DrawList_Reset(&list);
    DrawList_AddTexRect(&list, picture, 0, 0, 4, 4, 0, 0, 2, 2, 0xFFFFFFFFu, 0, 1, 0);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(2, 2, DxTex_GetSurface(target)), kRed));
    DxDevice_SetRenderTargetTexture(nullptr);
    DxTex_Release(target);
    DxTex_Release(picture);
}

TEST_F(PixelTest, AlphaTestStateCommandsSwitchTheTestBetweenDraws) {
    // Layer 1 with the test on (the default), layer 2 switches it off for layer 3.
    Dx_SetCurrentBlendMode(5);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0x00FF0000u, 1, 0);
    DrawList_AddAlphaTestState(&list, 0, 2);
    DrawList_AddSolidRect(&list, 8, 0, 8, 8, 0x0000FF00u, 3, 0);
    DrawList_AddAlphaTestState(&list, 1, 4);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF000000u)) << "alpha 0 is not greater than the reference 0";
    EXPECT_TRUE(Near(Pixel(12, 4) | 0xFF000000u, kGreen));
}

// The draws the walk meets between a scissor and its lift keep to its
// rectangle (rows counted from the top, as ReadPixels counts them); those
// after the lift, later walks and clears cover the whole target.
TEST_F(PixelTest, AScissorLimitsTheDrawsUpToItsLiftAndNeverAClear) {
    // Walked from the newest: the rectangle, the green square, the lift.
    DrawList_AddScissorLift(&list, 3);
    DrawList_AddSolidRect(&list, 0, 0, kSize, kSize, kGreen, 3, 0);
    DrawList_AddScissor(&list, 4, 2, 6, 8, 3);
    DrawList_AddSolidRect(&list, 12, 12, 4, 4, kRed, 4, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    DrawList_Reset(&list);
    struct Case {
        int32_t x, y;
        uint32_t colour;
    };
    const Case cases[] = {{4, 2, kGreen},  {9, 9, kGreen},       {3, 5, 0xFF000000u},  {10, 5, 0xFF000000u},
                          {6, 1, 0xFF000000u}, {6, 10, 0xFF000000u}, {13, 13, kRed}};
    for (const Case& c : cases) EXPECT_TRUE(Near(Pixel(c.x, c.y), c.colour)) << c.x << ", " << c.y;

    // A scissor left set: the walk lifts it at its end.
    DrawList_AddSolidRect(&list, 0, 0, 2, 2, kBlue, 3, 0);
    DrawList_AddScissor(&list, 0, 0, 1, 1, 3);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    DrawList_Reset(&list);
    EXPECT_TRUE(Near(Pixel(0, 0), kBlue));
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF000000u)) << "outside the rectangle of the second walk";
    DrawList_AddSolidRect(&list, 14, 0, 2, 2, kBlue, 3, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    DrawList_Reset(&list);
    EXPECT_TRUE(Near(Pixel(15, 1), kBlue)) << "a later walk draws everywhere";

    ASSERT_EQ(DxDevice_SetScissorRect(0, 0, 1, 1), 1);
    DxDevice_Clear(kDxClearTarget, kRed);
    EXPECT_TRUE(Near(Pixel(8, 8), kRed)) << "a clear covers the whole target";
    DxDevice_LiftScissorRect();
}

TEST_F(PixelTest, WorldQuadsPlaceClipSpaceAsDirect3DDoes) {
    // Identity transforms: the left half (x -1..0) and upper half (y 0..1)
    // of clip space is exactly the top-left quarter of the target.
    DxDrawCommand quad;
    const float corners[4][2] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) quad.worldQuad.v[i] = {corners[i][0], corners[i][1], 0.5f, kGreen, 0, 0.0f, 0.0f};
    quad.worldQuad.state.texture = nullptr;
    DrawList_AddWorldQuad(&list, quad, 1);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(0, 0), kGreen));
    EXPECT_TRUE(Near(Pixel(7, 7), kGreen));
    EXPECT_TRUE(Near(Pixel(8, 7), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(7, 8), 0xFF000000u));

    // A world line drawn at once: clip y -0.5 is screen row 12, a pixel centre.
    DxDrawCommand line;
    DrawCmd_InitWorldLine(&line);
    line.worldLine.v[0] = {-1.0f, -0.5f, 0.5f, kBlue, 0, 0.0f, 0.0f};
    line.worldLine.v[1] = {1.0f, -0.5f, 0.5f, kBlue, 0, 0.0f, 0.0f};
    DrawCmd_DrawWorldLineNow(&line);
    EXPECT_TRUE(Near(Pixel(10, 12), kBlue));
    EXPECT_TRUE(Near(Pixel(10, 11), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(10, 13), 0xFF000000u));
}

// A full-target world quad of one colour at depth z, queued and flushed.
void DrawWorldQuadAt(DxDrawList* list, float z, uint32_t colour) {
    DxDrawCommand quad;
    const float corners[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    for (int i = 0; i < 4; ++i) quad.worldQuad.v[i] = {corners[i][0], corners[i][1], z, colour, 0, 0.0f, 0.0f};
    quad.worldQuad.state.texture = nullptr;
    DrawList_AddWorldQuad(list, quad, 1);
    DrawList_Flush(list);
    DrawList_Reset(list);
}

TEST_F(PixelTest, TheDepthBufferKeepsItsValuesOverFlatDrawsAndIsNeverStoredWhenUntested) {
    GpuSurface* depth = DxDevice_CreateDepthSurface(kSize, kSize, kDxFmtD16, 0);
    ASSERT_NE(depth, nullptr);
    DxDevice_SetDepthStencil(depth);
    DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
    DxDevice_SetRenderState(kDxRsZEnable, 1);
    DxDevice_SetRenderState(kDxRsZWriteEnable, 1);
    DxDevice_SetRenderState(kDxRsZFunc, kDxCmpLessEqual);
    DrawWorldQuadAt(&list, 0.2f, kGreen);
    // A flat draw in between leaves the depth buffer out of the target...
    DxDevice_SetRenderState(kDxRsZEnable, 0);
    DrawList_AddSolidRect(&list, 0, 0, 4, 4, kBlue, 1, 0);
    DrawList_Flush(&list);
    DrawList_Reset(&list);
    // ...and the farther quad still fails against what the near one wrote.
    DxDevice_SetRenderState(kDxRsZEnable, 1);
    DrawWorldQuadAt(&list, 0.8f, kRed);
    EXPECT_TRUE(Near(Pixel(8, 8), kGreen));
    EXPECT_TRUE(Near(Pixel(1, 1), kBlue));

    // A depth buffer that only ever sits beside flat draws gets no storage.
    GpuSurface* unused = DxDevice_CreateDepthSurface(kSize, kSize, kDxFmtD16, 0);
    ASSERT_NE(unused, nullptr);
    DxDevice_SetDepthStencil(unused);
    DxDevice_SetRenderState(kDxRsZEnable, 0);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, kRed, 1, 0);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(4, 4), kRed));
    EXPECT_EQ(unused->name, 0u);
    DxDevice_SetDepthStencil(nullptr);
    unused->Release();
    depth->Release();
}

struct BlendCase {
    uint8_t mode;
    uint32_t expected;
};

// Destination 0x80 40 80 C0 (ARGB), source 0x80 FF 40 20 with alpha 0x80.
class BlendPresetTest : public PixelTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendPresetTest, EachPresetGivesItsEquationOnKnownColours) {
    DxTexHandle target = DxTex_CreateRenderTarget(4, 4, kDxFmtA8R8G8B8);
    GpuSurface* surface = DxTex_GetSurface(target);
    DxDevice_SetRenderTarget(0, surface);
    DxDevice_Clear(kDxClearTarget, 0x804080C0u);
    Dx_SetCurrentBlendMode(GetParam().mode);
    DrawList_AddSolidRect(&list, 0, 0, 4, 4, 0x80FF4020u, 1, 0);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(1, 1, surface), GetParam().expected)) << "mode " << int(GetParam().mode);
    DxDevice_SetRenderTarget(0, nullptr);
    DxTex_Release(target);
}

// a = 128/255. 1 normal: rgb src*a + dst*(1-a), alpha srcA*a + dstA.
// 2 additive: src*a + dst. 3 subtractive: dst - src*a. 4 inverting:
// src*(1-dst). 5 opaque copy. 6 alpha erased by (1-srcA), colour kept.
// 7 alpha written, colour kept. 8 zero.
INSTANTIATE_TEST_SUITE_P(Modes, BlendPresetTest,
                         ::testing::Values(BlendCase{1, 0xC0A06070u}, BlendCase{2, 0xC0C0A0D0u},
                                           BlendCase{3, 0xC00060B0u}, BlendCase{4, 0xC0BF2008u},
                                           BlendCase{5, 0x80FF4020u}, BlendCase{6, 0x404080C0u},
                                           BlendCase{7, 0x804080C0u}, BlendCase{8, 0x00000000u}));

TEST_F(PixelTest, TextureLossAndRestoreKeepsTheHandleUsable) {
    DxTexHandle target = DxTex_CreateRenderTarget(8, 8, kDxFmtA8R8G8B8);
    DxDevice_SetRenderTarget(0, DxTex_GetSurface(target));
    DxDevice_Clear(kDxClearTarget, kRed);
    DxDevice_SetRenderTarget(0, nullptr);
    CDxTex* object = target->tex;

    DxDevice_SimulateLost();
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, kBlue, 1, 0);
    EXPECT_EQ(DrawList_Flush(&list), 0) << "nothing drawn while lost";
    DxEffect_LostAll();
    ASSERT_EQ(DxDevice_Reset(), 1);
    DxEffect_ResetAll();
    EXPECT_EQ(target->tex, object);

    // The owner redraws the rebuilt target, then it is drawn through the same handle.
    DxDevice_SetRenderTarget(0, DxTex_GetSurface(target));
    DxDevice_Clear(kDxClearTarget, kGreen);
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    DrawList_Reset(&list);
    DrawList_AddTexRect(&list, target, 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFFu, 0, 1, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    EXPECT_TRUE(Near(Pixel(4, 4), kGreen));
    DxTex_Release(target);
}

TEST_F(PixelTest, EffectTechniquesDrawWithTheirParametersAndPasses) {
    ASSERT_EQ(DxEffect_Load("Shader/test_effect.txt", 1, "Tint"), 1);
    ASSERT_EQ(DxEffect_Load("Shader/test_effect.txt", 2, "Twice"), 2);
    ASSERT_NE(DxEffect_GetEntry(1)->holder->effect, nullptr);
    CDxEffTag* tint = DxEffTag_NewByName("Tint");
    ASSERT_NE(tint, nullptr);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    tint->SetFloatArray("tint", green, 4);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    // Two additive passes of a quarter each make a half.
    DxEffTag_NewByName("Twice");
    Dx_SetCurrentBlendMode(2);
    DrawList_AddSolidRect(&list, 8, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    DxEffTag_Clear();
    Dx_SetCurrentBlendMode(1);
    DrawList_AddSolidRect(&list, 0, 8, 8, 8, kBlue, 1, 0);
    DrawList_Flush(&list);
    EXPECT_TRUE(Near(Pixel(4, 4), kGreen));
    EXPECT_TRUE(Near(Pixel(12, 4), 0xFF808080u));
    EXPECT_TRUE(Near(Pixel(4, 12), kBlue)) << "draws after the tag go without a shader";
    DxEffTag_ResetAll();
    DxEffect_ReleaseAll();
}
}  // namespace
