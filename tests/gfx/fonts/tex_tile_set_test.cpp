// Texture tile sets: page names, tile places and the choice among sizes.
#include "../gfx_fixture.h"
#include "font_test_support.h"

#include "gfx/tex_tile_set.h"

namespace {
// Loads square tiles from numbered picture pages and checks which page and texel position a tile
// number leads to. Some tests work on a single set directly; others load a list of descriptions
// into the one shared table and look tiles up there by number and wanted size. Pages must be
// written before a load, and TearDown empties the table while the device is still up.
class TexTileSetTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        folder.Use();
    }
    void TearDown() override {
        TexTileTable_Release();
        RecordingDeviceTest::TearDown();
    }
    static TexTileSetDesc Desc(int32_t size, const char* name, int32_t pages) {
        TexTileSetDesc desc;
        desc.tileSize = size;
        // baseName is a fixed array, so a longer name is cut to fit and stays terminated.
        std::snprintf(desc.baseName, sizeof desc.baseName, "%s", name);
        desc.pageCount = pages;
        return desc;
    }
    TempGameFolder folder;
};

TEST_F(TexTileSetTest, PagesAreNumberedWithThreeDigitsFromZero) {
    char name[64];
    TexTileSet_PageName(name, sizeof name, "icons", 10);
    EXPECT_STREQ(name, "icons_010");
    TexTileSet_PageName(name, sizeof name, "icons", 0);
    EXPECT_STREQ(name, "icons_000");
}

TEST_F(TexTileSetTest, TilesArePlacedRowByRowAcrossPages) {
    folder.WritePng("t32_000.png", 256, 256);
    folder.WritePng("t32_001.png", 256, 256);
    TexTileSet set;
    ASSERT_TRUE(TexTileSet_Load(&set, 32, "t32", 2));
    EXPECT_EQ(set.columns, 8);
    // Starting from -1 shows that the expected y of 0 was really written.
    int32_t x = -1, y = -1;
    // A 256-texel page holds 8 x 8 = 64 tiles of 32, so tile 70 is tile 6 of the second page, at x
    // = 6 * 32 = 192. Two pages end at tile 127.
    EXPECT_EQ(TexTileSet_GetTile(&set, 70, &x, &y), set.pages[1]);
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(TexTileSet_GetTile(&set, 128, &x, &y), nullptr) << "past the last page";
    TexTileSet_Release(&set);
    EXPECT_EQ(set.pages, nullptr);
}

TEST_F(TexTileSetTest, TheNearestOtherSizeWinsAndTheLaterOfEqualDistances) {
    // A side of 96 divides evenly by 16, 24 and 32, giving 6, 4 and 3 columns, so tile 1 is in the
    // first row at every size.
    for (const char* name : {"s16_000.png", "s24_000.png", "s32_000.png"}) folder.WritePng(name, 96, 96);
    const TexTileSetDesc descs[] = {Desc(16, "s16", 1), Desc(24, "s24", 1), Desc(32, "s32", 1)};
    ASSERT_TRUE(TexTileTable_Load(descs, 3));
    const TexTileTable* table = TexTileTable_Get();
    const struct {
        int32_t asked;
        // A set of exactly the asked size is passed over. 20 is 4 away from both 16 and 24, and
        // the later set wins; 24 skips itself, is 8 away from both 16 and 32, and gets 32.
        int32_t chosen;
    } cases[] = {{20, 24}, {24, 32}, {16, 24}, {40, 32}, {1, 16}};
    for (const auto& c : cases) {
        int32_t x, y, w, h;
        const DxTexHandle page = TexAtlas_FindEntry(1, c.asked, &x, &y, &w, &h);
        ASSERT_NE(page, nullptr) << c.asked;
        EXPECT_EQ(w, c.chosen) << "asked for " << c.asked;
        EXPECT_EQ(h, c.chosen);
        EXPECT_EQ(x, c.chosen) << "tile 1 is the second of the first row";
        const int32_t set = c.chosen == 16 ? 0 : c.chosen == 24 ? 1 : 2;
        EXPECT_EQ(page, table->sets[set].pages[0]);
    }

    const TexTileSetDesc single[] = {Desc(24, "s24", 1)};
    // Loading again replaces the three sets without a release in between. The only set has the
    // asked size, so the rule that skips it leaves no candidate.
    ASSERT_TRUE(TexTileTable_Load(single, 1));
    int32_t x, y, w, h;
    EXPECT_NE(TexAtlas_FindEntry(0, 24, &x, &y, &w, &h), nullptr) << "no set competes: set 0 is used";
    EXPECT_EQ(w, 24);
}

TEST_F(TexTileSetTest, AMissingOrTooSmallPageLeavesTheTableEmpty) {
    folder.WritePng("ok_000.png", 64, 64);
    folder.WritePng("tiny_000.png", 16, 16);
    const struct {
        TexTileSetDesc second;
    } cases[] = {{Desc(32, "gone", 1)}, {Desc(32, "tiny", 1)}, {Desc(32, "ok", 2)}};
    for (const auto& c : cases) {
        const TexTileSetDesc descs[] = {Desc(32, "ok", 1), c.second};
        EXPECT_FALSE(TexTileTable_Load(descs, 2)) << c.second.baseName;
        EXPECT_EQ(TexTileTable_Get()->count, 0);
        // The nines show that a failed lookup clears its outputs instead of leaving them alone.
        int32_t x = 9, y = 9, w = 9, h = 9;
        EXPECT_EQ(TexAtlas_FindEntry(0, 32, &x, &y, &w, &h), nullptr);
        EXPECT_EQ(x + y + w + h, 0);
    }
    EXPECT_TRUE(TexTileTable_Load(nullptr, 0)) << "an empty list loads an empty table";
}

TEST_F(TexTileSetTest, TheImageFontListFeedsTheTable) {
    folder.WritePng("grpdat/FontEx/f24_000.png", 48, 48);
    // The third row is well formed, so a count of 1 shows that reading ends at the empty name
    // rather than skipping it.
    const std::string list = "24,grpdat/FontEx/f24,1\r\n32,,1\r\n48,x,1\r\n";
    folder.Write("grpdat/FontEx/FontExList.csv", {list.begin(), list.end()});
    TexTileSetDesc descs[kFontExListMax];
    ASSERT_EQ(FontExList_Load(descs), 1) << "the list stops at the row without a base name";
    EXPECT_STREQ(descs[0].baseName, "grpdat/FontEx/f24");
    ASSERT_TRUE(FontExList_Build());
    EXPECT_EQ(TexTileTable_Get()->count, 1);
    FontExList_Release();
    EXPECT_EQ(TexTileTable_Get()->count, 0);
}
}  // namespace
