// The list of found rooms and the player-match menu screen frame by frame,
// with scripted menu pads and the room list of the player-match rooms faked
// on the far side of the search-result relay: it fills the room row table,
// runs the relay as the room list does each frame, records what reaches it
// and answers. Checked: six rows at a time with wrapping and held repeats,
// a room that cannot be chosen taking no decide and no cue, the refused and
// the confirmed choice, cancel, the new-search button with the renewal, the
// info window's pages for the highlighted room, and the menu screen's
// sub-screens, endings and music loader.
#include "../online_screens_fixture.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "../../res/held_menu_pads.h"
#include "flow/scene_fade.h"
#include "online/dialogs/search_result_relay.h"
#include "online/screens/player_match/menu_screen.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_menu_bg.h"
#include "scene/scene_resource_thread.h"
#include "support/menu_cues.h"

namespace {

// Numpad digits again, here as uint8_t to match the direction parameter of Frame and Press.
constexpr uint8_t kDown = 2, kUp = 8, kRight = 6;
using Event = std::pair<int32_t, int32_t>;
using Events = std::vector<Event>;

// The room list as this screen meets it: the row table and the relay's
// room-list side, run once a frame.
class FakeRoomList {
public:
    // The row table and the relay are globals, so both are put in a known state here and again in
    // the destructor. Otherwise rows or an open relay would reach the next test.
    FakeRoomList() {
        g_NetRoomRowTable.Clear();
        g_PlayerMatchSearchResultSwitch.Open();
    }
    ~FakeRoomList() {
        g_NetRoomRowTable.Clear();
        g_PlayerMatchSearchResultSwitch.Close();
    }
    // Rows for n rooms, the search-result index 10 + i; `closed` rows
    // cannot be chosen (odd ones full, even ones with a failed join).
    void Fill(int32_t n, std::initializer_list<int32_t> closed = {}) {
        g_NetRoomRowTable.Clear();
        for (int32_t i = 0; i < n; ++i) {
            NetRoomSearchRow row;
            // The offset of 10 lets a test tell a result index from a row number: deciding on row
            // 2 has to send 12, not 2.
            row.resultIndex = 10 + i;
            std::snprintf(row.name, sizeof row.name, "Room %d", i);
            row.members = 1;
            row.capacity = 9;
            // Both ways of being closed come from the row's parity, so closing rows 1 and 2 covers
            // a full room and a failed join in one list.
            for (const int32_t c : closed) {
                if (c != i) continue;
                if (i % 2) row.full = 1;
                else row.entryState = kNetRoomRowJoinFailed;
            }
            g_NetRoomRowTable.Append(row);
        }
    }
    // Only queues the answer. The next Step passes it to the menu side, after that frame's Update
    // has already run, so the list acts on it one frame later. This is why tests run two frames
    // after an Answer.
    void Answer(int32_t kind) { g_PlayerMatchSearchResultSwitch.ResultOut().Push(kind, 0); }
    // One frame of the room list: what the screen sent, then the answers.
    void Step() {
        // The order matters: the screen's events are moved across and drained into heard first,
        // then the queued answers are sent back. An event is therefore heard in the frame that
        // sent it.
        CPlayerMatchSearchResultSwitch& relay = g_PlayerMatchSearchResultSwitch;
        relay.RelayMenuToResult();
        int32_t kind = 0, value = 0;
        while (relay.ResultIn().Pop(&kind, &value)) heard.push_back({kind, value});
        relay.RelayResultToMenu();
    }
    // Hands over the events and leaves the record empty, so each check sees only what came since
    // the last Take.
    Events Take() { return std::exchange(heard, {}); }

    Events heard;
};

// Drives the list against the faked room list. Each Frame sets the pads, updates the list and then
// steps the room list, so the two talk only through the relay and the shared row table.
class SearchResultListTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        SceneFade_Reset();
        NetMenuBg_Reset();
        LoadRecord();
        // The icon sheet and both pattern files must exist in the test folder before LoadNow runs
        // below.
        folder.WritePng("grpdat/Network/new/network_icon00.png", 256, 256);
        folder.Write("grpdat/Network/new/network00.pat",
                     ScreensPatternFile({"network_info_3line", "network_playerinfo000", "network_roominfo000"}));
        folder.Write("grpdat/System/cursor_ef00.pat",
                     ScreensPatternFile({"room_cursor_na_000", "room_cursor_ac_000", "room_cursor_ac_001",
                                         "room_cursor_ac_002", "room_cursor_ac_003"}));
        // The load is cut down to the three steps whose files were just written, so it asks for
        // nothing else.
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0, kNetStepMenuPattern, kNetStepCursorPattern};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
    }
    void TearDown() override {
        // The list is reset while the background, the fade and the base fixture's resources are
        // still there.
        list.Reset();
        NetMenuBg_Reset();
        SceneFade_Reset();
        OnlineScreensTest::TearDown();
    }
    // Update comes before Step, which gives the timing the tests count on: events are heard in the
    // same frame, answers are seen in the next.
    void Frame(std::initializer_list<int32_t> pressed = {}, uint8_t direction = 0) {
        HeldMenuPads_Set(pads, pressed, direction);
        list.Update();
        rooms.Step();
    }
    // Runs neutral frames only, so the state has to be reached without input. The limit turns a
    // list that hangs into a failure instead of an endless loop.
    void RunUntil(int32_t state, int32_t frames = 60) {
        for (int32_t i = 0; i < frames && list.state != state; ++i) Frame();
        ASSERT_EQ(list.state, state);
    }
    // Opened over n rooms and taking input, with the opening's events and
    // cues forgotten.
    void OpenOver(int32_t n, std::initializer_list<int32_t> closed = {}) {
        // The rows are in place before Open, so the list need not stay waiting for them. The
        // opening's cursor event would otherwise show up in the first check of each test.
        rooms.Fill(n, closed);
        list.Open(nullptr, nullptr);
        RunUntil(kPmResultInput);
        ASSERT_EQ(list.rowCount, n);
        rooms.Take();
        cues.Take();
    }
    // A fresh press of a direction, then one neutral frame.
    void Press(uint8_t direction) {
        // Without the neutral frame a second call would count as the same direction still held,
        // and would follow the repeat timing instead of moving at once.
        Frame({}, direction);
        Frame();
    }
    void PressButton(int32_t button) {
        Frame({button});
        Frame();
    }

    MenuPads pads;
    MenuCueRecorder cues;
    // Declared before the list and so destroyed after it, which keeps the relay open for as long
    // as the list exists.
    FakeRoomList rooms;
    CPlayerMatchSearchResultProcess list;
};

TEST_F(SearchResultListTest, OpensWithTheCursorEventAndShowsTheRowsOnceTheyCome) {
    list.Open(nullptr, nullptr);
    EXPECT_EQ(list.state, kPmResultOpening);
    RunUntil(kPmResultWaitingRows);
    // The cursor event for row 0 is sent on opening, even though the table is still empty.
    EXPECT_EQ(rooms.Take(), (Events{{kPmListCursor, 0}}));
    for (int32_t i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(list.state, kPmResultWaitingRows) << "no rows yet";
    rooms.Fill(3);
    RunUntil(kPmResultInput);
    EXPECT_EQ(list.rowCount, 3);
    // The rows start the intro, and the list's own room record is already filled from row 0
    // without any cursor move.
    EXPECT_EQ(list.visual.phase, kNetSearchResultIntro);
    EXPECT_STREQ(list.room.name, "Room 0");
    EXPECT_TRUE(list.room.Complete());
}

TEST_F(SearchResultListTest, SixRowsAtATimeWrapOnAFreshPressAndStopWhileHeld) {
    // The counts sit around the window of six: a single row, an exact fit, one row too many and a
    // long list.
    const struct {
        int32_t rows;
    } cases[] = {{1}, {6}, {7}, {32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        list.Reset();
        OpenOver(c.rows);
        // The top is the first row shown. With 7 rows it can reach 1 and with 32 rows 26, while
        // with six or fewer it stays at 0.
        const int32_t last = c.rows - 1, lastTop = std::max(c.rows - 6, 0);
        // Up from the first row wraps to the last with the last six shown.
        Frame({}, kUp);
        EXPECT_EQ(list.cursor, last);
        EXPECT_EQ(list.top, lastTop);
        EXPECT_EQ(list.state, lastTop > 0 ? kPmResultRunToLast : kPmResultInput) << "a run only when the top moved";
        Frame();
        EXPECT_EQ(list.state, kPmResultInput);
        // The cursor event carries the row number, such as 31 for the last of 32 rows, and not the
        // result index of the room. With a single row it is still sent, for row 0.
        EXPECT_EQ(rooms.Take(), (Events{{kPmListCursor, last}}));
        // With one row the wrap lands where it began, so no cursor cue is played.
        EXPECT_EQ(cues.Take(), c.rows > 1 ? std::vector<int32_t>{150} : std::vector<int32_t>{});
        // Held down on the last row stays there; a fresh press wraps to 0.
        for (int32_t i = 0; i < 40; ++i) Frame({}, kDown);
        EXPECT_EQ(list.cursor, last);
        Frame();
        Frame({}, kDown);
        EXPECT_EQ(list.cursor, 0);
        EXPECT_EQ(list.top, 0);
        Frame();
        rooms.Take();
        cues.Take();
    }
}

// Counts frames from 1 with down held throughout, and notes each frame on which the cursor moved.
TEST_F(SearchResultListTest, AHeldDirectionRepeatsAfterTwentyFramesEveryFourthFrameAndTheTopFollows) {
    OpenOver(32);
    std::vector<int32_t> movedOn;
    for (int32_t frame = 1; frame <= 40; ++frame) {
        const int32_t before = list.cursor;
        Frame({}, kDown);
        if (list.cursor != before) movedOn.push_back(frame);
    }
    // The press itself moves on frame 1. After the wait of 20 frames the first repeat falls on
    // frame 24 and then on every fourth, which makes six moves by frame 40.
    EXPECT_EQ(movedOn, (std::vector<int32_t>{1, 24, 28, 32, 36, 40}));
    EXPECT_EQ(list.cursor, 6);
    // Rows 0 to 5 fit without scrolling. The move on frame 40 reaches row 6, so the scroll offset
    // below is read on the very frame on which the top changed.
    EXPECT_EQ(list.top, 1) << "the seventh row brings the top down by one";
    EXPECT_EQ(list.visual.ScrollOffset(), -100);
    Frame();
    // Six separate presses, since held input would need far more frames to climb from row 6 to row
    // 0.
    for (int32_t i = 0; i < 6; ++i) Press(kUp);
    EXPECT_EQ(list.cursor, 0);
    EXPECT_EQ(list.top, 0);
}

TEST_F(SearchResultListTest, ARoomThatCannotBeChosenTakesNoDecideAndPlaysNoCue) {
    // Row 1 is full and row 2 has a failed join, so both reasons for refusing are tried.
    OpenOver(3, {1, 2});
    for (const int32_t row : {1, 2}) {
        SCOPED_TRACE(row);
        // The cursor can still stand on a closed row; only the decide is refused.
        for (int32_t i = 0; i < 3 && list.cursor != row; ++i) Press(kDown);
        ASSERT_EQ(list.cursor, row);
        // Drops the events and cues of the moves, so that the empty checks below speak of the
        // decide alone.
        rooms.Take();
        cues.Take();
        PressButton(pads.Decide());
        EXPECT_EQ(list.state, kPmResultInput);
        EXPECT_TRUE(cues.Take().empty());
        EXPECT_TRUE(rooms.Take().empty());
    }
}

TEST_F(SearchResultListTest, ARefusedChoiceReturnsToInputAndAConfirmedOneClosesWithResultOne) {
    // Two presses down lead to row 2, whose result index is 12. That is the value both decides
    // have to send.
    OpenOver(8);
    Press(kDown);
    Press(kDown);
    rooms.Take();
    cues.Take();
    Frame({pads.Decide()});
    // A decide does not close the list. It waits in this state until the owner of the rooms
    // refuses or confirms.
    EXPECT_EQ(list.state, kPmResultAnswer);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    EXPECT_EQ(rooms.Take(), (Events{{kPmListDecided, 12}}));
    // Renewals while the answer is awaited are dropped; the refusal is not.
    rooms.Answer(kPmOwnerRenew);
    Frame();
    Frame();
    EXPECT_EQ(list.state, kPmResultAnswer);
    rooms.Answer(kPmOwnerRefused);
    Frame();
    Frame();
    EXPECT_EQ(list.state, kPmResultInput);
    EXPECT_EQ(list.cursor, 2);

    // The same row can be decided again straight after a refusal, and the same index goes out.
    Frame({pads.Decide()});
    EXPECT_EQ(rooms.Take(), (Events{{kPmListDecided, 12}}));
    rooms.Answer(kPmOwnerConfirmed);
    Frame();
    Frame();
    EXPECT_EQ(list.state, kPmResultClosing);
    RunUntil(kPmResultFinished);
    EXPECT_EQ(list.result, kPmResultChosen);
    // The closing event goes out once, and no further cursor or decide event comes with it.
    EXPECT_EQ(rooms.Take(), (Events{{kPmListClosedChosen, 0}}));
}

TEST_F(SearchResultListTest, CancelClosesWithResultTwoFromTheListAndWhileWaitingForRows) {
    for (const bool withRows : {true, false}) {
        SCOPED_TRACE(withRows);
        // The second pass starts from a list that the first has left finished, so it has to be
        // reset before it is opened again.
        list.Reset();
        if (withRows) {
            OpenOver(4);
        } else {
            // An empty table holds the list in its waiting state, where cancel must work just as
            // it does with rows.
            rooms.Fill(0);
            list.Open(nullptr, nullptr);
            RunUntil(kPmResultWaitingRows);
            rooms.Take();
            cues.Take();
        }
        Frame({pads.Cancel()});
        EXPECT_EQ(list.state, kPmResultClosing);
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
        RunUntil(kPmResultFinished);
        EXPECT_EQ(list.result, kPmResultCancelled);
        EXPECT_EQ(rooms.Take(), (Events{{kPmListClosedCancelled, 0}}));
    }
}

// Leaving the list while a header the screens asked for is still pending
// marks the band shown; with nothing pending the band is left alone.
TEST_F(SearchResultListTest, ClosingMarksAStillPendingHeaderShown) {
    NetHeaderAnim& header = NetHeaderAnim::Instance();
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending);
        list.Reset();
        header.Reset();
        // Set by hand after the reset, in place of a screen asking for a header.
        header.pending = pending;
        OpenOver(4);
        // Makes sure that opening the list did not mark the band, so the check below can only be
        // met by the closing.
        ASSERT_FALSE(header.shown);
        Frame({pads.Cancel()});
        ASSERT_EQ(list.state, kPmResultClosing);
        EXPECT_EQ(header.shown, pending);
        EXPECT_EQ(header.state, 0) << "no band is opened by it";
    }
    header.Reset();
    // The header is a single shared instance and the last pass left this true, so it is cleared
    // for the tests that follow.
    header.pending = false;
}

TEST_F(SearchResultListTest, TheNewSearchButtonWaitsForTheRenewalAndItsReadiness) {
    OpenOver(5);
    PressButton(CPlayerMatchSearchResultProcess::kNewSearchButton);
    // The button only sends a request. The list stays in input with no cue, because the search is
    // renewed only once the owner answers.
    EXPECT_EQ(rooms.Take(), (Events{{kPmListNewSearch, 0}}));
    EXPECT_TRUE(cues.Take().empty());
    EXPECT_EQ(list.state, kPmResultInput);
    rooms.Answer(kPmOwnerRenew);
    // The rows go away before the renewal reaches the list, so it finds an empty table when it
    // starts renewing.
    g_NetRoomRowTable.Clear();
    Frame();
    Frame();
    EXPECT_EQ(list.state, kPmResultRenewing);
    EXPECT_EQ(list.rowCount, 0);
    // The decide cue sounds when the renewal is taken up, not when the button is pressed.
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    // An empty table with no ready answer must not end the renewal, however many frames pass.
    for (int32_t i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(list.state, kPmResultRenewing);
    rooms.Fill(2);
    // New rows and the ready answer are given together. The list then returns to input with the
    // cursor on row 0.
    rooms.Answer(kPmOwnerReady);
    RunUntil(kPmResultInput);
    EXPECT_EQ(list.rowCount, 2);
    EXPECT_EQ(list.cursor, 0);
}

TEST_F(SearchResultListTest, WithNoRowsOnlyCancelAndTheNewSearchButtonAct) {
    list.Open(nullptr, nullptr);
    RunUntil(kPmResultWaitingRows);
    rooms.Take();
    // Neither a move nor a decide may send an event while there is no row to act on.
    Press(kDown);
    PressButton(pads.Decide());
    EXPECT_EQ(list.state, kPmResultWaitingRows);
    EXPECT_TRUE(rooms.Take().empty());
    EXPECT_TRUE(cues.Take().empty());
    PressButton(CPlayerMatchSearchResultProcess::kNewSearchButton);
    EXPECT_EQ(rooms.Take(), (Events{{kPmListNewSearch, 0}}));
    // The draw list is emptied first, so that only what this one Draw queues is looked at.
    DrawList_Reset(nullptr);
    list.Draw();
    EXPECT_TRUE(TakeLayer(kNetSearchResultScrollLayer).empty()) << "no scroll bar without rows";
}

TEST_F(SearchResultListTest, TheHighlightedRoomsRulesTurnTheirPagesAndFollowTheCursor) {
    rooms.Fill(2);
    // Written straight into the shared table before the list opens. Row 0 keeps its unchanged
    // rules and serves as the one-page case.
    NetRoomSearchRow& busy = g_NetRoomRowTable.rows[1];
    // Seven listed lines: six rules changed and the note.
    for (const int32_t value : {0, 1, 2, 4, 5, 6}) busy.conditions[size_t(value)] = 1;
    list.Open(nullptr, nullptr);
    RunUntil(kPmResultInput);
    // Gives the info window time to open fully before its state and its pages are checked.
    for (int32_t i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(list.visual.info.state, kNetRoomInfoOpen);
    EXPECT_EQ(NetRoomInfoWindow::PageCount(list.room), 1);
    Press(kDown);
    // The info window reads list.room, so this record has to change with the cursor before the
    // page count can.
    EXPECT_EQ(list.room.conditions[0], 1) << "the record follows the cursor";
    EXPECT_EQ(NetRoomInfoWindow::PageCount(list.room), 2);
    // Right turns the page from 0 to 1 and leaves the cursor on the same room.
    Press(kRight);
    EXPECT_EQ(list.visual.info.Page(), 1);
    DrawList_Reset(nullptr);
    list.Draw();
    EXPECT_EQ(TakeLayer(kNetSearchResultScrollLayer).empty(), false) << "the scroll bar";
}

// Reuses the list fixture for its pads, patterns and faked room list. The inherited list is never
// opened here: the screen brings its own in results, so the tests update the screen and step the
// rooms themselves.
class PlayerMatchMenuScreenTest : public SearchResultListTest {
protected:
    void TearDown() override {
        // Ends the sub-screens, and the music thread if one is running, before the base fixture
        // takes away what they use.
        screen.Clear();
        SearchResultListTest::TearDown();
    }
    NetPlayerMatchMenuScreen screen;
};

TEST_F(PlayerMatchMenuScreenTest, OpenRunsTheAskedSubScreenAndIsShowingNamesIt) {
    const struct {
        int32_t open, kind;
        uint8_t settle;
    } cases[] = {{kPmOpenMenu, kPmScreenRootMenu, 0},
                 {kPmOpenResults, kPmScreenResults, 0},
                 {kPmOpenRoom, kPmScreenRoom, 0},
                 {kPmOpenRoomSettled, kPmScreenRoom, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        rooms.Take();
        screen.Open(c.open, nullptr, nullptr);
        EXPECT_EQ(screen.kind, c.kind);
        EXPECT_FALSE(screen.done);
        // The expected kinds are 1 for the root menu, 2 for the results and 3 for the room. Item 7
        // stands for any other number, which is answered in the same way as the room.
        for (const int32_t item : {int32_t(kPmItemRootMenu), int32_t(kPmItemResults), int32_t(kPmItemRoom), 7})
            EXPECT_EQ(screen.IsShowing(item), screen.kind == (item == 0 ? 1 : item == 1 ? 2 : 3)) << item;
        // A single update is enough to take the sub-screen through its opening. The step after it
        // lets the faked room list hear what was sent.
        screen.Update();
        rooms.Step();
        if (c.open == kPmOpenResults) {
            // The cursor event has to arrive through the relay as it does from a list opened on
            // its own. The table is empty, so the list then waits.
            EXPECT_EQ(rooms.Take(), (Events{{kPmListCursor, 0}}));
            EXPECT_EQ(screen.results.state, kPmResultWaitingRows) << "opened, then waiting for rows";
        }
        if (c.kind == kPmScreenRoom) {
            EXPECT_EQ(screen.value, NetPlayerMatchMenuScreen::kRoomValue);
            EXPECT_EQ(screen.room.settleFlag, c.settle);
            EXPECT_NE(screen.room.state, kRoomProcIdle);
        }
        if (c.kind == kPmScreenRootMenu) {
            EXPECT_EQ(screen.rootMenu.state, kPmRootOpening);
        }
    }
    // Clear names the root menu as the kind again, whatever ran last, and leaves the room idle.
    screen.Clear();
    EXPECT_EQ(screen.kind, kPmScreenRootMenu);
    EXPECT_EQ(screen.room.state, kRoomProcIdle);
}

// The room screen opens with the session's room flag, not a fixed 0: set,
// the room shows under the cover already up and only fades in; the flag
// outlives Clear, and either variant takes it.
TEST_F(PlayerMatchMenuScreenTest, TheRoomOpensWithTheSessionsRoomFlag) {
    for (const uint8_t flag : {uint8_t(0), uint8_t(1)})
        for (const int32_t open : {int32_t(kPmOpenRoom), int32_t(kPmOpenRoomSettled)}) {
            SCOPED_TRACE(testing::Message() << int(flag) << " " << open);
            // Set before Open, which hands the flag to the room's visual. Setting it later would
            // miss the choice of the first fade.
            screen.roomFlag = flag;
            screen.Open(open, nullptr, nullptr);
            EXPECT_EQ(screen.roomFlag, flag) << "Clear keeps it";
            EXPECT_EQ(screen.room.visual.roomFlag, flag);
            // With the flag at 1 the room starts by fading in. At 0 it first fades out and opens
            // under the cover.
            EXPECT_EQ(screen.room.visual.state, flag ? kRoomScreenFadingIn : kRoomScreenFadingOutToOpen);
        }
    screen.roomFlag = 0;
}

TEST_F(PlayerMatchMenuScreenTest, TheRootMenusOutcomesOneToFourAndTheListsResultsEndTheScreen) {
    // Four outcomes of the root menu and two results of the list end the screen. A menu closed by
    // its owner and a list without a result finish too, but leave the screen on that sub-screen.
    const struct {
        int32_t open, ending;
        bool ends;
    } cases[] = {{kPmOpenMenu, kPmRootSearchDone, true},    {kPmOpenMenu, kPmRootCreateDone, true},
                 {kPmOpenMenu, kPmRootThirdChoice, true},   {kPmOpenMenu, kPmRootCancelled, true},
                 {kPmOpenMenu, kPmRootClosedByOwner, false}, {kPmOpenResults, kPmResultChosen, true},
                 {kPmOpenResults, kPmResultCancelled, true}, {kPmOpenResults, kPmResultNone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " " << c.ending);
        screen.Open(c.open, nullptr, nullptr);
        if (c.open == kPmOpenMenu) {
            // The finished state is written in directly instead of being played through, so the
            // test covers only how Update reads each ending.
            screen.rootMenu.state = kPmRootFinished;
            screen.rootMenu.outcome = c.ending;
        } else {
            screen.results.state = kPmResultFinished;
            screen.results.result = c.ending;
        }
        screen.Update();
        EXPECT_EQ(screen.done, c.ends);
        // An ended screen takes a kind of its own, so IsShowing no longer matches the sub-screen
        // that finished.
        EXPECT_EQ(screen.kind, c.ends ? kPmScreenEnded : c.open == kPmOpenMenu ? kPmScreenRootMenu : kPmScreenResults);
        EXPECT_FALSE(screen.IsShowing(kPmItemRoom));
    }
}

TEST_F(PlayerMatchMenuScreenTest, TheResultListsClosingDrawsAndTheLeftRoomDrawsNothing) {
    screen.Open(kPmOpenRoom, nullptr, nullptr);
    // Put straight into a left state, in which nothing of the room may be queued.
    screen.room.state = kRoomProcLeftA;
    DrawList_Reset(nullptr);
    screen.Draw();
    EXPECT_TRUE(QueuedPieces().empty());

    rooms.Fill(3);
    screen.Open(kPmOpenResults, nullptr, nullptr);
    // RunUntil drives the fixture's own list, so the screen needs this loop of its own, in the
    // same order of pads, update and step.
    for (int32_t i = 0; i < 60 && screen.results.state != kPmResultInput; ++i) {
        HeldMenuPads_Set(pads, {}, 0);
        screen.Update();
        rooms.Step();
    }
    ASSERT_EQ(screen.results.state, kPmResultInput);
    DrawList_Reset(nullptr);
    screen.Draw();
    // Shows that the list does draw while it is active. Without this the empty result after it
    // finishes would prove little.
    EXPECT_FALSE(TakeLayer(kNetSearchResultScrollLayer).empty());
    screen.results.state = kPmResultFinished;
    DrawList_Reset(nullptr);
    screen.Draw();
    EXPECT_TRUE(QueuedPieces().empty()) << "a finished list draws nothing";
}

TEST_F(PlayerMatchMenuScreenTest, TheMusicLoaderRunsOnItsThreadBeforeTheRootMenuAndClearJoinsIt) {
    // A track set before Open puts the music loader in front of the root menu. The other tests set
    // none and go straight to the menu.
    screen.musicTrack = 1;
    screen.Open(kPmOpenMenu, nullptr, nullptr);
    EXPECT_EQ(screen.kind, kPmScreenMusic);
    EXPECT_FALSE(screen.IsShowing(kPmItemRootMenu));
    // The loader works on a real thread, so frames alone do not measure its time. The pause of a
    // millisecond gives it up to 2000 rounds, about two seconds or more.
    for (int32_t i = 0; i < 2000 && screen.kind == kPmScreenMusic; ++i) {
        screen.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(screen.kind, kPmScreenRootMenu);
    EXPECT_EQ(screen.music.state, kNetBgmLoaderIdle);
    // The thread must have ended by the time the root menu takes over, and not merely have
    // delivered its result.
    EXPECT_FALSE(SceneResourceThread_IsRunning(&screen.music.thread));
    EXPECT_EQ(screen.rootMenu.state, kPmRootOpening);
    // Cleared while the loader runs: its thread is joined at once.
    screen.Open(kPmOpenMenu, nullptr, nullptr);
    screen.Clear();
    // Checked straight after Clear with no waiting loop, so the join has to happen inside Clear
    // itself.
    EXPECT_FALSE(SceneResourceThread_IsRunning(&screen.music.thread));
    EXPECT_EQ(screen.kind, kPmScreenRootMenu);
}

}  // namespace
