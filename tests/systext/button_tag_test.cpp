// Button tags to codes, keyboard keys to glyphs and the keys each tag shows.
#include <gtest/gtest.h>

#include "systext/button_tag.h"
#include "systext/key_glyph.h"

namespace {
// length counts both percent signs and stops at the closing one, so "%DPAD_U%tail" gives 8; -1
// goes with texts that start with no known tag.
struct TagCase {
    const char* text;
    int32_t fontKind;
    int32_t code;
    int32_t length;
};

TEST(ButtonTagTest, TagTextsGiveTheirCodesInTableOrder) {
    const TagCase cases[] = {
        {"%OK%", 0, kTagCross, 4},           {"%CANCEL%", 0, kTagCircle, 8},
        {"%TM%", 0, kTagTm, 4},              {"%TM%", 4, kTagTm, 4},
        {"%TM%", 5, kTagTmLatin, 4},         {"%TM%", 8, kTagTmLatin, 4},
        {"%DPAD_OFF%", 0, kTagDpadOff, 10},  {"%DPAD_U%tail", 0, kTagDpadU, 8},
        {"%L1%", 0, kTagL1, 4},              {"%L%", 0, kTagL, 3},
        {"%MARK_LOSE%", 6, kTagMarkLose, 11}, {"%START%%OK%", 0, kTagStart, 7},
        {"%ok%", 0, kTagNone, -1},           {"%L4%", 0, kTagNone, -1},
        {"%DPAD_", 0, kTagNone, -1},         {"OK%", 0, kTagNone, -1},
        {"", 0, kTagNone, -1},
    };
    for (const TagCase& c : cases) {
        // Starting at -1 lets the cases without a tag pass whether the parser leaves the length
        // alone or writes -1 itself.
        int32_t length = -1;
        EXPECT_EQ(SysText_ParseTag(c.fontKind, c.text, &length), c.code) << c.text << " kind " << c.fontKind;
        EXPECT_EQ(length, c.length) << c.text;
    }
    EXPECT_EQ(SysText_ParseTag(0, "%OK%", nullptr), kTagCross) << "the length is optional";
    // Tag codes index the mark table directly; the two forms of the same tag text differ in width.
    EXPECT_EQ(ButtonMarkTable[kTagTm].width, 21);
    EXPECT_EQ(ButtonMarkTable[kTagTmLatin].width, 18);

    SysText_SetTagsOff(1);
    EXPECT_EQ(SysText_ParseTag(0, "%OK%", nullptr), kTagNone) << "texts from players keep their tags as typed";
    // The switch is global, so it is set back here; left on, it would make later parses in this
    // binary return kTagNone.
    SysText_SetTagsOff(0);
}

TEST(ButtonTagTest, KeysMapToGlyphCellsInNineRows) {
    struct KeyCase {
        int32_t key, glyph, x, y;
    };
    // Cells are 32 pixels apart, but the rows differ in length: glyphs 0 to 12 fill the row at y
    // 224, 13 to 25 the one at 256, and 26 to 35 the one at 288. Glyph 35 is thus at x (35 - 26) *
    // 32 = 288.
    const KeyCase cases[] = {
        {'A', 0, 0, 224},    {'M', 12, 384, 224},  {'N', 13, 0, 256}, {'1', 26, 0, 288}, {'0', 35, 288, 288},
        {112, 36, 0, 320},   {96, 57, 288, 352},   {108, 63, 160, 384}, {27, 74, 320, 416},
        {220, 86, 352, 448}, {38, 87, 0, 480},     {165, 96, 288, 480},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(KeyGuide_GlyphOfKey(c.key), c.glyph) << "key " << c.key;
        const KeyGlyph cell = KeyGlyph_Cell(c.glyph);
        EXPECT_EQ(cell.srcX, c.x) << "glyph " << c.glyph;
        EXPECT_EQ(cell.srcY, c.y) << "glyph " << c.glyph;
        EXPECT_EQ(KeyGuide_KeyOfGlyph(c.glyph), c.key);
    }
    EXPECT_EQ(KeyGuide_GlyphOfKey(255), -1);
    EXPECT_EQ(KeyGuide_GlyphOfKey(0), -1);
    // Glyph 96 is the last, so 97 is the first number past the end. Numbers outside the range
    // still give a cell, one pixel wide.
    for (const int32_t outside : {-1, 97, 1000}) {
        const KeyGlyph cell = KeyGlyph_Cell(outside);
        EXPECT_EQ(cell.width, 1);
        EXPECT_EQ(cell.srcX, 0);
    }
}

class KeyListTest : public ::testing::Test {
protected:
    // The tests write to the global settings, so each one hands them back at their defaults.
    void TearDown() override { g_KeyGuideSettings = KeyGuideSettings{}; }
    static std::vector<int32_t> Glyphs(int32_t code, int32_t configuration) {
        const KeyGuideGlyphList list = KeyGuide_GlyphsForTag(code, configuration);
        // EXPECT is needed here because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(list.glyphs[list.count], -1) << "the list ends with -1";
        return {list.glyphs, list.glyphs + list.count};
    }
};

TEST_F(KeyListTest, TagsShowTheirAssignedKeysInOrder) {
    // This points into the live settings, so later writes through it show in the next lookup.
    // Bytes 0 to 3 are up, right, down and left, which is not the order the glyphs are shown in.
    uint8_t* first = g_KeyGuideSettings.configurations[0];
    first[0] = 'W';
    first[1] = 'D';
    first[2] = 'S';
    first[3] = 'A';
    first[5] = 'J';
    g_KeyGuideSettings.configurations[1][9] = 'Q';
    const int32_t w = KeyGuide_GlyphOfKey('W'), a = KeyGuide_GlyphOfKey('A'), s = KeyGuide_GlyphOfKey('S'),
                  d = KeyGuide_GlyphOfKey('D');
    EXPECT_EQ(Glyphs(kTagDpadOn, 0), (std::vector<int32_t>{w, a, s, d})) << "up, left, down, right";
    EXPECT_EQ(Glyphs(kTagDpadV, 0), (std::vector<int32_t>{w, s}));
    EXPECT_EQ(Glyphs(kTagDpadH, 0), (std::vector<int32_t>{a, d}));
    EXPECT_EQ(Glyphs(kTagDpadL, 0), (std::vector<int32_t>{a}));
    EXPECT_EQ(Glyphs(kTagCross, 0), (std::vector<int32_t>{KeyGuide_GlyphOfKey('J')}));
    EXPECT_EQ(Glyphs(kTagL1, 1), (std::vector<int32_t>{KeyGuide_GlyphOfKey('Q')})) << "byte 9 of configuration 2";
    // Byte 9 was set in the other configuration only, so this one has no key to show.
    EXPECT_TRUE(Glyphs(kTagL1, 0).empty());
    for (const int32_t code : {kTagDpadOff, kTagL, kTagR, kTagReg, kTagTm, kTagDpadU, kTagDpadD, kTagMarkWin})
        EXPECT_TRUE(Glyphs(code, 0).empty()) << "code " << code;
    EXPECT_TRUE(Glyphs(kTagDpadOn, 2).empty());
    EXPECT_TRUE(Glyphs(kTagDpadOn, -1).empty());

    first[2] = 0;
    EXPECT_EQ(Glyphs(kTagDpadOn, 0), (std::vector<int32_t>{w, a, d})) << "an unassigned key hides no other";

    g_KeyGuideSettings.configurations[1][0] = 'I';
    // Configuration 0 still has W, A and D and configuration 1 only I, so the width is the larger
    // of 96 and 32 pixels, not their sum.
    EXPECT_EQ(SysText_KeyGlyphsWidth(kTagDpadOn), 3 * 32) << "the wider configuration";
    EXPECT_EQ(SysText_KeyGlyphsWidth(kTagL1), 32);
    EXPECT_EQ(SysText_KeyGlyphsWidth(kTagDpadU), 0);
}
}  // namespace
