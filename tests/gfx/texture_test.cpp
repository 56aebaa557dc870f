// Textures behind handles, the lost-resource registry, formats and colours.
#include "gfx_fixture.h"

#include <cstring>
#include <string>

#include "gfx/texture_format_table.h"

namespace {
using TextureTest = RecordingDeviceTest;

TEST_F(TextureTest, DevicePoolTextureIsRebuiltUnderTheSameHandle) {
    // Counts are compared with the number found at the start, so entries made by the fixture do
    // not matter.
    const size_t registered = DxLostRes_GetRegistry().size();
    DxTexHandle target = DxTex_CreateRenderTarget(96, 48, kDxFmtA8R8G8B8);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered + 1);
    CDxTex* tex = target->tex;
    GpuTexture* before = tex->texture;
    // The extra reference keeps the old texture alive through the reset. Its address cannot be
    // reused by the new one, so comparing the pointers below means something, and a final count of
    // 0 shows that nobody else still held it.
    before->AddRef();

    DxDevice_SimulateLost();
    EXPECT_EQ(DxDevice_CanReset(), 1);
    // The order matters: device-pool resources are let go before the reset and made again after
    // it.
    DxEffect_LostAll();
    ASSERT_EQ(DxDevice_Reset(), 1);
    DxEffect_ResetAll();

    EXPECT_EQ(DxDevice_IsLost(), 0);
    EXPECT_EQ(target->tex, tex) << "holders keep the handle and its object";
    ASSERT_NE(tex->texture, nullptr);
    EXPECT_NE(tex->texture, before) << "a new device texture";
    EXPECT_EQ(before->Release(), 0u) << "the lost one was let go";
    EXPECT_EQ(DxTex_GetWidth(target), 96);
    EXPECT_EQ(DxTex_GetHeight(target), 48);
    EXPECT_EQ(DxTex_GetFormat(target), kDxFmtA8R8G8B8);

    DxTex_Release(target);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered);
}

TEST_F(TextureTest, OnlyDevicePoolTexturesAreRegistered) {
    const size_t registered = DxLostRes_GetRegistry().size();
    DxTexHandle managed = DxTex_CreateManaged(16, 16, kDxFmtA8R8G8B8);
    DxTexHandle first = DxTex_CreateRenderTarget(16, 16, 0);
    DxTexHandle second = DxTex_CreateRenderTarget(16, 16, 0);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered + 2);
    DxTex_Release(managed);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered + 2);
    // The older of the two goes first, so the entry left at the back shows that the right one was
    // removed.
    DxTex_Release(first);
    ASSERT_EQ(DxLostRes_GetRegistry().size(), registered + 1);
    EXPECT_EQ(DxLostRes_GetRegistry().back()->GetTarget(), second);
    DxTex_Release(second);
}

TEST_F(TextureTest, LargerRenderTargetGrowsTheDepthBufferToExactlyItsSize) {
    // A target smaller than the 1280 by 720 screen leaves the depth buffer as it is.
    DxTexHandle small = DxTex_CreateRenderTarget(64, 64, 0);
    GpuSurface* depth = DxDevice_GetDepthStencil();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->Width(), 1280);
    // GetDepthStencil hands out a reference, so each call needs its own Release.
    depth->Release();
    DxTexHandle large = DxTex_CreateRenderTarget(2560, 1440, 0);
    depth = DxDevice_GetDepthStencil();
    EXPECT_EQ(depth->Width(), 2560);
    EXPECT_EQ(depth->Height(), 1440);
    depth->Release();
    DxTex_Release(small);
    DxTex_Release(large);
}

TEST_F(TextureTest, LockGivesTheSamePointerWhileLockedAndRenderTargetsCannotLock) {
    DxTexHandle managed = DxTex_CreateManaged(8, 8, kDxFmtA8R8G8B8);
    void* bits = DxTex_Lock(managed);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(DxTex_Lock(managed), bits);
    // The pitch is in bytes: 8 texels of 4 bytes make 32.
    EXPECT_EQ(DxTex_GetPitch(managed), 32);
    DxTex_Unlock(managed);
    EXPECT_TRUE(DxTex_GetTexture(managed)->IsDirty());
    DxTexHandle target = DxTex_CreateRenderTarget(8, 8, 0);
    EXPECT_EQ(DxTex_Lock(target), nullptr);
    DxTex_Release(managed);
    DxTex_Release(target);
}

TEST_F(TextureTest, CreationFailsWithoutADeviceOrForAnImpossibleSize) {
    EXPECT_EQ(DxTex_CreateManaged(0, 16, 0), nullptr);
    EXPECT_EQ(DxTex_CreateManaged(16, 100000, 0), nullptr);
    StopTestDevice();
    EXPECT_EQ(DxTex_CreateManaged(16, 16, 0), nullptr);
    // The device is started again at the fixture's size, because TearDown expects to find one.
    StartTestDevice(1280, 720);
}

TEST(TextureTables, FormatsAndColours) {
    EXPECT_EQ(DxFormat_BitsPerPixel(75), 0);
    EXPECT_EQ(DxFormat_BitsPerPixel(21), 32);
    EXPECT_EQ(DxFormat_BitsPerPixel(25), 16);
    EXPECT_STREQ(DxFormat_GetName(32), "D3DFMT_UNKNOWN");
    EXPECT_STREQ(DxFormat_GetName(21), "D3DFMT_A8R8G8B8");
    // This format number is the four letters D, X, T and 5, stored from the lowest byte up.
    EXPECT_STREQ(DxFormat_GetName(0x35545844), "D3DFMT_DXT5");

    // Each channel is multiplied and divided by 255. Red gives 255 * 128 / 255 = 128, green 128 *
    // 128 / 255 = 64, and the tint's alpha of 255 leaves 0xC0 unchanged.
    const uint32_t modulated = DxColor_Modulate(0xC0FF8010u, 0xFF808080u);
    EXPECT_EQ(modulated >> 24, 0xC0u) << "alpha kept by an opaque tint";
    EXPECT_EQ((modulated >> 16) & 0xFF, 128u);
    EXPECT_EQ((modulated >> 8) & 0xFF, 64u);
    EXPECT_EQ(DxColor_Modulate(0x12345678u, 0xFFFFFFFFu), 0x12345678u);
    // Alpha is left out of the scaling. Half of 255 is cut to 127, 100 becomes 50 and 50 becomes
    // 25, which gives 7F, 32 and 19.
    EXPECT_EQ(DxColor_ScaleRGB(0x80FF6432u, 0.5f), 0x807F3219u);
    EXPECT_EQ(DxColor_ScaleRGB(0x80FF6432u, 1.0f), 0x80FF6432u);
}
TEST(TextureTables, TheReportTableSaysWhatTheLayerCanMakeOfEachFormat) {
    // The text already in the string must survive, as the table is added behind it.
    std::string table = "before\r\n";
    Launcher_AppendTextureFormats(kDxFmtX8R8G8B8, &table);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test of the prefix.
    ASSERT_EQ(table.rfind("before\r\n[TextureFormat  (F)ull,(T)exture,(D)epth,(R)ender]\r\n", 0), 0u);
    // Lines in the report's order: the flags start in column 22, and a name
    // of 20 characters keeps its two blanks.
    const char* const lines[] = {
        "D3DFMT_R8G8B8         -T-R\r\n",
        "D3DFMT_A8R8G8B8       FT-R\r\n",
        "D3DFMT_X8R8G8B8       FT-R\r\n",
        "D3DFMT_R5G6B5         FT-R\r\n",
        "D3DFMT_A8             -T-R\r\n",
        "D3DFMT_L16            ----\r\n",
        "D3DFMT_MULTI2_ARGB8   ----\r\n",
        "D3DFMT_DXT5           ----\r\n",
        "D3DFMT_D24S8          --D-\r\n",
        "D3DFMT_D16            --D-\r\n",
        "D3DFMT_A16B16G16R16F  ----\r\n",
        "D3DFMT_A32B32G32R32F  ----\r\n",
    };
    size_t from = 0;
    for (const char* line : lines) {
        // Each search begins at the line found before, so the lines must come in this order,
        // though others may stand between them.
        const size_t at = table.find(line, from);
        ASSERT_NE(at, std::string::npos) << line;
        from = at;
    }
    // The index 11 is the last entry of the list above and has to change with its length.
    EXPECT_EQ(table.substr(table.size() - std::strlen(lines[11])), lines[11]) << "the last line";
}
}  // namespace
