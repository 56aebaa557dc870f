// Pictures by base name: the extension probe, the four readers, textures of
// the picture's own size, and broken files refused without a leak; the
// 8-bit writer read back.
#include "gfx_fixture.h"

#include "files/byte_order.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "gfx/image_bmp.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "platform/gpu/gpu_objects.h"
#include "support/temp_folder.h"

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// Small fixture files. Pixels are ARGB words, top row first.
Bytes PngFile(int32_t width, int32_t height, uint32_t colour, bool keepAlpha = false) {
    ImagePixels image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
    Bytes bytes;
    EXPECT_TRUE(Png_Encode(image, &bytes, keepAlpha));
    return bytes;
}

// A 24-bit bitmap, bottom-up (or top-down with a negative height).
Bytes BmpFile(int32_t width, int32_t height, const std::vector<uint32_t>& argb, bool topDown = false) {
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    Bytes bytes(54 + stride * uint32_t(height), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Le_WriteU32(&bytes[2], uint32_t(bytes.size()));
    Le_WriteU32(&bytes[10], 54);
    Le_WriteU32(&bytes[14], 40);
    Le_WriteU32(&bytes[18], uint32_t(width));
    Le_WriteU32(&bytes[22], uint32_t(topDown ? -height : height));
    Le_WriteU16(&bytes[26], 1);
    Le_WriteU16(&bytes[28], 24);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = &bytes[54 + stride * uint32_t(topDown ? y : height - 1 - y)];
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = argb[size_t(y * width + x)];
            row[x * 3] = uint8_t(c);
            row[x * 3 + 1] = uint8_t(c >> 8);
            row[x * 3 + 2] = uint8_t(c >> 16);
        }
    }
    return bytes;
}

// A 32-bit run-length Targa, bottom-up: one run of the first pixel's colour
// over the bottom row, the rest as raw packets of one pixel.
Bytes TgaFile(int32_t width, int32_t height, const std::vector<uint32_t>& argb, bool rle) {
    Bytes bytes(18, 0);
    bytes[2] = rle ? 10 : 2;
    Le_WriteU16(&bytes[12], uint16_t(width));
    Le_WriteU16(&bytes[14], uint16_t(height));
    bytes[16] = 32;
    auto put = [&](uint32_t c) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(c >> shift));
    };
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            if (rle) bytes.push_back(0);
            put(argb[size_t(y * width + x)]);
        }
    }
    return bytes;
}

Bytes DdsHeader(int32_t width, int32_t height, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                const uint32_t masks[4]) {
    Bytes bytes(128, 0);
    std::copy_n("DDS ", 4, bytes.begin());
    Le_WriteU32(&bytes[4], 124);
    Le_WriteU32(&bytes[12], uint32_t(height));
    Le_WriteU32(&bytes[16], uint32_t(width));
    Le_WriteU32(&bytes[76], 32);
    Le_WriteU32(&bytes[80], pfFlags);
    Le_WriteU32(&bytes[84], fourCC);
    Le_WriteU32(&bytes[88], bits);
    for (int i = 0; i < 4; ++i) Le_WriteU32(&bytes[92 + 4 * i], masks ? masks[i] : 0);
    return bytes;
}

uint32_t FourCC(const char* text) { return Le_ReadU32(reinterpret_cast<const uint8_t*>(text)); }

class ImageFileTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        Os_SetGameFolder(root.Path().string());
        DiskPath_ForgetListings();
    }
    void TearDown() override {
        DiskPath_ForgetListings();
        RecordingDeviceTest::TearDown();
    }
    void Write(const std::string& name, const Bytes& bytes) {
        root.Write(name, bytes);
        DiskPath_ForgetListings();
    }
    // Texel (x, y) of the handle's texture memory.
    static uint32_t Texel(DxTexHandle handle, int32_t x, int32_t y) {
        GpuTexture* texture = DxTex_GetTexture(handle);
        return Le_ReadU32(texture->Pixels() + size_t(y) * size_t(texture->Pitch()) + size_t(x) * 4);
    }

    TempFolder root{"talvorin-images"};
};

TEST_F(ImageFileTest, ProbesDdsPngBmpTgaInThatOrderAndNeverTheBareName) {
    Write("pic.png", PngFile(4, 4, 0xFFFF0000u));
    Write("pic.bmp", BmpFile(1, 1, {0xFF0000FFu}));
    Write("solo.tga", TgaFile(1, 1, {0x8000FF00u}, false));
    Write("x.png", PngFile(1, 1, 0xFFFFFFFFu));
    Write("x.png.bmp", BmpFile(1, 1, {0xFF123456u}));

    std::string name;
    ASSERT_EQ(DxImage_FindFile("pic", &name), 1);
    EXPECT_EQ(name, "pic.png");
    DxTexHandle pic = DxTex_LoadFromFile("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(Texel(pic, 0, 0), 0xFFFF0000u);

    DxTexHandle solo = DxTex_LoadFromFile("solo");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(Texel(solo, 0, 0), 0x8000FF00u);

    ASSERT_EQ(DxImage_FindFile("x.png", &name), 1);
    EXPECT_EQ(name, "x.png.bmp");
    EXPECT_EQ(DxImage_FindFile("missing", nullptr), 0);
    EXPECT_EQ(DxTex_LoadFromFile("missing"), nullptr);
    DxTex_Release(pic);
    DxTex_Release(solo);
}

TEST_F(ImageFileTest, PicturesKeepTheirOwnSizeAndTheirCopyGoesOnceUploaded) {
    Write("wide.png", PngFile(300, 200, 0xFF204080u));
    Write("dot.bmp", BmpFile(1, 1, {0xFF0000FFu}));
    DxTexHandle handle = DxTex_LoadFromFile("wide");
    ASSERT_NE(handle, nullptr);
    // A picture whose file is smaller than its pixels keeps the file until
    // something needs the pixels (the first draw's upload, or a lock); one
    // whose file is not keeps the pixels.
    EXPECT_FALSE(DxTex_GetTexture(handle)->HasMemoryCopy());
    EXPECT_TRUE(DxTex_GetTexture(handle)->IsDirty());
    DxTexHandle dot = DxTex_LoadFromFile("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(DxTex_GetTexture(dot)->HasMemoryCopy());
    EXPECT_EQ(Texel(dot, 0, 0), 0xFF0000FFu);
    DxTex_Release(dot);
    EXPECT_EQ(DxTex_GetWidth(handle), 300);
    EXPECT_EQ(DxTex_GetHeight(handle), 200);
    EXPECT_EQ(DxTex_GetSurfaceWidth(handle), 300);
    EXPECT_EQ(DxTex_GetSurfaceHeight(handle), 200);
    EXPECT_FLOAT_EQ(handle->tex->texelWidth, 1.0f / 300);
    EXPECT_FLOAT_EQ(handle->tex->texelHeight, 1.0f / 200);
    EXPECT_EQ(Texel(handle, 0, 0), 0xFF204080u);
    EXPECT_EQ(Texel(handle, 299, 199), 0xFF204080u);

    // Once the device holds the picture, its memory copy is gone; a texture
    // made to be written keeps its copy.
    DxTexHandle made = DxTex_CreateManaged(4, 4, 0);
    ASSERT_NE(made, nullptr);
    for (DxTexHandle texture : {handle, made}) DxTex_GetTexture(texture)->Uploaded();
    EXPECT_EQ(DxTex_GetTexture(handle)->Pixels(), nullptr);
    EXPECT_EQ(DxTex_Lock(handle), nullptr);
    EXPECT_NE(DxTex_Lock(made), nullptr);
    DxTex_Unlock(made);
    DxTex_Release(made);
    DxTex_Release(handle);
}

// Font pages white throughout keep their alpha alone; any other colour keeps
// the full picture. Backdrops are decoded from their file's bytes, marked for
// compressed device storage by whether any pixel lets the scene through, and
// the picture is on the device before the call returns.
TEST_F(ImageFileTest, CoverageAndBackdropPicturesChooseTheirStorage) {
    Write("page.png", PngFile(8, 4, 0x80FFFFFFu, true));
    Write("tinted.png", PngFile(8, 4, 0x80FFFFFEu, true));
    DxTexHandle page = DxTex_LoadCoverageFromFile("page");
    DxTexHandle tinted = DxTex_LoadCoverageFromFile("tinted");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(DxTex_GetTexture(page)->Format(), GpuFormat::WhiteAlpha8);
    EXPECT_EQ(DxTex_GetTexture(page)->Pixels()[31], 0x80);
    EXPECT_EQ(DxTex_GetTexture(tinted)->Format(), GpuFormat::Bgra8);
    EXPECT_EQ(Texel(tinted, 7, 3), 0x80FFFFFEu);

    struct BackdropCase {
        uint32_t colour;
        GpuTexture::DeviceStorage storage;
    };
    for (const BackdropCase& c : {BackdropCase{0xFF336699u, GpuTexture::DeviceStorage::CompressedOpaque},
                                  BackdropCase{0xFE336699u, GpuTexture::DeviceStorage::CompressedAlpha}}) {
        DxTexHandle backdrop = DxTex_CreateBackdrop(PngFile(16, 8, c.colour, true));
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(DxTex_GetTexture(backdrop)->Storage(), c.storage) << std::hex << c.colour;
        EXPECT_FALSE(DxTex_GetTexture(backdrop)->IsDirty()) << "on the device before the call returns";
        EXPECT_EQ(DxTex_GetWidth(backdrop), 16);
        DxTex_Release(backdrop);
    }
    EXPECT_EQ(DxTex_CreateBackdrop(Bytes{1, 2, 3}), nullptr) << "bytes that do not decode make no texture";
    DxTex_Release(page);
    DxTex_Release(tinted);
}

TEST_F(ImageFileTest, TexturesFromMemory) {
    const Bytes bmp = BmpFile(2, 1, {0xFF010203u, 0xFF040506u});
    DxTexHandle fromHeader = DxTex_CreateFromMemory(bmp.data(), 0);
    ASSERT_NE(fromHeader, nullptr) << "size 0 is read from the bitmap header";
    EXPECT_EQ(DxTex_GetWidth(fromHeader), 2);
    EXPECT_EQ(Texel(fromHeader, 1, 0), 0xFF040506u);
    EXPECT_EQ(DxBitmap_FileSize(bmp.data()), bmp.size());

    const Bytes png = PngFile(1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(DxTex_CreateFromMemory(png.data(), 0), nullptr) << "no size and no bitmap header";
    EXPECT_EQ(DxBitmap_FileSize(png.data()), 0u);
    EXPECT_EQ(DxBitmap_FileSize(nullptr), 0u);

    DxTexHandle blank = DxTex_CreateFromMemory(nullptr, 0);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(DxTex_GetWidth(blank), 2);
    EXPECT_EQ(DxTex_GetHeight(blank), 2);
    DxTex_Release(fromHeader);
    DxTex_Release(blank);
}

TEST(ImageReaders, DecodeEachLayoutTopRowFirst) {
    const std::vector<uint32_t> four = {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu};
    const uint32_t argbMasks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    Bytes dds32 = DdsHeader(2, 2, 0x41, 0, 32, argbMasks);
    for (uint32_t c : {0x80112233u, 0xFF445566u, 0x00778899u, 0xFFAABBCCu})
        for (int shift = 0; shift < 32; shift += 8) dds32.push_back(uint8_t(c >> shift));
    const uint32_t rgb565Masks[4] = {0xF800u, 0x07E0u, 0x001Fu, 0};
    Bytes dds565 = DdsHeader(1, 1, 0x40, 0, 16, rgb565Masks);
    dds565.insert(dds565.end(), {0x1F, 0xF8});  // red and blue full, green 0
    // The 8-bit writer's picture: three indices a row (padded to four),
    // exactly the headers, the whole colour table and the rows.
    std::array<uint32_t, kBmpPaletteEntries> colours{};
    colours[1] = 0xFF445566u;
    colours[2] = 0x80778899u;  // the reader keeps no alpha of a colour table
    const Bytes bmp8 = Bmp_Encode8(3, 2, {0, 1, 2, 2, 1, 0}, colours);
    EXPECT_EQ(bmp8.size(), kBmp8PixelOffset + 2 * 4);

    const struct {
        const char* name;
        Bytes file;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"bmp bottom-up", BmpFile(2, 2, four), four},
        {"bmp top-down", BmpFile(2, 2, four, true), four},
        {"bmp 8-bit written", bmp8, {0xFF000000u, 0xFF445566u, 0xFF778899u, 0xFF778899u, 0xFF445566u, 0xFF000000u}},
        {"tga raw", TgaFile(2, 2, four, false), four},
        {"tga rle", TgaFile(2, 2, four, true), four},
        {"png", PngFile(2, 2, 0xFF445566u), std::vector<uint32_t>(4, 0xFF445566u)},
        {"dds a8r8g8b8", dds32, {0x80112233u, 0xFF445566u, 0x00778899u, 0xFFAABBCCu}},
        {"dds r5g6b5", dds565, {0xFFFF00FFu}},
    };
    for (const auto& c : cases) {
        ImagePixels image;
        ASSERT_TRUE(Image_Decode(c.file.data(), uint32_t(c.file.size()), &image)) << c.name;
        EXPECT_EQ(image.argb, c.expected) << c.name;
    }
}

TEST(ImageReaders, DecodeDxtBlocks) {
    // DXT1 with colour 0 below colour 1: index 3 is transparent black.
    Bytes dxt1 = DdsHeader(4, 4, 0x4, FourCC("DXT1"), 0, nullptr);
    dxt1.insert(dxt1.end(), {0x00, 0x00, 0xFF, 0xFF, 0b11100100, 0, 0, 0});
    // DXT3: explicit alpha 0xF for texel 0, 0x0 for texel 1; white.
    Bytes dxt3 = DdsHeader(4, 4, 0x4, FourCC("DXT3"), 0, nullptr);
    dxt3.insert(dxt3.end(), {0x0F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    // DXT5: alpha 255 and 0 interpolated; texel 0 index 0 (255), texel 1 index 1 (0), texel 2 index 2 (218).
    Bytes dxt5 = DdsHeader(4, 4, 0x4, FourCC("DXT5"), 0, nullptr);
    dxt5.insert(dxt5.end(), {255, 0, 0b10001000, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    ImagePixels image;
    ASSERT_TRUE(Dds_Decode(dxt1.data(), uint32_t(dxt1.size()), &image));
    EXPECT_EQ(image.argb[0], 0xFF000000u);
    EXPECT_EQ(image.argb[1], 0xFFFFFFFFu);
    EXPECT_EQ(image.argb[2], 0xFF7F7F7Fu);
    EXPECT_EQ(image.argb[3], 0x00000000u);
    ASSERT_TRUE(Dds_Decode(dxt3.data(), uint32_t(dxt3.size()), &image));
    EXPECT_EQ(image.argb[0], 0xFFFFFFFFu);
    EXPECT_EQ(image.argb[1], 0x00FFFFFFu);
    ASSERT_TRUE(Dds_Decode(dxt5.data(), uint32_t(dxt5.size()), &image));
    EXPECT_EQ(image.argb[0] >> 24, 255u);
    EXPECT_EQ(image.argb[1] >> 24, 0u);
    EXPECT_EQ(image.argb[2] >> 24, 218u);
}

// Every cut of a valid file is refused (or decoded) without reading past it;
// the sanitizer builds catch any stray read.
TEST(ImageReaders, TruncatedFilesAreRefused) {
    const std::vector<uint32_t> four(4, 0xFF808080u);
    Bytes dxt5 = DdsHeader(8, 4, 0x4, FourCC("DXT5"), 0, nullptr);
    dxt5.resize(dxt5.size() + 32, 0x5A);
    const Bytes files[] = {PngFile(3, 3, 0xFF00FF00u), BmpFile(2, 2, four), TgaFile(2, 2, four, true), dxt5};
    for (const Bytes& file : files) {
        for (size_t cut = 0; cut < file.size(); ++cut) {
            const Bytes part(file.begin(), file.begin() + cut);
            ImagePixels image;
            if (!Image_Decode(part.data(), uint32_t(part.size()), &image)) {
                EXPECT_TRUE(image.argb.empty());
            }
        }
        ImagePixels whole;
        EXPECT_TRUE(Image_Decode(file.data(), uint32_t(file.size()), &whole));
    }
    Bytes huge = BmpFile(1, 1, {0});
    Le_WriteU32(&huge[18], 100000);
    ImagePixels image;
    EXPECT_FALSE(Bmp_Decode(huge.data(), uint32_t(huge.size()), &image)) << "sides past 8192 are refused";
}
}  // namespace
