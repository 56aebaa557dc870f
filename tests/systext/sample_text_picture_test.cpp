// The sample game's tagged-text data on the headless OpenGL stack: the
// replace-word files and the two glyph pictures load from the staged game
// folder, and a help line draws its marks and key caps from them.
#include "gfx/fonts/font_test_support.h"
#include "support/gl_picture.h"

#include <algorithm>
#include <cstdlib>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/image_file.h"
#include "systext/key_glyph_sheet.h"
#include "systext/key_glyph.h"
#include "shell/frame_step.h"
#include "systext/key_guide.h"
#include "systext/replace_system_words.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 96;
constexpr int32_t kTolerance = 24;
// The badge and key cap fills of talvorin-glyph-sheet.
constexpr uint32_t kBadgeFill = 0x303848u;
constexpr uint32_t kKeyCapFill = 0xE8E8E8u;

class SampleTextPictureTest : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        UseStagedGame(user.Path().string(), TALVORIN_SAMPLE_STAGE);
        DrawList_Init(&list, 16, 256);
        SysText_ResetDrawer();
        SysText_SetDrawList(&list);
        KeyGuide_Reset();
    }
    void TearDown() override {
        KeyGlyphSheet_Release();
        ReplaceWords_ClearAll();
        BMFont_SetReplaceWordList(nullptr);
        BMFont_ReleaseAll();
        SysText_ResetDrawer();
        KeyGuide_Reset();
        g_KeyGuideSettings = KeyGuideSettings{};
        list.Release();
        GlPictureTest::TearDown();
    }
    void ExpectColour(int32_t x, int32_t y, uint32_t rgb, const char* what) {
        const uint32_t pixel = Pixel(x, y);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_LE(std::abs(int32_t(pixel >> shift & 0xFF) - int32_t(rgb >> shift & 0xFF)), kTolerance)
                << what << " at (" << x << ", " << y << "): " << std::hex << pixel;
    }

    TempGameFolder user;
    DxDrawList list;
};

TEST_F(SampleTextPictureTest, AHelpLineDrawsPadMarksAndKeyCapsFromTheSampleData) {
    BMFont_ResetSizeTable();
    ASSERT_TRUE(BMFont_LoadSizeTable());
    BMFont_LoadLanguageSet(1);
    ASSERT_TRUE(ReplaceWords_LoadAll());
    BMFont_SetReplaceWordList(&GlobalReplaceWords);
    const char* replacement = nullptr;
    EXPECT_EQ(SysText_FindReplaceWord("<kg_return>", &replacement), 11);
    EXPECT_STREQ(replacement, "%CANCEL%");
    ASSERT_EQ(KeyGlyphSheet_Load(), 1);
    const DxTexHandle marks = DxTex_LoadFromFile("grpdat/System/system_button00_steam_type1");
    ASSERT_TRUE(marks);

    const char* line = "%OK% Decide  <kg_return> Back";
    const int32_t drawn = SysText_DrawTaggedScaled(16, 8, line, marks, 0xFFFFFFFFu, 1, false, 100,
                                                   100, 0);
    EXPECT_EQ(drawn, SysText_MeasureTagged(line, 100, 100, 0));
    g_KeyGuideSettings.configurations[0][5] = 'Z';
    g_KeyGuideSettings.configurations[0][4] = 'X';
    g_FrameLoop.keyGuideCounter = kKeyGuideKeyboard1;
    SysText_DrawTaggedScaled(16, 56, "<guide_decide_back>", marks, 0xFFFFFFFFu, 1, false, 100, 100, 0);
    DrawList_Flush(&list);

    // The Cross mark: a round badge from (16, 4); its fill just below the rim.
    ExpectColour(16 + 16, 4 + 3, kBadgeFill, "cross mark");
    // The Z key cap from (16, 52), inside its rounded corner.
    ExpectColour(16 + 4, 52 + 4, kKeyCapFill, "Z key cap");
    ExpectColour(2, 2, 0x000000u, "background");
    DxTex_Release(marks);
}
}  // namespace

// Every key cap of the sample sheet names its key inside the cap with room
// to spare: the name's dark pixels keep at least 3 pixels from the cap's
// rim on each side, the three-letter names (Ent, Tab, Spc) as well as the
// single letters.
TEST_F(SampleTextPictureTest, EveryKeyCapsNameKeepsClearOfItsRim) {
    ImagePixels sheet;
    ASSERT_EQ(DxImage_Decode("grpdat/System/key_glyph00", &sheet), 1);
    constexpr int32_t kClear = 3;
    for (int32_t glyph = 0; glyph < kKeyGlyphCount; ++glyph) {
        const KeyGlyph& g = KeyGlyphTable[size_t(glyph)];
        // The cap's inside: a pixel in from the cell, a pixel in from its rim.
        const int32_t left = g.srcX + 2, top = g.srcY + 2, right = g.srcX + g.width - 2, bottom = g.srcY + g.height - 2;
        int32_t inkLeft = right, inkRight = left, inkTop = bottom, inkBottom = top;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                // Dark and solid: the name, not the clear corners round the cap.
                if (const uint32_t p = sheet.argb[size_t(y) * size_t(sheet.width) + size_t(x)];
                    p >> 24 == 0xFF && (p & 0xFF) < 70) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x + 1);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y + 1);
                }
        ASSERT_LT(inkLeft, inkRight) << "glyph " << glyph << " has a name";
        EXPECT_GE(inkLeft - left, kClear) << "glyph " << glyph;
        EXPECT_GE(right - inkRight, kClear) << "glyph " << glyph;
        EXPECT_GE(inkTop - top, kClear) << "glyph " << glyph;
        EXPECT_GE(bottom - inkBottom, kClear) << "glyph " << glyph;
    }
}
