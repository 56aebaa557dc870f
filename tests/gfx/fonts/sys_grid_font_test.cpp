// System grid fonts on the recording device: the ini's sections and
// defaults, cells and advances of drawn text, lead bytes of the settings
// language, and the debug text texture.
#include "../gfx_fixture.h"
#include "font_test_support.h"

#include "gfx/sys_grid_font.h"
#include "shell/settings_file.h"

namespace {

// Writes an ini and a blank white page into a temporary game folder, loads the grid fonts from
// them and draws into a list that is never flushed, so the tests read the queued commands
// themselves. Expected quads come from Cell, which builds them through the draw list's own
// rectangle call. Font 0 is the complete one, with 16 columns of 16 x 20 cells starting at (4,
// 32); the other sections leave out a key or name a missing picture. SysGridFonts_Load has to run
// before Font(0) has a texture for Cell to use.
constexpr const char* kIni =
    "[DATA00]\r\n"
    "FontWidth = 16\r\nFontHeight = 20\r\nFontWidthNum = 16\r\nDefault = 12\r\n<A> = 10\r\n"
    "FontStartU = 4\r\nFontStartV = 32\r\nTexWidth = 256\r\nTexHeight = 256\r\nFileName = fonts/grid\r\n"
    "[DATA01]\r\n"
    "FontWidth = 8\r\nFontHeight = 8\r\nTexWidth = 64\r\nTexHeight = 64\r\nFileName = fonts/grid\r\n"
    "[DATA02]\r\n"
    "FontWidth = 8\r\nFontHeight = 8\r\nTexWidth = 64\r\nTexHeight = 64\r\nFileName = fonts/missing\r\n"
    "[DATA03]\r\n"
    "FontWidth = 8\r\nFontHeight = 8\r\nFileName = fonts/grid\r\n";

// The list lifts grid text 256 layers: layers 256-259 exist.
constexpr int32_t kListLayers = 260;

class SysGridFontTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        // The device fixture points the game folder elsewhere, so this follows its SetUp and
        // precedes the first write.
        folder.Use();
        folder.WritePng("fonts/grid.png", 256, 256);
        WriteIni(kIni);
        DrawList_Init(&text, kListLayers, 64);
        g_DisplaySettings.Language = 1;
    }
    void TearDown() override {
        SysGridFonts_Release();
        DebugFont_ReleaseTexture();
        text.Release();
        // The settings are global, and a language left over from one test would change how the
        // next one reads bytes above 0x7F.
        g_DisplaySettings = DisplaySettings{};
        RecordingDeviceTest::TearDown();
    }
    void WriteIni(const std::string& ini) const {
        folder.Write("System/_sysfont.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
    }
    // The pointer is dereferenced unchecked, so n must be 0 to 4; the lookup answers null outside
    // that range.
    const SysGridFont& Font(int32_t n) const { return *SysGridFont_Get(n); }
    DxDrawCommand Cell(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) const {
        // The source is the font's own 16 x 20 cell whatever size is drawn, and the colour must
        // equal the one the tests pass to DrawString.
        return TexRectCommand(Font(0).texture, x, y, w, h, sx, sy, 16, 20, 0xFF00FF00u);
    }

    TempGameFolder folder;
    DxDrawList text;
};

TEST_F(SysGridFontTest, SectionsFillTheirEntriesAndOnlyCompleteOnesAreUsable) {
    ASSERT_TRUE(SysGridFonts_Load());
    EXPECT_EQ(g_SysGridFonts.loaded, 1);
    const SysGridFont& grid = Font(0);
    EXPECT_EQ(grid.usable, 1);
    EXPECT_EQ(grid.widths[uint8_t('A')], 10);
    EXPECT_EQ(grid.widths[uint8_t('B')], 12) << "no key: the default width";
    EXPECT_EQ(Font(1).columns, 1) << "no FontWidthNum: one column";
    // Without a Default key the width is 16, not the section's FontWidth of 8.
    EXPECT_EQ(Font(1).defaultWidth, 16);
    EXPECT_EQ(Font(1).widths[uint8_t('A')], 16);
    EXPECT_EQ(Font(1).usable, 1);
    EXPECT_EQ(Font(2).usable, 0) << "its texture is missing";
    EXPECT_EQ(Font(3).usable, 0) << "no texture size";
    // The picture itself exists and is loaded; only the missing size keeps the font from being
    // usable.
    EXPECT_NE(Font(3).texture, nullptr);
    EXPECT_EQ(Font(4).usable, 0) << "no section";
    EXPECT_EQ(SysGridFont_Get(5), nullptr);
    EXPECT_EQ(SysGridFont_Get(-1), nullptr);

    SysGridFonts_Release();
    EXPECT_EQ(g_SysGridFonts.loaded, 0);
    for (int32_t n = 0; n < kSysGridFontCount; ++n) {
        EXPECT_EQ(Font(n).usable, 0) << n;
        EXPECT_EQ(Font(n).texture, nullptr) << n;
    }
    std::filesystem::remove(folder / "System/_sysfont.ini");
    // The file was removed behind the folder helper's back, so the cached listing has to be
    // dropped by hand.
    DiskPath_ForgetListings();
    EXPECT_FALSE(SysGridFonts_Load());
    EXPECT_EQ(Font(0).usable, 0);
    // An unusable font must queue nothing and measure 0, so callers can draw without checking
    // first.
    Font(0).DrawString(&text, 0, 0, "A", -1, -1, 0xFF00FF00u, 0);
    EXPECT_EQ(Font(0).GetStringWidth("A"), 0);
    EXPECT_EQ(text.nextFree, 0);
}

TEST_F(SysGridFontTest, CellsComeFromTheGridAndBlanksOnlyAdvance) {
    ASSERT_TRUE(SysGridFonts_Load());
    // Layer 3 lands on 3 + 256 = 259, the last one the list has.
    Font(0).DrawString(&text, 100, 40, "A B", -1, -1, 0xFF00FF00u, 3);
    ASSERT_EQ(text.nextFree, 2);
    EXPECT_EQ(text.droppedCommands, 0);
    // 'A' is cell 33: column 1, row 2 of the grid that starts at (4, 32).
    ExpectSameQuad(*text.pool[0], Cell(100, 40, 16, 20, 4 + 16, 32 + 40));
    // 'A' advances 10, the blank the default 12; 'B' is cell 34.
    ExpectSameQuad(*text.pool[1], Cell(122, 40, 16, 20, 4 + 32, 32 + 40));
    // The text's own commands carry filter mode 2, while the current mode reads 1 after the call,
    // so quads queued later are not affected.
    EXPECT_EQ(text.pool[0]->quad.state.filterMode, 2);
    EXPECT_EQ(Dx_GetCurrentFilterMode(), 1);
    EXPECT_EQ(Font(0).GetStringWidth("A B"), 10 + 12 + 12);

    // One layer higher is past the list: grid text goes 256 layers up.
    Font(0).DrawString(&text, 0, 0, "A", -1, -1, 0xFF00FF00u, 4);
    EXPECT_EQ(text.droppedCommands, 1);
}

TEST_F(SysGridFontTest, WiderCellsWidenEveryAdvance) {
    ASSERT_TRUE(SysGridFonts_Load());
    // A width of 32 against the cell's 16 doubles the advance of 'A' from 10 to 20, which is where
    // 'B' starts. The height of 10 changes only the drawn size; -1 in the other tests keeps the
    // font's own size.
    Font(0).DrawString(&text, 0, 0, "AB", 32, 10, 0xFF00FF00u, 0);
    ASSERT_EQ(text.nextFree, 2);
    ExpectSameQuad(*text.pool[0], Cell(0, 0, 32, 10, 4 + 16, 32 + 40));
    ExpectSameQuad(*text.pool[1], Cell(20, 0, 32, 10, 4 + 32, 32 + 40));
    // The measured width stays at the font's own size.
    EXPECT_EQ(Font(0).GetStringWidth("AB"), 22);
}

TEST_F(SysGridFontTest, LeadBytesOfTheSettingsLanguageAdvanceByTheDefaultWidth) {
    ASSERT_TRUE(SysGridFonts_Load());
    // The literal is split because a hex escape takes every hex digit that follows, and 'A' is
    // one.
    const char text2[] = "\x82" "A";
    struct Case {
        int32_t language;
        int32_t queued;
        int32_t width;
    } cases[] = {
        {0, 1, 12 + 10},  // Japanese: 0x82 is a lead byte; 'A' after it is drawn on its own
        {9, 2, 12 + 10},  // no language: 0x82 is a cell of its own (before the grid), of the default width
    };
    for (const Case& c : cases) {
        g_DisplaySettings.Language = c.language;
        // Emptying the list makes nextFree count this case's commands alone.
        DrawList_Reset(&text);
        Font(0).DrawString(&text, 0, 0, text2, -1, -1, 0xFF00FF00u, 0);
        EXPECT_EQ(text.nextFree, c.queued) << c.language;
        EXPECT_EQ(Font(0).GetStringWidth(text2), c.width) << c.language;
    }
    g_DisplaySettings.Language = 0;
    DrawList_Reset(&text);
    // The lead byte queues nothing but still moves the pen by 12, so 'A' lands at 50 + 12 = 62.
    Font(0).DrawString(&text, 50, 0, text2, -1, -1, 0xFF00FF00u, 0);
    ASSERT_EQ(text.nextFree, 1);
    ExpectSameQuad(*text.pool[0], Cell(62, 0, 16, 20, 4 + 16, 32 + 40));
}

TEST_F(SysGridFontTest, TheDebugTextTextureLoadsAndReleases) {
    EXPECT_EQ(DebugFont_LoadTexture(), nullptr) << "no picture yet";
    // WritePng also drops the cached folder listing, so the second load can find a picture the
    // first one missed.
    folder.WritePng("grpdat/System/sys_font00.png", 256, 256);
    const DxTexHandle texture = DebugFont_LoadTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(DebugFont_Texture(), texture);
    DebugFont_ReleaseTexture();
    EXPECT_EQ(DebugFont_Texture(), nullptr);
    // A release with nothing loaded must do no harm; TearDown makes another one.
    DebugFont_ReleaseTexture();
}

}  // namespace
