// The tagged text tests' device: the recording backend, a test font in slot
// 0 whose printable characters all advance 10 pixels (a blank 5), and a pad
// mark and a keyboard glyph texture to tell their quads apart.
#pragma once
#include "gfx/fonts/font_test_support.h"
#include "gfx/gfx_fixture.h"

#include "files/replace_word_list.h"
#include "gfx/bm_font.h"
#include "systext/key_glyph.h"
#include "systext/key_guide.h"
#include "systext/tagged_text.h"

// Sets up what a tagged text draw needs, a font in slot 0, two textures and a draw list, and
// offers helpers to draw a line and inspect the queued commands. Draw sends text through
// SysText_DrawTagged into the base fixture's list; Queued, Command and Uses then read that list,
// and Expected builds the quad to compare with. The simple advances let a test work out widths by
// hand.
constexpr int32_t kTestLineHeight = 20;
constexpr int32_t kCharAdvance = 10;
constexpr int32_t kBlankAdvance = 5;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class TaggedTextTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_ReservePool(&list, 512);
        folder.Use();
        folder.WritePng("fonts/test_0.png", 64, 64);
        BMFontFileData data;
        data.fontName = "test";
        data.lineHeight = kTestLineHeight;
        data.scaleW = data.scaleH = 64;
        data.pages = {"test_0.png"};
        // The glyphs are given one less than the advance wanted, 4 for the blank and 9 for the
        // rest; drawn, they step by 5 and 10.
        data.glyphs.push_back(TestGlyph(' ', 0, 0, 0, 0, 0, kBlankAdvance - 1));
        for (uint32_t c = 0x21; c <= 0x7E; ++c) data.glyphs.push_back(TestGlyph(c, 0, 8, 12, 0, 2, kCharAdvance - 1));
        folder.Write("fonts/test.fnt", BMFontFile_Write(data));
        font = new CBMFont;
        font->kind = 0;
        ASSERT_EQ(font->Load("fonts/test.fnt"), 1);
        font->ownerSlot = 0;
        // From here the slot table owns the font, and BMFont_ReleaseAll frees it, so TearDown has
        // no delete.
        BMFontSlots[0] = font;
        marks = DxTex_CreateManaged(256, 256, 0);
        keys = DxTex_CreateManaged(512, 512, 0);
        SysText_ResetDrawer();
        SysText_SetDrawList(&list);
        SysText_SetKeyGlyphTexture(keys);
        KeyGuide_Reset();
        g_KeyGuideSettings = KeyGuideSettings{};
    }
    void TearDown() override {
        // The drawer is reset while the list and textures handed to it still exist, and the base
        // fixture goes last.
        SysText_ResetDrawer();
        KeyGuide_Reset();
        g_KeyGuideSettings = KeyGuideSettings{};
        BMFont_SetReplaceWordList(nullptr);
        g_WordReplacementSwitch = 0;
        BMFont_ReleaseAll();
        DxTex_Release(marks);
        DxTex_Release(keys);
        RecordingDeviceTest::TearDown();
    }

    int32_t Draw(const char* text, bool outline = false, int32_t x = 100, int32_t y = 200) {
        // Starts at -1 because 0 is a real result for a tag that draws nothing.
        int32_t width = -1;
        SysText_DrawTagged(x, y, text, marks, kWhite, 1, font, &width, outline, -1);
        return width;
    }
    int32_t Queued() const { return list.nextFree; }
    // The index must be below Queued(); later pool entries hold no command of this draw.
    const DxDrawCommand& Command(int32_t i) const { return *list.pool[size_t(i)]; }
    bool Uses(int32_t i, DxTexHandle texture) const {
        return Command(i).quad.state.texture == DxTex_GetTexture(texture);
    }
    static DxDrawCommand Expected(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                                  int32_t sy, uint32_t colour = kWhite) {
        // The source size equals the drawn size, so the expected quad is unscaled.
        return TexRectCommand(texture, x, y, w, h, sx, sy, w, h, colour);
    }

    TempGameFolder folder;
    CBMFont* font = nullptr;
    DxTexHandle marks = nullptr;
    DxTexHandle keys = nullptr;
};
