// Character data sets: the shared cache, palettes from files and the palette
// rows built for the chosen colour, on the sample fighter.
#include "sprite/chara_data_set.h"

#include <gtest/gtest.h>

#include <climits>

#include "sample_fighter_fixture.h"

namespace {

struct SampleOnDisk : ::testing::Test {
    KdxSampleOnDisk sample{"kdx_set"};
    void SetUp() override { ASSERT_TRUE(sample.Write()); }
    void TearDown() override { CharaDataCache_ReleaseAll(); }
    std::string Path(const char* name) const { return sample.Path(name); }
};

TEST_F(SampleOnDisk, TwoSetsShareOneCopyUntilTheLastReleases) {
    CCharaDataSet a, b;
    ASSERT_EQ(a.Load(Path("sample.txt").c_str(), false), 1);
    ASSERT_EQ(b.Load(Path("sample.txt").c_str(), false), 1);
    EXPECT_EQ(CharaDataCache_Count(), 1);
    EXPECT_EQ(a.data.patterns, b.data.patterns);
    ASSERT_TRUE(a.data.cuts);
    EXPECT_NE(a.cacheStamp, b.cacheStamp);
    a.Release();
    EXPECT_EQ(CharaDataCache_Count(), 1);
    EXPECT_TRUE(Kdx6PatternList_GetFrame(b.data.patterns, 0, 0));
    b.Release();
    EXPECT_EQ(CharaDataCache_Count(), 0);
    CCharaDataSet missing;
    EXPECT_EQ(missing.Load(Path("none.txt").c_str(), false), 0);
    EXPECT_EQ(CharaDataCache_NextStamp(INT_MAX), 1);
}

TEST_F(SampleOnDisk, EachColourPaintsTheShirtInThePaletteRows) {
    CCharaDataSet set;
    ASSERT_EQ(set.Load(Path("sample.txt").c_str(), false), 1);
    ASSERT_EQ(set.LoadPalettes(Path("sample").c_str()), 1);
    struct Case {
        int colour;
        uint8_t red, green;
    } cases[] = {{0, 200, 40}, {1, 40, 160}};
    for (const Case& c : cases) {
        set.palette.Select(c.colour, 0);
        ASSERT_EQ(set.CreateTextures(false), 1);
        // Row 0, entry 2 (the shirt): blue, green, red, alpha.
        const std::vector<uint8_t> rows = set.paletteTexture.Pixels();
        const uint8_t* shirt = rows.data() + 2 * 4;
        EXPECT_EQ(shirt[2], c.red) << c.colour;
        EXPECT_EQ(shirt[1], c.green) << c.colour;
        EXPECT_EQ(shirt[3], 255);
        // Index pages keep the picture's indices whatever the colour.
        ASSERT_FALSE(set.data.cuts->pages.empty());
        EXPECT_EQ(set.data.cuts->pages[0].format, BmpCutPage_A8);
    }
    EXPECT_EQ(set.palette.current[2 * 4 + 1], 160);
}

}  // namespace
