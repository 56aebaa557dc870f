// Bitmap fonts on the recording device: the file format, glyph codes, the
// walk's quads and pen steps, and the font slots.
#include "../gfx_fixture.h"
#include "font_test_support.h"

#include <cstring>

#include "files/lang_path.h"
#include "files/replace_word_list.h"
#include "gfx/bm_font.h"

namespace {
constexpr int32_t kLine = 20;

// Numbers after the code and x are width, height, x offset, y offset and advance, so 'A' is 10 x
// 12 at (1, 2) with advance 11. 'C' is there twice on purpose, with different sizes. Tests refer
// to glyphs by position (0 is 'A', 3 the later 'C', 4 the hiragana), so new ones belong at the
// end.
BMFontFileData TestFontData(bool withStar = true) {
    BMFontFileData data;
    data.fontName = "test";
    data.lineHeight = kLine;
    data.base = 16;
    data.scaleW = data.scaleH = 64;
    data.pages = {"test_0.png"};
    data.glyphs = {TestGlyph('A', 0, 10, 12, 1, 2, 11), TestGlyph('B', 12, 8, 12, 0, 2, 9),
                   TestGlyph('C', 22, 5, 5, 0, 0, 5),   TestGlyph('C', 30, 6, 6, 0, 0, 6),
                   TestGlyph(0x3042, 40, 14, 14, 0, 1, 15)};
    if (withStar) data.glyphs.push_back(TestGlyph('*', 56, 6, 6, 0, 3, 7));
    return data;
}

// Replacement words for the tests: "outer" expands to text that begins with another word, and
// "loop" expands to itself.
class WordList : public CReplaceWordListBase {
public:
    // Names come without their angle brackets. The result points into this object, so the list
    // must live as long as a font may ask it.
    const ReplaceWordPair* Find(const char* name) override {
        for (const auto& pair : pairs)
            if (std::strcmp(pair.name, name) == 0) return &pair;
        return nullptr;
    }
    ReplaceWordPair pairs[3] = {{"b", "BB"}, {"outer", "<b>A"}, {"loop", "<loop>"}};
};

class BMFontTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        folder.Use();
        // The font file names its page test_0.png, so the image is written beside it before any
        // font is loaded.
        folder.WritePng("fonts/test_0.png", 64, 64);
        WriteFont("fonts/test.fnt", TestFontData());
    }
    void TearDown() override {
        BMFont_ReleaseAll();
        // The word list is a local object of the test that set it; clearing the pointer keeps
        // later text from reaching it after it is gone.
        BMFont_SetReplaceWordList(nullptr);
        RecordingDeviceTest::TearDown();
    }
    void WriteFont(const std::string& path, const BMFontFileData& data) { folder.Write(path, BMFontFile_Write(data)); }
    std::unique_ptr<CBMFont> LoadFont(const char* path = "fonts/test.fnt", int32_t kind = 0) {
        auto font = std::make_unique<CBMFont>();
        // The kind is set before loading because it decides the code page through which glyph ids
        // are turned into character codes.
        font->kind = kind;
        EXPECT_EQ(font->Load(path), 1);
        return font;
    }
    int32_t Queued() const { return list.nextFree; }
    const DxDrawCommand& Quad(int32_t i) const { return *list.pool[size_t(i)]; }
    // The quad a glyph should give: the caller works out the target rectangle, and the source is
    // the glyph's cell widened by one texel each way.
    DxDrawCommand Expected(DxTexHandle page, int32_t x, int32_t y, int32_t w, int32_t h, const BMFontGlyph& g) {
        return TexRectCommand(page, x, y, w, h, g.x, g.y, g.width + 1, g.height + 1, 0xFFFFFFFFu);
    }
    TempGameFolder folder;
};

TEST_F(BMFontTest, FilesRoundTripAndBrokenFilesAreRefused) {
    const BMFontFileData data = TestFontData();
    const std::vector<uint8_t> bytes = BMFontFile_Write(data);
    BMFontFileData read;
    ASSERT_TRUE(BMFontFile_Parse(bytes.data(), uint32_t(bytes.size()), read));
    EXPECT_EQ(read.lineHeight, kLine);
    EXPECT_EQ(read.pages, data.pages);
    ASSERT_EQ(read.glyphs.size(), data.glyphs.size());
    EXPECT_EQ(read.glyphs[4].id, 0x3042u);
    EXPECT_EQ(read.glyphs[4].yoffset, 1);
    // A file cut anywhere leaves some block running past its end.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(BMFontFile_Parse(bytes.data(), uint32_t(cut), read)) << "cut at " << cut;
    std::vector<uint8_t> badVersion = bytes;
    // The fourth byte, after the letters BMF, is the format version.
    badVersion[3] = 2;
    EXPECT_FALSE(BMFontFile_Parse(badVersion.data(), uint32_t(badVersion.size()), read));
    std::vector<uint8_t> hugeBlock = bytes;
    // Bytes 5 to 8 are the first block's size, lowest byte first. With the top byte 0x7F the block
    // claims about 2 GB and must be refused as longer than the file.
    hugeBlock[5] = 0xFF;
    hugeBlock[8] = 0x7F;
    EXPECT_FALSE(BMFontFile_Parse(hugeBlock.data(), uint32_t(hugeBlock.size()), read));

    folder.Write("fonts/bad.fnt", badVersion);
    CBMFont font;
    EXPECT_EQ(font.Load("fonts/bad.fnt"), 0);
    EXPECT_EQ(font.Load("fonts/missing.fnt"), 0);
    // A font whose loading failed can still be called; it measures 0 and queues nothing.
    EXPECT_EQ(font.DrawString(&list, 0, 0, "AB", 0xFFFFFFFFu, 1), 0u);
    EXPECT_EQ(font.GetStringWidth("AB"), 0u);
    EXPECT_EQ(Queued(), 0);
}

TEST_F(BMFontTest, GlyphIdsMapToCodePageCodesAndTheLaterDuplicateWins) {
    const auto font = LoadFont();
    EXPECT_EQ(font->MapCharCode(0x3042), 0x82A0u) << "hiragana a in Shift-JIS";
    EXPECT_EQ(font->MapCharCode('A'), uint32_t('A'));
    EXPECT_EQ(font->MapCharCode(0xFF71), 0xB1u) << "half-width katakana is one byte";
    EXPECT_EQ(font->MapCharCode(0x0E01), 0x0E01u) << "a character Shift-JIS lacks keeps its id";
    // Lookup goes by the mapped code, the one found in the text, and gives the glyph's position in
    // the file.
    EXPECT_EQ(font->GlyphIndexOf(0x82A0), 4);
    EXPECT_EQ(font->GlyphIndexOf('C'), 3) << "two glyphs with one code: the later one";

    CBMFont korean;
    // Mapping depends on the kind alone, so these fonts need no file.
    korean.kind = 4;
    EXPECT_EQ(korean.MapCharCode(0xAC00), 0xB0A1u) << "hangul ga in UHC";
    CBMFont latin;
    latin.kind = 5;
    EXPECT_EQ(latin.MapCharCode(0x20AC), 0xA4u) << "the euro sign of ISO 8859-15";
}

TEST_F(BMFontTest, AtFullScaleQuadsAreGlyphSizePlusOneAtTheirOffsetsWithPointFiltering) {
    const auto font = LoadFont();
    const uint32_t advance = font->DrawString(&list, 100, 50, "A\x82\xa0", 0xFFFFFFFFu, 1);
    ASSERT_EQ(Queued(), 2);
    const BMFontFileData data = TestFontData();
    // 'A' lands at 100 + 1, 50 + 2 and measures 10 + 1 by 12 + 1.
    ExpectSameQuad(Quad(0), Expected(font->pages[0], 101, 52, 11, 13, data.glyphs[0]));
    // Second glyph at pen 100 + 11 + 1 (letter spacing).
    ExpectSameQuad(Quad(1), Expected(font->pages[0], 112, 51, 15, 15, data.glyphs[4]));
    EXPECT_EQ(Quad(0).quad.state.filterMode, 1);
    // Each step is the glyph's advance plus one for letter spacing: 11 + 1 and 15 + 1. Measuring
    // must give the same sum as drawing, or text laid out by its width would not fit.
    EXPECT_EQ(advance, 12u + 16u);
    EXPECT_EQ(font->GetStringWidth("A\x82\xa0"), advance);
}

TEST_F(BMFontTest, UserScaleHalvesQuadsAndSwitchesTheStringToLinearFiltering) {
    const auto font = LoadFont();
    font->userScaleX = font->userScaleY = 50;
    font->DrawString(&list, 0, 0, "A", 0xFFFFFFFFu, 1);
    ASSERT_EQ(Queued(), 1);
    // Below 100 % the offsets scale with the letter spacing: (1 + 1) * 50 / 100.
    // y: round((2 - 6.5) * 0.5 + 0.5 * 6.5) = round(1.0) = 1.
    ExpectSameQuad(Quad(0), Expected(font->pages[0], 1, 1, 5, 6, TestFontData().glyphs[0]));
    EXPECT_EQ(Quad(0).quad.state.filterMode, 2);
    EXPECT_EQ(Dx_GetCurrentFilterMode(), 1) << "the string ends by going back to point filtering";
}

TEST_F(BMFontTest, PenStepsRoundUpAnyFractionAboveAThousandth) {
    const auto font = LoadFont();
    // At full scale nothing is rounded: 11 + 1 for 'A' and 9 + 1 for 'B'.
    EXPECT_EQ(font->GetStringWidth("AB"), 22u);
    font->userScaleX = 150;
    // A: 16.5 + 1 = 17.5 -> 18; B: 18 + 13.5 + 1 = 32.5 -> 33.
    EXPECT_EQ(font->GetStringWidth("AB"), 33u);
    EXPECT_EQ(font->GetStringWidth(""), 0u);
    EXPECT_EQ(font->GetStringWidth(nullptr), 0u);
    EXPECT_EQ(font->DrawString(&list, 0, 0, "", 0xFFFFFFFFu, 1), 0u);
    EXPECT_EQ(Queued(), 0);
}

TEST_F(BMFontTest, MissingGlyphsDrawTheStarOrAdvanceByTheSpacingAlone) {
    const auto font = LoadFont();
    EXPECT_EQ(font->GetStringWidth("Z"), 8u) << "the star's advance 7 + 1";
    WriteFont("fonts/nostar.fnt", TestFontData(false));
    const auto bare = LoadFont("fonts/nostar.fnt");
    // Without a star there is no advance to add, so just the letter spacing of 1 remains.
    EXPECT_EQ(bare->GetStringWidth("Z"), 1u);
    bare->DrawString(&list, 0, 0, "Z", 0xFFFFFFFFu, 1);
    EXPECT_EQ(Queued(), 0);
}

TEST_F(BMFontTest, ALoneLeadByteBeforeTheTerminatorEndsTheText) {
    const auto font = LoadFont();
    // Bytes after the terminator must never be read as the second half.
    const char text[] = {'A', char(0x82), '\0', 'B', 'B', '\0'};
    // The lead byte finds the terminator where its second byte should be, so it counts as a code
    // without a glyph: 12 for 'A' and 8 for the star.
    EXPECT_EQ(font->GetStringWidth(text), font->GetStringWidth("A") + font->GetStringWidth("*"));
    font->DrawString(&list, 0, 0, text, 0xFFFFFFFFu, 1);
    EXPECT_EQ(Queued(), 2) << "A and the star for the lone lead byte";
}

TEST_F(BMFontTest, ReplaceWordsExpandUnlessSwitchedOff) {
    const auto font = LoadFont();
    WordList words;
    BMFont_SetReplaceWordList(&words);
    const uint32_t bb = font->GetStringWidth("BB");
    EXPECT_EQ(font->GetStringWidth("A<b>A"), font->GetStringWidth("AA") + bb);
    EXPECT_EQ(font->GetStringWidth("<outer>"), bb + font->GetStringWidth("A"))
        << "a word starting with a word resolves again, and the walk resumes after the inner word";
    // Only the end of the walk matters here; how much of the word is drawn is left open.
    EXPECT_GT(font->GetStringWidth("<loop>x"), 0u) << "a word that names itself ends";
    g_WordReplacementSwitch = 1;
    EXPECT_EQ(font->GetStringWidth("<b>"), font->GetStringWidth("*") * 3) << "no glyphs for '<', 'b', '>'";
    // The switch is global and 1 turns replacement off, so it goes back to 0 for the tests that
    // follow.
    g_WordReplacementSwitch = 0;
}

TEST_F(BMFontTest, LanguageSetsFillSlotsAndJapaneseReusesItsSharedFonts) {
    LangPath_Clear();
    for (const char* name : {"TitleGothic-B_18", "TitleGothic-B_22", "TitleGothic-B_30", "TextGothic-B_16",
                             "TitleGothic-B_16"}) {
        WriteFont(std::string("grpdat/Font/") + name + ".fnt", TestFontData());
        folder.WritePng("grpdat/Font/test_0.png", 64, 64);
    }
    BMFont_ResetSizeTable();
    // Row 0 asks for 40 x 10 from fonts with a line height of 20, which gives the scales 40 / 20 =
    // 200 % and 10 / 20 = 50 % checked below.
    g_BMFontSizeTable[0].width = 40;
    g_BMFontSizeTable[0].height = 10;
    ASSERT_TRUE(BMFont_LoadLanguageSet(0));
    for (int32_t slot = 0; slot < 4; ++slot) {
        ASSERT_NE(BMFontSlots[slot], nullptr);
        EXPECT_EQ(BMFontSlots[slot], BMFontSlots[slot + 4]) << "slot " << slot << " aliases the shared font";
        // ownerSlot names the slot a font belongs to, which tells an alias from the font's own
        // slot.
        EXPECT_EQ(BMFontSlots[slot]->ownerSlot, slot + 4);
    }
    EXPECT_EQ(BMFontSlots[0]->baseScaleX, 200);
    EXPECT_EQ(BMFontSlots[0]->baseScaleY, 50);
    EXPECT_EQ(BMFont_SlotForJapanese16(), 3);
    EXPECT_EQ(BMFont_SlotForJapanese30(), 2);

    CBMFont* const shared[3] = {BMFontSlots[4], BMFontSlots[5], BMFontSlots[6]};
    // The scale is spoiled by hand, so that finding 200 again proves the second load applies the
    // size table even to fonts it keeps.
    BMFontSlots[0]->baseScaleX = 100;
    ASSERT_TRUE(BMFont_LoadLanguageSet(0));
    EXPECT_EQ(BMFontSlots[4], shared[0]) << "filled shared slots are not loaded again";
    EXPECT_EQ(BMFontSlots[6], shared[2]);
    EXPECT_EQ(BMFontSlots[0], shared[0]);
    EXPECT_EQ(BMFontSlots[0]->baseScaleX, 200) << "size row 0 applied again";

    ASSERT_TRUE(BMFont_LoadLanguageSet(1));
    EXPECT_EQ(BMFontSlots[0]->ownerSlot, 0) << "English loads its own fonts";
    EXPECT_EQ(BMFontSlots[0]->kind, 1);
    EXPECT_EQ(BMFontSlots[4], shared[0]) << "the Japanese fonts stay";
    // Changing the kind by hand stands in for loading other language sets: with kind 2 the
    // Japanese sizes are looked up in the shared slots 4 to 7, with kind 11 the answer is slot 0.
    BMFontSlots[0]->kind = 2;
    EXPECT_EQ(BMFont_SlotForJapanese16(), 7);
    EXPECT_EQ(BMFont_SlotForJapanese18(), 4);
    BMFontSlots[0]->kind = 11;
    EXPECT_EQ(BMFont_SlotForJapanese16(), 0);
    EXPECT_EQ(BMFont_FindOwnedBySlot20(), BMFontSlots[0]);

    // Slot 0 owns its English font here, so it is emptied before being pointed at the shared font
    // in slot 4.
    BMFont_ReleaseSlot(0);
    EXPECT_EQ(BMFontSlots[0], nullptr);
    BMFont_AliasSlot(0, 4);
    EXPECT_EQ(BMFontSlots[0], shared[0]);
}

TEST_F(BMFontTest, BaselineFitMovesCjkFontsAndLeavesTallLinesAlone) {
    BMFontFileData tall = TestFontData();
    tall.lineHeight = 120;
    WriteFont("fonts/tall.fnt", tall);
    // The slot takes the font over from the unique_ptr, so the teardown's release of all slots
    // frees it. The owner is set by hand because no language set was loaded.
    BMFontSlots[10] = LoadFont("fonts/tall.fnt", 2).release();
    BMFontSlots[10]->ownerSlot = 10;
    BMFont_FitBaseline(10, 18);
    // With a line height of 120 the fit changes neither the height nor the shift.
    EXPECT_EQ(BMFontSlots[10]->m_file.lineHeight, 120);
    EXPECT_EQ(BMFontSlots[10]->verticalShift, 0);

    BMFontSlots[11] = LoadFont("fonts/test.fnt", 2).release();
    BMFontSlots[11]->ownerSlot = 11;
    BMFont_FitBaseline(11, 10);
    // At line height 10 the glyph tops are at their yoffsets; most tall
    // glyphs start at 0 (the two C glyphs are only 6 and 7 tall, so the
    // glyphs over 10 are A and B at 2, and hiragana a at 1).
    EXPECT_EQ(BMFontSlots[11]->verticalShift, -2);
}
}  // namespace
