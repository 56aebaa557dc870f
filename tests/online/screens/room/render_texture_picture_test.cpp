// The render texture holder in real pixels on the headless OpenGL stack:
// what is painted lands in the texture the right way up, each painting
// starts from transparent black, a device reset brings the texture back
// empty, and a texture that could not be made leaves the screen alone.
#include "support/gl_picture.h"

#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "online/screens/room/render_texture.h"

namespace {
constexpr int32_t kSize = 64;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBackground = 0xFF203040u;

class RenderTexturePictureTest : public GlPictureTest<kSize, kSize> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        DrawList_Init(nullptr, 16, 64);
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, kBackground);
    }
    void TearDown() override {
        holder.ReleaseAndClear();
        DrawList_FreeDefault();
        GlPictureTest::TearDown();
    }

    // Paints the top half red and the bottom half blue.
    void PaintHalves() {
        DxDrawList* list = holder.BeginDraw();
        ASSERT_NE(list, nullptr);
        DrawList_AddSolidRect(list, 0, 0, kSize, kSize / 2, kRed, 0, 0);
        DrawList_AddSolidRect(list, 0, kSize / 2, kSize, kSize / 2, kBlue, 0, 0);
        holder.EndDraw();
    }
    uint32_t TexturePixel(int32_t x, int32_t y) const { return Pixel(x, y, DxTex_GetSurface(holder.Texture())); }
    // Copies the whole texture to the back buffer's top-left corner.
    void CopyToScreen() const {
        holder.QueueCopyRect(nullptr, 0, 0, kSize, kSize, 0, 0, kSize, kSize, 1, 0xFF);
        DrawList_Flush(nullptr);
        DrawList_Reset(nullptr);
    }

    NetRenderTexture holder;
};

TEST_F(RenderTexturePictureTest, PaintingStartsTransparentAndLeavesTheScreenAlone) {
    holder.Create(kSize, kSize);
    ASSERT_NE(holder.Texture(), nullptr);
    EXPECT_EQ(holder.BeginDraw() != nullptr, true);
    holder.EndDraw();
    EXPECT_EQ(TexturePixel(5, 5), 0u) << "cleared to transparent black";

    PaintHalves();
    EXPECT_EQ(TexturePixel(5, 5), kRed);
    EXPECT_EQ(TexturePixel(5, kSize - 5), kBlue);
    EXPECT_EQ(Pixel(5, 5), kBackground) << "the back buffer is not painted";

    // A second painting that draws only the top half leaves no trace of the
    // first one's bottom half.
    DxDrawList* list = holder.BeginDraw();
    ASSERT_NE(list, nullptr);
    DrawList_AddSolidRect(list, 0, 0, kSize, kSize / 2, kGreen, 0, 0);
    holder.EndDraw();
    EXPECT_EQ(TexturePixel(5, 5), kGreen);
    EXPECT_EQ(TexturePixel(5, kSize - 5), 0u);
}

TEST_F(RenderTexturePictureTest, CopiesShowThePaintedRowsUpright) {
    holder.Create(kSize, kSize);
    PaintHalves();
    CopyToScreen();
    EXPECT_EQ(Pixel(5, 5), kRed) << "the top row painted first is the top row on screen";
    EXPECT_EQ(Pixel(5, kSize - 5), kBlue);
}

TEST_F(RenderTexturePictureTest, DeviceResetBringsTheTextureBackEmpty) {
    holder.Create(kSize, kSize);
    PaintHalves();
    DxTexHandle before = holder.Texture();

    DxDevice_SimulateLost();
    DxEffect_LostAll();
    ASSERT_EQ(DxDevice_Reset(), 1);
    DxEffect_ResetAll();

    EXPECT_EQ(holder.Texture(), before) << "the same handle";
    ASSERT_NE(DxTex_GetSurface(holder.Texture()), nullptr);
    EXPECT_EQ(TexturePixel(5, 5), 0u);
    EXPECT_EQ(TexturePixel(5, kSize - 5), 0u);
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, kBackground);
    CopyToScreen();
    EXPECT_EQ(Pixel(5, 5), kBackground) << "an empty texture copies as nothing";
}

TEST_F(RenderTexturePictureTest, TextureThatCouldNotBeMadeNeverTouchesTheScreen) {
    holder.Create(GpuTexture::kMaxSize + 1, 32);
    EXPECT_EQ(holder.Texture(), nullptr);
    EXPECT_EQ(holder.Width(), GpuTexture::kMaxSize + 1) << "the size is kept";
    EXPECT_EQ(holder.Height(), 32);

    DxDrawList* list = holder.BeginDraw();
    ASSERT_NE(list, nullptr) << "the caller still gets a list";
    EXPECT_EQ(DrawList_AddSolidRect(list, 0, 0, kSize, kSize, kRed, 0, 0), 1);
    holder.EndDraw();
    CopyToScreen();
    EXPECT_EQ(Pixel(5, 5), kBackground) << "no clear, no painting, no copy";
    EXPECT_EQ(Pixel(kSize - 5, kSize - 5), kBackground);
}

TEST_F(RenderTexturePictureTest, CreatingAgainAndUnpairedCallsLeaveOneTexture) {
    const size_t registered = DxLostRes_GetRegistry().size();
    holder.Create(kSize, kSize);
    holder.Create(kSize / 2, kSize / 2);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered + 1) << "the first texture was released";
    EXPECT_EQ(DxTex_GetWidth(holder.Texture()), kSize / 2);

    holder.EndDraw();  // without BeginDraw: nothing
    EXPECT_FALSE(holder.Painting());
    ASSERT_NE(holder.BeginDraw(), nullptr);
    EXPECT_EQ(holder.BeginDraw(), nullptr) << "no second list while painting";
    holder.EndDraw();
    EXPECT_FALSE(holder.Painting());
    EXPECT_EQ(Pixel(5, 5), kBackground);

    holder.ReleaseAndClear();
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered);
}
}  // namespace
