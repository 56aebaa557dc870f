// The custom colour editor's rules over small inputs: the palette list of a
// fighter (41 palettes, never 42), the palette cursor's wrap and its first
// shown row (never before 0, also for a short list), the grid's moves over
// empty cells, the random fill's locks, the slot title's format check, the
// swatch table's samples, and leaving the part list writing every custom
// colour into the profile.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle/records/chara_table.h"
#include "playercard/customize/colour_swatches.h"
#include "playercard/customize/custom_colours.h"
#include "playercard/record/player_result.h"
#include "sprite/color_edit_data.h"

namespace {

// The directions are numbered as on a numeric keypad, so 5, its centre, serves below as the case
// of no direction.
constexpr uint8_t kUp = 8, kDown = 2, kLeft = 4, kRight = 6;

// Puts one fighter, index 0, into the global fighter table, so that 0 is known while 5 and -1 are
// not. The table is reset before and after each test, because its entries would otherwise carry
// over into the next one.
class CustomColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        BtlCharaTbl_Reset();
        BtlCharaEntry entry;
        entry.live = 1;
        entry.index = 0;
        entry.nameShort = "kesra";
        g_BtlCharaTable.entries.push_back(entry);
    }
    void TearDown() override { BtlCharaTbl_Reset(); }
};

TEST_F(CustomColoursTest, AFullPaletteListOffers41PalettesAndAnUnknownFighterNone) {
    const std::vector<int32_t> palettes = CustomColourEdit_PaletteList(0);
    ASSERT_EQ(palettes.size(), 41u);
    for (int32_t i = 0; i < 41; ++i) EXPECT_EQ(palettes[size_t(i)], i);
    EXPECT_TRUE(CustomColourEdit_PaletteList(5).empty());
    EXPECT_TRUE(CustomColourEdit_PaletteList(-1).empty());
}

// Each pair is the cursor's row followed by the first shown row. A page holds ten rows: going
// down, the top moves once the cursor is more than nine rows below it, and going up it follows the
// cursor.
TEST(CustomPaletteCursor, StepsWrapAndTheShownRowsNeverStartBefore0) {
    const struct {
        CustomPaletteCursor from;
        int32_t step, length;
        CustomPaletteCursor to;
        const char* what;
    } cases[] = {
        {{0, 0}, -1, 41, {40, 31}, "up from the first goes to the last, its page shown"},
        {{40, 31}, 1, 41, {0, 0}, "down from the last goes to the first"},
        {{9, 0}, 1, 41, {10, 1}, "down past the page's foot scrolls a row"},
        {{5, 0}, 1, 41, {6, 0}, "down inside the page"},
        {{10, 10}, -1, 41, {9, 9}, "up past the page's top scrolls a row"},
        {{0, 0}, -1, 5, {4, 0}, "a list shorter than a page: up from the first keeps the top at 0"},
        {{4, 0}, 1, 5, {0, 0}, "a short list wraps down"},
        {{0, 0}, 1, 0, {0, 0}, "an empty list stays"},
    };
    for (const auto& c : cases) EXPECT_EQ(CustomPaletteCursor_Step(c.from, c.step, c.length), c.to) << c.what;
    // The top is the cursor less nine: 25 gives 16, while 3 would give -6 and is held at 0.
    EXPECT_EQ(CustomPaletteCursor_TopFor(3), 0);
    EXPECT_EQ(CustomPaletteCursor_TopFor(25), 16);
}

TEST(CustomGrid, MovesStayOnFilledCells) {
    // Row 0 holds four fighters, row 1 two, row 2 none.
    CustomGridCells cells;
    // Empty cells must be -1, since 0 is itself a fighter's index and a zeroed cell would count as
    // filled.
    for (auto& row : cells) row.fill(-1);
    for (int32_t c = 0; c < 4; ++c) cells[0][size_t(c)] = c;
    cells[1][0] = 4;
    cells[1][1] = 5;
    // Positions are written column first, though cells are indexed row first: {3, 0} is
    // cells[0][3]. A sideways move stays in its row. A vertical move that lands on an empty cell
    // searches the column instead, so up from {0, 0} wraps to row 2, finds it empty and settles on
    // row 1.
    const struct {
        CustomGridCell from;
        int32_t direction;
        CustomGridCell to;
        const char* what;
    } cases[] = {
        {{3, 0}, kRight, {0, 0}, "across wraps within the row's filled cells"},
        {{0, 0}, kLeft, {3, 0}, "left from the first goes to the row's last filled cell"},
        {{1, 1}, kRight, {0, 1}, "a shorter row wraps sooner"},
        {{0, 0}, kDown, {0, 1}, "down onto a filled cell"},
        {{3, 0}, kDown, {3, 0}, "down onto an empty cell: the column's highest filled row"},
        {{0, 1}, kDown, {0, 0}, "down onto the empty last row: the highest filled row"},
        {{0, 0}, kUp, {0, 1}, "up onto the empty last row: the column's lowest filled row"},
        {{2, 0}, kUp, {2, 0}, "up in a column with one fighter stays on it"},
        {{1, 0}, 5, {1, 0}, "no direction stays"},
    };
    for (const auto& c : cases) EXPECT_EQ(CustomGrid_Move(cells, c.from, c.direction), c.to) << c.what;
}

// Stands in for the random generator with its highest proper answer, 40 for a range of 41, which
// makes the fill's result predictable.
int32_t LastDraw(int32_t range) { return range - 1; }
// Answers outside the range, 48 for 41, to test the fill's own bound.
int32_t PastTheEnd(int32_t range) { return range + 7; }

TEST_F(CustomColoursTest, TheRandomFillLeavesLockedPartsAndNeverReachesPalette42) {
    const std::vector<int32_t> palettes = CustomColourEdit_PaletteList(0);
    std::array<uint8_t, kCustomEditParts> locks{};
    locks[1] = locks[4] = 1;
    // The fill reaches the first six parts; the two 9s behind them show that it leaves the rest of
    // the colour alone.
    int32_t values[kColourParts] = {3, 3, 3, 3, 3, 3, 9, 9};
    CustomColourEdit_FillRandom(values, locks, palettes, LastDraw);
    const int32_t expected[kColourParts] = {40, 3, 40, 40, 3, 40, 9, 9};
    for (int32_t part = 0; part < kColourParts; ++part) EXPECT_EQ(values[part], expected[part]) << "part " << part;

    // A generator that answers past the list is held to its last entry.
    int32_t wild[kColourParts] = {};
    CustomColourEdit_FillRandom(wild, {}, palettes, PastTheEnd);
    for (int32_t part = 0; part < kCustomEditParts; ++part) EXPECT_EQ(wild[part], 40);

    // Everything locked, or no palettes: nothing changes.
    int32_t kept[kColourParts] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::array<uint8_t, kCustomEditParts> all;
    all.fill(1);
    CustomColourEdit_FillRandom(kept, all, palettes, LastDraw);
    // With no palettes nothing may be drawn: LastDraw would answer -1 for a range of 0, which is
    // no place in a list.
    CustomColourEdit_FillRandom(kept, {}, {}, LastDraw);
    for (int32_t part = 0; part < kColourParts; ++part) EXPECT_EQ(kept[part], part + 1);
}

// A text is formatted when it holds exactly one %d, with %% counting as a plain percent sign. The
// others are shown as they stand, because formatting them with one integer would make %s take 3
// for a pointer and a second %d read an argument nobody passed.
TEST(CustomColourText, TheSlotTitleIsAFormatOnlyWithASingleNumber) {
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {
        {"Custom Colour %d", "Custom Colour 3"},
        {"100%% colour %d", "100% colour 3"},
        {"Colour %s", "Colour %s"},
        {"%d and %d", "%d and %d"},
        {"Plain", "Plain"},
        {"Trailing %", "Trailing %"},
    };
    for (const auto& c : cases) {
        char out[64];
        CustomColourEdit_FormatSlotTitle(c.format, 3, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.format;
    }
}

// The palette number is added to the first colour so that a result tells which palette was asked
// for. The -1 marks a place without a colour.
ColourBarColours TwoBarColours(int32_t, int32_t palette) { return {0x102030 + palette, -1, 0x405060}; }

TEST(ColourSwatches, PartsSampleTheirEntriesAndTheBaseTheBarColours) {
    CCharaPalette palette;
    for (int32_t colour = 0; colour < 2; ++colour) {
        BmpCutPalette colours{};
        for (int32_t entry = 0; entry < 256; ++entry) {
            // Bytes run red, green, blue, alpha. Red carries the entry's number and green the
            // palette's, so a sample's value names its source: 0xFF0A0107 is entry 10 of palette
            // 1.
            colours[size_t(entry * 4)] = uint8_t(entry);
            colours[size_t(entry * 4 + 1)] = uint8_t(colour);
            colours[size_t(entry * 4 + 2)] = 7;
            colours[size_t(entry * 4 + 3)] = 255;
        }
        palette.CopyToSlot(colour, 0, colours);
    }
    SwatchPartEntries parts;
    // Ten entries are more than the samples, so every second one is taken: 10, 12, 14, 16 and 18.
    // Part 2's two entries are both taken and its remaining samples stay empty.
    parts[1] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    parts[2] = {40, 41};
    ColorSwatchTable table;
    ColorSwatch_Build(palette, parts, 0, TwoBarColours, table);

    const auto& one = table.argb[1][1];
    const uint32_t spread[kSwatchSamples] = {0xFF0A0107u, 0xFF0C0107u, 0xFF0E0107u, 0xFF100107u, 0xFF120107u};
    for (int32_t i = 0; i < kSwatchSamples; ++i) EXPECT_EQ(one[size_t(i)], spread[i]) << "sample " << i;
    EXPECT_EQ(table.argb[0][2][0], 0xFF280007u);
    EXPECT_EQ(table.argb[0][2][2], kSwatchNone);
    EXPECT_EQ(ColorSwatch_Count(table, 0, 2), 2);
    // The base and a part without entries show the bar's colours.
    EXPECT_EQ(table.argb[1][0][0], 0xFF102031u);
    // The bar's missing colour keeps its place as a gap; the third colour does not move up.
    EXPECT_EQ(table.argb[1][0][1], kSwatchNone);
    EXPECT_EQ(table.argb[1][0][2], 0xFF405060u);
    EXPECT_EQ(table.argb[1][3][0], 0xFF102031u);
    // A palette the fighter has none of: no samples, yet one box drawn.
    for (uint32_t sample : table.argb[2][1]) EXPECT_EQ(sample, kSwatchNone);
    // The count never falls to 0 here, even though palette 2 was not loaded and has no samples.
    EXPECT_EQ(ColorSwatch_Count(table, 2, 1), 1);
    EXPECT_EQ(ColorSwatch_Count(table, 64, 7), 1);
}

TEST(CustomColourSave, LeavingThePartListWritesEveryCustomColourIntoTheProfile) {
    PlayerResult_InitAll();
    // Static, so the callback can count without a capture. It is set to 0 again after the setup
    // because its value would survive a repeated run in the same process.
    static int32_t changes = 0;
    PlayerResultServices services;
    services.markChanged = [] { ++changes; };
    PlayerResult_SetServices(services);
    changes = 0;
    CustomColourTable& store = CustomColorStore();
    // Values stay within palettes 0 to 40, and neighbouring bytes differ, so a copy shifted by a
    // byte would fail the comparison.
    for (size_t i = 0; i < store.size(); ++i) store[i] = uint8_t(i * 7 % 41);
    CustomColorEdit_SaveAll();
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    EXPECT_EQ(std::memcmp(local.block.data() + prb::kCustomColours, store.data(), store.size()), 0);
    EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data())) << "the check word follows";
    EXPECT_EQ(changes, 1);
    // Unchanged colours are written and marked all the same.
    CustomColorEdit_SaveAll();
    EXPECT_EQ(changes, 2);
    // The colour store and the services outlive the test, so both are put back for whatever runs
    // next.
    store.fill(0);
    PlayerResult_SetServices({});
}

}  // namespace
