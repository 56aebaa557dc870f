/*
 * Checks TutorialMenu_Draw by the sizes it returns and the glyph quads it queues. The fixture puts
 * a font of known widths in the default slot, so sizes can be counted by hand: 10 pixels for an
 * ASCII character, 24 for a wide one. Text colour 0 only measures; a visible colour also fills the
 * default draw list, from which the colours are read back. The font slot, draw list and line
 * height are shared state that outlives a single call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/dx_file.h"
#include "files/pack_index.h"
#include "gfx/draw_list.h"
#include "gfx/gfx_fixture.h"
#include "platform/os/folders.h"
#include "scene/sys_string.h"
#include "support/temp_folder.h"
#include "tutorial/tutorial_text.h"
#include "tutorial_test_font.h"

namespace {

constexpr int32_t kLine = kTutorialLineHeightDefault;

class TutorialTextTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        font = TutorialTestFont();
        ASSERT_NE(font, nullptr);
        saved = BMFontSlots[g_BMFontDefaultSlot];
        BMFontSlots[g_BMFontDefaultSlot] = font.get();
        DrawList_InitDefault();
        Os_SetGameFolder(folder.Path().string());
        // The folder must be set and the file written before the strings load. Entry 126 holds the
        // full stop, the mark that may not start a line.
        folder.Write("System/str_jp/sysstring.ini",
                     std::string("[SysString]\r\nNum = 130\r\n126 = ") + kFullStop + "\r\n");
        SysString_Load();
    }
    void TearDown() override {
        SysString_Load("missing.ini");
        DrawList_FreeDefault();
        // The slot must let go of this font before the fixture frees it.
        BMFontSlots[g_BMFontDefaultSlot] = saved;
        RecordingDeviceTest::TearDown();
    }

    // The colours of the glyphs queued so far, in order.
    static std::vector<uint32_t> QueuedColours() {
        std::vector<uint32_t> colours;
        const DxDrawList* list = DrawList_Default();
        for (int32_t i = 0; i < list->nextFree; ++i) colours.push_back(list->pool[size_t(i)]->quad.v[0].diffuse);
        return colours;
    }

    struct Measured {
        TutorialTextSize size;
        int32_t height;
    };
    // Without shadow or fade, a drawn glyph queues one quad in the text's own colour.
    static Measured Draw(const std::string& text, int32_t width, uint32_t colour) {
        Measured m{};
        m.size = TutorialMenu_Draw(100, 50, width, text.c_str(), colour, 0, 255, 10, &m.height);
        return m;
    }

    TempFolder folder{"talvorin-tutorial-text"};
    std::unique_ptr<CBMFont> font;
    CBMFont* saved = nullptr;
};

TEST_F(TutorialTextTest, MeasuringGivesTheSizesOfDrawing) {
    const char* texts[] = {"one two three four five six", "a\\nbb\\cFF0000ccc", "x\\@12@y\\wword\\w z", "\\@",
                           "\\c12", "\\sf", "ab\x83"};
    for (const char* text : texts) {
        const Measured measured = Draw(text, 120, 0);
        EXPECT_EQ(DrawList_Default()->nextFree, 0) << "colour 0 draws nothing";
        const Measured drawn = Draw(text, 120, 0xFFFFFFFF);
        EXPECT_EQ(measured.size.advance, drawn.size.advance) << text;
        EXPECT_EQ(measured.size.widest, drawn.size.widest) << text;
        EXPECT_EQ(measured.height, drawn.height) << text;
        // Quads left here would fail the colour 0 check of the next text.
        DrawList_Reset(nullptr);
    }
}

TEST_F(TutorialTextTest, LinesBreakAtEscapesCrLfAndWidth) {
    struct Case {
        const char* text;
        int32_t width;
        int32_t height;
        int32_t widest;
    };
    // Height counts line breaks, so a single line gives 0, and width 0 turns wrapping off. A lone
    // CR or LF neither breaks nor takes space, so "cd" and "xy" make 40. At width 100 the word
    // bbbb moves down whole, and 17 letters split into 8, 8 and 1.
    const Case cases[] = {
        {"abc", 0, 0, 30},
        {"ab\\ncd", 0, kLine, 20},
        {"ab\r\ncd\rx\ny", 0, kLine, 40},
        {"aaaa bbbb", 100, kLine, 40},
        {"aaaa bbbb", 200, 0, 90},
        {"aaaaaaaaaaaaaaaaa", 100, 2 * kLine, 80},
        {"aaaaaaa\\nbb", 100, kLine, 70},
    };
    for (const Case& c : cases) {
        const Measured m = Draw(c.text, c.width, 0);
        EXPECT_EQ(m.height, c.height) << c.text;
        EXPECT_EQ(m.size.widest, c.widest) << c.text;
    }
}

TEST_F(TutorialTextTest, NoLineStartMarkStaysOnTheLineBefore) {
    // The width wraps after eight letters: 80 pixels and the 24-pixel margin reach 100.
    const Measured plain = Draw(std::string("aaaaaaaa") + kKatakanaA + "b", 100, 0);
    EXPECT_EQ(plain.height, kLine);
    EXPECT_EQ(plain.size.widest, 80);
    // The mark may pass the width: 80 + 24 = 104 on a width of 100.
    const Measured pulled = Draw(std::string("aaaaaaaa") + kFullStop + "b", 100, 0);
    EXPECT_EQ(pulled.height, kLine) << "the b goes to the second line";
    EXPECT_EQ(pulled.size.widest, 80 + kTutorialFontWide) << "the full stop ends the first line";
}

TEST_F(TutorialTextTest, ColourEscapes) {
    // An escape takes six digits, so the d after z00000 is drawn although it is a hex digit
    // itself. Escapes carry no alpha, so the text's 80 stays.
    Draw("a\\c00FF00b\\cXc\\cz00000d\\cf", 0, 0x80FFFFFF);
    const std::vector<uint32_t> colours = QueuedColours();
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0], 0x80FFFFFFu);
    EXPECT_EQ(colours[1], 0x8000FF00u);
    EXPECT_EQ(colours[2], 0x80FFFFFFu) << "\\cX returns to white";
    EXPECT_EQ(colours[3], 0x80000000u) << "a character that is no hex digit counts as 0";
}

TEST_F(TutorialTextTest, FadeAndShadow) {
    // Both alphas come to 0x80 * 128 / 255 = 64, which is 0x40; the shadow's own FF is not used.
    TutorialMenu_Draw(0, 0, 0, "a", 0x80FF0000, 0xFF0000FF, 128, 10, nullptr);
    const std::vector<uint32_t> colours = QueuedColours();
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], 0x400000FFu) << "the shadow takes the text's alpha, then the fade";
    EXPECT_EQ(colours[1], 0x40FF0000u);
}

TEST_F(TutorialTextTest, TextsCutOffInsideAnEscapeStopAtTheirEnd) {
    const char* texts[] = {"ab\\", "ab\\c", "ab\\c12", "ab\\sf", "ab\\sf1", "ab\\@12", "ab\\w", "ab\x83", "ab\\\x83"};
    for (const char* text : texts) {
        const Measured m = Draw(text, 50, 0);
        // The range of 20 to 56 pixels leaves the width of a cut escape open, but "ab" must count.
        EXPECT_GE(m.size.advance, 20) << text;
        EXPECT_LE(m.size.advance, 20 + 16 + kTutorialFontNarrow * 2) << text;
    }
}

TEST_F(TutorialTextTest, NullTextAndLineHeight) {
    int32_t height = 0;
    const TutorialTextSize size = TutorialMenu_Draw(0, 0, 0, nullptr, 0xFFFFFFFF, 0, 255, 0, &height);
    EXPECT_EQ(size.advance, 0);
    EXPECT_EQ(height, kLine);
    EXPECT_EQ(TutorialText_SetLineHeight(40), 40);
    EXPECT_EQ(Draw("a\\nb", 0, 0).height, 40);
    // The line height outlasts the test, so 0 brings back the default for later ones.
    EXPECT_EQ(TutorialText_SetLineHeight(0), kLine);
}

}  // namespace
