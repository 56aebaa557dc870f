// Dot faces: the 8-bit pictures the BMP writer makes read back row for row
// from the end of the file, their colour table reordered, uploaded at the
// texture's own pitch; files the reader must not trust leave their side
// empty; the slots of the record with a side or a character missing, and a
// second load that lets the first go.
#include "online/res/dot_face.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "gfx/image_pixels.h"
#include "online_chara_fixture.h"
#include "platform/gpu/gpu_objects.h"

namespace {

// The texture's bytes, row by row at the texture's pitch, cut to the width.
std::vector<uint8_t> DotFaceTextureRows(DxTexHandle handle) {
    GpuTexture* texture = DxTex_GetTexture(handle);
    std::vector<uint8_t> rows;
    if (!texture) return rows;
    const uint8_t* bits = texture->Pixels();
    for (int32_t y = 0; y < texture->Height(); ++y)
        rows.insert(rows.end(), bits + size_t(y) * size_t(texture->Pitch()),
                    bits + size_t(y) * size_t(texture->Pitch()) + size_t(texture->Width()));
    return rows;
}

TEST_F(OnlineResTest, AFaceIsReadFromTheEndOfItsFileAndUploadedRowByRow) {
    const std::vector<uint8_t> file = OnlineChara_Bmp(30, 2);
    ASSERT_EQ(file.size(), kBmp8PixelOffset + 2u * 32u) << "the writer writes the rows and nothing after them";
    NetBmpImage image;
    ASSERT_TRUE(NetBmpImage_Decode(image, file.data(), uint32_t(file.size())));
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.stride, 32);
    // Row 0 is the top row, the file's last.
    for (int32_t x = 0; x < 30; ++x) {
        EXPECT_EQ(image.pixels[size_t(x)], file[file.size() - 32 + size_t(x)]) << x;
        EXPECT_EQ(image.pixels[size_t(x)], x);
        EXPECT_EQ(image.pixels[32 + size_t(x)], x + 16);
    }
    // Entry 1 of the file is (blue 1, green 2, red 3, x 4).
    EXPECT_EQ(std::vector<uint8_t>(image.palette.begin() + 4, image.palette.begin() + 8),
              (std::vector<uint8_t>{3, 2, 1, 4}));
    // The game's picture reader sees the same indices through the table.
    ImagePixels decoded;
    ASSERT_TRUE(Bmp_Decode(file.data(), uint32_t(file.size()), &decoded));
    EXPECT_EQ(decoded.argb[31], 0xFF332211u) << "(1, 1) is index 17: red 51, green 34, blue 17";

    NetBmpImage_CreateTexture(image);
    ASSERT_TRUE(image.texture);
    EXPECT_EQ(DxTex_GetFormat(image.texture), kDxFmtA8);
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < 2; ++y)
        rows.insert(rows.end(), image.pixels.begin() + y * 32, image.pixels.begin() + y * 32 + 30);
    EXPECT_EQ(DotFaceTextureRows(image.texture), rows) << "rows of 30 from rows of 32";
}

TEST_F(OnlineResTest, FilesTheReaderCannotTrustLeaveTheFaceEmpty) {
    const std::vector<uint8_t> good = OnlineChara_Bmp(32, 4);
    const auto with = [&](size_t offset, uint32_t value, size_t bytes) {
        std::vector<uint8_t> file = good;
        bytes == 2 ? Le_WriteU16(file.data() + offset, uint16_t(value)) : Le_WriteU32(file.data() + offset, value);
        return file;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"24 bits a pixel", with(28, 24, 2)},
        {"compressed", with(30, 1, 4)},
        {"no magic", with(0, 'B' | 'X' << 8, 2)},
        {"width 0", with(18, 0, 4)},
        {"top-down", with(22, uint32_t(-4), 4)},
        {"too tall", with(22, 5000, 4)},
        {"too wide", with(18, 5000, 4)},
        {"rows past the end", with(22, 40, 4)},
        {"short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
        {"half a header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (const Case& c : cases) {
        NetBmpImage image;
        ASSERT_TRUE(NetBmpImage_Decode(image, good.data(), uint32_t(good.size())));
        EXPECT_FALSE(NetBmpImage_Decode(image, c.file.data(), uint32_t(c.file.size()))) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
        EXPECT_EQ(image.Width(), 0) << c.what;
        NetBmpImage_CreateTexture(image);
        EXPECT_FALSE(image.texture) << c.what;
    }
}

TEST_F(OnlineCharaTest, EachSlotHoldsWhatItsCharacterShips) {
    std::map<std::string, std::string> files = OnlineResFixtureFiles();
    OnlineChara_AddAvatar(files, 0, "kesra");
    // Kesra ships side 1 only, Ombrel a width that is not a multiple of 4
    // on both sides; the dead character 5 ships faces but has no palettes.
    files["grpdat/Network/dot_face/face_chr000_1p.bmp"] = OnlineChara_Text(OnlineChara_Bmp(32, 32));
    for (const char* name : {"face_chr001_1p.bmp", "face_chr001_2p.bmp", "face_chr005_1p.bmp"})
        files[std::string("grpdat/Network/dot_face/") + name] = OnlineChara_Text(OnlineChara_Bmp(30, 28));
    BuildFixture(files);
    const int32_t baseline = LiveTextures();
    NetDotFace_LoadAll(record);
    for (int32_t slot = 0; slot < kNetDotFaces; ++slot) {
        const NetDotFaceSlot& face = record.dotFaces[size_t(slot)];
        EXPECT_TRUE(face.prepared && face.ready) << slot;
        EXPECT_EQ(face.charaId, slot);
        ASSERT_TRUE(face.palettes) << slot;
        EXPECT_EQ(face.palettes->id, slot);
    }
    const auto& slots = record.dotFaces;
    EXPECT_TRUE(slots[0].faces[0].texture);
    EXPECT_FALSE(slots[0].faces[1].texture);
    EXPECT_TRUE(slots[0].palettes->set.palette.Buffer(0)) << "kesra's palettes";
    EXPECT_TRUE(slots[1].faces[0].texture && slots[1].faces[1].texture);
    EXPECT_FALSE(slots[1].palettes->set.palette.Buffer(0)) << "ombrel ships none here";
    EXPECT_TRUE(slots[5].faces[0].texture);
    EXPECT_FALSE(slots[2].faces[0].texture || slots[2].faces[1].texture);
    EXPECT_EQ(LiveTextures(), baseline + 4);

    // A second load lets everything of the first go.
    NetDotFace_LoadAll(record);
    EXPECT_EQ(LiveTextures(), baseline + 4);
    NetDotFace_LoadFace(record, 1, 2, 1);
    EXPECT_EQ(LiveTextures(), baseline + 4);
    NetDotFace_ReleaseAll(record);
    EXPECT_EQ(LiveTextures(), baseline);
    EXPECT_FALSE(slots[0].prepared || slots[0].ready || slots[0].palettes);
    EXPECT_EQ(slots[0].charaId, -1);
    NetDotFace_Load(record, kNetDotFaces, 0);
    NetDotFace_Load(record, -1, 0);
}

}  // namespace
