// The rank-match screen in real pixels over the staged sample game, with the
// online background and the shipped tables, cursor frames and faces, kept as
// screenshots: the menu with the cursor moved to the second item by the pad
// and the setting panel beside it (rank-match-menu.png), the player list of
// twelve players scrolled to its second page (rank-match-list.png), and the
// leave step faded to black (rank-match-leave-black.png).
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/records/chara_table.h"
#include "online/res/dot_face.h"
#include "online/res/rank_match/rank_match_screen.h"
#include "online/res/resource_record.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_select_cursor.h"
#include "replay/save/net_save_block.h"
#include "scene/online_sheets.h"
#include "shell/scene_state.h"
#include "rank_match_personas.h"
#include "held_menu_pads.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

// Reads the handles from g_NetMenuRes at the time of the call, so it gives usable sheets just
// while those resources are loaded. Other sheets get null.
DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// Twelve players as a lobby search fills the table: alternating fighters and
// colours, statuses and numbers; the seventh may not be chosen (dimmed).
NetListTable Players() {
    NetListTable table;
    table.ResetEntries();
    for (int32_t i = 0; i < 12; ++i) {
        NetListEntry& entry = table.entries[size_t(i)];
        entry.words[kNetListWordId] = i;
        // The seventh player has index 6. The same condition is written to info.bytes[1] below, so
        // the two marks must be changed together.
        entry.words[kNetListWordLocked] = i == 6;
        entry.words[kNetListWordChara] = i % 2;
        entry.words[kNetListWordStatusStyle] = 0;
        entry.words[kNetListWordStatus] = 1 + i % 5;
        entry.words[kNetListWordLevel] = 1 + i % 4;
        // The numbers fall from 1200 in steps of 37 to 793 for the last player, so no two rows
        // share one.
        entry.words[kNetListWordNumber] = 1200 - 37 * i;
        entry.param.set = 1;
        entry.param.kind = i % 2;
        entry.info.bytes[0] = 1;
        entry.info.bytes[1] = i == 6;
        entry.info.ids[0] = 0;
        entry.info.ids[1] = 0;
        // Ids start at 1 to match the persona lookup: index 0 becomes id 1 and is named "Aster".
        entry.info.idsB[0] = uint32_t(i + 1);
    }
    table.count = 12;
    return table;
}

// Builds the screen's surroundings in order of need: the resources are loaded first, then the
// faces and the background that use them, then the cursor sets and the caption. TearDown lets go
// of the users before it releases the resources.
class RankMatchPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        g_SceneState.scene = kSceneOnlineMenu;
        g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
        g_BtlCharaTable.entries[0].nameShort = "kesra";
        g_BtlCharaTable.entries[1].nameShort = "ombrel";
        for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
        g_BtlCharaTable.order = {0, 1};
        // LoadNow works from this list, so it has to be filled first. A picture that needs another
        // sheet or table needs its step added here.
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,      kNetStepFpsLevel,
                                  kNetStepSystemFont,     kNetStepMenuPattern,    kNetStepCursorPattern,
                                  kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        NetDotFace_LoadAll(g_NetMenuRes);
        // The background is built from the menu pattern inside g_NetMenuRes, so it must come after
        // loading and be released before that pattern is.
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        OnlineSheets_SetGetter(RecordSheet);
        RankMatchPicture_NamePlayers(true);
        NetQuickFadeWindow_ClaimManager();
        NetSaveData_Reset();
        NetSelectCursor_ActivateSets();
        NetHeaderAnim::Instance().state = 0;
        caption.Show(4, 700, true, 3);
        // The caption is run to its shown state here, so the screens open under a finished caption
        // and the tests need not wait for it.
        caption.RunToShown();
    }
    void TearDown() override {
        NetSelectCursor_ReleaseSets();
        NetSaveData_Reset();
        NetQuickFadeWindow_ReleaseManager();
        RankMatchPicture_NamePlayers(false);
        // The getter is taken away before the resources are released, so no drawing code can ask
        // it for a released sheet.
        OnlineSheets_SetGetter(nullptr);
        NetNetworkBg_Release();
        NetDotFace_ReleaseAll(g_NetMenuRes);
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    void Keep(const char* name, NetRankMatchScreen& screen) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            screen.Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // Runs one update with exactly the given input. Calling it without arguments lets go of what
    // the frame before held, which ends a press.
    void Frame(NetRankMatchScreen& screen, std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        screen.Update();
    }
    // Pixels of the rectangle bright enough to be text.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                // A pixel counts when its strongest channel is above 180, so a red of 200 counts
                // and a grey of 180 does not. The right and bottom edges are left out, and the
                // rectangle must lie inside the picture because nothing clips it.
                n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180;
            }
        return n;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    MenuPads pads;
    NetCaption caption;
};

TEST_F(RankMatchPicture, TheMenuShowsThreeItemsWithTheCursorOnTheSecondAndThePanelBeside) {
    NetRankMatchScreen screen;
    screen.Open(0, kNetRankEntryMenu, &caption, nullptr);
    for (int32_t frame = 0; frame < 200 && screen.menu.state != 3; ++frame) Frame(screen);
    ASSERT_EQ(screen.menu.state, 3);
    // One frame of direction 2 moves the cursor down one row. The 30 frames without input that
    // follow give the cursor and the panel time to settle before the picture.
    Frame(screen, {}, 2);
    for (int32_t frame = 0; frame < 30; ++frame) Frame(screen);
    ASSERT_EQ(screen.menu.cursor.row, 1);
    Keep("rank-match-menu.png", screen);
    // The items are 48 pixels apart and each check is 24 high, so the third covers y 214 to 237.
    for (int32_t item = 0; item < 3; ++item)
        EXPECT_GT(Bright(54, 118 + 48 * item, 300, 118 + 48 * item + 24), 30) << "item " << item;
    EXPECT_GT(Bright(210, 605, 900, 630), 100) << "the second item's description";
}

TEST_F(RankMatchPicture, TheListShowsEightPlayersAndItsScrollBar) {
    // The list is given a pointer to this table, so it is declared before the screen and outlives
    // it.
    NetListTable players = Players();
    NetRankMatchScreen screen;
    screen.Open(0, kNetRankEntryList, &caption, nullptr);
    screen.list.SetSource(&players, true);
    for (int32_t frame = 0; frame < 60 && screen.list.state != kNetListShown; ++frame) Frame(screen);
    ASSERT_EQ(screen.list.state, kNetListShown);
    // The list stops in its shown state without taking input. The restart request is what leads it
    // on to the input state that the presses below need.
    screen.list.RequestRestart();
    for (int32_t frame = 0; frame < 60 && screen.list.state != kNetListInput; ++frame) Frame(screen);
    ASSERT_EQ(screen.list.state, kNetListInput);
    // Each step is one frame pressed and one released, so nine steps lead from row 0 to row 9.
    // With eight rows in view, row 9 sits at the bottom and entry 2 at the top.
    for (int32_t row = 0; row < 9; ++row) {
        Frame(screen, {}, 2);
        Frame(screen);
    }
    for (int32_t frame = 0; frame < 20; ++frame) Frame(screen);
    ASSERT_EQ(screen.list.cursorRow, 9);
    ASSERT_EQ(screen.list.scrollTop, 2);
    Keep("rank-match-list.png", screen);
    // Rows 0-7 show entries 2-9; entry 6 (row 4) is dimmed.
    for (int32_t row = 0; row < 8; ++row) {
        if (row == 4) EXPECT_EQ(Bright(538, 70 * row + 100, 700, 70 * row + 120), 0) << "the dimmed id";
        else EXPECT_GT(Bright(538, 70 * row + 100, 700, 70 * row + 120), 20) << "the id of row " << row;
    }
    int32_t white = 0;
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t y = 70 * row + 100; y < 70 * row + 126; ++y)
            for (int32_t x = 400; x < 416; ++x) white += (picture.argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF) == 0xFFFFFF;
    // The colour mask ignores alpha, and the strip checked is 16 pixels wide in each of the eight
    // rows. A single pure white pixel there fails the test.
    EXPECT_EQ(white, 0) << "the level bars are drawn from their sheet, not as white boxes";
}

TEST_F(RankMatchPicture, TheLeaveStepFadesTheScreenToBlack) {
    NetRankMatchScreen screen;
    screen.Open(1, kNetRankEntryLeave, &caption, nullptr);
    Frame(screen);
    Frame(screen);
    // The leave step waits for this request, which comes after two plain frames. The 14 frames
    // after it must be enough to reach the faded state.
    screen.leave.RequestFade();
    for (int32_t frame = 0; frame < 14; ++frame) Frame(screen);
    ASSERT_EQ(screen.leave.state, kNetRankStepFaded);
    Keep("rank-match-leave-black.png", screen);
    EXPECT_EQ(Bright(0, 0, 1280, 720), 0) << "nothing but black";
}

}  // namespace
