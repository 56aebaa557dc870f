// The player-match room list over scripted search results: rows from the
// rooms' settings (a room whose blocks do not read is not offered, and its
// row is reset), the window's events of one frame, nothing found, and a
// failed join marked.
#include "online/rooms/player_match_room_list.h"

#include <gtest/gtest.h>

#include "net/dialog/net_common_dialog.h"
#include "net/rooms/match_record.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "online/screens/search/room_row_table.h"
#include "found_room.h"
#include "scripted_managers.h"

namespace {

// Goes into both g_NetVersion and the rule18 of every room built here, so the player and the found
// rooms agree on it.
constexpr int32_t kListedVersion = 2;

// A line measurement that is over before it begins: it is never running and has 4000 ready on the
// first question, so no test depends on a real connection or on time passing.
class NoMeasure final : public NetLineMeasure {
public:
    void Start(uint64_t) override {}
    bool Running() override { return false; }
    bool Result(int32_t* value) override {
        *value = 4000;
        return true;
    }
};

class PlayerMatchRoomList : public ::testing::Test {
protected:
    // The version, the search condition and the dialog are globals that outlive a test, so each
    // test sets them afresh. The search code must be in place before a test calls Open, since a
    // list can already have its outcome when Open returns.
    void SetUp() override {
        g_NetVersion = kListedVersion;
        NetRoomSearchCond_Current() = NetRoomSearchCond();
        NetCommonDlg_CloseAndReset();
        managers.searchCode = 1;
    }
    void TearDown() override {
        NetCommonDlg_CloseAndReset();
        g_NetVersion = -1;
    }
    // Builds a found room from a setting whose comment is empty. Tests that need a damaged room
    // change the returned record afterwards.
    GameSessionRecord Room(uint64_t owner, const char* name) {
        NetRoomSetting setting;
        setting.SetName(name, "");
        setting.roomId = 1767225600;
        setting.rule18 = kListedVersion;
        return FoundRoom(owner, setting);
    }
    // Runs at most n frames and stops early once the list has finished, so a finished list is not
    // updated again.
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n && list.State() != kPmListFinished; ++i) list.Update();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the measure exists before the list receives it and outlasts the list.
    ScriptedManagers managers;
    NoMeasure measure;
    CNetworkPlayerMatchRoomList list{measure};
};

TEST_F(PlayerMatchRoomList, FoundRoomsBecomeRowsWithTheirSettings) {
    GameSessionRecord broken = Room(12, "Broken");
    // A wrong size is enough to make the first block unreadable, though its bytes are still those
    // of a good setting.
    broken.customData1Size = 7;
    // The broken room comes first on purpose: Alpha is then row 0 of the list but result 1 of the
    // search, which shows that a row keeps its place in the search results and not its place on
    // screen.
    managers.rooms = {broken, Room(11, "Alpha")};
    list.Open(false);
    Frames(3);
    ASSERT_EQ(list.State(), kPmListRows);
    EXPECT_EQ(list.Cursor(), 0);
    ASSERT_EQ(list.Rows().size(), 1u) << "a room whose blocks do not read is never offered";
    EXPECT_EQ(list.Rows()[0].resultIndex, 1);
    EXPECT_STREQ(list.Rows()[0].setting.name, "Alpha");
    EXPECT_TRUE(list.Rows()[0].settingRead);
    EXPECT_TRUE(list.Rows()[0].dateValid);
    EXPECT_EQ(list.Rows()[0].memberCount, 1);
    EXPECT_EQ(list.Rows()[0].memberLimit, 2) << "the found room's own limit, not its rank range's top";
    EXPECT_STREQ(g_NetRoomSetting.name, "Alpha") << "the room under the cursor is decoded";

    // The row of a room whose blocks do not read carries the reset setting.
    const NetPmRoomRow row = NetPmRoomRow_Build(0, &managers.rooms[0], managers.ownId);
    EXPECT_FALSE(row.settingRead);
    EXPECT_STREQ(row.setting.name, "");
    // The owner is 12, which is not the scripted player's own id.
    EXPECT_FALSE(row.ownerIsLocal);
}

TEST_F(PlayerMatchRoomList, TheWindowsEventsOfOneFrame) {
    managers.rooms = {Room(11, "Alpha"), Room(12, "Beta")};
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> events;
        int32_t state, result, cursor;
    };
    // The order within a frame counts. A cursor move to 1 and then a decide chooses row 1,
    // although the decide itself carries 0. A decide followed by a cursor move chooses nothing,
    // and neither does a decide while the cursor is at -1, on no row. In both of those cases the
    // list stays open.
    const Case cases[] = {
        {{{kPmEventCursor, 1}, {kPmEventCancel, 0}}, kPmListFinished, kPmListBack, 1},
        {{{kPmEventDecide, 0}, {kPmEventCursor, 1}}, kPmListRows, kPmListNoResult, 1},
        {{{kPmEventCursor, -1}, {kPmEventDecide, 0}}, kPmListRows, kPmListNoResult, -1},
        {{{kPmEventCursor, 1}, {kPmEventDecide, 0}}, kPmListFinished, kPmListChosen, 1},
        {{{kPmEventRefresh, 0}}, kPmListFinished, kPmListSearchAgain, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from a reset and reopened list, so the cursor and the result of the
        // case before do not carry over.
        list.Reset();
        list.Open(false);
        Frames(3);
        ASSERT_EQ(list.State(), kPmListRows);
        // All events are queued before the single update below, so they arrive in the same frame
        // and in the order given.
        for (const auto& [kind, value] : c.events) list.Switch().ResultIn().Push(kind, value);
        list.Update();
        EXPECT_EQ(list.State(), c.state) << c.events.size();
        EXPECT_EQ(list.Result(), c.result);
        EXPECT_EQ(list.Cursor(), c.cursor);
    }
    // Reopening for the last case put the cursor back on row 0, which decoded Alpha, and the
    // refresh did not touch it.
    EXPECT_STREQ(g_NetRoomSetting.name, "Alpha") << "the refresh left the decoded room as it was";
}

// The list window reads the rows from the room row table and talks through
// the process-wide switch: its decide (through the relay) chooses, and the
// list answers that the room was taken, which reaches the window's inbox.
TEST_F(PlayerMatchRoomList, TheListWindowReadsTheRowTableAndHearsItsDecidedRoomTaken) {
    managers.rooms = {Room(11, "Alpha"), Room(12, "Beta")};
    list.Open(false);
    Frames(3);
    ASSERT_EQ(list.State(), kPmListRows);
    list.Update();
    ASSERT_EQ(g_NetRoomRowTable.count, 2);
    EXPECT_STREQ(g_NetRoomRowTable.rows[0].name, "Alpha");
    // Both rooms read, so none is dropped and here the row and the result index agree.
    EXPECT_EQ(g_NetRoomRowTable.rows[0].resultIndex, 0);
    EXPECT_STREQ(g_NetRoomRowTable.rows[1].name, "Beta");
    EXPECT_EQ(g_NetRoomRowTable.rows[1].resultIndex, 1);
    EXPECT_TRUE(g_NetRoomRowTable.rows[0].Choosable());

    CPlayerMatchSearchResultSwitch& relay = g_PlayerMatchSearchResultSwitch;
    EXPECT_EQ(&list.Switch(), &relay);
    // These go in at the window's end of the switch, where the test above pushed straight into the
    // list's inbox. One update has to carry them across, act on them and send back the answer.
    relay.MenuOut().Push(kPmEventCursor, 1);
    relay.MenuOut().Push(kPmEventDecide, 1);
    list.Update();
    EXPECT_EQ(list.State(), kPmListFinished);
    EXPECT_EQ(list.Result(), kPmListChosen);
    EXPECT_EQ(list.Cursor(), 1);
    int32_t kind = -1;
    ASSERT_TRUE(relay.MenuIn().Pop(&kind, nullptr));
    EXPECT_EQ(kind, 2) << "the window hears that its room was taken";
    // Exactly one answer is sent: a second one would wait in the inbox and be taken for the answer
    // to a later decide.
    EXPECT_FALSE(relay.MenuIn().Pop(&kind, nullptr));

    list.Reset();
    EXPECT_EQ(g_NetRoomRowTable.count, 0) << "a reset list leaves no rows behind";
}

TEST_F(PlayerMatchRoomList, NothingFoundShowsItsMessageAndEndsBack) {
    managers.rooms = {};
    list.Open(false);
    // A search that found no room says so at once.
    EXPECT_EQ(list.State(), kPmListNoRoom);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNoRoom);
    // The close is requested again before each update, and the limit of 300 frames keeps the test
    // from hanging if the message never ends.
    for (int32_t i = 0; i < 300 && list.State() != kPmListFinished; ++i) {
        NetCommonDlg_RequestClose();
        list.Update();
    }
    EXPECT_EQ(list.Result(), kPmListBack) << "the message closed: back to the menu";
}

TEST_F(PlayerMatchRoomList, AFailedJoinMarksItsEntry) {
    managers.rooms = {Room(11, "Alpha")};
    list.Open(false);
    Frames(3);
    list.MarkFailed(0);
    // The mark is looked at after another frame, and the row must still be listed then, not
    // removed.
    list.Update();
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0].entryState, kPmEntryJoinFailed);
    EXPECT_EQ(list.ResultIndexOf(0), 0);
    // An index past the last row gives -1 and not a neighbouring result.
    EXPECT_EQ(list.ResultIndexOf(1), -1);
}

}  // namespace
