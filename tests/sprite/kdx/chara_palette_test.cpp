// Palette files and character palettes: round trips, partner halves, the
// alpha source of plain files and refusal of short files.
#include "sprite/chara_palette.h"

#include <gtest/gtest.h>

#include "sprite/palette_file.h"

namespace {

// Palette i has every entry's red = i, green = entry index, blue 7, alpha 9.
PaletteFile Numbered(int count, bool extended, int32_t split) {
    // Palettes are numbered so that a byte read back tells which palette and entry it came from.
    // The tests turn them into file bytes with PaletteFile_Write, then either read them back as a
    // file or load them into a CCharaPalette. The latter deals them out to one buffer per colour,
    // at the requested slot and at its partner eight slots later. The split flag decides whether
    // the partner comes from the file's second half or is the same palette again.
    PaletteFile file;
    file.extended = extended;
    file.split = split;
    for (int i = 0; i < count; ++i) {
        BmpCutPalette p;
        for (int k = 0; k < 256; ++k) {
            p[size_t(k * 4)] = uint8_t(i);
            p[size_t(k * 4 + 1)] = uint8_t(k);
            p[size_t(k * 4 + 2)] = 7;
            p[size_t(k * 4 + 3)] = 9;
        }
        file.palettes.push_back(p);
    }
    return file;
}

TEST(PaletteFile, RoundTripsBothFormsAndRefusesShortData) {
    for (const PaletteFile& file : {Numbered(3, false, 1), Numbered(2, true, 0)}) {
        const std::vector<uint8_t> bytes = PaletteFile_Write(file);
        PaletteFile read;
        ASSERT_TRUE(PaletteFile_Read(bytes.data(), bytes.size(), &read));
        EXPECT_EQ(read.extended, file.extended);
        EXPECT_EQ(read.split, file.split);
        EXPECT_EQ(read.palettes, file.palettes);
        EXPECT_EQ(PaletteFile_Write(read), bytes);
        PaletteFile untouched;
        // The sizes are an empty file, one too short for a 32-bit number, and one that lacks only
        // its last byte.
        for (size_t size : {size_t(0), size_t(3), bytes.size() - 1})
            EXPECT_FALSE(PaletteFile_Read(bytes.data(), size, &untouched)) << size;
    }
    // Read as a little-endian 32-bit number these bytes are -2, and a file of nothing else is
    // refused.
    const std::vector<uint8_t> negative = {0xfe, 0xff, 0xff, 0xff};
    PaletteFile read;
    EXPECT_FALSE(PaletteFile_Read(negative.data(), negative.size(), &read));
}

TEST(CharaPalette, PlainFileOf65SplitsHalvesAndTakesAlphaFromPalette64) {
    // 65 palettes make 65 / 2 = 32 colours: colour c takes palette c, its partner palette c + 32,
    // and palette 64 is left over for alpha. Colour 31 is therefore the last one with a buffer,
    // though colourCount still says 65.
    PaletteFile file = Numbered(65, false, 1);
    // Half the entry index differs from both the stored alpha of 9 and an opaque 255, so the 50
    // expected at entry 100 can only come from here.
    for (int k = 0; k < 256; ++k) file.palettes[64][size_t(k * 4)] = uint8_t(k / 2);
    const std::vector<uint8_t> bytes = PaletteFile_Write(file);
    CCharaPalette palette;
    ASSERT_EQ(palette.LoadFromMemory(bytes.data(), bytes.size(), 2), 1);
    EXPECT_EQ(palette.colourCount, 65);
    const CharaPaletteBuffer* buffer = palette.Buffer(31);
    ASSERT_TRUE(buffer);
    EXPECT_EQ((*buffer)[2][4], 31);   // slot 2: palette 31
    EXPECT_EQ((*buffer)[10][4], 63);  // slot 10: its partner 63
    EXPECT_FALSE(palette.Buffer(32));
    EXPECT_EQ((*buffer)[2][3], 0);            // entry 0 transparent
    EXPECT_EQ((*buffer)[2][100 * 4 + 3], 50);  // alpha from palette 64's red
    // Slots the file did not touch keep their grey ramp.
    EXPECT_EQ((*buffer)[0][100 * 4], 100);
}

TEST(CharaPalette, PlainFileWithoutAlphaSourceIsOpaque) {
    // Four palettes make two colours, so colour 1 pairs palettes 1 and 3. The stored alpha of 9 is
    // not used in this form.
    const std::vector<uint8_t> bytes = PaletteFile_Write(Numbered(4, false, 1));
    CCharaPalette palette;
    ASSERT_EQ(palette.LoadFromMemory(bytes.data(), bytes.size(), 0), 1);
    const CharaPaletteBuffer& buffer = *palette.Buffer(1);
    EXPECT_EQ(buffer[0][3], 0);
    EXPECT_EQ(buffer[0][255 * 4 + 3], 255);
    EXPECT_EQ(buffer[8][0], 3);
}

TEST(CharaPalette, UnsplitExtendedFileIsItsOwnPartnerAndKeepsAlpha) {
    const std::vector<uint8_t> bytes = PaletteFile_Write(Numbered(3, true, 0));
    CCharaPalette palette;
    ASSERT_EQ(palette.LoadFromMemory(bytes.data(), bytes.size(), 1), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ((*palette.Buffer(c))[1], (*palette.Buffer(c))[9]);
        EXPECT_EQ((*palette.Buffer(c))[1][0], c);
        // Even entry 0 keeps the file's alpha here, where plain files make it transparent.
        EXPECT_EQ((*palette.Buffer(c))[1][3], 9);
    }
    // Colour 65 is out of range and falls back to 0, while the slot is still taken. Colour 64 is
    // accepted although only three colours are loaded.
    palette.Select(65, 4);
    EXPECT_EQ(palette.colour, 0);
    EXPECT_EQ(palette.slot, 4);
    palette.Select(64, 5);
    EXPECT_EQ(palette.colour, 64);
}

}  // namespace
