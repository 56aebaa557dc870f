// The interpreter on the recording device with a message page and a test
// font in the message slot (Shift-JIS; 10 pixels a one-byte character, 24 a
// two-byte one), a recording engine, and a probe that notes every character
// drawn with its place, so that a test reads back the lines of the page.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"
#include "gfx/message_texture.h"
#include "recording_talk_engine.h"
#include "talk/talk_message_draw.h"

constexpr int32_t kTestFontHeight = 24;
constexpr int32_t kSingleAdvance = 10;
constexpr int32_t kDoubleAdvance = 24;

inline std::unique_ptr<CBMFont> TalkTestFont() {
    BMFontFileData data;
    data.lineHeight = kTestFontHeight;
    data.base = 20;
    data.scaleW = data.scaleH = 256;
    data.pages = {"none.png"};
    const auto glyph = [&data](uint32_t id, int32_t advance) {
        BMFontGlyph g;
        g.id = id;
        g.width = 8;
        g.height = 20;
        g.xadvance = advance - 1;
        data.glyphs.push_back(g);
    };
    for (uint32_t id = 0x20; id < 0x7F; ++id) glyph(id, kSingleAdvance);
    // ア, ソ (second byte '\'), 表 (second byte '\'), the long bar.
    for (const uint32_t id : {0x30A2u, 0x30BDu, 0x8868u, 0x2015u}) glyph(id, kDoubleAdvance);
    auto font = std::make_unique<CBMFont>();
    font->kind = 0;
    const std::vector<uint8_t> bytes = BMFontFile_Write(data);
    EXPECT_TRUE(font->Parse(bytes.data(), uint32_t(bytes.size())));
    font->loaded = true;
    return font;
}

class ProbeTalkDraw : public CD3DXTalkMessageDraw {
public:
    struct Drawn {
        uint32_t code;
        int32_t x, y;
    };
    std::vector<Drawn> drawn;

protected:
    void BeforeDraw(GlyphCursor& cursor) override { drawn.push_back({cursor.code, cursor.penX, cursor.penY}); }
};

class TalkDrawTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        font = TalkTestFont();
        BMFontSlots[kTalkMessageFontSlot] = font.get();
        GlyphList_Build();
        ASSERT_TRUE(page.Create(0, 1024, 512));
        draw.Attach(&engine, &page);
    }
    void TearDown() override {
        page.Release();
        GlyphList_Free();
        BMFontSlots[kTalkMessageFontSlot] = nullptr;
        RecordingDeviceTest::TearDown();
    }

    static TalkLayoutValues Layout() {
        TalkLayoutValues values;
        values.fontHeight = kTestFontHeight;
        values.rubyHeight = 12;
        values.emphasisHeight = 12;
        return values;
    }
    // Sets the script up and runs the first pass.
    void Start(const std::string& script) {
        text.assign(script.begin(), script.end());
        text.push_back(0);
        draw.SetUp(text.data(), uint32_t(script.size()), Layout());
        Pass();
    }
    void Pass() {
        draw.drawn.clear();
        draw.RunUntilStop();
    }
    // What the last pass drew, one text per line, in page order.
    std::vector<std::string> DrawnLines() const {
        std::map<int32_t, std::string> rows;
        for (const auto& d : draw.drawn) {
            std::string& row = rows[d.y];
            if (d.code > 255) row.push_back(char(d.code >> 8));
            row.push_back(char(d.code & 0xFF));
        }
        std::vector<std::string> out;
        for (const auto& [y, row] : rows) out.push_back(row);
        return out;
    }
    std::vector<int32_t> Stop() const { return {draw.StopCode(), draw.StopArg1(), draw.StopArg2()}; }

    std::unique_ptr<CBMFont> font;
    CMessageTexture page;
    RecordingTalkEngine engine;
    ProbeTalkDraw draw;
    std::vector<char> text;
};
