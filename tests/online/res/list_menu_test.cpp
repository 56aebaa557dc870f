// The online menus' selectable player list with scripted menu pads on the
// recording device: the cursor's key repeat, wrap and scroll, decide,
// cancel and the alternative button, a counter the table cannot hold, the
// list's lifecycle through closes, holds, source changes and the screen
// fade, the sub-menu over the rows, and the rows view's slide, row places,
// separators and scroll bar.
#include "../ui/net_text_fixture.h"

#include <utility>
#include <vector>

#include "flow/scene_fade.h"
#include "gfx/image_file.h"
#include "online/matching/matching_dialog.h"
#include "online/res/list_menu/list_menu.h"
#include "online/res/resource_record.h"
#include "online/res/screen_fade_steps.h"
#include "scene/menu_sound.h"
#include "scene/sys_window.h"
#include "held_menu_pads.h"
#include "support/menu_cues.h"
#include "support/queued_pieces.h"

namespace {

// Direction values for Frame, where 0 is neutral.
constexpr uint8_t kDown = 2, kUp = 8;

// A table of `count` entries with ids 100, 101, ...; entries in `locked`
// may not be chosen. Every entry shows status style 0, status 1, level 2.
NetListTable MakeTable(int32_t count, std::initializer_list<int32_t> locked = {}) {
    NetListTable table;
    table.ResetEntries();
    for (int32_t i = 0; i < count && i < kNetListTableCapacity; ++i) {
        NetListEntry& entry = table.entries[size_t(i)];
        entry.words[kNetListWordId] = 100 + i;
        entry.words[kNetListWordLocked] = 0;
        entry.words[kNetListWordStatusStyle] = 0;
        entry.words[kNetListWordStatus] = 1;
        entry.words[kNetListWordLevel] = 2;
        // The number counts from one while the id counts from 100, so row 0 carries id 100 and
        // number 1.
        entry.words[kNetListWordNumber] = i + 1;
    }
    // `locked` holds row positions, not ids: {2} locks the entry with id 102. The positions are
    // not range-checked, so they must lie inside the table.
    for (int32_t i : locked) table.entries[size_t(i)].words[kNetListWordLocked] = 1;
    // The counter is stored as asked for, even where the loop above stopped at the table's
    // capacity.
    table.count = count;
    return table;
}

// Makes a plain white texture of the given size. The caller owns the handle and has to release it
// with DxTex_Release.
DxTexHandle Sheet(int32_t width, int32_t height) {
    ImagePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.assign(size_t(width) * size_t(height), kWhite);
    return DxTex_CreateFromPixels(pixels);
}

// Sets up the default draw list, the scene fade and an idle matching dialog for each test, and
// steps a list frame by frame. These are globals shared between tests, so both ends of a test
// reset the fade.
class ListMenuTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        SceneFade_Reset();
        g_NetMatchingDialog.state = kNetMatchingIdle;
    }
    void TearDown() override {
        SceneFade_Reset();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // One frame with nothing pressed and `direction` held (0: neutral).
    int32_t Frame(NetListMenu& list, uint8_t direction = 0, std::initializer_list<int32_t> pressed = {}) {
        // The pads are set afresh each frame, so a direction not passed counts as let go. A
        // neutral Frame between two Frame(list, kDown) calls therefore turns the second into a
        // fresh press instead of a key repeat.
        HeldMenuPads_Set(pads, pressed, direction);
        return list.Update();
    }
    void RunUntil(NetListMenu& list, int32_t state) {
        // The state is tested before each frame, so no frame runs if the list is already there.
        // The limit of 200 turns a list that never arrives into a failure instead of a hang.
        for (int32_t frame = 0; frame < 200 && list.state != state; ++frame) Frame(list);
        ASSERT_EQ(list.state, state);
    }
    // Attached to the table and through the rows' slide, taking input.
    void OpenForInput(NetListMenu& list, NetListTable& table) {
        // Opening has two stages: the list slides to Shown and waits there, and only a restart
        // request brings it on to Input. The list keeps the table's pointer, so the table must
        // outlive its use.
        list.Attach(&table, nullptr, nullptr);
        RunUntil(list, kNetListShown);
        list.RequestRestart();
        RunUntil(list, kNetListInput);
        // Drops any cues heard while opening, so that a test counts only those its own keys cause.
        cues.Take();
    }
    static std::vector<QueuedPiece> Drawn() {
        // The pieces are copied before the reset empties the queue, so the next call sees only
        // what was drawn after this one.
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }

    MenuPads pads;
    MenuCueRecorder cues;
};

TEST_F(ListMenuTest, HoldingDownRepeatsOnFrame24ThenEveryFourAndStopsAtTheEndWithoutWrapping) {
    NetListTable table = MakeTable(20);
    NetListMenu list;
    OpenForInput(list, table);
    std::vector<int32_t> moved;
    int32_t cuesHeard = 0;
    // Going from row 0 to row 19 takes 19 moves: one on frame 1, then 18 from frame 24 in steps of
    // four, the last on frame 24 + 17 * 4 = 92. The frames left up to 120 hold the key on the last
    // row, which shows that a repeat does not wrap.
    for (int32_t frame = 1; frame <= 120; ++frame) {
        const int32_t before = list.cursorRow;
        Frame(list, kDown);
        if (list.cursorRow != before) moved.push_back(frame);
        for (int32_t cue : cues.Take()) cuesHeard += cue == kMenuSoundMove;
    }
    // Must be fatal, as the next line reads four elements.
    ASSERT_GE(moved.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(moved.begin(), moved.begin() + 4), (std::vector<int32_t>{1, 24, 28, 32}));
    EXPECT_EQ(list.cursorRow, 19);
    // Eight rows are visible, so the last page of 20 entries starts at 20 - 8 = 12.
    EXPECT_EQ(list.scrollTop, 12);
    EXPECT_EQ(cuesHeard, 19) << "a cue only when the row or the scroll moved";

    // The neutral frame ends the hold, so the next down is a new press and may wrap.
    Frame(list);
    Frame(list, kDown);
    EXPECT_EQ(list.cursorRow, 0) << "a fresh press at the end wraps";
    EXPECT_EQ(list.scrollTop, 0);
}

TEST_F(ListMenuTest, AFreshUpPressAtTheTopWrapsToTheLastEntry) {
    struct Case {
        int32_t count;
        int32_t row, scroll;
    };
    // Five entries fit in the eight visible rows, so the wrap leaves the scroll at 0; with 20 the
    // last page starts at 12.
    for (const Case& c : {Case{5, 4, 0}, Case{20, 19, 12}}) {
        SCOPED_TRACE(c.count);
        NetListTable table = MakeTable(c.count);
        NetListMenu list;
        OpenForInput(list, table);
        Frame(list, kUp);
        EXPECT_EQ(list.cursorRow, c.row);
        EXPECT_EQ(list.scrollTop, c.scroll);
        // The wrap was frame 1 of this hold. At the same cadence as for down, 19 repeats bring row
        // 19 to row 0 on frame 24 + 18 * 4 = 96, and the repeat due on frame 100 then has to stay
        // there.
        for (int32_t frame = 0; frame < 100; ++frame) Frame(list, kUp);
        EXPECT_EQ(list.cursorRow, 0) << "held, it stops on the first entry";
        EXPECT_EQ(list.scrollTop, 0);
    }
}

TEST_F(ListMenuTest, DecideCancelAndTheAlternativeButtonEndTheInputEachTheirWay) {
    NetListTable table = MakeTable(6, {2});
    {
        NetListMenu list;
        OpenForInput(list, table);
        Frame(list, kDown);
        Frame(list);
        Frame(list, kDown);
        Frame(list);
        ASSERT_EQ(list.cursorRow, 2);
        // Empties the cues of the two moves, so the check below hears only the refused buttons.
        cues.Take();
        EXPECT_EQ(Frame(list, 0, {pads.Decide(), kNetListAltButton}), kNetListNothing);
        EXPECT_EQ(list.state, kNetListInput) << "a locked entry: the decide and button 8 are both ignored";
        EXPECT_TRUE(cues.Take().empty());
        // Row 3 is not locked and has id 103, the one the decide must report.
        Frame(list, kDown);
        Frame(list);
        EXPECT_EQ(Frame(list, 0, {pads.Decide()}), kNetListDecided);
        EXPECT_EQ(list.selectedId, 103);
        EXPECT_EQ(list.state, kNetListHolding);
    }
    {
        NetListMenu list;
        OpenForInput(list, table);
        // The alternative button answers nothing on the frame of the press; it shows only in
        // closeReason and in the rows starting to slide out.
        EXPECT_EQ(Frame(list, 0, {kNetListAltButton}), kNetListNothing);
        EXPECT_EQ(list.state, kNetListRowsOut);
        EXPECT_EQ(list.closeReason, kNetListReasonAltButton);
        EXPECT_EQ(cues.Take(), (std::vector<int32_t>{kMenuSoundConfirm}));
    }
    {
        NetListMenu list;
        OpenForInput(list, table);
        // The cancel is returned on the frame of the press, well before the list is closed;
        // `result` is checked only after the slide.
        EXPECT_EQ(Frame(list, 0, {pads.Cancel()}), kNetListCancelled);
        EXPECT_EQ(cues.Take(), (std::vector<int32_t>{kMenuSoundBack}));
        EXPECT_EQ(list.closeReason, kNetListReasonCancel);
        RunUntil(list, kNetListClosed);
        EXPECT_EQ(list.result, kNetListCancelCode) << "the rows slide out, then the list closes";
        EXPECT_TRUE(list.closed);
        EXPECT_FALSE(list.IsLive());
    }
}

// The sub-menu over rows taking input: it opens only then; while it shows
// the rows read no key (the cursor stays, decide picks no entry); up from
// the first choice wraps to the last, decide answers the choice under the
// cursor once, and it fades before the rows take keys again; cancel closes
// it answering nothing; a Close of the list shuts it at once.
TEST_F(ListMenuTest, TheSubMenuTakesTheKeysOverTheRowsAndAnswersItsChoice) {
    // Each choice is a label and the value it answers. That value is independent of the row:
    // "Host" is on row 1 and answers 5.
    const NetListSubMenuItem items[] = {{"Again", 2}, {"Host", 5}, {"Back", 1}};
    NetListTable table = MakeTable(6);
    NetListMenu list;
    EXPECT_FALSE(list.OpenSubMenu("Menu", items, 3)) << "not before the rows take input";
    OpenForInput(list, table);
    ASSERT_TRUE(list.OpenSubMenu("Menu", items, 3));
    EXPECT_FALSE(list.OpenSubMenu("Menu", items, 3)) << "not twice";
    // Decide is pressed on every frame of the opening, so a press made before the menu is choosing
    // must not pick anything.
    for (int32_t frame = 0; frame < 20 && list.subMenu.state != kNetSubMenuChoosing; ++frame)
        EXPECT_EQ(Frame(list, 0, {pads.Decide()}), kNetListNothing);
    ASSERT_EQ(list.subMenu.state, kNetSubMenuChoosing);
    Frame(list, kUp);
    Frame(list);
    EXPECT_EQ(list.subMenu.row, 2) << "up wraps to the last choice";
    // Down from the last choice wraps to row 0, and the second press goes to row 1, whose value is
    // 5.
    Frame(list, kDown);
    Frame(list);
    Frame(list, kDown);
    EXPECT_EQ(list.cursorRow, 0) << "the rows' cursor stays";
    EXPECT_EQ(list.subMenu.row, 1);
    EXPECT_EQ(Frame(list, 0, {pads.Decide()}), kNetListSubMenuChosen);
    EXPECT_EQ(list.subMenuChoice, 5);
    EXPECT_EQ(list.state, kNetListInput);
    EXPECT_EQ(Frame(list, 0, {pads.Decide()}), kNetListNothing) << "the fading menu still holds the keys";
    for (int32_t frame = 0; frame < 20 && list.subMenu.IsShown(); ++frame) EXPECT_EQ(Frame(list), kNetListNothing);
    EXPECT_FALSE(list.subMenu.IsShown());
    EXPECT_EQ(Frame(list, 0, {pads.Decide()}), kNetListDecided) << "the rows take keys again";

    // A second list is needed because the first has just decided and no longer takes input.
    NetListMenu cancelled;
    OpenForInput(cancelled, table);
    ASSERT_TRUE(cancelled.OpenSubMenu("Menu", items, 3));
    for (int32_t frame = 0; frame < 20 && cancelled.subMenu.state != kNetSubMenuChoosing; ++frame) Frame(cancelled);
    // The list returns nothing here, not kNetListCancelled, so a caller does not mistake leaving
    // the sub-menu for leaving the list.
    EXPECT_EQ(Frame(cancelled, 0, {pads.Cancel()}), kNetListNothing);
    EXPECT_EQ(cancelled.state, kNetListInput) << "the cancel closes the menu alone";
    EXPECT_EQ(cancelled.subMenu.state, kNetSubMenuClosing);
    // The lambda steps at most 20 frames and makes a menu that is still showing a fatal failure,
    // since it could not be opened again below.
    ASSERT_TRUE([&] {
        for (int32_t frame = 0; frame < 20 && cancelled.subMenu.IsShown(); ++frame) Frame(cancelled);
        return !cancelled.subMenu.IsShown();
    }());
    ASSERT_TRUE(cancelled.OpenSubMenu("Menu", items, 3));
    // Close acts within the call, unlike RequestClose, which waits for the next Update; no frame
    // runs before the check.
    cancelled.Close(kNetListReasonCancel);
    EXPECT_FALSE(cancelled.subMenu.IsShown()) << "closed with the list";
}

TEST_F(ListMenuTest, AnEmptyTableReadsNoKeyAndABadCounterIsHeldToTheTable) {
    NetListTable empty = MakeTable(0);
    NetListMenu list;
    OpenForInput(list, empty);
    for (int32_t frame = 0; frame < 5; ++frame) {
        Frame(list, 0, {pads.Cancel()});
        Frame(list, kDown, {pads.Decide()});
    }
    EXPECT_EQ(list.state, kNetListInput) << "not even cancel";
    EXPECT_TRUE(cues.Take().empty());

    struct Case {
        int32_t counter;
        int32_t shown;
    };
    for (const Case& c : {Case{40, 32}, Case{-3, 0}, Case{32, 32}}) {
        NetListTable table = MakeTable(32);
        // The counter is overwritten after all 32 entries are filled, so only the counter is
        // wrong, not the rows.
        table.count = c.counter;
        NetListMenu held;
        OpenForInput(held, table);
        EXPECT_EQ(held.EntryCount(), c.shown) << "counter " << c.counter;
        Frame(held, kUp);
        // Up from row 0 lands on the last valid row: 40 is held to 32 and gives row 31, while -3
        // is held to 0 and leaves row 0.
        EXPECT_EQ(held.cursorRow, std::max(c.shown - 1, 0)) << "the wrap lands inside the table";
        // With eight visible rows, a full table can scroll no further than 32 - 8 = 24.
        EXPECT_LE(held.scrollTop, 24);
    }
}

TEST_F(ListMenuTest, TheListsLifecycleThroughRequestsSourceChangesAndTheFade) {
    NetListTable a = MakeTable(4), b = MakeTable(9);
    {
        SCOPED_TRACE("a close request while opening");
        NetListMenu list;
        list.Attach(&a, nullptr, nullptr);
        // No frame has run since Attach, so the request meets a list still opening. The value
        // passed has to reach the view as its closeValue.
        list.RequestClose(6);
        Frame(list);
        EXPECT_EQ(list.state, kNetListClosing);
        EXPECT_EQ(list.view.closeValue, 6);
        RunUntil(list, kNetListClosed);
    }
    {
        SCOPED_TRACE("a source change while restarting");
        NetListMenu list;
        OpenForInput(list, a);
        // The change starts the slide out within the call, but the new table only takes over once
        // the rows have gone.
        list.SetSource(&b, true);
        EXPECT_EQ(list.state, kNetListRowsOut);
        EXPECT_EQ(list.closeReason, kNetListReasonSourceChanged);
        // Holds the one-based number of the frame that reported the rows gone, so 0 means it has
        // not come. A value above 1 shows that the old rows really slid first.
        int32_t rowsGone = 0;
        for (int32_t frame = 0; frame < 60 && rowsGone == 0; ++frame)
            if (Frame(list) == kNetListRowsGone) rowsGone = frame + 1;
        EXPECT_GT(rowsGone, 1) << "3 once the rows have slid out";
        EXPECT_EQ(list.state, kNetListShown);
        EXPECT_EQ(list.Shown(), &b);
        list.RequestRestart();
        RunUntil(list, kNetListInput);
        EXPECT_EQ(list.EntryCount(), 9) << "the rows come back with the new table";
    }
    {
        SCOPED_TRACE("hold, resume, fade");
        NetListMenu list;
        OpenForInput(list, a);
        list.RequestHold();
        Frame(list);
        EXPECT_EQ(list.state, kNetListHolding);
        // Resuming leads to Shown, not straight back to Input, so the rows need another restart
        // request before they read keys.
        list.RequestResume();
        Frame(list);
        EXPECT_EQ(list.state, kNetListShown) << "resumed without a source change";
        list.RequestRestart();
        RunUntil(list, kNetListInput);
        list.RequestHold();
        Frame(list);
        list.RequestFade();
        Frame(list);
        EXPECT_EQ(list.state, kNetListFading);
        RunUntil(list, kNetListFaded);
        EXPECT_TRUE(list.faded);
        // Throws away whatever was queued before, so that the cover is the only piece counted.
        DrawList_Reset(nullptr);
        list.Draw();
        const std::vector<QueuedPiece> cover = Drawn();
        ASSERT_EQ(cover.size(), 1u);
        // The faded list draws a single opaque black piece over the whole 1280 by 720 screen, and
        // none of its rows.
        EXPECT_EQ(cover[0].Where(), (QueuedPiece::Place{0, 0, 1280, 720, 0, 0, 0, 0}));
        EXPECT_EQ(cover[0].colour, 0xFF000000u);
        EXPECT_EQ(cover[0].layer, kNetScreenFadeLayer);
    }
}

TEST_F(ListMenuTest, TheViewSlidesTheRowsInAndPlacesEachRowsPiecesSeventyPixelsApart) {
    for (const char* name : {"grpdat/System/sys_win00.png", "grpdat/System/sys_win01.png",
                             "grpdat/System/sys_win_title01.png"})
        folder.WritePng(name, 1024, 1024);
    ASSERT_GE(SysWinSkin_Load(), 3);
    g_NetMenuRes.texNetworkIcon = Sheet(1024, 1024);
    // The rows' status icons are cut from the icon sheet, and drawn only
    // once it is loaded.
    g_NetMenuRes.texIconSheet[0] = Sheet(1024, 1024);

    NetListMenuView view;
    view.Open(0, NetMemberSlotParam(), nullptr);
    view.Update();
    ASSERT_EQ(view.state, kNetListViewHidden);
    // Both requests are pending before the single Update below, so the state it picks shows their
    // priority, not their order of arrival.
    view.RequestClose(1);
    view.RequestStartRows();
    std::vector<int32_t> slides, alphas;
    view.Update();
    EXPECT_EQ(view.state, kNetListViewSlidingIn) << "start rows wins over close";
    slides.push_back(int32_t(view.slide.pos));
    // The first position was stored on entering the slide, so the eight positions expected below
    // make seven steps.
    while (view.state == kNetListViewSlidingIn && slides.size() < 20) {
        view.Update();
        slides.push_back(int32_t(view.slide.pos));
        alphas.push_back(int32_t(view.alpha.pos));
    }
    EXPECT_EQ(slides.front(), 432);
    EXPECT_EQ(slides.back(), 480);
    EXPECT_EQ(alphas.back(), 255);
    EXPECT_EQ(slides.size(), 8u) << "seven steps";

    struct Case {
        const char* what;
        int32_t count, scrollTop;
        std::vector<int32_t> separatorYs;
        int32_t rows;
    };
    // Separators lie at 88 + 70 * n. Three rows at scroll 0 have only the two between them, 158
    // and 228. Scrolled by 4, twelve entries fill all eight rows, and the line at 88 appears too
    // because entries lie above; the one at 648 stays away because the last entry is at the
    // bottom.
    const Case cases[] = {
        {"three entries from the top", 3, 0, {158, 228}, 3},
        {"twelve entries scrolled by 4", 12, 4, {88, 158, 228, 298, 368, 438, 508, 578}, 8},
        {"an empty table", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetListTable table = MakeTable(c.count);
        DrawList_Reset(nullptr);
        view.Draw(c.scrollTop, c.scrollTop, &table);
        std::vector<int32_t> separatorYs, statusYs;
        bool scrollBar = false;
        for (const QueuedPiece& p : Drawn()) {
            // Pieces carry no name, so separators are told apart by sheet, layer and width; the
            // status icons and scroll bar below are known by layer and place.
            if (p.texture == g_NetMenuRes.texNetworkIcon->tex->texture && p.layer == 102 && p.w == 502) {
                // 480 is where the slide came to rest, so the separators follow the view's
                // position.
                EXPECT_EQ(p.x, 480 - 99);
                separatorYs.push_back(p.y);
            }
            if (p.layer == 103 && p.x == 416) statusYs.push_back(p.y);
            if (p.layer == 102 && p.x >= 880 && p.x <= 920 && p.y >= 94) scrollBar = true;
        }
        EXPECT_EQ(separatorYs, c.separatorYs) << "none above the top row at scroll 0, none under the last entry";
        std::vector<int32_t> wantStatus;
        for (int32_t j = 0; j < c.rows; ++j) wantStatus.push_back(70 * j + 97);
        EXPECT_EQ(statusYs, wantStatus);
        // The bar is expected even for three entries, which all fit; only an empty table goes
        // without.
        EXPECT_EQ(scrollBar, c.count > 0);
    }

    view.RequestCloseRows();
    view.RequestFadeOut();
    view.RequestClose(2);
    view.Update();
    EXPECT_EQ(view.state, kNetListViewSlidingOut) << "close rows wins over the fade and the close";
    while (view.state == kNetListViewSlidingOut) view.Update();
    EXPECT_EQ(view.state, kNetListViewHidden);
    // The close request outlived the slide out: the view passes through Hidden first, and this
    // Update takes the close, not the fade.
    view.Update();
    EXPECT_EQ(view.state, kNetListViewClosing);

    // The globals are set to null as the handles are taken out, so later tests do not find
    // released textures in them.
    DxTex_Release(std::exchange(g_NetMenuRes.texNetworkIcon, nullptr));
    DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
    SysWinSkin_Release();
}

}  // namespace
