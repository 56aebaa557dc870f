// The boards' windows and the four-slot card animation in real pixels over
// the online background, with the online resources loaded the way the game
// loads them (the record's services from the shell hooks of the online
// resources and of the boards): the ranking board's index window, separator
// bar and sort window with its L1/R1 hints (ranking_board_windows.png), the
// replay board's backdrop, filter header and sort window
// (replay_board_windows.png), the player information backdrop
// (player_info_backdrop.png), and the player card beside the menus at rest
// (four_slot_card.png) and half way through a switch to a card whose own
// pictures are not ready (four_slot_switch.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "gfx/bm_font.h"
#include "online/res/board_loader.h"
#include "online/res/online_res_shell_hooks.h"
#include "online/res/resource_record.h"
#include "online/screens/boards/board_windows.h"
#include "online/screens/boards/boards_shell_hooks.h"
#include "online/screens/boards/four_slot_anim.h"
#include "online/ui/net_font.h"
#include "online/ui/net_network_bg.h"
#include "playercard/card/board_tables.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kEnglish = 1;

class BoardsPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        LangPath_SelectLanguage(kEnglish);
        BMFont_LoadLanguageSet(kEnglish);
        NetFont_ResetState();
        ASSERT_EQ(PlayerBoardTables_LoadAll(), 3);
        // The record's services as the running game hands them over.
        OnlineRes_ShellHooks().loadGlobalResources();
        OnlineBoards_ShellHooks().loadGlobalResources();
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0,     kNetStepIconSheet0 + 1, kNetStepIconSheet0 + 2,
                                  kNetStepIconSheet0 + 3, kNetStepSystemFont,     kNetStepPatternUsers,
                                  kNetStepMenuPattern,    kNetStepReplayPattern,  kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        NetBgView_Reset();
    }
    void TearDown() override {
        g_NetItemBoards.ReleaseAll();
        g_NetMenuRes.Release(kNetReleaseAll);
        PlayerBoardTables_ReleaseAll();
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Draws over the online background, keeps the picture under the name
    // and reads it back.
    void Keep(const char* name, const std::function<void()>& queue) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            queue();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    uint32_t At(int32_t x, int32_t y) const { return picture.argb[size_t(y) * 1280 + size_t(x)]; }
    // Pixels of the rectangle brighter than the background's dark blue in
    // some channel: plates' rims, rules, hints and cards.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y);
                n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 150;
            }
        return n;
    }
    // Pixels of the rectangle that differ from the background: it runs in
    // bands across the screen, the same along a row, so the left edge of a
    // row is the background there.
    int32_t Covered(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = At(x, y), bg = At(0, y);
                int32_t most = 0;
                for (const int shift : {0, 8, 16})
                    most = std::max(most, std::abs(int32_t(c >> shift & 0xFF) - int32_t(bg >> shift & 0xFF)));
                n += most > 12;
            }
        return n;
    }
    static void OpenFully(const std::function<void()>& update) {
        for (int32_t frame = 0; frame < 10; ++frame) update();
    }
    // A card of the store, the player's own layout in one of the looks.
    static void FillCard(int32_t id, int32_t look, const char* name) {
        CPlayerBoard& card = *g_NetItemBoards.Card(id);
        card.layoutKind = 0;
        card.partId = {look, look, look, look};
        std::snprintf(card.nameText, sizeof card.nameText, "%s", name);
        std::snprintf(card.titleText, sizeof card.titleText, "Wanderer of the Dawn");
        card.matches = 120;
        card.wins = 78;
        card.relation = 1;
        g_NetItemBoards.LoadItemNow(id);
    }

    fs::path shots;
    ImagePixels picture;
};

TEST_F(BoardsPicture, TheOnlineResourcesBuildTheWindowsAndLetGoOfThemAgain) {
    EXPECT_TRUE(NetRankingWindow_HasData());
    EXPECT_TRUE(NetSortWindow_Loaded(NetSortWindowKind::Ranking));
    EXPECT_TRUE(NetSortWindow_Loaded(NetSortWindowKind::Replay));
    EXPECT_TRUE(NetReplayHeader_Loaded());
    EXPECT_TRUE(NetQuickFadeWindow_ManagerClaimed());
    EXPECT_TRUE(NetBoardAnimSlot_Claimed());
    g_NetMenuRes.Release(kNetReleaseAll);
    EXPECT_FALSE(NetRankingWindow_HasData());
    EXPECT_FALSE(NetSortWindow_Loaded(NetSortWindowKind::Ranking));
    EXPECT_FALSE(NetSortWindow_Loaded(NetSortWindowKind::Replay));
    EXPECT_FALSE(NetReplayHeader_Loaded());
    EXPECT_FALSE(NetQuickFadeWindow_ManagerClaimed());
    EXPECT_FALSE(NetBoardAnimSlot_Claimed());
}

TEST_F(BoardsPicture, TheRankingBoardsWindowsOverTheOnlineBackground) {
    NetFadeBar bar;
    NetPatternWindow index;
    NetSharedPatternWindow sort(NetSortWindowKind::Ranking);
    bar.Open();
    index.Open();
    sort.Open();
    OpenFully([&] {
        bar.Update();
        index.Update();
        sort.Update();
    });
    ASSERT_EQ(sort.fade.state, kNetBoardFadeOpen);
    Keep("ranking_board_windows.png", [&] {
        index.Draw();
        bar.Draw();
        NetRankingSortWindow_Draw(sort);
    });
    // The index plate's gold rule across its top, below where the header
    // band ends (y 89) and nothing of it above, the bar under it and the
    // sort plate in the top right corner with its hints; the middle of the
    // screen is the background alone.
    EXPECT_GT(Bright(230, 90, 1050, 98), 800) << "index plate";
    EXPECT_EQ(Bright(230, 60, 920, 90), 0) << "the index plate above the header band's end";
    EXPECT_GT(Bright(230, 150, 1050, 162), 800) << "separator bar";
    EXPECT_GT(Bright(930, 30, 975, 72), 40) << "L1 hint";
    EXPECT_GT(Bright(1218, 30, 1262, 72), 40) << "R1 hint";
    EXPECT_EQ(Bright(500, 300, 800, 500), 0);
}

TEST_F(BoardsPicture, TheReplayBoardsBackdropAndSortWindow) {
    NetSharedPatternWindow sort(NetSortWindowKind::Replay);
    sort.Open();
    OpenFully([&] { sort.Update(); });
    Keep("replay_board_windows.png", [&] {
        NetReplayHeader_Update();
        NetReplayHeader_Draw();
        NetReplaySortWindow_Draw(sort);
    });
    // The backdrop's rim down its left and right edges, the header's gold
    // rule, the sort window's hints.
    EXPECT_GT(Bright(188, 200, 196, 600), 300) << "backdrop rim, left";
    EXPECT_GT(Bright(1084, 200, 1092, 600), 300) << "backdrop rim, right";
    EXPECT_GT(Bright(220, 155, 1060, 160), 800) << "header rule";
    EXPECT_GT(Bright(552, 82, 600, 126), 40) << "L1 hint";
    EXPECT_GT(Bright(840, 82, 888, 126), 40) << "R1 hint";
}

TEST_F(BoardsPicture, ThePlayerInformationBackdrop) {
    CPaniData_AnimeManager owner;
    NetPlayerInfoParts parts;
    parts.Load(&owner, &g_NetMenuRes.patMenu.data);
    Keep("player_info_backdrop.png", [&] { parts.Draw(384, 264, 100); });
    EXPECT_GT(Bright(384, 300, 392, 440), 100) << "rim, left";
    EXPECT_GT(Bright(400, 312, 880, 318), 400) << "title band's rule";
    parts.Release();
}

TEST_F(BoardsPicture, TheCardBesideTheMenusAndASwitchToACardNotYetReady) {
    FillCard(3, 0, "Kestrel");
    FillCard(5, 1, "Marlow");
    NetFourSlotAnim anim;
    anim.Open(0);
    for (int32_t frame = 0; frame < 10; ++frame) anim.Step();
    ASSERT_EQ(anim.state, 2);
    Keep("four_slot_card.png", [&] { anim.Update(101); });
    EXPECT_GT(Bright(755, 415, 1267, 591), 2000) << "the card at (755, 415)";
    EXPECT_GT(Covered(755, 415, 765, 591), 500) << "its left edge";
    EXPECT_EQ(Covered(600, 400, 750, 600), 0);

    // Kind 1's slot shows card 1, not ready: its fallback card 5 comes in.
    anim.RequestSwitch(1);
    for (int32_t frame = 0; frame < 9; ++frame) anim.Step();
    ASSERT_EQ(anim.currentSlot, 1);
    ASSERT_EQ(anim.slots[1].state, 1);
    ASSERT_EQ(anim.slots[3].state, 4);
    Keep("four_slot_switch.png", [&] { anim.Update(101); });
    EXPECT_EQ(anim.slots[1].DrawnCard(), 5);
    // Part way in: still to the right of its resting place, and faint.
    const int32_t left = int32_t(anim.slots[1].xMover.pos);
    ASSERT_GT(left, 780);
    EXPECT_EQ(Covered(755, 415, left - 2, 591), 0);
    EXPECT_GT(Covered(left, 415, 1280, 591), 2000);
    EXPECT_LT(Bright(left, 415, 1280, 591), 200);
}

}  // namespace
