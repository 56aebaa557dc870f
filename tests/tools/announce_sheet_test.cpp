// The announcement art's pattern sheet, read back through the game's
// reader: every picture comes back whole from its part's cut (texture
// coordinates count 256 steps across and down a page of any size, and a
// last page is only as tall as it needs), the cuts do not overlap, and the
// patterns place the pictures as asked.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "announce_sheet.h"
#include "sprite/pat_file.h"

namespace {

// Every pixel different, so a cut one pixel off shows.
ImagePixels Numbered(int32_t width, int32_t height, uint32_t seed) {
    ImagePixels picture{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.argb.push_back(0xFF000000u | ((seed * 7919u + uint32_t(y * width + x)) & 0xFFFFFFu));
    return picture;
}

std::unique_ptr<PAniDataRecord> ReadBack(const PatFileDesc& desc) {
    const std::vector<uint8_t> bytes = PatFile_Write(desc);
    PAniLoadResult result;
    std::unique_ptr<PAniDataRecord> record(PAniData_ParseMemory(bytes.data(), bytes.size(), false, &result));
    EXPECT_EQ(result, PAniLoadResult::Ok);
    return record;
}

TEST(AnnounceSheet, EveryPictureComesBackFromItsCutOnItsPage) {
    // Odd sizes round up to whole steps; the wide and tall ones fill a row,
    // then a page, so the packing starts new rows and a new page.
    const std::pair<int32_t, int32_t> sizes[] = {{640, 150}, {641, 151}, {1024, 20}, {3, 5},
                                                {600, 700}, {1, 1},     {333, 97}};
    AnnounceSheet sheet("test");
    std::vector<ImagePixels> pictures;
    for (const auto& [w, h] : sizes) {
        pictures.push_back(Numbered(w, h, uint32_t(pictures.size())));
        EXPECT_EQ(sheet.AddPicture(pictures.back()), int32_t(pictures.size()));
    }
    const PatFileDesc desc = sheet.Describe();
    ASSERT_GE(desc.pages.size(), 2u);
    std::vector<ImagePixels> pages;
    for (const PatPageDesc& page : desc.pages) {
        ImagePixels decoded;
        ASSERT_TRUE(Png_Decode(page.image.data(), uint32_t(page.image.size()), &decoded));
        ASSERT_EQ(decoded.width, kAnnouncePageSize);
        ASSERT_EQ(decoded.height, page.height);
        pages.push_back(decoded);
    }
    EXPECT_EQ(pages.front().height, kAnnouncePageSize) << "a full page";
    EXPECT_LT(pages.back().height, kAnnouncePageSize) << "the last page only as tall as its pictures need";
    const std::unique_ptr<PAniDataRecord> record = ReadBack(desc);
    ASSERT_TRUE(record);
    std::vector<std::vector<bool>> taken(pages.size(), std::vector<bool>(size_t(256 * 256), false));
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const ImagePixels& picture = pictures[i];
        const PAniPart* part = PAniData_FindPart(*record, int32_t(i) + 1);
        ASSERT_NE(part, nullptr);
        ASSERT_LT(size_t(part->page), pages.size());
        // Drawn at its own size in pixels, anchored at its middle.
        const ImagePixels& page = pages[size_t(part->page)];
        const int32_t rowsPerStep = page.height / 256;
        EXPECT_EQ(part->size[0], part->width * kAnnouncePixelsPerStep);
        EXPECT_EQ(part->size[1], part->height * rowsPerStep);
        EXPECT_GE(part->size[0], picture.width);
        EXPECT_LT(part->size[0], picture.width + kAnnouncePixelsPerStep);
        EXPECT_EQ(part->centreX, picture.width / 2);
        EXPECT_EQ(part->centreY, picture.height / 2);
        for (int32_t y = 0; y < part->size[1]; ++y)
            for (int32_t x = 0; x < part->size[0]; ++x) {
                const uint32_t got = page.argb[size_t(part->v * rowsPerStep + y) * kAnnouncePageSize +
                                               size_t(part->u * kAnnouncePixelsPerStep + x)];
                const bool inside = x < picture.width && y < picture.height;
                const uint32_t want = inside ? picture.argb[size_t(y * picture.width + x)] : 0u;
                ASSERT_EQ(got, want) << "at (" << x << ", " << y << ")";
            }
        for (int32_t v = part->v; v < part->v + part->height; ++v)
            for (int32_t u = part->u; u < part->u + part->width; ++u) {
                ASSERT_FALSE(taken[size_t(part->page)][size_t(v * 256 + u)]) << "cuts overlap";
                taken[size_t(part->page)][size_t(v * 256 + u)] = true;
            }
    }
}

TEST(AnnounceSheet, PatternsPlaceTheirPicturesFromTheTopLayerDown) {
    AnnounceSheet sheet("test");
    const int32_t a = sheet.AddPicture(Numbered(8, 8, 1)), b = sheet.AddPicture(Numbered(16, 4, 2));
    sheet.AddPattern("call_000", {{b, {10, -20, 2.0f, 0.5f, 128, true}}, {a, {-3, 4, 1.0f, 1.0f, 255, false}}});
    const std::unique_ptr<PAniDataRecord> record = ReadBack(sheet.Describe());
    ASSERT_TRUE(record);
    const PAniPattern* pattern = record->patterns[0].get();
    ASSERT_NE(pattern, nullptr);
    EXPECT_STREQ(pattern->name.data(), "call_000");
    const PAniPartRef* top = pattern->refs[0].get();
    const PAniPartRef* under = pattern->refs[1].get();
    ASSERT_TRUE(top && under);
    EXPECT_EQ(pattern->refs[2], nullptr);
    EXPECT_EQ(top->partNumber, b);
    EXPECT_EQ(top->x, 10);
    EXPECT_EQ(top->y, -20);
    EXPECT_EQ(top->zoomX, 2.0f);
    EXPECT_EQ(top->zoomY, 0.5f);
    EXPECT_EQ(top->colour, 0x80FFFFFFu);
    EXPECT_EQ(top->blendMode, 1) << "additive";
    EXPECT_EQ(under->partNumber, a);
    EXPECT_EQ(under->colour, 0xFFFFFFFFu);
    EXPECT_EQ(under->blendMode, 0);
    // Both filtered, since the calls zoom them; neither has a priority of
    // its own, so they draw in slot order.
    EXPECT_EQ(top->flag, 1);
    EXPECT_EQ(under->flag, 1);
    EXPECT_EQ(top->priority, under->priority);
}

TEST(AnnounceSheet, APictureLargerThanAPageIsRefused) {
    AnnounceSheet sheet("test");
    sheet.AddPicture(Numbered(kAnnouncePageSize + 1, 4, 0));
    EXPECT_THROW(sheet.Describe(), std::invalid_argument);
}

}  // namespace
