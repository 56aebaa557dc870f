// Character data sets: the shared cache, palettes from files and the palette
// rows built for the chosen colour, on the sample fighter.
#include "sprite/chara_data_set.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <fstream>
#include <set>
#include <vector>

#include "sample_fighter_fixture.h"
#include "sprite/palette_file.h"

namespace {

// The tests write a sample fighter to disk and take a CCharaDataSet through its usual order: Load
// fetches the pictures and patterns through the shared cache, LoadPalettes fills the colour
// buffers, palette.Select chooses a colour and slot, and CreateTextures builds the palette rows
// that are read back here. The cache, the random source and the part tables are shared by the
// whole process, so what one test leaves in them reaches the next. The last test needs no files
// and covers the fixed table of sets and the load request.
struct SampleOnDisk : ::testing::Test {
    KdxSampleOnDisk sample{"kdx_set"};
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // files.
    void SetUp() override { ASSERT_TRUE(sample.Write()); }
    // This also runs after a failed assertion has ended a test early, so the next test's cache
    // count starts from zero.
    void TearDown() override { CharaDataCache_ReleaseAll(); }
    std::string Path(const char* name) const { return sample.Path(name); }
};

TEST_F(SampleOnDisk, TwoSetsShareOneCopyUntilTheLastReleases) {
    CCharaDataSet a, b;
    ASSERT_EQ(a.Load(Path("sample.kdx6").c_str(), false), 1);
    ASSERT_EQ(b.Load(Path("sample.kdx6").c_str(), false), 1);
    EXPECT_EQ(CharaDataCache_Count(), 1);
    // The same pointer in both sets shows that the second Load took the cached copy; only the
    // stamps differ between the sets.
    EXPECT_EQ(a.data.patterns, b.data.patterns);
    ASSERT_TRUE(a.data.cuts);
    EXPECT_NE(a.cacheStamp, b.cacheStamp);
    a.Release();
    EXPECT_EQ(CharaDataCache_Count(), 1);
    // After the first set lets go, the patterns must still be readable through the second.
    EXPECT_TRUE(Kdx6PatternList_GetFrame(b.data.patterns, 0, 0));
    b.Release();
    EXPECT_EQ(CharaDataCache_Count(), 0);
    CCharaDataSet missing;
    EXPECT_EQ(missing.Load(Path("none.txt").c_str(), false), 0);
    // The stamp after INT_MAX starts again at 1, as adding one would overflow a signed int.
    EXPECT_EQ(CharaDataCache_NextStamp(INT_MAX), 1);
}

TEST_F(SampleOnDisk, EachColourPaintsTheShirtInThePaletteRows) {
    CCharaDataSet set;
    ASSERT_EQ(set.Load(Path("sample.kdx6").c_str(), false), 1);
    ASSERT_EQ(set.LoadPalettes(Path("sample").c_str()), 1);
    struct Case {
        int colour;
        uint8_t red, green;
    } cases[] = {{0, 200, 40}, {1, 40, 160}};
    for (const Case& c : cases) {
        // The colour is chosen before CreateTextures, which paints the rows from it; the second
        // pass must replace the rows of the first on the same set.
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
    // The current palette is stored red first, unlike the texture rows, so byte 9 is the green of
    // entry 2, here 160 from colour 1, the last one selected.
    EXPECT_EQ(set.palette.current[2 * 4 + 1], 160);
}

TEST_F(SampleOnDisk, AnExtraSlotFileFillsItsSlotAndMissingOnesAreNotAskedAbout) {
    // Slot 3 of colour 0, and its partner: entry 2 pure green.
    PaletteFile extra;
    // In a grey ramp entry 2 is 2, 2, 2 and the base shirt is 200, 40, so a green of 255 can only
    // come from this file.
    extra.palettes.assign(2, BmpCut_GreyRamp());
    for (BmpCutPalette& palette : extra.palettes) {
        palette[2 * 4 + 0] = 0;
        palette[2 * 4 + 1] = 255;
        palette[2 * 4 + 2] = 0;
    }
    const std::vector<uint8_t> bytes = PaletteFile_Write(extra);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before LoadPalettes looks for it.
    std::ofstream(Path("sample_p3.pal"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
    CCharaDataSet set;
    testing::internal::CaptureStderr();
    ASSERT_EQ(set.LoadPalettes(Path("sample").c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "slots 1, 2 and 4-7 have no file";
    const CharaPaletteBuffer* colour0 = set.palette.Buffer(0);
    ASSERT_NE(colour0, nullptr);
    // A partner lies kCharaPaletteSlots further on in the same buffer, so slot 3 pairs with slot
    // 11.
    for (int slot : {3, 3 + kCharaPaletteSlots}) {
        EXPECT_EQ((*colour0)[size_t(slot)][2 * 4 + 1], 255) << slot;
        EXPECT_EQ((*colour0)[size_t(slot)][2 * 4 + 0], 0) << slot;
    }
    EXPECT_EQ((*colour0)[0][2 * 4 + 0], 200) << "slot 0 keeps the base file's shirt";
}

// A random source that answers a fixed list of values and notes the ranges
// it was asked for.
struct ScriptedRandom {
    // The source is passed as a plain function pointer and can carry no object, so its script and
    // log are static.
    static inline std::vector<int> values, ranges;
    static int Next(int range) {
        ranges.push_back(range);
        // The range has already been noted, hence the - 1: the first call takes value 0, and with
        // eight values the ninth call starts over. An empty script answers 0.
        const int value = values.empty() ? 0 : values[(ranges.size() - 1) % values.size()];
        return value % range;
    }
};

// Entry e of row 0 of the set's palette rows as (red, green, blue).
std::array<uint8_t, 3> Row0(const CCharaDataSet& set, int entry) {
    const std::vector<uint8_t> rows = set.paletteTexture.Pixels();
    const uint8_t* bgra = rows.data() + entry * 4;
    return {bgra[2], bgra[1], bgra[0]};
}

TEST_F(SampleOnDisk, ColoursPastTheCustomOnesGiveEachPartARandomColour) {
    // Parts 1-4 of the sample fighter: skin, shirt, trousers and belt.
    for (int part = 1; part <= 4; ++part) ColorRecord_SetPartTable(0, 0, part, {uint8_t(part)});
    CCharaDataSet set;
    ASSERT_EQ(set.Load(Path("sample.kdx6").c_str(), false), 1);
    ASSERT_EQ(set.LoadPalettes(Path("sample").c_str()), 1);
    // The part tables above were filed under character 0, so the set must carry the same number
    // for its parts to be found.
    set.character = 0;
    // One value per part, from part 0: parts 1, 3 and 4 (skin, trousers, belt) draw colour 1 and
    // part 2 (shirt) draws colour 0.
    ScriptedRandom::values = {0, 1, 0, 1, 1, 0, 0, 0};
    // The log also picks the next value, so leftovers from earlier calls would shift the script as
    // well as spoil the comparison below.
    ScriptedRandom::ranges.clear();
    CharaDataSet_SetRandom(ScriptedRandom::Next);
    set.palette.Select(kFirstCustomColour, 0);
    ASSERT_EQ(set.CreateTextures(false), 1);
    // Eight parts drawn from 0..9 for the first colour record.
    EXPECT_EQ(ScriptedRandom::ranges, std::vector<int>(8, 10));
    EXPECT_EQ(Row0(set, 1), (std::array<uint8_t, 3>{200, 150, 110})) << "skin of colour 1";
    EXPECT_EQ(Row0(set, 2), (std::array<uint8_t, 3>{200, 40, 40})) << "shirt of colour 0";
    EXPECT_EQ(Row0(set, 3), (std::array<uint8_t, 3>{90, 60, 30})) << "trousers of colour 1";
    EXPECT_EQ(Row0(set, 4), (std::array<uint8_t, 3>{240, 240, 240})) << "belt of colour 1";

    // Without a random source every part takes colour 0.
    CharaDataSet_SetRandom(nullptr);
    set.palette.Select(kFirstCustomColour, 0);
    ASSERT_EQ(set.CreateTextures(false), 1);
    EXPECT_EQ(Row0(set, 1), (std::array<uint8_t, 3>{240, 200, 160}));
    ColorRecord_ClearPartTables();
}

TEST(CharaDataSetTable, ThirteenSetsAndAClearedLoadRequest) {
    std::set<const CCharaDataSet*> sets;
    for (int n = 0; n < kCharaDataSetTableSize; ++n) {
        const CCharaDataSet* set = CharaDataSetTable_Get(n);
        ASSERT_NE(set, nullptr) << n;
        EXPECT_EQ(set->character, -1) << n;
        sets.insert(set);
    }
    // A std::set drops duplicates, so a full count proves that each number has a set of its own.
    EXPECT_EQ(sets.size(), size_t(kCharaDataSetTableSize));
    EXPECT_EQ(CharaDataSetTable_Get(kCommonEffectDataSet), CharaDataSetTable_Get(12));
    for (int n : {-1, 13}) EXPECT_EQ(CharaDataSetTable_Get(n), nullptr) << n;

    CharaSetRequest request;
    // The record is filled with a non-zero byte first, so the zeros below must come from
    // CharaSetRequest_Init.
    request.record.fill(0x5A);
    request.target = 3;
    CharaSetRequest_Init(&request);
    for (uint8_t byte : request.record) EXPECT_EQ(byte, 0);
    EXPECT_EQ(request.target, -1);
}

}  // namespace
