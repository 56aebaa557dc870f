// The item list panel on the recording draw list: kind 1's shifts, the fade
// that keeps rows hidden until it is steady (single-precision steps, so the
// eleventh update ends it), the cursor's place, the arrows' colours by arrow
// kind, where labels, values, icons and page counts stand, and the scroll
// bar's place. Texts go to the test font's list, pieces to the default one.
#include "../ui/net_text_fixture.h"

#include <utility>

#include "gfx/image_file.h"
#include "online/res/item_list_panel.h"
#include "online/res/resource_record.h"
#include "online/res/frame_drawers.h"
#include "scene/sys_window.h"
#include "support/queued_pieces.h"

namespace {

constexpr uint32_t kGrey = 0xFF646464u;
constexpr int32_t kPanelLayer = 40;

class ItemListPanelTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        for (const char* name : {"grpdat/System/sys_win00.png", "grpdat/System/sys_win01.png",
                                 "grpdat/System/sys_win_title01.png"})
            folder.WritePng(name, 1024, 1024);
        ASSERT_GE(SysWinSkin_Load(), 3);
        ImagePixels pixels;
        pixels.width = pixels.height = 1024;
        pixels.argb.assign(size_t(1024) * 1024, kWhite);
        g_NetMenuRes.texIconSheet[0] = DxTex_CreateFromPixels(pixels);
        NetMenu_ResetScrollPulse();
    }
    void TearDown() override {
        NetItemListPanel_SetArrowOffsets(0, 0);
        DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
        SysWinSkin_Release();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    static std::vector<QueuedPiece> Drawn() {
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }
    // The arrows queued: x and colour, in the order queued.
    static std::vector<std::pair<int32_t, uint32_t>> Arrows(const std::vector<QueuedPiece>& drawn) {
        std::vector<std::pair<int32_t, uint32_t>> arrows;
        for (const QueuedPiece& p : drawn)
            if (p.w == kSysWinArrowSize && p.h == kSysWinArrowSize && p.layer == kPanelLayer + 3)
                arrows.emplace_back(p.x, p.colour);
        return arrows;
    }
    // Opened and faded in: the rows draw.
    void OpenSteady(NetItemListPanel& panel, int32_t kind, bool flag) {
        panel.Open(kind, 640, 100, 3, kPanelLayer, 0.5f, 0, flag);
        while (panel.state == 1) panel.Update();
        Forget();
        DrawList_Reset(nullptr);
    }
};

TEST_F(ItemListPanelTest, KindOneMovesRightAndIsAlwaysWide) {
    struct Case {
        int32_t kind;
        bool flag;
        int32_t x, offsetA, offsetB;
        bool wide;
    };
    const Case cases[] = {
        {1, true, 656, -40, -16, true},
        {1, false, 668, -58, -29, true},
        {0, true, 640, 0, 0, true},
        {2, false, 640, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.flag ? " with" : " without") << " the flag");
        NetItemListPanel panel;
        panel.Open(c.kind, 640, 100, 3, kPanelLayer, 0.5f, 0, c.flag);
        EXPECT_EQ(panel.x, c.x);
        EXPECT_EQ(panel.offsetA, c.offsetA);
        EXPECT_EQ(panel.offsetB, c.offsetB);
        EXPECT_EQ(panel.wide, c.wide);
        EXPECT_EQ(panel.Width(), c.wide ? 880 : 840);
        EXPECT_EQ(panel.state, 1);
        EXPECT_EQ(panel.cursor.type, 2);
    }
    g_DisplaySettings.Language = 9;
    NetItemListPanel panel;
    panel.Open(0, 640, 100, 3, kPanelLayer, 0.5f, 0, false);
    EXPECT_EQ(panel.Width(), 432) << "a language the game does not ship";
}

TEST_F(ItemListPanelTest, RowsStayHiddenWhileThePanelFadesAndAppearOnTheEleventhUpdate) {
    NetItemListPanel panel;
    panel.Open(0, 640, 100, 3, kPanelLayer, 0.5f, 0, false);
    NetItemPanelRow row;
    row.label = "Rounds";
    row.value = "3";
    row.arrowKind = 3;
    for (int32_t update = 1; update <= 11; ++update) {
        panel.Update();
        Forget();
        panel.DrawRow(row);
        const bool drawn = !QueuedText().empty();
        // Ten steps of 0.1f sum to just above 1, so the eleventh update
        // finds the alpha past 1 and ends the fade.
        EXPECT_EQ(drawn, update == 11) << "update " << update;
        EXPECT_EQ(panel.Steady(), update == 11) << "update " << update;
        DrawList_Reset(nullptr);
    }
    EXPECT_EQ(panel.alpha, 1.0f);
    EXPECT_EQ(panel.Alpha255(), 255);
    while (panel.state == 1) panel.Update();
    EXPECT_EQ(panel.state, 2) << "shown once the caption is up";

    panel.StartClose();
    panel.Update();
    Forget();
    panel.DrawRow(row);
    EXPECT_TRUE(QueuedText().empty()) << "fading out";
    for (int32_t update = 0; update < 100 && panel.state == 3; ++update) panel.Update();
    EXPECT_EQ(panel.state, 4);
    EXPECT_EQ(panel.alpha, 0.0f);
}

TEST_F(ItemListPanelTest, TheCursorStandsOnItsRowAndArrowsTakeTheirColoursByKind) {
    NetItemListPanel panel;
    OpenSteady(panel, 0, false);
    const NetItemListPanel::Place at = panel.CursorPosition(2);
    EXPECT_EQ(at.x, 638);
    EXPECT_EQ(at.y, 253);
    EXPECT_EQ(at.layer, kPanelLayer + 2);
    NetItemListPanel kind1;
    OpenSteady(kind1, 1, false);
    EXPECT_EQ(kind1.CursorPosition(0).x, 668 - 34);

    // Panel 840 wide on 640: L 220; the value's arrows end at L + 475 and
    // start at L + 715.
    struct Case {
        int32_t arrowKind;
        std::vector<std::pair<int32_t, uint32_t>> arrows;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{663, kGrey}, {935, kGrey}}},
        {2, {{663, kGrey}, {935, kWhite}}},
        {3, {{663, kWhite}, {935, kWhite}}},
        {4, {{663, kWhite}, {935, kGrey}}},
        {5, {}},
    };
    for (const Case& c : cases) {
        NetItemPanelRow row;
        row.row = 1;
        row.label = "Stage";
        row.value = "Random";
        row.arrowKind = c.arrowKind;
        panel.DrawRow(row);
        EXPECT_EQ(Arrows(Drawn()), c.arrows) << "arrow kind " << c.arrowKind;
    }
}

TEST_F(ItemListPanelTest, LabelsValuesIconsAndPageCountsStandWhereTheRowKindSays) {
    NetItemListPanel panel;
    OpenSteady(panel, 0, false);  // L = 220, y = 100
    const auto firstX = [&] { return Queued().empty() ? -1 : Queued().front().x; };
    const auto lastX = [&] { return Queued().empty() ? -1 : Queued().back().x; };

    // Where the test font puts a glyph of a text drawn at y 0.
    NetFont_DrawTaggedText(0, 0, "A", kPanelLayer);
    const int32_t glyphDrop = Queued().front().y;
    Forget();

    NetItemPanelRow row;
    row.row = 2;
    row.label = "AB";
    row.value = "CDEF";  // 40 wide at the test font
    panel.DrawRow(row);
    std::vector<QueuedGlyph> glyphs = Queued();
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[0].x, 275) << "the label at L + 55";
    EXPECT_EQ(glyphs[0].y, 100 + 80 + 62 + glyphDrop);
    EXPECT_EQ(glyphs[2].x, 795) << "the value centred on L + 595";
    EXPECT_EQ(glyphs[2].colour, kWhite);
    Forget();

    row.iconKind = 4;  // icon sprite 2
    row.colourKind = 1;
    panel.DrawRow(row);
    glyphs = Queued();
    EXPECT_EQ(glyphs[2].x, 815 - 36 + 32) << "icon and value centred together, the text 32 right of the icon";
    EXPECT_EQ(glyphs[2].colour, 0xFF64FFFFu) << "colour kind 1";
    const std::vector<QueuedPiece> icon = Drawn();
    ASSERT_FALSE(icon.empty());
    EXPECT_EQ(icon[0].x, 815 - 36);
    EXPECT_EQ(icon[0].y, 100 + 80 + 57);
    Forget();

    // Without a value: arrow kind 0 with text kind 1 centres the label on
    // L + 390, text kind 0 sets it left.
    NetItemPanelRow plain;
    plain.label = "Decide";
    plain.textKind = 1;
    panel.DrawRow(plain);
    EXPECT_EQ(firstX(), 610 - 30);
    Forget();
    plain.textKind = 0;
    panel.DrawRow(plain);
    EXPECT_EQ(firstX(), 275);
    Forget();

    // A page row: "P", the page, "/" and the count, one digit's width for
    // each number whatever its size.
    g_NetMenuRes.loadSteps = {kNetStepCsvTables};
    folder.Write("grpdat/Network/csv/player_match.csv", [] {
        std::string csv;
        for (int32_t r = 0; r < 65; ++r) csv += r == 61 ? "P\r\n" : r == 26 ? "/\r\n" : "x\r\n";
        return std::vector<uint8_t>(csv.begin(), csv.end());
    }());
    g_NetMenuRes.LoadNow(false, true);
    NetItemPanelRow page;
    page.label = "P";
    page.arrowKind = 3;
    page.pageIndex = 0;
    page.pageCount = 12;
    panel.DrawRow(page);
    // sum = 10 + 10 + 10 + 10, centred on L + 390: start = 610 - 25.
    EXPECT_EQ(QueuedText(), "P1/12");
    EXPECT_EQ(QueuedXs(), (std::vector<int32_t>{585, 605, 615, 625, 635}));
    EXPECT_EQ(Arrows(Drawn()), (std::vector<std::pair<int32_t, uint32_t>>{{318, kWhite}, {490, kWhite}}));
    Forget();
    NetItemListPanel_SetArrowOffsets(-10, 20);
    page.pageCount = 0;
    panel.DrawRow(page);
    EXPECT_EQ(lastX(), 610 - 5) << "no pages: the label centred";
    EXPECT_EQ(Arrows(Drawn()), (std::vector<std::pair<int32_t, uint32_t>>{{308, kWhite}, {510, kWhite}}));
    g_NetMenuRes.Release(kNetReleaseAll);
}

TEST_F(ItemListPanelTest, TheScrollBarStandsAtThePanelsRightByKindAndWidth) {
    struct Case {
        int32_t kind;
        bool flag;
        int32_t x;
    };
    // L = 640 - W / 2 (kind 1 has moved the centre right first).
    const Case cases[] = {
        {0, false, 220 + 750},
        {0, true, 200 + 790},
        {1, false, 228 + 790 + 32},
        {2, false, 220 + 750 + 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        NetItemListPanel panel;
        OpenSteady(panel, c.kind, c.flag);
        const int32_t pulse = NetMenu_ScrollPulse();
        panel.DrawScrollBar(2, 5, 12);
        EXPECT_EQ(NetMenu_ScrollPulse(), pulse + 1);
        const std::vector<QueuedPiece> bar = Drawn();
        ASSERT_EQ(bar.size(), 3u);
        // The outline: two pixels round the track of visible x 40 - 20.
        EXPECT_EQ(bar[2].Where(), (QueuedPiece::Place{c.x - 2, 164, 8, 184, 0, 0, 0, 0}));
        EXPECT_EQ(bar[2].colour >> 24, 255u);
        EXPECT_EQ(bar[2].layer, kPanelLayer);
    }
}

}  // namespace
