// Colour records: part colours repaint only the entries their part covers.
#include "sprite/color_record.h"

#include <gtest/gtest.h>

#include "sprite/palette_file.h"

namespace {

// A colour record picks a colour for each of eight parts and builds palettes in which each part's
// entries come from that part's colour. The record needs a linked palette and filled part lists
// before it can build. Custom colours are a separate flat table of part values, looked up by
// character and number.
TEST(ColorRecord, PartsRepaintTheirEntriesFromTheirColour) {
    // Colour c: every entry's red = c, in every slot.
    PaletteFile file;
    for (int i = 0; i < 6; ++i) {
        BmpCutPalette p{};
        // The six palettes split into halves of three, so i % 3 gives colour c and its partner the
        // same red.
        for (int k = 0; k < 256; ++k) p[size_t(k * 4)] = uint8_t(i % 3);
        file.palettes.push_back(p);
    }
    const std::vector<uint8_t> bytes = PaletteFile_Write(file);
    CCharaPalette palette;
    ASSERT_EQ(palette.LoadFromMemory(bytes.data(), bytes.size(), 0), 1);
    ColorRecord_ClearPartTables();
    ColorRecord_SetPartTable(5, 1, 2, {10, 11});
    ColorRecord record;
    ColorRecord_Init(&record);
    EXPECT_EQ(ColorRecord_BuildPalettes(&record), 0);  // no linked palette
    record.palette = &palette;
    ASSERT_EQ(ColorRecord_FillPartLists(5, 1, &record), 1);
    // Only part 2, which covers entries 10 and 11, takes colour 2; entry 9 is in no list and shows
    // colour 1.
    record.partColours = {1, 1, 2, 1, 1, 1, 1, 1};
    ASSERT_EQ(ColorRecord_BuildPalettes(&record), 1);
    EXPECT_EQ(palette.colour, 1);
    EXPECT_EQ(record.palettes[0][9 * 4], 1);
    EXPECT_EQ(record.palettes[0][10 * 4], 2);
    EXPECT_EQ(record.palettes[8][11 * 4], 2);
    EXPECT_EQ(record.paletteList[3], &record.palettes[3]);
    // A character without a table takes the default one (empty here).
    ColorRecord_FillPartLists(7, 1, &record);
    EXPECT_TRUE(record.partEntries[2][1].empty());
}

TEST(ColorRecord, CustomColoursByCharacterAndNumber) {
    CustomColourTable table{};
    // The table is flat: character first, then custom number, then part.
    table[(3 * kCustomColours + 2) * kColourParts + 5] = 200;
    int32_t parts[kColourParts];
    ASSERT_EQ(ColorEdit_GetCustomColor(&table, 3, 2, parts), 1);
    EXPECT_EQ(parts[5], 200);
    for (auto [character, custom] : {std::pair{64, 0}, std::pair{0, 8}, std::pair{-1, 0}}) {
        // The 9 is planted to show that a refused lookup also clears the output.
        parts[0] = 9;
        EXPECT_EQ(ColorEdit_GetCustomColor(&table, character, custom, parts), 0);
        EXPECT_EQ(parts[0], 0);
    }
}

}  // namespace
