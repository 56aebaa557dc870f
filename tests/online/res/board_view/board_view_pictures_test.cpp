// The board view as a player sees it over the staged sample game, in a
// headless window, driven with the menu pad and kept as screenshots: the
// profile with the player's id inside the window and clear of the profile
// picture, the card with its rows, counts and favourite fighter
// (board-profile.png), the fighters played sorted by the count of battles
// under their headings (board-fighters.png), the first fighter's results
// against each opponent under the fighter chooser (board-opponents.png)
// and the help page (board-help.png), all from one player's downloaded
// record.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../held_menu_pads.h"
#include "chara/colours/color_edit_info.h"
#include "files/file_text.h"
#include "online/res/board_loader.h"
#include "online/res/board_view/board_view.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "online/rows/rows_shell_hooks.h"
#include "online/ui/net_font.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_player_text.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/queued_pieces.h"
#include "support/online_pictures.h"
#include "support/staged_screens.h"

namespace {

// The fixture loads the menu's resources, the card tables and the colour data, then starts a real
// view on a sample record and steps it until its tabs are open. Tests turn to a tab with ToTab and
// check it in one of two ways. Keep draws into the window, stores the picture and lets Bright
// count lit pixels in a rectangle; Queued draws into the list only and hands back the pieces with
// their places and colours. The record stays a fixture member that the open view points at, so
// some tests change it between draws.
constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kLayerBase = 30;
constexpr int32_t kSortButton = 8;
constexpr uint64_t kMirelle = 76561198000000123ull;

// Any other id gets an empty name. SetUp installs this as the persona lookup and TearDown takes it
// out again.
std::string MirelleByName(uint64_t id) { return id == kMirelle ? "Mirelle" : ""; }

// Kesra played 31 battles (19 won), Ombrel 58 (40 won); Kesra met Kesra 9
// times and Ombrel 22 times; both counted on the third tab.
BoardRecord SampleRecord() {
    BoardRecord record;
    BoardCharaEntry& kesra = record.entries[0];
    kesra.value = 1520;
    kesra.countA[kBoardTotalsId] = 31;
    kesra.countB[kBoardTotalsId] = 2;
    kesra.countC[kBoardTotalsId] = 12;
    kesra.nameEntry = NetStatName{"", 31, 19};
    // The counts against each opponent add up to the total of 31: 9 against Kesra and 22 against
    // Ombrel.
    kesra.countA[0] = 9;
    kesra.countB[0] = 4;
    kesra.countA[1] = 22;
    kesra.countB[1] = 15;
    kesra.countD = 7;
    BoardCharaEntry& ombrel = record.entries[1];
    ombrel.value = 1380;
    ombrel.countA[kBoardTotalsId] = 58;
    ombrel.countB[kBoardTotalsId] = 5;
    ombrel.countC[kBoardTotalsId] = 20;
    ombrel.nameEntry = NetStatName{"", 58, 40};
    // Only the battles against Kesra are broken down here, so 30 of the 58 have an opponent.
    ombrel.countA[0] = 30;
    ombrel.countB[0] = 18;
    ombrel.countD = 11;
    // The totals entry is filled by hand and has to agree with the two fighters: 1520 + 1380 =
    // 2900 for the value, 31 + 58 = 89 battles and 19 + 40 = 59 won.
    BoardCharaEntry& totals = record.entries[kBoardTotalsId];
    totals.value = 2900;
    totals.countA[kBoardTotalsId] = 89;
    totals.nameEntry = NetStatName{"", 89, 59};
    std::snprintf(record.name, sizeof record.name, "%s", "Mirelle");
    std::snprintf(record.comment, sizeof record.comment, "%s", "%RED% <kg_return>");
    record.accountId = kMirelle;
    for (int16_t& part : record.cardParts) part = 1;
    // The card's rows: the points, the title (none), the last results (won,
    // won, lost).
    const uint8_t rows[3] = {1, 10, 6};
    std::copy(std::begin(rows), std::end(rows), record.groupBytes);
    record.groupWords[0] = 1380;
    // Three results packed two bits each, the first one lowest: 1 + 4 + 32 = 37, where 1 is a win
    // and 2 a loss.
    record.groupWords[6] = 1 + 1 * 4 + 2 * 16;
    record.profileChara = 1;
    record.favouriteChara = 1;
    record.favouriteValue = 1380;
    record.counters[0] = 12;   // player matches
    record.counters[1] = 8;    // of them won
    record.counters[2] = 27;   // level
    record.counters[3] = 89;   // under the picture
    record.counters[4] = 70;   // ranked matches
    record.counters[5] = 7;    // other matches
    // The view leaves its waiting state for the card and the tabs only on this status word.
    record.status = kBoardRecordReady;
    return record;
}

class BoardViewPictures : public GlPictureTest<kScreenW, kScreenH> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        NetFont_ResetState();
        g_SceneState.scene = kSceneOnlineMenu;
        OnlinePictures_StageFighters();
        // The list of steps has to be set before LoadNow, which works from it. The background, the
        // dot faces and the view's pages are built from what these steps load.
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepSystemFont,     kNetStepMenuPattern,    kNetStepWindowPattern,
                                  kNetStepCsvTables,      kNetStepProfileCharas};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(NetNetworkBg_Build(&g_NetMenuRes.patMenu.data));
        NetDotFace_LoadAll(g_NetMenuRes);
        ASSERT_TRUE(NetColorEditInfo_LoadFile(colourInfo));
        NetColorEditInfo_Parse(colourInfo);
        NetCharaImage_SetComposer(OnlinePictures_PresetComposer);
        ASSERT_GE(PlayerBoardTables_LoadAll(), 1);
        ASSERT_EQ(PlayerInfoItems_Load(), kPlayerInfoKinds);
        // The card's rows draw the points and marks as the game's start-up
        // has them draw.
        cardServices = PlayerBoard_Services();
        // The services were saved just above because this call puts others in their place;
        // TearDown hands the saved ones back.
        OnlineRows_ShellHooks().loadGlobalResources();
        NetMenu_SetPersonaLookup(MirelleByName);
        // The loader has to be running before the view starts, since OpenOnTabs expects a finished
        // card and not just open tabs.
        g_NetBoardLoader.Begin();
        NetBoardWindow_SetLayerBase(kLayerBase);
        OpenOnTabs();
    }
    void TearDown() override {
        // The view goes first, while the loader, the card tables and the menu resources it uses
        // are still there. The lookups and the composer are set back to null so that no later test
        // inherits them.
        view.Reset();
        g_NetBoardLoader.Shutdown();
        g_NetBoardLoader.Reset();
        PlayerBoardTables_ReleaseAll();
        PlayerInfoItems_Release();
        PlayerBoard_SetServices(cardServices);
        NetMenu_SetPersonaLookup(nullptr);
        NetCharaImage_SetComposer(nullptr);
        NetColorEditInfo_Reset(NetColorEditInfo_Get());
        NetDotFace_ReleaseAll(g_NetMenuRes);
        NetNetworkBg_Release();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Sets the whole pad state for one frame and updates the view once. A call without arguments
    // therefore releases everything that was held.
    void Step(std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        view.Update();
    }
    // Opened in mode 2 and waited for the record and the player's card.
    void OpenOnTabs() {
        view.Start(2, &record);
        // The limit of 400 frames turns a view that never opens into a failed check and not a
        // hang. Waiting for the card needs real time as well as frames, so those frames sleep for
        // 5 ms, about two seconds at most.
        for (int32_t frame = 0; frame < 400 && view.State() != kNetBoardViewTabs; ++frame) {
            Step();
            if (view.State() == kNetBoardViewCardWait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(view.State(), kNetBoardViewTabs);
        ASSERT_TRUE(view.card.IsReady()) << "the card from the sample's card tables";
    }
    void ToTab(int32_t tab) {
        // Turns right until the tab is reached, coming round past the last one if needed. The
        // empty step releases the direction so that the next one counts as a fresh press. There is
        // no frame limit, so the tab must be one the view can show.
        while (view.Tab() != tab) {
            Step({}, 6);
            Step();
        }
    }
    void Keep(const char* name) {
        // The background is drawn first so that the view lies on top of it.
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            view.Draw(true);
        });
        // Bright reads this copy, so a test has to call Keep before it and then measures the last
        // picture kept.
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // What one draw of the view queues, read back from the default list.
    std::vector<QueuedPiece> Queued() {
        view.Draw(true);
        std::vector<QueuedPiece> drawn = QueuedPieces();
        // The list is emptied after reading, so the next call returns only the pieces of its own
        // draw.
        DrawList_Reset(nullptr);
        return drawn;
    }
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return OnlinePictures_Bright(picture, x0, y0, x1, y1);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    FileText colourInfo;
    MenuPads pads;
    // Declared before the view, which keeps a pointer to it, so the record is destroyed after the
    // view.
    BoardRecord record = SampleRecord();
    NetBoardView view;
    PlayerBoardServices cardServices;
};

TEST_F(BoardViewPictures, TheProfileWithTheCardCountsAndFavouriteFighter) {
    Keep("board-profile.png");
    EXPECT_GT(Bright(570, 140, 1060, 330), 30) << "the player's card";
    EXPECT_GT(Bright(620, 230, 1000, 300), 30) << "the card's rows under the name";
    EXPECT_GT(Bright(113, 195, 200, 220), 20) << "the player's id";
    EXPECT_EQ(Bright(200, 180, 234, 240), 0) << "the id ends before the profile picture begins";
    EXPECT_GT(Bright(240, 140, 440, 430), 1000) << "the profile picture";
    // The strip is 700 pixels wide and 4 high, 2800 in all, so more than a third of it has to be
    // lit.
    EXPECT_GT(Bright(300, 92, 1000, 96), 1000) << "the window's top rule, just under the header band";
    EXPECT_GT(Bright(92, 92, 110, 96), 30) << "the window reaches left of the player's id";
    EXPECT_GT(Bright(1082, 92, 1188, 96), 200) << "and right of the name's end";
    EXPECT_GT(Bright(600, 365, 1060, 450), 30) << "the counts";
}

TEST_F(BoardViewPictures, FightersPlayedSortedByBattlesUnderTheirHeadings) {
    ToTab(kNetBoardTabFighters);
    // The first sort goes by value and would put Kesra's 1520 above Ombrel's 1380. One press moves
    // on to the battles, 58 against 31, and turns the order round, so the check on the first row
    // really depends on the key.
    Step({kSortButton});  // by the count of battles
    ASSERT_EQ(view.lists.charaSort, 1);
    ASSERT_EQ(view.lists.charas.count, 2);
    EXPECT_EQ(view.lists.charas.entries[0].index1, 1) << "Ombrel's 58 battles first";
    Keep("board-fighters.png");
    EXPECT_GT(Bright(560, 270, 1010, 295), 10) << "the column headings";
    EXPECT_GT(Bright(270, 310, 1010, 355), 30) << "the first row";
}

TEST_F(BoardViewPictures, ResultsOfTheFirstFighterAgainstEachOpponent) {
    ToTab(kNetBoardTabOpponents);
    // No fighter has been chosen yet, so the list belongs to the first one, Kesra, who met both
    // fighters.
    ASSERT_EQ(view.lists.opponents.count, 2);
    EXPECT_EQ(view.lists.opponents.entries[0].index1, 1) << "22 battles against Ombrel first";
    Keep("board-opponents.png");
    EXPECT_GT(Bright(440, 190, 840, 250), 30) << "the chooser";
}

TEST_F(BoardViewPictures, TheCountersPageListsEachFighterUnderTheCountHeading) {
    ToTab(kNetBoardTabCountersD);
    // Both fighters have a countD, 7 and 11, and so both get a row.
    ASSERT_EQ(view.lists.countersD.count, 2);
    Keep("board-counters.png");
    EXPECT_GT(Bright(500, 160, 780, 180), 10) << "the page's title";
    EXPECT_GT(Bright(600, 196, 680, 214), 5) << "the player's count under it";
    EXPECT_GT(Bright(480, 246, 800, 266), 10) << "the caption and count heading";
    EXPECT_GT(Bright(270, 280, 1010, 380), 30) << "the two fighters' rows";
}

TEST_F(BoardViewPictures, TheHelpPage) {
    ToTab(kNetBoardTabHelp);
    Keep("board-help.png");
    EXPECT_GT(Bright(340, 200, 1000, 400), 10) << "the help lines";
}

// Pieces of the colour whose top-left lies in the rectangle.
int32_t CountIn(const std::vector<QueuedPiece>& pieces, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                uint32_t colour) {
    // The left and top edges count as inside, the right and bottom ones do not. Colour 0 accepts
    // pieces of any colour.
    int32_t count = 0;
    for (const QueuedPiece& p : pieces)
        if (p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1 && (colour == 0 || p.colour == colour)) ++count;
    return count;
}

// A player who chose no profile picture, or one outside pictures 0-31,
// shows the default picture in its place.
TEST_F(BoardViewPictures, TheProfileNoteIsYellowAndAPictureOutsideZeroToThirtyOneIsTheDefaultOne) {
    const std::vector<QueuedPiece> shown = Queued();
    EXPECT_GT(CountIn(shown, 226, 480, 400, 510, 0xFFFFE800u), 0) << "ranking text 103 at (230, 487)";
    // The profile picture is recognised by its place and by being at least 200 wide, whichever
    // picture it shows.
    const auto picture = [](const QueuedPiece& p) { return p.x == 192 && p.y == 129 && p.w >= 200; };
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), picture), 1);
    // One number below the range, the first one past its end and one further out. The view stays
    // open and is simply drawn again after each change.
    for (int32_t chara : {-3, 32, 40}) {
        record.profileChara = chara;
        const std::vector<QueuedPiece> pieces = Queued();
        EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), picture), 1) << "profile picture " << chara;
    }
}

TEST_F(BoardViewPictures, AnOversizedCountShowsAsTheLimit) {
    // 999999 is the limit itself and serves as the pattern. A larger count and a negative one must
    // both lay out the same pieces.
    record.counters[3] = 999999;
    const std::vector<QueuedPiece> limit = Queued();
    record.counters[3] = 1234567;
    const std::vector<QueuedPiece> over = Queued();
    record.counters[3] = -1;
    const std::vector<QueuedPiece> negative = Queued();
    const auto under = [](const std::vector<QueuedPiece>& pieces) {
        std::vector<QueuedPiece::Place> places;
        // Looks only at the band below the profile picture where this count is drawn, so the other
        // pieces on the page have no say.
        for (const QueuedPiece& p : pieces)
            if (p.y >= 540 && p.y < 580 && p.x < 500) places.push_back(p.Where());
        return places;
    };
    // Without this check three empty lists would compare as equal and the test would pass with
    // nothing drawn.
    ASSERT_FALSE(under(limit).empty());
    EXPECT_EQ(under(over), under(limit));
    EXPECT_EQ(under(negative), under(limit));
}

TEST_F(BoardViewPictures, TheLoadingMessageWhileTheRecordSaysNoDataAndThePageLine) {
    record.status = kBoardRecordNoData;
    // The fixture has already opened the tabs, so the state is put back by hand to draw the
    // waiting page.
    view.state = kNetBoardViewWaiting;
    EXPECT_GT(CountIn(Queued(), 500, 330, 780, 372, 0), 0) << "ranking text 68 centred on (640, 351)";
    view.Update();
    EXPECT_EQ(view.State(), kNetBoardViewWaiting);
    // Tabs count from 0 and the line from 1, so tab 1 reads as page 2.
    EXPECT_EQ(NetBoardWindow_PageLine(1, 6), "Records  page 2 of 6   %DPAD_H% Turn the page");
    EXPECT_EQ(NetBoardWindow_TitleText(44, "Sort: by matches"),
              "Sort: by matches %DPAD_H% Tab  %DPAD_V% Scroll  %SQUARE% Sort  %OK% Close  %CANCEL% Back");
}

}  // namespace
