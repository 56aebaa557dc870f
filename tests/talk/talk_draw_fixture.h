// The interpreter on the recording device with a message page and the test
// font in the message slot, a recording engine, and a probe that notes every character
// drawn with its place, so that a test reads back the lines of the page.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "gfx/bm_font.h"
#include "gfx/message_texture.h"
#include "recording_talk_engine.h"
#include "talk/talk_message_draw.h"
#include "talk_test_font.h"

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
        ASSERT_NE(font, nullptr);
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
