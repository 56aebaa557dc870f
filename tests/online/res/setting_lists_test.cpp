// The online setting lists with scripted menu pads: the paged list's page
// row and page buttons, decide and cancel, the value repeat and the row
// looks, its window places; the sliding list's staggered rows, decide held
// back while the header moves, closing when idle and pinned rows; the list
// panel's rows, arrows, dimming and value icons on the recording draw list.
#include "../ui/net_text_fixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gfx/image_file.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/res/setting_item_list.h"
#include "online/res/setting_list_panel.h"
#include "online/res/sliding_item_list.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_header_anim.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "support/queued_pieces.h"

namespace {

constexpr int32_t kDown = 2, kLeft = 4, kRight = 6;
const char* const kFive[] = {"v0", "v1", "v2", "v3", "v4"};

class SettingLists : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        g_SceneState.scene = kSceneOnlineMenu;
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
        // The header is one shared instance and its state can hold a decide back, so each test
        // starts and ends with it at 0.
        NetHeaderAnim::Instance().state = 0;
    }
    void TearDown() override {
        NetHeaderAnim::Instance().state = 0;
        // The sheet made in SetUp belongs to the test. The global pointer is nulled as the texture
        // is released, so no stale pointer stays behind for the next test.
        DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
        SysWinSkin_Release();
        DrawList_FreeDefault();
        g_SceneState.scene = 0;
        NetTextTest::TearDown();
    }
    // One frame of the list with the pad as given.
    template <typename List>
    void Frame(List& list, std::initializer_list<int32_t> pressed, int32_t direction = 0) {
        // The pad is set anew for each frame: a direction given again counts as held, and a frame
        // without one makes the next a fresh press.
        pads.Set(pressed, direction);
        list.Step();
    }
    static std::vector<QueuedPiece> Drawn() {
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }
    static void AddRows(NetItemList& list, int32_t count) {
        for (int32_t i = 0; i < count; ++i) list.AddItem("row", kFive, nullptr, 5, 0, 0, true);
    }

    MenuPads pads;
    MenuCueRecorder cues;
};

// --- the paged list ---

TEST_F(SettingLists, OnePageHasNoPageRowAndThePageButtonsDoNothing) {
    NetItemList list;
    AddRows(list, 3);
    list.Open(0, nullptr, 0, nullptr, 0);
    // Each press is followed by a released frame, so the cursor goes through rows 1, 2, 0, 1 and
    // 2. A page row would be a fourth stop, and the cursor would end on row 1 instead.
    for (int32_t i = 0; i < 5; ++i) {
        Frame(list, {}, kDown);
        Frame(list, {});
    }
    EXPECT_EQ(list.cursor.row, 2) << "five steps down over three rows wrap once";
    Frame(list, {kNetPadNextPage});
    Frame(list, {kNetPadPreviousPage});
    EXPECT_EQ(list.page, 0);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>(5, 150));
}

TEST_F(SettingLists, PagesSwitchOnThePageRowAndWithThePageButtons) {
    NetItemList list;
    AddRows(list, 10);
    list.AddPage();
    AddRows(list, 4);
    list.AddPage();
    AddRows(list, 2);
    list.Open(0, nullptr, 0, nullptr, 0);

    list.PlaceCursor(5, 0);
    Frame(list, {kNetPadNextPage});
    EXPECT_EQ(list.page, 1);
    EXPECT_EQ(list.cursor.row, 3) << "window row 5 clamped to the 4-row page";
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});

    list.page = 0;
    Frame(list, {kNetPadPreviousPage});
    EXPECT_EQ(list.page, 2) << "back from the first page wraps to the last";

    list.page = 1;
    list.PlaceCursor(4, 0);  // the page row of the 4-row page
    // The hold turns page 1 to page 0 and then does nothing more. The cursor goes from row 4 to
    // row 10, the page row under ten item rows; these eleven rows fit the window of 12, so the top
    // stays at 0.
    for (int32_t frame = 0; frame < 60; ++frame) Frame(list, {}, kLeft);
    EXPECT_EQ(list.page, 0) << "a long hold goes back one page only";
    EXPECT_EQ(list.Absolute(), 10) << "the cursor stays on the page row";
    EXPECT_EQ(list.cursor.top, 0);
    // The log was last taken before the wrap to the last page, so one cue comes from that wrap and
    // one from the held turn.
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 150}));
}

TEST_F(SettingLists, DecideNeedsAnEnabledRowAndCancelStillWorks) {
    NetItemList list;
    list.AddItem("closed", kFive, nullptr, 5, 0, 0, false);
    list.AddItem("open", kFive, nullptr, 5, 0, 0, true);
    list.Open(0, nullptr, 0, nullptr, 0);
    // The cursor starts on the disabled row, where decide neither ends the list nor gives a cue:
    // the log taken after the cancel holds 143 alone.
    Frame(list, {pads.Decide()});
    EXPECT_EQ(list.state, kNetItemListRunning);
    Frame(list, {pads.Cancel()});
    EXPECT_EQ(list.state, kNetItemListFinished);
    EXPECT_EQ(list.result, kNetItemListCancelled);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});

    list.Reopen();
    list.PlaceCursor(1, 0);
    Frame(list, {pads.Decide()});
    EXPECT_EQ(list.result, kNetItemListDecided);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
}

TEST_F(SettingLists, AHeldValueStepsAtOnceThenRepeatsAndStopsAtTheEnd) {
    NetItemList list;
    AddRows(list, 1);
    list.Open(0, nullptr, 0, nullptr, 0);
    std::vector<int32_t> changed;
    // The first change comes at once, the second 23 frames later and the others 4 frames apart.
    // None follows at frame 36, because the value has climbed from 0 to 4, the last of five, and a
    // held direction does not wrap.
    for (int32_t frame = 1; frame <= 60; ++frame) {
        const int32_t before = list.pages[0][0].current;
        Frame(list, {}, kRight);
        if (list.pages[0][0].current != before) changed.push_back(frame);
    }
    EXPECT_EQ(changed, (std::vector<int32_t>{1, 24, 28, 32}));
    EXPECT_EQ(list.pages[0][0].current, 4);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>(4, 150));
    Frame(list, {});
    Frame(list, {}, kRight);
    EXPECT_EQ(list.pages[0][0].current, 0) << "a fresh press at the end wraps";
}

TEST_F(SettingLists, RowLooksFollowTheirState) {
    NetItemListEntry locked;
    locked.Set("l", kFive, nullptr, 5, 2, 0);
    locked.locked = true;
    NetItemListEntry single;
    const char* one[] = {"only"};
    single.Set("s", one, nullptr, 1, 0, 0);
    single.selected = true;
    const struct {
        const char* what;
        const NetItemListEntry& entry;
        int32_t arrows, colour;
    } cases[] = {{"locked", locked, 1, 3}, {"one value", single, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry.ArrowKind(), c.arrows) << c.what;
        EXPECT_EQ(c.entry.ColourKind(), c.colour) << c.what;
    }
    PadState view;
    PadState_Init(view);
    view.dir.dir = kRight;
    EXPECT_FALSE(single.StepChoice(view));
    EXPECT_EQ(single.current, 0);
}

TEST_F(SettingLists, TheWindowStandsWhereItsKindSays) {
    const struct {
        int32_t kind, rows;
        int32_t x, y, perWindow;
    } cases[] = {{1, 5, 818 + 28, 246, 12}, {0, 5, 640, 76, 12}, {2, 20, 640, 4, 15}};
    // A new list and panel for each case keep one kind's place from carrying over to the next.
    // Kind 2 stands highest, at y 4, and its window takes 15 rows where the other two take 12.
    for (const auto& c : cases) {
        NetItemList list;
        NetItemListPanel panel;
        AddRows(list, c.rows);
        list.Open(c.kind, &panel, 0, nullptr, 40);
        EXPECT_EQ(panel.x, c.x) << "kind " << c.kind << " (the panel moves kind 1 right by itself)";
        EXPECT_EQ(panel.y, c.y) << "kind " << c.kind;
        EXPECT_EQ(list.RowsPerWindow(), c.perWindow) << "kind " << c.kind;
    }
}

// --- the sliding list ---

TEST_F(SettingLists, SlidingRowsStartOneFrameAfterAnother) {
    NetItemList2 list;
    for (int32_t i = 0; i < 5; ++i) list.AddItem("row", kFive, nullptr, 5, 0, 0, true);
    NetListPanel panel;
    list.Open(&panel, 0, nullptr);
    // The -1 marks a row that has not yet left its starting offset of -32. If no row moved at all,
    // row 1 would be expected at 0 and still hold -1, so a list that stands still fails the check
    // below.
    std::vector<int32_t> firstMove(5, -1);
    for (int32_t frame = 1; frame <= 12; ++frame) {
        list.Step();
        for (int32_t k = 0; k < 5; ++k)
            if (firstMove[size_t(k)] < 0 && list.pages[0][size_t(k)].slide.pos != -32.0f)
                firstMove[size_t(k)] = frame;
    }
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(firstMove[size_t(k)], firstMove[0] + k) << "row " << k;
    const NetItemList2Entry& last = list.pages[0][4];
    EXPECT_EQ(last.slide.pos, 0.0f);
    EXPECT_EQ(last.fade.pos, 255.0f);
    EXPECT_EQ(last.slide.steps, 3);
    EXPECT_EQ(last.fade.steps, 2);
    EXPECT_TRUE(list.AllIdle());
}

TEST_F(SettingLists, DecideWaitsForTheHeaderButTheCursorMoves) {
    NetItemList2 list;
    for (int32_t i = 0; i < 3; ++i) list.AddItem("row", kFive, nullptr, 5, 0, 0, true);
    list.Open(nullptr, 0, nullptr);
    list.Activate();
    // Decide and down come in the same frame: with the header at 19 the decide does not end the
    // list, but the cursor still goes on to row 1. Sent again at state 0, the decide is accepted
    // and the result is that row.
    NetHeaderAnim::Instance().state = 19;
    Frame(list, {pads.Decide()}, kDown);
    EXPECT_EQ(list.state, kNetSlidingRunning);
    EXPECT_EQ(list.cursor.row, 1);
    cues.Take();
    NetHeaderAnim::Instance().state = 0;
    Frame(list, {pads.Decide()});
    EXPECT_EQ(list.state, kNetSlidingFinished);
    EXPECT_EQ(list.result, 1);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
}

TEST_F(SettingLists, CloseWhenIdleWaitsForTheRowsThenFadesThemOut) {
    NetItemList2 list;
    NetListPanel panel;
    for (int32_t i = 0; i < 3; ++i) list.AddItem("row", kFive, nullptr, 5, 0, 0, true);
    list.Open(&panel, 0, nullptr);
    // The request may come while the rows are moving; it is kept until they are idle, and only
    // then does the list turn to closing.
    list.SetCloseWhenIdle();
    list.Step();
    EXPECT_EQ(list.state, kNetSlidingShown) << "rows are still sliding in";
    // One frame count limits both loops, to 30 and then to 60 in all, so a list that never changes
    // state fails the checks instead of hanging the test.
    int32_t frames = 0;
    while (list.state == kNetSlidingShown && ++frames < 30) list.Step();
    EXPECT_EQ(list.state, kNetSlidingClosing);
    while (list.state == kNetSlidingClosing && ++frames < 60) list.Step();
    EXPECT_EQ(list.state, kNetSlidingClosedAfter);
    EXPECT_EQ(list.pages[0][2].fade.pos, 0.0f);

    list.Reopen(false);
    list.Decide();
    cues.Take();
    list.Step();
    EXPECT_EQ(list.state, kNetSlidingClosing) << "a decided list closes on its next step";
}

TEST_F(SettingLists, PinnedRowsStayOnTopInTheHeaderColour) {
    NetItemList2 list;
    NetListPanel panel;
    for (int32_t i = 0; i < 15; ++i) list.AddItem("row", kFive, nullptr, 5, 0, 0, true);
    list.Open(&panel, 0, nullptr);
    list.SetCursor(2, 2);
    // With two rows pinned and the top at 3, list rows 2 to 4 are scrolled away, and row 5 lands
    // on window row 2 + (5 - 2 - 3) = 2.
    list.cursor.top = 3;
    DrawList_Reset(nullptr);
    list.Draw(255);
    EXPECT_EQ(list.pages[0][0].row, 0);
    EXPECT_EQ(list.pages[0][1].row, 1);
    EXPECT_TRUE(list.pages[0][0].header && list.pages[0][1].header);
    EXPECT_FALSE(list.pages[0][5].header);
    EXPECT_EQ(list.pages[0][5].row, 2) << "the first scrolled row under the pinned ones";
    std::vector<QueuedPiece> bar = QueuedPiecesOn(101);
    ASSERT_FALSE(bar.empty()) << "the scroll bar on the panel's layer + 1";
    // The bar's extent is gathered over all its pieces. With its outline it runs from 154 to 534;
    // taking 2 pixels off each end leaves a track from 156 to 532, which is 376 long.
    int32_t top = bar[0].y, bottom = bar[0].y + bar[0].h;
    for (const QueuedPiece& p : bar) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.h);
    }
    // The outline stands two pixels round the track.
    EXPECT_EQ(top + 2, 90 + 66);
    EXPECT_EQ(bottom - top - 4, 9 * 44 - 20);
}

// --- the list panel ---

TEST_F(SettingLists, ARowBeforeOpenDrawsTextsAndArrowsButNoCursor) {
    // One letter drawn at 0, 0 measures how far the font drops a glyph below the y asked for, so
    // the checks below do not depend on that offset. It is then forgotten, or it would count among
    // the row's glyphs.
    NetFont_DrawTaggedText(0, 0, "a", 0);
    const int32_t glyphDrop = Queued().front().y;
    Forget();
    NetListPanel panel;
    panel.layer = 40;
    NetListPanelRow row;
    row.row = 3;
    row.label = "abc";
    row.value = "xyz";
    row.arrowKind = 3;
    row.cursorOn = true;
    panel.DrawRow(row);
    const std::vector<QueuedPiece> drawn = Drawn();
    EXPECT_TRUE(QueuedPiecesOn(42).empty());
    std::vector<int32_t> arrows;
    for (const QueuedPiece& p : drawn)
        if (p.layer == 43 && p.w == kSysWinArrowSize) arrows.push_back(p.x);
    // The arrows flank the value: the left one ends at 870 and the right one starts at 1110, and
    // 990, where the value is centred, lies midway between them.
    EXPECT_EQ(arrows, (std::vector<int32_t>{870 - kSysWinArrowSize, 1110}));
    const std::vector<QueuedGlyph> glyphs = Queued();
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[0].x, 410);
    EXPECT_EQ(glyphs[0].y, 255 + glyphDrop);
    EXPECT_EQ(glyphs[3].x, 990 - 15) << "the value centred on 990";
    Forget();
    // The top row does not follow the spacing of the others: at 40 pixels a row, 255 for row 3
    // would put row 0 at 135, but its label stands at 115.
    row.row = 0;
    panel.DrawRow(row);
    EXPECT_EQ(Queued()[0].y, 115 + glyphDrop) << "the top row's label";
}

TEST_F(SettingLists, ADimPanelDrawsAtHalfAlpha) {
    const struct {
        bool dim;
        uint32_t alpha;
    } cases[] = {{true, 0x7Fu}, {false, 0xFFu}};
    // Half of 255 is cut to 127, which is 0x7F, for text and pieces alike. EdgeColour is called
    // without a panel, so its half alpha does not depend on dim.
    for (const auto& c : cases) {
        NetListPanel panel;
        panel.dim = c.dim;
        NetListPanelRow row;
        row.row = 1;
        row.label = "a";
        row.value = "b";
        row.arrowKind = 3;
        panel.DrawRow(row);
        for (const QueuedGlyph& g : Queued()) EXPECT_EQ(g.colour >> 24, c.alpha) << "dim " << c.dim;
        for (const QueuedPiece& p : Drawn()) EXPECT_EQ(p.colour >> 24, c.alpha) << "dim " << c.dim;
        Forget();
        EXPECT_EQ(NetListPanel::EdgeColour(255), 0x7F000000u);
    }
}

TEST_F(SettingLists, ValueIconsByKind) {
    NetListPanel panel;
    panel.dim = false;
    panel.layer = 40;
    // In these cases the sprite is the kind less 2 (11 gives 9) and the arrow row is the kind less
    // 11 (14 gives 3). Kinds 1 and 15, on either side of them, draw no icon.
    const struct {
        int32_t kind;
        int32_t sprite;  // -1 arrow icons, -2 nothing
        int32_t arrowRow;
    } cases[] = {{2, 0, 0}, {5, 3, 0}, {6, 4, 0}, {11, 9, 0}, {12, -1, 1}, {14, -1, 3}, {1, -2, 0}, {15, -2, 0}};
    for (const auto& c : cases) {
        NetListPanelRow row;
        row.row = 2;
        row.iconKind = c.kind;
        row.value = "";
        panel.DrawRow(row);
        const std::vector<QueuedPiece> drawn = Drawn();
        Forget();
        // The same icon drawn by itself at 0, 0 is the reference: the sheet coordinates must
        // agree, and the difference in y is then the place of row 2, which is 210.
        if (c.sprite == -1) NetMenu_DrawArrowIcon(0, 0, c.arrowRow, kWhite, 43);
        else if (c.sprite >= 0) NetMenu_DrawIconSprite(0, 0, c.sprite, kWhite, 43);
        const std::vector<QueuedPiece> expected = Drawn();
        ASSERT_EQ(drawn.size(), expected.size()) << "kind " << c.kind;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].sx, expected[i].sx) << "kind " << c.kind;
            EXPECT_EQ(drawn[i].sy, expected[i].sy) << "kind " << c.kind;
            EXPECT_EQ(drawn[i].y - expected[i].y, 40 * 2 + 130) << "kind " << c.kind;
        }
    }
}

}  // namespace
