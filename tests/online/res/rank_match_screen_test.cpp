// The rank-match screen run frame by frame with scripted menu pads, a
// stand-in matching dialog (its module record set by hand) and the
// recording draw list: the leave step alone and its fade, the menu with the
// setting panel beside it, choosing an item and starting from the panel,
// cancelling the panel back to the menu, backing out, and the leave step
// restarted after a declined match.
#include "../ui/net_text_fixture.h"

#include <chrono>
#include <thread>
#include <vector>

#include "flow/scene_fade.h"
#include "online/matching/chara_pair_panel.h"
#include "online/matching/matching_dialog.h"
#include "online/res/music_choice.h"
#include "online/res/rank_match/rank_match_screen.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_select_cursor.h"
#include "replay/save/net_save_block.h"
#include "shell/scene_state.h"
#include "held_menu_pads.h"
#include "support/menu_cues.h"
#include "support/queued_pieces.h"

namespace {

// Each test owns a NetRankMatchScreen and advances it through Frame, which sets the pads and then
// runs one Update, so time here is a count of Frame calls. The checks read the state fields of the
// screen and of its menu, panel, list and leave step between those calls. Animations whose length
// does not matter go through RunUntil, while the leave fade is counted frame by frame. Scene, save
// data, music slot and matching dialog are globals shared by the tests, so the fixture sets them
// before a test opens a screen.
constexpr uint8_t kDown = 2;

class RankMatchScreenTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        SceneFade_Reset();
        g_SceneState.scene = kSceneOnlineMenu;
        NetSaveData_Reset();
        NetQuickFadeWindow_ClaimManager();
        NetHeaderAnim::Instance().state = 0;
        NetSelectCursor_ActivateSets();
        NetMatchingDialog_Reset();
        // With another slot here, opening the menu would go to the music state first, and
        // OpenMenuForInput expects the menu state straight after Open.
        g_NetMenuBgm.lastSlot = 0;
    }
    // Undoes SetUp in reverse order: the cursor sets and the window manager are released while the
    // draw list still exists, and the base fixture goes last.
    void TearDown() override {
        NetMatchingDialog_Reset();
        NetSelectCursor_ReleaseSets();
        NetQuickFadeWindow_ReleaseManager();
        NetSaveData_Reset();
        g_SceneState.scene = 0;
        SceneFade_Reset();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // The pads are set before Update, so a press acts in the same frame. The default arguments
    // mean no button and direction 0, which is how the tests let go of a key.
    void Frame(NetRankMatchScreen& screen, std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        screen.Update();
    }
    // Frames with nothing pressed until `done`; false after 300.
    template <typename Done>
    bool RunUntil(NetRankMatchScreen& screen, Done done) {
        // The condition is tested before each frame, so one that already holds costs no Update.
        for (int32_t frame = 0; frame < 300; ++frame) {
            if (done()) return true;
            Frame(screen);
        }
        // Tested once more so that a condition met by the 300th Update still counts.
        return done();
    }
    // Opened on the menu, through its opening, taking input.
    void OpenMenuForInput(NetRankMatchScreen& screen) {
        screen.Open(0, kNetRankEntryMenu, &caption, nullptr);
        ASSERT_EQ(screen.state, kNetRankScreenMenu);
        ASSERT_TRUE(RunUntil(screen, [&] { return screen.menu.state == 3; }));
        // One idle frame in the input state, after which the cues of the opening are dropped,
        // leaving the recorder to what the test itself causes.
        Frame(screen);
        cues.Take();
    }
    static std::vector<QueuedPiece> Drawn() {
        // The pieces are copied out before the list is emptied. Without the reset, the next call
        // would return the earlier frames' pieces again and the fade count would grow too large.
        std::vector<QueuedPiece> drawn = QueuedPieces();
        DrawList_Reset(nullptr);
        return drawn;
    }

    MenuPads pads;
    MenuCueRecorder cues;
    NetCaption caption;
};

TEST_F(RankMatchScreenTest, TheLeaveStepAloneFadesTheScreenToBlackOrLeavesAtOnce) {
    NetRankMatchScreen screen;
    screen.Open(1, kNetRankEntryLeave, &caption, nullptr);
    EXPECT_TRUE(screen.InLeaveStep());
    EXPECT_EQ(screen.restartFlag, 1);
    EXPECT_EQ(screen.menu.state, 0) << "no menu";
    EXPECT_EQ(screen.panel.state, 0) << "no panel";
    EXPECT_EQ(screen.list.state, kNetListIdle) << "no list";
    // The leave step needs two frames from Open to reach its waiting state, and requests are made
    // from there.
    Frame(screen);
    Frame(screen);
    ASSERT_EQ(screen.leave.state, kNetRankStepWaiting);
    screen.Draw();
    EXPECT_TRUE(Drawn().empty()) << "waiting draws nothing over the screen";

    screen.leave.RequestFade();
    std::vector<uint32_t> alphas;
    for (int32_t frame = 0; frame < 20; ++frame) {
        Frame(screen);
        // Leaves before drawing, so the rectangle of the faded state is not counted among the 12.
        // The limit of 20 frames leaves room to notice a fade that runs too long.
        if (screen.leave.state == kNetRankStepFaded) break;
        screen.Draw();
        for (const QueuedPiece& p : Drawn()) {
            EXPECT_EQ(p.Where(), (QueuedPiece::Place{0, 0, 1280, 720, 0, 0, 0, 0}));
            EXPECT_EQ(p.layer, kNetScreenFadeLayer);
            // The top byte of the colour is its alpha: 0xFF000000 shifted right by 24 gives 255,
            // fully opaque.
            alphas.push_back(p.colour >> 24);
        }
    }
    EXPECT_EQ(screen.leave.state, kNetRankStepFaded);
    ASSERT_EQ(alphas.size(), 12u) << "the fade rectangle for 12 frames";
    EXPECT_LT(alphas.front(), alphas.back());
    // The rectangle must still be drawn after the fade has ended, or the screen would show again
    // until its owner moves on.
    screen.Draw();
    const std::vector<QueuedPiece> black = Drawn();
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0].colour, 0xFF000000u) << "black once faded";

    NetRankMatchScreen leaving;
    leaving.Open(1, kNetRankEntryLeave, nullptr, nullptr);
    Frame(leaving);
    Frame(leaving);
    // The same two frames to the waiting state, then two more take the step to its end with no
    // caption and no fade request.
    leaving.leave.RequestLeave();
    Frame(leaving);
    Frame(leaving);
    EXPECT_EQ(leaving.leave.state, kNetRankStepLeft) << "a leave goes without a fade";
}

TEST_F(RankMatchScreenTest, TheMenuOpensItsThreeItemsBesideThePanel) {
    NetRankMatchScreen screen;
    OpenMenuForInput(screen);
    EXPECT_EQ(screen.menu.visual.items.count, 3);
    EXPECT_EQ(screen.menu.visual.help.kind, 2) << "the rank-match modes' descriptions";
    EXPECT_EQ(screen.menu.items.EntryCount(), 3);
    EXPECT_EQ(screen.menu.itemPanel.captionId, 4) << "select, decide and back: the items have no values to change";
    EXPECT_EQ(screen.panel.state, 2) << "the panel waits beside the menu";
    EXPECT_EQ(screen.panel.mode, 0);

    NetRankMatchScreen record1;
    record1.Open(1, kNetRankEntryMenu, nullptr, nullptr);
    EXPECT_EQ(record1.panel.mode, 1) << "entry mode 1 edits the second record";

    g_NetMenuBgm.lastSlot = 1;
    NetRankMatchScreen music;
    music.Open(0, kNetRankEntryMenu, &caption, nullptr);
    EXPECT_EQ(music.state, kNetRankScreenMusic) << "another screen's music plays: the menu's loads first";
    // The loader's thread runs in real time.
    for (int32_t frame = 0; frame < 5000 && music.state == kNetRankScreenMusic; ++frame) {
        Frame(music);
        // Gives the loader's thread time to run: 5000 frames with at least 1 ms each allow five
        // seconds or more, where bare updates could be over before the load is.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(music.state, kNetRankScreenMenu);
    EXPECT_EQ(music.menu.state, 1) << "then the menu opens";
    // Put back because the screens below are expected to open their menu without a music load.
    g_NetMenuBgm.lastSlot = 0;

    // A lent picture panel, told to close: the menu waits while it moves
    // and takes input once it stands open or has slid out.
    for (const int32_t pictureState : {2, 3, 4}) {
        SCOPED_TRACE(pictureState);
        // Declared before the screen that receives its address, so it is destroyed after that
        // screen.
        NetCharaPairPanel picture;
        picture.state = pictureState;
        NetRankMatchScreen lent;
        lent.Open(1, kNetRankEntryMenu, &caption, &picture);
        EXPECT_TRUE(picture.closeRequested);
        // The test never moves the picture on by itself. In state 3 the menu is held back and
        // RunUntil uses up its 300 frames and returns false; in states 2 and 4 the menu reaches
        // its input state.
        EXPECT_EQ(RunUntil(lent, [&] { return lent.menu.state == 3; }), pictureState != 3);
    }

    for (int32_t kind : {0, 5, -1}) {
        NetRankMatchScreen nothing;
        nothing.Open(0, kind, nullptr, nullptr);
        EXPECT_EQ(nothing.state, kNetRankScreenIdle) << "kind " << kind;
    }
}

TEST_F(RankMatchScreenTest, ChoosingSettingsHandsTheInputToThePanelWhoseStartAsksForTheSearch) {
    NetRankMatchScreen screen;
    OpenMenuForInput(screen);
    // One push down and an empty frame to let go move the cursor from item 0 to item 1.
    Frame(screen, {}, kDown);
    Frame(screen);
    ASSERT_EQ(screen.menu.items.Absolute(), 1);
    Frame(screen, {pads.Decide()});
    // The item at index 1 gives result 2. The value goes back to 0 when the panel is cancelled, so
    // a later choice starts from none.
    EXPECT_EQ(screen.menu.result, 2);
    EXPECT_EQ(screen.state, kNetRankScreenPanelInput);
    EXPECT_EQ(screen.panel.selectCursor, nullptr) << "the menu's cursor stays on its item";
    EXPECT_TRUE(screen.menu.visual.help.Hidden()) << "the panel's help line alone";
    EXPECT_EQ(screen.menu.visual.items.rows[0].dim, 1);
    EXPECT_EQ(screen.menu.visual.items.rows[1].dim, 0);
    // The panel goes from waiting (2) to taking input (4) over several frames, so the start button
    // is held back until then.
    ASSERT_TRUE(RunUntil(screen, [&] { return screen.panel.state == 4; }));
    Frame(screen, {kNetRoomPanelStartButton});
    ASSERT_TRUE(RunUntil(screen, [&] { return screen.panel.finished; }));
    EXPECT_EQ(screen.panel.result, kNetRoomExitStart);
    // The first element tells how the panel ended: 2 after a start, 3 after a cancel, 4 when it
    // was closed from outside.
    EXPECT_EQ(screen.panel.outcome[0], 2) << "the panel's answers, for the search";
    // The menu closes too; then the screen finishes for the owner's search.
    ASSERT_TRUE(RunUntil(screen, [&] { return screen.finished; }));
    EXPECT_EQ(screen.menu.state, 11);
    EXPECT_EQ(screen.result, kNetRankResultSearch);
    EXPECT_TRUE(screen.SearchAsked());
    EXPECT_EQ(screen.exitCode, 0);
}

// The menu's first and last items: the search at once with the panel's
// answers, and back, as the cancel key; each finishes only once the menu
// and the panel have closed.
TEST_F(RankMatchScreenTest, SearchAndBackCloseMenuAndPanelAndFinishWithTheirResult) {
    struct Case {
        int32_t downs;
        int32_t result;
        int32_t exitCode;
    };
    // Both items close through the same state and differ in what is left behind: index 0 gives the
    // search result with exit code 0, index 2 gives result 0 with the backed-out code.
    for (const Case& c : {Case{0, kNetRankResultSearch, 0}, Case{2, 0, kNetRankExitBackedOut}}) {
        SCOPED_TRACE(c.downs);
        NetRankMatchScreen screen;
        OpenMenuForInput(screen);
        for (int32_t i = 0; i < c.downs; ++i) {
            Frame(screen, {}, kDown);
            // The empty frame separates the pushes, so two downs count as two moves and end on
            // index 2.
            Frame(screen);
        }
        ASSERT_EQ(screen.menu.items.Absolute(), c.downs);
        Frame(screen, {pads.Decide()});
        EXPECT_EQ(screen.state, kNetRankScreenBackingOut);
        ASSERT_TRUE(RunUntil(screen, [&] { return screen.finished; }));
        EXPECT_EQ(screen.menu.state, 11);
        EXPECT_EQ(screen.panel.state, 8) << "the panel closed (and applied)";
        // The panel never took input here, so it ends as an abort does, with 4 and not the start's
        // 2, even when the search was chosen.
        EXPECT_EQ(screen.panel.outcome[0], 4);
        EXPECT_EQ(screen.result, c.result);
        EXPECT_EQ(screen.SearchAsked(), c.result == kNetRankResultSearch);
        EXPECT_EQ(screen.exitCode, c.exitCode);
    }
}

TEST_F(RankMatchScreenTest, CancellingThePanelReturnsToTheMenuWithThePanelInPlace) {
    NetRankMatchScreen screen;
    OpenMenuForInput(screen);
    Frame(screen, {}, kDown);
    Frame(screen);
    Frame(screen, {pads.Decide()});
    ASSERT_EQ(screen.state, kNetRankScreenPanelInput);
    ASSERT_TRUE(RunUntil(screen, [&] { return screen.panel.state == 4; }));
    // The cancel goes to the panel, which holds the input now. The screen itself must not back
    // out, only return to its menu state.
    Frame(screen, {pads.Cancel()});
    ASSERT_TRUE(RunUntil(screen, [&] { return screen.state == kNetRankScreenMenu; }));
    EXPECT_EQ(screen.panel.selectCursor, nullptr) << "the cursor taken back";
    EXPECT_FALSE(screen.menu.visual.help.Hidden()) << "the menu's help again";
    EXPECT_EQ(screen.panel.state, 2) << "reopened in place";
    for (const auto& row : screen.menu.visual.items.rows) EXPECT_EQ(row.dim, 0);
    EXPECT_EQ(screen.menu.state, 3) << "the menu takes input again";
    EXPECT_EQ(screen.menu.result, 0);
}

TEST_F(RankMatchScreenTest, BackingOutClosesMenuAndPanelTogetherAndFinishesOnlyOnceBothHaveClosed) {
    NetRankMatchScreen screen;
    OpenMenuForInput(screen);
    Frame(screen, {pads.Cancel()});
    EXPECT_EQ(screen.state, kNetRankScreenBackingOut);
    // The exit code is set in the frame of the cancel, well before the screen finishes, so an
    // owner must wait for the finished flag.
    EXPECT_EQ(screen.exitCode, kNetRankExitBackedOut);
    int32_t frames = 0;
    while (screen.state == kNetRankScreenBackingOut && frames < 300) {
        Frame(screen);
        ++frames;
        // Checked after every update: as long as the screen is unfinished at least one of the two
        // is still closing, so it has to finish in the very update that sees both closed (menu 11,
        // panel 8).
        if (screen.state != kNetRankScreenFinished) EXPECT_FALSE(screen.menu.state == 11 && screen.panel.state == 8);
        else EXPECT_TRUE(screen.menu.state == 11 && screen.panel.state == 8) << "both closed";
    }
    EXPECT_EQ(screen.state, kNetRankScreenFinished);
    EXPECT_TRUE(screen.finished);
    EXPECT_EQ(screen.result, 0);
    EXPECT_EQ(screen.menu.result, kNetRankMenuAborted);
}

TEST_F(RankMatchScreenTest, ADeclinedMatchRestartsTheLeaveStep) {
    struct Case {
        int32_t outcome;
        int32_t restartFlag;
        int32_t state;
    };
    // The leave step restarts only when the match was declined and the restart flag is 1. An
    // accepted match, or a decline with the flag at 0, stays in the matching state.
    for (const Case& c : {Case{kNetMatchingDeclined, 1, kNetRankScreenLeave},
                          Case{kNetMatchingAccepted, 1, kNetRankScreenMatching},
                          Case{kNetMatchingDeclined, 0, kNetRankScreenMatching}}) {
        SCOPED_TRACE(c.outcome);
        NetRankMatchScreen screen;
        screen.Open(1, kNetRankEntryLeave, nullptr, nullptr);
        Frame(screen);
        Frame(screen);
        // The matching state is forced and the dialog's record filled by hand, so the single frame
        // below meets a finished dialog. The flag is overwritten because Open has already set it
        // from its first argument.
        screen.state = kNetRankScreenMatching;
        screen.restartFlag = c.restartFlag;
        g_NetMatchingDialog.state = kNetMatchingFinished;
        g_NetMatchingDialog.result = c.outcome;
        Frame(screen);
        EXPECT_EQ(screen.state, c.state);
        if (c.state == kNetRankScreenLeave) EXPECT_EQ(screen.leave.state, kNetRankStepStarting);
        // The dialog record is global, and a finished result left in it would be there when the
        // next case opens its screen.
        NetMatchingDialog_Reset();
    }
}

TEST_F(RankMatchScreenTest, TheListKindShowsTheListAndItsCancelFinishesTheScreen) {
    NetRankMatchScreen screen;
    screen.Open(0, kNetRankEntryList, &caption, nullptr);
    EXPECT_EQ(screen.state, kNetRankScreenList);
    ASSERT_NE(screen.list.Shown(), nullptr) << "its own table";
    EXPECT_EQ(screen.list.EntryCount(), 0);
    // Stages the player's cancel: the code is stored before the close is requested, and the screen
    // finishes once the list has closed.
    screen.list.closeCode = kNetListCancelCode;
    screen.list.RequestClose(0);
    ASSERT_TRUE(RunUntil(screen, [&] { return screen.state == kNetRankScreenFinished; }));
    EXPECT_TRUE(screen.finished);
}

}  // namespace
