// The online screens' constant tables and list-row geometry: the entries the
// screens name, what the language switches, what an index past a table
// reads, the counter clamps, the row pitch by combine mode and the shaded
// cursor-row bar on the recording draw list.
#include "../ui/net_text_fixture.h"

#include <utility>

#include "gfx/image_file.h"
#include "online/res/layout_tables.h"
#include "online/res/list_row_layout.h"
#include "online/res/resource_record.h"
#include "support/queued_pieces.h"

namespace {

TEST(OnlineLayoutTables, EntriesLanguageSwitchesAndIndicesPastTheTables) {
    struct Case {
        int32_t language, index, value;
    };
    // Index 10 depends on the language: 840 at 0, 1 and 8, but 432 just outside that range at -1
    // and 9. Index 9 reads 800 in both languages tried, so the switch belongs to the entry and not
    // to the whole table.
    const Case cases[] = {
        {1, 10, 840}, {9, 10, 432}, {1, 9, 800}, {9, 9, 800}, {0, 10, 840}, {8, 10, 840}, {-1, 10, 432},
        {1, 6, 8},    {1, 0, 18},   {1, 19, -700}, {1, 66, 1200},
    };
    for (const Case& c : cases) {
        g_DisplaySettings.Language = c.language;
        EXPECT_EQ(NetLayout_GetValue(c.index), c.value) << "language " << c.language << ", index " << c.index;
    }
    // Language is a global that the loop changes; setting it here keeps the lookups below
    // independent of the last case.
    g_DisplaySettings.Language = 1;
    EXPECT_EQ(NetLayout_GetColour(0), 0xFFFFFF80u);
    EXPECT_EQ(NetLayout_GetColour(8), 0xFFFF4040u);
    EXPECT_EQ(NetLayout_GetColour(12), 0xFFFFE800u);
    EXPECT_EQ(NetLayout_GetScale(2), 1.2f);
    EXPECT_EQ(NetLayout_GetScale(6), 1.05f);
    EXPECT_EQ(NetLayout_GetMaximum(0), 999999);
    EXPECT_EQ(NetLayout_GetMaximum(4), 99999999);
    EXPECT_EQ(NetLayout_GetMaximum(11), 999);
    // This maximum does not fit in 32 bits, which is why it has an accessor of its own.
    EXPECT_EQ(NetLayout_GetMaximum64(), 99999999999);
}

#ifdef NDEBUG
// Debug builds assert on these: a screen naming an index past a table is a
// fault of the screen. Release builds read 0 rather than memory past it.
TEST(OnlineLayoutTables, AnIndexPastATableReadsZero) {
    // Index 66 is still read as 1200 in the test above, so 67 is the first one past that table;
    // likewise 13 follows colour 12 and 12 follows maximum 11. Negative indexes must give 0 as
    // well.
    EXPECT_EQ(NetLayout_GetValue(67), 0);
    EXPECT_EQ(NetLayout_GetValue(-1), 0);
    EXPECT_EQ(NetLayout_GetColour(13), 0u);
    EXPECT_EQ(NetLayout_GetScale(8), 0.0f);
    EXPECT_EQ(NetLayout_GetMaximum(12), 0);
    EXPECT_EQ(NetLayout_GetMaximum(-5), 0);
}
#endif

TEST(OnlineLayoutTables, CountersAreClampedToWhatTheScreensShow) {
    EXPECT_EQ(NetLayout_Clamp999(999), 999u);
    EXPECT_EQ(NetLayout_Clamp999(1000), 999u);
    EXPECT_EQ(NetLayout_Clamp999(4294967295u), 999u) << "a negative count seen as unsigned";
    EXPECT_EQ(NetLayout_Clamp999999(999999), 999999u);
    EXPECT_EQ(NetLayout_Clamp999999(1000000), 999999u);
    // This clamp is signed and has a lower bound too: -5 becomes 0. In the unsigned clamps a
    // negative count wraps to a huge number and ends at the upper limit instead.
    EXPECT_EQ(NetLayout_Clamp99999999(-5), 0);
    EXPECT_EQ(NetLayout_Clamp99999999(99999999), 99999999);
    EXPECT_EQ(NetLayout_Clamp99999999(100000000), 99999999);
}

// The flag adds 40 to either width: 840 becomes 880 and 432 becomes 472. The language limits are
// those of layout entry 10, with 0 and 8 wide and -1 and 9 narrow.
TEST(OnlineLayoutTables, PanelsAreNarrowForALanguageTheGameDoesNotShip) {
    EXPECT_EQ(NetMenu_PanelWidth(0, false), 840);
    EXPECT_EQ(NetMenu_PanelWidth(8, true), 880);
    EXPECT_EQ(NetMenu_PanelWidth(9, false), 432);
    EXPECT_EQ(NetMenu_PanelWidth(-1, true), 472);
}

TEST(OnlineListRows, ThePitchCombinesTheTwoSizesByTheMode) {
    struct Case {
        NetListLayout layout;
        int32_t pitch, centre2, top2;
    };
    // Row centre is 192 + row x pitch, and row top is the centre less half the pitch. With 60 + 7
    // = 67, row 2 has its centre at 192 + 134 = 326 and its top at 326 - 33 = 293. Halves are cut
    // towards zero, which the pitch of -61 pins: 70 + 30 = 100, where rounding down would give
    // 101. Division drops the remainder, 60 / 7 = 8, and a divisor of 0 gives pitch 0.
    const Case cases[] = {
        {kNetListLayout, 60, 312, 282},
        {{60, kNetListLayoutAdd, 7}, 67, 326, 293},
        {{60, kNetListLayoutSubtract, 7}, 53, 298, 272},
        {{60, kNetListLayoutMultiply, 7}, 420, 1032, 822},
        {{60, kNetListLayoutDivide, 7}, 8, 208, 204},
        {{-61, kNetListLayoutAdd, 0}, -61, 70, 100},
        // Any other mode: pitch 0, every row at the first row's place.
        {{60, 7, 0}, 0, 192, 192},
        // Not reachable through the game's record, which is a constant.
        {{60, kNetListLayoutDivide, 0}, 0, 192, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout.firstSize << " mode " << c.layout.mode << " " << c.layout.secondSize);
        EXPECT_EQ(NetListLayout_Combine(c.layout), c.pitch);
        EXPECT_EQ(NetListLayout_GetRowCentre(2, c.layout), c.centre2);
        EXPECT_EQ(NetListLayout_GetRowTop(2, c.layout), c.top2);
    }
    // Without a layout argument the functions use kNetListLayout, so the pitch is 60 and row 0 has
    // its top at 192 - 30 = 162.
    EXPECT_EQ(NetListLayout_GetRowCentre(0), 192);
    EXPECT_EQ(NetListLayout_GetRowTop(0), 162);
    EXPECT_EQ(NetListLayout_Combine(), 60);
}

class OnlineRowShadeTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        // The test creates this texture and leaves it in the global, so the fixture releases it
        // and clears the pointer for the next test.
        DxTex_Release(std::exchange(g_NetMenuRes.texNetworkIcon, nullptr));
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    static std::vector<QueuedPiece> Drawn() {
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }
};

TEST_F(OnlineRowShadeTest, TheCursorRowBarStandsTwoPixelsBelowTheRowTopWhileTheOldSheetIsLoaded) {
    // The defaults are pinned first because the expected rectangle rests on them: a bar 830 wide
    // from x 225 has its middle at 640.
    CNetworkListMenuVisual visual;
    EXPECT_EQ(visual.x, 640);
    EXPECT_EQ(visual.rowWidth, 500);
    EXPECT_EQ(visual.scaleX, 1.05f);
    EXPECT_EQ(visual.alpha, 255);

    visual.DrawRowShade(0);
    EXPECT_TRUE(Drawn().empty()) << "no bar without the old icon sheet";

    // The sheet's size and content do not matter, since the bar itself is queued without a
    // texture; a loaded handle is enough to switch it on. The pixel count must match 16 x 16 =
    // 256.
    ImagePixels pixels;
    pixels.width = pixels.height = 16;
    pixels.argb.assign(256, kWhite);
    g_NetMenuRes.texNetworkIcon = DxTex_CreateFromPixels(pixels);
    struct Case {
        int32_t row, alpha;
        NetListLayout layout;
        int32_t y;
        uint32_t colour;
    };
    // The y values fit 104 + pitch x (row + 1): 104 + 60 x 4 = 344 for row 3, and 104 for row 5
    // when mode 7 makes the pitch 0. The colour is black with alpha 0x42 scaled by the visual's
    // alpha: 66 x 128 / 255 gives 33, or 0x21.
    const Case cases[] = {
        {0, 255, kNetListLayout, 164, 0x42000000u},
        {3, 255, kNetListLayout, 344, 0x42000000u},
        {0, 0, kNetListLayout, 164, 0x00000000u},
        {5, 128, {60, 7, 0}, 104, 0x21000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", alpha " << c.alpha);
        visual.alpha = c.alpha;
        visual.DrawRowShade(c.row, c.layout);
        const std::vector<QueuedPiece> drawn = Drawn();
        // Has to be an ASSERT, because the lines below read drawn[0], which an empty list does not
        // have.
        ASSERT_EQ(drawn.size(), 1u) << "a transparent bar is queued all the same";
        EXPECT_EQ(drawn[0].texture, nullptr);
        EXPECT_EQ(drawn[0].Where(), (QueuedPiece::Place{225, c.y, 830, 56, 0, 0, 0, 0}));
        EXPECT_EQ(drawn[0].colour, c.colour);
        EXPECT_EQ(drawn[0].layer, 106);
    }
}

}  // namespace
