// The online pictures' palettes: the sixteen palettes of a base colour with
// the part colours over their entries (a part on the base colour, a colour
// the set lacks, entries outside 0-255, a colour without palettes), and the
// selection of one colour of a data set with its first pair handed to the
// cut bitmap with its palette rows (an out-of-range colour, a colour
// without palettes, a set with no colours).
#include "online/res/chara_palette.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sprite/bmp_cut_file.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_palette.h"

namespace {

// Palette `slot` of colour c: every entry (c, slot, entry, 255).
BmpCutPalette Marked(int32_t colour, int32_t slot) {
    BmpCutPalette palette{};
    for (int32_t i = 0; i < 256; ++i) {
        palette[size_t(i * 4)] = uint8_t(colour);
        palette[size_t(i * 4 + 1)] = uint8_t(slot);
        palette[size_t(i * 4 + 2)] = uint8_t(i);
        palette[size_t(i * 4 + 3)] = 255;
    }
    return palette;
}

// A palette set with colours 0 to count - 1 marked, except those listed
// without palettes of their own.
void FillSet(CCharaPalette& set, int32_t count, std::initializer_list<int32_t> bare = {}) {
    set.Release();
    for (int32_t c = 0; c < count; ++c) {
        if (std::find(bare.begin(), bare.end(), c) != bare.end()) continue;
        for (int32_t s = 0; s < 16; ++s) set.CopyToSlot(c, s, Marked(c, s));
    }
    set.colourCount = count;
}

// The colour an entry of a built palette came from.
int32_t ColourOf(const BmpCutPalette& palette, int32_t entry) { return palette[size_t(entry * 4)]; }

class CharaPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillSet(set, 8, {5});
        palette.SetSource(&set);
    }
    CCharaPalette set;
    NetCharaPalette palette;
};

TEST_F(CharaPaletteTest, TheBaseColourFillsAllSixteenPalettes) {
    palette.colours[0] = 3;
    ASSERT_TRUE(palette.Build(true));
    for (int32_t s = 0; s < 16; ++s) {
        EXPECT_EQ(palette.palettes[size_t(s)], Marked(3, s)) << s;
        EXPECT_EQ(palette.paletteRefs[size_t(s)], &palette.palettes[size_t(s)]);
    }
    // Without resetToBase the build starts from the set's current colour.
    set.colour = 2;
    ASSERT_TRUE(palette.Build(false));
    EXPECT_EQ(palette.palettes[4], Marked(2, 4));
}

TEST_F(CharaPaletteTest, PartsPaintTheirEntriesOfTheFirstPairOnly) {
    const int32_t first[] = {10, 11};
    const int32_t onBase[] = {20};
    const int32_t outOfRange[] = {30};
    const int32_t outside[] = {-1, 256, 40};
    palette.colours = {1, 4, 1, 99, 6, 0, 0, 0};
    palette.SetPartIndices(0, first, 2);
    palette.SetPartIndices(1, onBase, 1);
    palette.SetPartIndices(2, outOfRange, 1);
    palette.SetPartIndices(3, outside, 3);
    ASSERT_TRUE(palette.Build(true));
    const struct {
        int32_t entry, colour;
        const char* what;
    } cases[] = {
        {10, 4, "part 0's entries in its colour"},
        {11, 4, "part 0's second entry"},
        {20, 1, "a part on the base colour leaves its entries"},
        {30, 4, "colour 99 paints with the colour chosen before it"},
        {40, 6, "entries outside 0-255 are passed over, the others painted"},
        {12, 1, "an entry of no part"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourOf(palette.palettes[0], c.entry), c.colour) << c.what;
        EXPECT_EQ(ColourOf(palette.palettes[8], c.entry), c.colour) << c.what;
        EXPECT_EQ(palette.palettes[8][size_t(c.entry * 4 + 1)], 8) << "the partner palette's own entry";
    }
    for (int32_t s : {1, 7, 9, 15}) EXPECT_EQ(palette.palettes[size_t(s)], Marked(1, s)) << s;
}

TEST_F(CharaPaletteTest, AColourWithoutPalettesReadsAsTheGreyRamp) {
    palette.colours[0] = 5;
    ASSERT_TRUE(palette.Build(true));
    for (int32_t s = 0; s < 16; ++s) {
        EXPECT_EQ(palette.palettes[size_t(s)][size_t(200 * 4)], 200) << s;
        EXPECT_EQ(palette.palettes[size_t(s)][size_t(200 * 4 + 3)], 255) << s;
    }
}

TEST_F(CharaPaletteTest, NoSourceOrNoColoursBuildsNothing) {
    NetCharaPalette empty;
    EXPECT_FALSE(empty.Build(true));
    EXPECT_FALSE(empty.SetSource(nullptr));
    CCharaPalette none;
    palette.SetSource(&none);
    EXPECT_FALSE(palette.Build(true));
    palette.ResetPalettes();
    EXPECT_EQ(palette.source, nullptr);
}

class PaletteSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillSet(dataSet.palette, 8, {6});
        dataSet.data.cuts = &cuts;
        selection.Bind(&dataSet);
    }
    CCharaDataSet dataSet;
    BmpCutImageSet cuts;
    CharaPaletteSelection selection;
};

TEST_F(PaletteSelectionTest, AColoursPalettesGoToTheCutBitmap) {
    ASSERT_TRUE(selection.SelectColour(3));
    EXPECT_EQ(dataSet.palette.colour, 3);
    EXPECT_EQ(dataSet.palette.slot, 7);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(*selection.mainPalettes[size_t(i)], Marked(3, i));
        EXPECT_EQ(*selection.secondPalettes[size_t(i)], Marked(3, i + 8));
    }
    ASSERT_TRUE(selection.ApplyFirst());
    EXPECT_EQ(cuts.firstPalette, Marked(3, 0));
    EXPECT_EQ(cuts.secondPalette, Marked(3, 8));
    const std::vector<uint8_t> rows = cuts.paletteTexture.Pixels();
    ASSERT_EQ(rows.size(), size_t(256 * 64 * 4));
    // Row 1 holds the second half's first palette (blue, green, red, alpha).
    EXPECT_EQ(rows[size_t((256 + 9) * 4 + 2)], 3);
    EXPECT_EQ(rows[size_t((256 + 9) * 4 + 1)], 8);
}

TEST_F(PaletteSelectionTest, OddColoursAndEmptySets) {
    // Colour 9 of 8 keeps the colour chosen and refreshes the pointers.
    selection.SelectColour(2);
    selection.mainPalettes.fill(nullptr);
    ASSERT_TRUE(selection.SelectColour(9));
    EXPECT_EQ(dataSet.palette.colour, 2);
    EXPECT_EQ(*selection.mainPalettes[5], Marked(2, 5));
    // A colour without palettes of its own reads the grey block.
    selection.SelectColour(6);
    EXPECT_EQ(selection.mainPalettes[0], &NetCharaPalette_GreyBlock()[0]);
    // No colours: sixteen nulls; the bitmap keeps its pair, the rows are made.
    dataSet.palette.Release();
    cuts.firstPalette = Marked(1, 1);
    ASSERT_TRUE(selection.SelectColour(0));
    for (int32_t i = 0; i < 8; ++i) EXPECT_FALSE(selection.mainPalettes[size_t(i)] || selection.secondPalettes[size_t(i)]);
    ASSERT_TRUE(selection.ApplyFirst());
    EXPECT_EQ(cuts.firstPalette, Marked(1, 1));
    EXPECT_FALSE(cuts.paletteTexture.Pixels().empty());
    // Nothing bound: nothing selected or applied.
    CharaPaletteSelection unbound;
    unbound.Bind(nullptr);
    EXPECT_FALSE(unbound.SelectColour(0));
    EXPECT_FALSE(unbound.ApplyFirst());
}

}  // namespace
