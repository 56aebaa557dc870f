// Cut-bitmap files: cell placement, the reader's conversion, the writer's
// round trip and refusal of broken files.
#include "sprite/bmp_cut_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/byte_order.h"
#include "kdx_fixture.h"

namespace {

// These tests build a sample set in memory, turn it into bytes with BmpCut_Write and read those
// back with BmpCut_Convert, so no file on disk is needed. A good conversion is checked field by
// field and then written again, which must give the same bytes. Refusals are tested by changing
// one field of good bytes or cutting them short. Cell placement is plain arithmetic on the slot
// and grid unit and is tested without a file.
TEST(BmpCutPlacement, SlotsRunDownColumnsAndStripsKeepTheirShape) {
    BmpCutCell cell;
    // With unit 32 a page has 8 x 8 = 64 slots, so slot 70 is slot 6 of page 1: column 0, row 6,
    // hence y = 6 * 32 = 192.
    cell.slot = 70;
    cell.strip = 1;
    BmpCutPlacement place = BmpCut_PlaceCell(cell, 32);
    EXPECT_EQ(BmpCut_CellsPerRow(32), 8);
    EXPECT_EQ(place.page, 1);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 192);
    // A negative strip runs sideways: -3 is three units wide and one high, 96 x 32.
    cell.strip = -3;
    place = BmpCut_PlaceCell(cell, 32);
    EXPECT_EQ(place.width, 96);
    EXPECT_EQ(place.height, 32);
}

TEST(BmpCutFile, ConvertsCellsPalettesAndPixels) {
    const BmpCutImageSet source = KdxTest_SampleCutSet();
    const std::vector<uint8_t> file = BmpCut_Write(source);
    const auto set = BmpCut_Convert(file.data(), file.size());
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->loaded);
    EXPECT_EQ(set->imageCount, 3);
    EXPECT_EQ(set->pageCount, 2);
    EXPECT_EQ(set->gridUnit, 32);
    // The index goes from image number to position in images, with -1 for a number that has no
    // image.
    EXPECT_EQ(set->imageIndex[5], 1);
    EXPECT_EQ(set->imageIndex[4], -1);
    // The 96 x 32 strip of image 0 at the canvas corner sits at -128, -224
    // from the foot point.
    const BmpCutCell& strip = set->cells[0];
    EXPECT_EQ(strip.strip, -3);
    EXPECT_EQ(strip.x, -128);
    EXPECT_EQ(strip.y, -224);
    EXPECT_EQ(set->imagePixelSize[0], 96 * 32 + 32 * 64);
    // Image 5 has one 32 x 32 cell but two planes, indices and then alpha, so its size is doubled.
    EXPECT_EQ(set->imagePixelSize[5], 2 * 32 * 32);
    EXPECT_EQ(set->images[1].palettePosition, 0);
    EXPECT_EQ(set->palettePool.size(), 256u * 4);
    EXPECT_EQ(set->images[2].pixelMarker, -1);
    EXPECT_EQ(set->pixels[5], source.pixels[5]);
    // A kind-4 image makes every page a colour page.
    EXPECT_EQ(set->palettedPageLimit, 0u);
    EXPECT_EQ(BmpCut_Write(*set), file);
}

TEST(BmpCutFile, SetsOfOnlySetPaletteImagesGetIndexPages) {
    BmpCutImageSet source = KdxTest_SampleCutSet();
    // Taking image 5 out by hand means keeping every table in step: its index, record, palette and
    // cell go, image 7 moves up to position 1, and that image's first cell becomes 2.
    source.imageIndex[5] = -1;
    source.images.erase(source.images.begin() + 1);
    source.palettePool.clear();
    source.imageIndex[7] = 1;
    source.images[1].firstCell = 2;
    source.cells.erase(source.cells.begin() + 2);
    source.imageCount = 2;
    const std::vector<uint8_t> file = BmpCut_Write(source);
    const auto set = BmpCut_Convert(file.data(), file.size());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->palettedPageLimit, UINT32_MAX);
    EXPECT_EQ(BmpCut_Write(*set), file);
}

TEST(BmpCutFile, RefusesBrokenFiles) {
    const std::vector<uint8_t> good = BmpCut_Write(KdxTest_SampleCutSet());
    // Both offsets are read from the good file, so the cases below still hit the right fields if
    // the sample's tables move.
    const uint32_t cellTable = Le_ReadU32(good.data() + 20260);
    const uint32_t image0 = Le_ReadU32(good.data() + 8260);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"wrong header text", 0, 0x20504d43},
        {"grid unit 0", 8228, 0},
        {"grid unit not dividing the page", 8228, 24},
        {"negative page count", 8212, 0xffffffff},
        {"image offset past the end", 8260, uint32_t(good.size())},
        {"cell table past the end", 20260, uint32_t(good.size() - 10)},
        {"first cell past the table", image0 + 64, 1000},
        {"cell on a missing page", cellTable + 20, 7},
        {"cell off its page", cellTable + 18, 224},
        {"cell not one unit thick", cellTable + 12, 64},
        {"unknown image kind", image0 + 32, 9},
    };
    // Each case starts from a fresh copy, so a refusal can only come from the one changed field.
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // These two cell fields are 16 bits wide and adjacent; a 32-bit write at +18 would also
        // overwrite the page number at +20.
        if (c.offset == cellTable + 18 || c.offset == cellTable + 20)
            Le_WriteU16(bad.data() + c.offset, uint16_t(c.value));
        else
            Le_WriteU32(bad.data() + c.offset, c.value);
        EXPECT_FALSE(BmpCut_Convert(bad.data(), bad.size())) << c.what;
    }
    // Every truncation is refused: the pixels and cell table run to the end.
    for (size_t size = 0; size < good.size(); size += 97)
        EXPECT_FALSE(BmpCut_Convert(good.data(), size)) << size;
}

}  // namespace
