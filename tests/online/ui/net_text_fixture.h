// The online text tests' device: the recording backend, a draw list of 256
// layers, and a fixed 10-pixel test font (every printable character 8 x 10
// on one page, stepping the pen by 10) loaded into font slots 0, 2, 3 and 4,
// each slot with a page of its own so a queued glyph tells which slot drew
// it and which character it is.
#pragma once
#include "gfx/fonts/font_test_support.h"
#include "gfx/gfx_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "files/replace_word_list.h"
#include "gfx/bm_font.h"
#include "online/ui/net_font.h"
#include "shell/settings_file.h"
#include "systext/button_tag.h"
#include "systext/replace_system_words.h"
#include "systext/tagged_text.h"

constexpr int32_t kFontHeight = 10;
constexpr int32_t kAdvance = 10;
constexpr int32_t kPageWidth = 1024;
constexpr int32_t kGlyphCell = 8;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One queued glyph: its character, the slot whose font drew it, where it
// sits, how wide it is and its colour.
struct QueuedGlyph {
    char c;
    int32_t slot;
    int32_t x, y, width;
    uint32_t colour;
};

class NetTextTest : public RecordingDeviceTest {
protected:
    static constexpr int32_t kSlots[] = {0, 2, 3, 4};

    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_Init(&texts, 256, 64);
        DrawList_ReservePool(&texts, 1024);
        folder.Use();
        folder.WritePng("fonts/net_0.png", kPageWidth, 16);
        BMFontFileData data;
        data.fontName = "net";
        data.lineHeight = kFontHeight;
        data.scaleW = kPageWidth;
        data.scaleH = 16;
        data.pages = {"net_0.png"};
        for (uint32_t c = 0x20; c <= 0x7E; ++c) {
            BMFontGlyph glyph = TestGlyph(c, int32_t(c - 0x20) * kGlyphCell, kGlyphCell - 1, kFontHeight - 1, 0, 0,
                                          kAdvance - 1);
            data.glyphs.push_back(glyph);
        }
        folder.Write("fonts/net.fnt", BMFontFile_Write(data));
        for (int32_t slot : kSlots) {
            auto* font = new CBMFont;
            font->kind = 0;
            ASSERT_EQ(font->Load("fonts/net.fnt"), 1);
            font->ownerSlot = slot;
            BMFontSlots[slot] = font;
        }
        g_BMFontDefaultSlot = 0;
        g_DisplaySettings.Language = 1;
        NetFont_ResetState();
        NetFont_SetDrawList(&texts);
        NetFont_SetNumberDrawList(&texts);
        SysText_ResetDrawer();
        g_WordReplacementSwitch = 0;
    }
    void TearDown() override {
        NetFont_ResetState();
        SysText_ResetDrawer();
        g_WordReplacementSwitch = 0;
        g_DisplaySettings.Language = 1;
        BMFont_ReleaseAll();
        texts.Release();
        RecordingDeviceTest::TearDown();
    }

    std::vector<QueuedGlyph> Queued() const {
        std::vector<QueuedGlyph> glyphs;
        for (int32_t i = 0; i < texts.nextFree; ++i) {
            const DxDrawCommand& command = *texts.pool[size_t(i)];
            QueuedGlyph glyph{};
            glyph.slot = -1;
            for (int32_t slot : kSlots)
                if (command.quad.state.texture == DxTex_GetTexture(BMFontSlots[slot]->pages[0])) glyph.slot = slot;
            const int32_t cell = int32_t(std::lround(command.quad.v[0].u * float(kPageWidth))) / kGlyphCell;
            glyph.c = char(0x20 + cell);
            glyph.x = int32_t(std::lround(command.quad.v[0].x));
            glyph.y = int32_t(std::lround(command.quad.v[0].y));
            glyph.width = int32_t(std::lround(command.quad.v[1].x - command.quad.v[0].x));
            glyph.colour = command.quad.v[0].diffuse;
            glyphs.push_back(glyph);
        }
        return glyphs;
    }
    // The queued characters in order.
    std::string QueuedText() const {
        std::string text;
        for (const QueuedGlyph& glyph : Queued()) text += glyph.c;
        return text;
    }
    std::vector<int32_t> QueuedXs() const {
        std::vector<int32_t> xs;
        for (const QueuedGlyph& glyph : Queued()) xs.push_back(glyph.x);
        return xs;
    }
    void Forget() { DrawList_Reset(&texts); }

    TempGameFolder folder;
    DxDrawList texts;
};
