// The player-match controller over scripted session managers (the lobby
// controller and the room search run on them for real), scripted menus and
// scripted pads: a room created and a room found and joined, each failure
// with its message and where it lands, the cancel during the search wait,
// nothing found with its re-search, the tournament search, the external
// join and the ways a lobby given from outside cannot be joined, a state
// the controller never uses, and the room left by its menu over a room
// session of its own, the room's notices after a battle there, a lobby
// asked for from outside during the visit, the room left with the online
// menus, and the way back into the room after its battle or training.
#include "online/rooms/player_match_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/records/net_session_state.h"
#include "files/lang_path.h"
#include "net/dialog/net_common_dialog.h"
#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/player_session.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "net/rooms/match_record.h"
#include "online/res/player_match_tasks/room_task_fakes.h"
#include "online/rooms/invite_join.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_lines_feed.h"
#include "online/rooms/room_search.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "found_room.h"
#include "scripted_managers.h"
#include "services/store_sdk.h"
#include "support/log_capture.h"
#include "support/menu_pads.h"

namespace {

constexpr int32_t kVersion = 1;

class PlayerMatchController : public ::testing::Test {
protected:
    void SetUp() override {
        g_NetVersion = kVersion;
        g_NetSession.modeKind = kNetOffline;
        NetLobbySteps_ResetAll();
        NetSessionSearch_Reset();
        NetInviteJoin_Reset();
        NetCommonDlg_CloseAndReset();
        SysMessage_Clear();
        flow.personaName = "Alpha";
        managers.search.code = 1;
        // A room's player session answers with its setting.
        NetRoomSetting answer;
        answer.rule18 = kVersion;
        answer.Encode(kRoomSettingRules | kRoomSettingName, &managers.response);
        pads.Set({});
    }
    void TearDown() override {
        NetLobbySteps_ResetAll();
        NetSessionSearch_Reset();
        NetCommonDlg_CloseAndReset();
        g_NetSession.modeKind = kNetOffline;
        g_NetVersion = -1;
    }
    GameSessionRecord Room(const std::string& id, uint64_t owner, const char* name) {
        NetRoomSetting setting;
        setting.SetName(name, "");
        setting.rule18 = kVersion;
        GameSessionRecord room = FoundRoom(owner, setting);
        room.sessionId = id;
        return room;
    }
    // Frames (the network frame, then the controller's) until the state is
    // one of those asked for, or the limit; whether it got there.
    bool RunTo(std::initializer_list<int32_t> states, int32_t limit = 400) {
        for (int32_t frame = 0; frame < limit; ++frame) {
            for (int32_t s : states)
                if (controller.State() == s) return true;
            managers.Tick();
            NetLobby_FrameStep();
            controller.Update();
            pads.Set({});
        }
        for (int32_t s : states)
            if (controller.State() == s) return true;
        return false;
    }
    // The player answers the message on screen.
    void Answer() { NetCommonDlg_RequestClose(); }
    void DecideCreate() { createMenu.result = 1; }
    // A room made from the create menu and entered: its session, or null
    // when the visit did not get into it.
    NetLobbyState* CreateAndEnterARoom() {
        controller.Open(kPmRequestNone, kPmRootCreate);
        if (!RunTo({kPmCreateMenu})) return nullptr;
        DecideCreate();
        return RunTo({kPmInRoom}) ? NetLobby_Default() : nullptr;
    }
    void DecideSearch() {
        searchMenu.outcome = 2;
        searchMenu.finished = true;
    }

    // The create menu's row values.
    std::vector<int32_t> createRows = std::vector<int32_t>(16, 1);
    ScriptedManagers managers;
    MenuPads pads;
    NetRoomTaskFlow flow;
    FakeCreateMenu createMenu;
    FakeTextEntry text;
    FakeSearchMenu searchMenu;
    std::vector<int32_t> cues;
    // In the room: the network's state and the room screen's close.
    int32_t networkState = 0;
    bool roomScreenClosed = true;
    int32_t roomScreenCloses = 0;
    NetPmServices Services() {
        NetPmServices services{[this] { return createRows; },
                               [] {
                                   NetRoomBuildContext c;
                                   c.s1 = 3;
                                   return c;
                               },
                               [this](int32_t cue) { cues.push_back(cue); }};
        services.networkState = [this] { return networkState; };
        services.inRoom.screenClosed = [this] { return roomScreenClosed; };
        services.inRoom.closeScreen = [this] { ++roomScreenCloses; };
        return services;
    }
    NetPlayerMatchController controller{flow, createMenu, text, searchMenu, Services()};
};

TEST_F(PlayerMatchController, ARoomIsCreatedFromTheMenusAnswersAndEntered) {
    controller.Open(kPmRequestNone, kPmRootCreate);
    ASSERT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
    EXPECT_TRUE(createMenu.begun);
    DecideCreate();
    ASSERT_TRUE(RunTo({kPmCreating})) << controller.State();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowCreateWait);
    EXPECT_EQ(g_NetSession.modeKind, kNetModeRoom);
    EXPECT_EQ(g_NetRoomSetting.rule0, 1) << "row 3's value";
    EXPECT_EQ(g_NetRoomSetting.rule5, 3) << "the session value S1";
    ASSERT_TRUE(RunTo({kPmInRoom})) << controller.State();
    EXPECT_EQ(controller.Activity(), kPmActivityCreating);
    EXPECT_TRUE(controller.Update()) << "the room runs on";
}

// The room is left for the network's state once the room screen has
// closed, with the message of its outcome; a room whose session is gone (no
// lobby session here) is lost and says that its room was closed.
TEST_F(PlayerMatchController, ARoomLeftForTheNetworkOrALostSessionShowsItsMessageOnceTheRoomScreenClosed) {
    struct Case {
        int32_t network;
        int32_t reason;
    };
    const Case cases[] = {{1, 30}, {2, 29}, {3, 31}, {6, 14}, {7, 16}, {16, 15}, {17, 22}, {5, 13}, {99, 12}, {0, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "network state " << c.network);
        networkState = 0;
        roomScreenClosed = false;
        roomScreenCloses = 0;
        NetLobbySteps_ResetAll();
        controller.Open(kPmRequestNone, kPmRootCreate);
        ASSERT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
        DecideCreate();
        ASSERT_TRUE(RunTo({kPmInRoom})) << controller.State();
        networkState = c.network;
        for (int32_t frame = 0; frame < 5; ++frame) controller.Update();
        EXPECT_EQ(controller.State(), kPmInRoom) << "the room screen closes first";
        EXPECT_EQ(roomScreenCloses, 1);
        EXPECT_TRUE(controller.InRoom().Leaving());
        roomScreenClosed = true;
        ASSERT_TRUE(RunTo({kPmLeaving}, 3)) << controller.State();
        EXPECT_EQ(controller.LeaveReason(), c.reason);
        // Without a lobby session nobody says this machine is the room's host.
        EXPECT_EQ(NetCommonDlg_CurrentRow(), NetPmLeave_ForReason(c.reason, false).message);
        Answer();
        RunTo({kPmDone, kPmCreateMenu});
        NetCommonDlg_CloseAndReset();
    }
}

TEST_F(PlayerMatchController, ARoomThatCannotBeMadeLeavesWithItsMessage) {
    managers.game.code = -985;
    controller.Open(kPmRequestNone, kPmRootCreate);
    ASSERT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
    DecideCreate();
    ASSERT_TRUE(RunTo({kPmLeaving})) << controller.State();
    EXPECT_EQ(controller.LeaveReason(), 3);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 32);
    ASSERT_TRUE(RunTo({kPmLeaving}, 5)) << "the message waits for the player";
    Answer();
    ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitToOnlineTop);
    EXPECT_FALSE(controller.Update());
}

TEST_F(PlayerMatchController, AFoundRoomIsChosenFromTheListAndJoined) {
    managers.searchCode = 1;
    managers.rooms = {Room("501", 0x110000100000077ull, "Beta's room")};
    controller.Open(kPmRequestNone, kPmRootSearch);
    ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
    searchMenu.chosen = "Dusk";
    // Ranks 3 to 5, and members 4-5 (no search value of a room).
    searchMenu.condition[1] = 2;
    searchMenu.condition[3] = 2;
    searchMenu.condition[4] = 4;
    DecideSearch();
    ASSERT_TRUE(RunTo({kPmSearchPrepare})) << controller.State();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowSearchWait);
    ASSERT_TRUE(RunTo({kPmRoomList})) << controller.State();
    // The service is asked for the rank range and the keyword.
    ASSERT_TRUE(managers.request);
    std::vector<std::string> asked;
    for (const SessionSearchCondition& c : managers.request->Conditions())
        if (c.type != 0) asked.push_back(std::to_string(c.attribute) + " " + std::to_string(c.op) + " " +
                                         (c.type == 3 ? std::string(c.text) : std::to_string(c.intValue)));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "11 6 4"), asked.end()) << "at most rank 5";
    EXPECT_NE(std::find(asked.begin(), asked.end(), "11 5 2"), asked.end()) << "at least rank 3";
    EXPECT_NE(std::find(asked.begin(), asked.end(), "9 6 5"), asked.end()) << "any members";
    EXPECT_NE(std::find(asked.begin(), asked.end(), "27 1 Dusk"), asked.end()) << "the keyword";
    ASSERT_TRUE(RunTo({kPmRoomList}, 3)) << controller.State();
    for (int32_t frame = 0; frame < 40 && controller.RoomList().State() != kPmListRows; ++frame) controller.Update();
    ASSERT_EQ(controller.RoomList().State(), kPmListRows);
    controller.Update();
    ASSERT_EQ(controller.RoomList().Rows().size(), 1u);
    EXPECT_STREQ(controller.RoomList().Rows()[0].setting.name, "Beta's room");
    controller.RoomList().Switch().MenuOut().Push(kPmEventDecide, 0);
    ASSERT_TRUE(RunTo({kPmJoining})) << controller.State();
    EXPECT_EQ(controller.ChosenEntry(), 0);
    EXPECT_EQ(managers.joinTarget, "501");
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowJoinWait);
    ASSERT_TRUE(RunTo({kPmInRoom})) << controller.State();
}

TEST_F(PlayerMatchController, CancelDuringTheSearchClosesTheMessageThenTheMenuReturns) {
    managers.searchCode = 1;
    managers.search.frames = 200;
    controller.Open(kPmRequestNone, kPmRootSearch);
    ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
    DecideSearch();
    ASSERT_TRUE(RunTo({kPmSearching})) << controller.State();
    for (int32_t frame = 0; frame < 30; ++frame) controller.Update();
    ASSERT_TRUE(NetCommonDlg_IsShown());
    pads.Set({pads.Cancel()});
    controller.Update();
    EXPECT_EQ(cues, std::vector<int32_t>{143});
    EXPECT_EQ(controller.State(), kPmSearching) << "the message closes first";
    searchMenu.begun = false;
    searchMenu.finished = false;
    searchMenu.outcome = 1;
    ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
    EXPECT_FALSE(NetCommonDlg_IsShown());
    EXPECT_TRUE(searchMenu.begun) << "the search menu opened again";
}

TEST_F(PlayerMatchController, AJoinCancelledWhileItRunsLeavesTheRoomItEndsIn) {
    managers.searchCode = 1;
    managers.rooms = {Room("501", 0x110000100000077ull, "Beta")};
    managers.game.frames = 60;
    controller.Open(kPmRequestNone, kPmRootSearch);
    ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
    DecideSearch();
    ASSERT_TRUE(RunTo({kPmRoomList})) << controller.State();
    for (int32_t frame = 0; frame < 40 && controller.RoomList().State() != kPmListRows; ++frame) controller.Update();
    controller.RoomList().Switch().MenuOut().Push(kPmEventDecide, 0);
    ASSERT_TRUE(RunTo({kPmJoining})) << controller.State();
    pads.Set({pads.Cancel()});
    controller.Update();
    searchMenu.outcome = 1;
    searchMenu.finished = false;
    bool wasInRoom = false;
    for (int32_t frame = 0; frame < 400 && controller.State() != kPmSearchMenu; ++frame) {
        managers.Tick();
        controller.Update();
        wasInRoom = wasInRoom || managers.gameInSession;
    }
    ASSERT_EQ(controller.State(), kPmSearchMenu) << "the menu opens again";
    EXPECT_TRUE(wasInRoom) << "the join ended in the room after the cancel";
    EXPECT_FALSE(managers.gameInSession) << "and that room was left before the menu opened";
}

TEST_F(PlayerMatchController, SearchErrorsAndJoinErrorsLeaveWithTheirMessages) {
    struct Case {
        const char* what;
        int32_t searchCode, joinCode;
        int32_t reason, row;
        int32_t landing;  // the state the player lands in after the message
    };
    const Case cases[] = {
        {"the service failed mid-search", -5, 0, 5, 34, kPmDone},
        {"the join failed", 1, -985, 6, 35, kPmDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLobbySteps_ResetAll();
        NetSessionSearch_Reset();
        managers.searchCode = 1;
        managers.search.code = c.searchCode;
        managers.game.code = c.joinCode;
        managers.rooms = {Room("501", 0x110000100000077ull, "Beta")};
        controller.Open(kPmRequestNone, kPmRootSearch);
        searchMenu.finished = false;
        ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
        DecideSearch();
        ASSERT_TRUE(RunTo({kPmLeaving, kPmRoomList})) << controller.State();
        if (controller.State() == kPmRoomList) {
            for (int32_t frame = 0; frame < 40 && controller.RoomList().State() != kPmListRows; ++frame)
                controller.Update();
            controller.RoomList().Switch().MenuOut().Push(kPmEventDecide, 0);
            ASSERT_TRUE(RunTo({kPmLeaving})) << controller.State();
            EXPECT_EQ(controller.RoomList().EntryState(0), kPmEntryJoinFailed) << "the room is marked";
        }
        EXPECT_EQ(controller.LeaveReason(), c.reason);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row);
        searchMenu.outcome = 1;
        searchMenu.finished = false;
        Answer();
        ASSERT_TRUE(RunTo({c.landing})) << controller.State();
        if (c.landing == kPmDone) EXPECT_EQ(controller.ExitCode(), kPmExitToOnlineTop);
    }
}

TEST_F(PlayerMatchController, ATournamentSearchJoinsTheFirstRoomOrSaysNoneWasFound) {
    managers.searchCode = 1;
    managers.rooms = {Room("601", 0x110000100000078ull, "Cup"), Room("602", 0x110000100000079ull, "Cup 2")};
    controller.Open(kPmRequestNone, kPmRootSearch, true);
    ASSERT_TRUE(RunTo({kPmTournamentSearchMenu})) << controller.State();
    DecideSearch();
    ASSERT_TRUE(RunTo({kPmJoining, kPmRoomList, kPmNoRoom})) << controller.State();
    EXPECT_EQ(controller.State(), kPmJoining) << "no list is shown";
    EXPECT_EQ(managers.joinTarget, "601");
    EXPECT_EQ(controller.Activity(), kPmActivityTournament);

    NetLobbySteps_ResetAll();
    NetSessionSearch_Reset();
    managers.rooms = {};
    controller.Open(kPmRequestNone, kPmRootSearch, true);
    ASSERT_TRUE(RunTo({kPmTournamentSearchMenu})) << controller.State();
    DecideSearch();
    ASSERT_TRUE(RunTo({kPmNoRoom})) << controller.State();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNoRoom);
    pads.Set({kPmReSearchButton});
    controller.Update();
    EXPECT_EQ(controller.State(), kPmReSearching) << "the re-search button searches again";
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowSearchWait);
    EXPECT_EQ(cues.back(), kPmReSearchCue);
}

TEST_F(PlayerMatchController, TheExternalJoinAndTheOverlay) {
    // A lobby given from outside is joined at once.
    LaunchLobby_Request(0x01840000000004d2ull);
    controller.Open(kPmRequestJoinLobby, kPmRootSearch);
    ASSERT_TRUE(RunTo({kPmJoining})) << controller.State();
    EXPECT_EQ(controller.Activity(), kPmActivityJoiningById);
    EXPECT_STREQ(NetInviteJoin_Get().sessionId, "109212290963735762");
    ASSERT_TRUE(RunTo({kPmInRoom})) << controller.State();

    // An id that names no lobby is refused with system line 0 (the dialog's
    // row 0 without the system table).
    NetLobbySteps_ResetAll();
    LaunchLobby_Request(12345);
    controller.Open(kPmRequestJoinLobby, kPmRootSearch);
    ASSERT_TRUE(RunTo({kPmLeaving})) << controller.State();
    EXPECT_EQ(controller.LeaveReason(), 17);
    EXPECT_EQ(controller.Activity(), kPmActivityAfterError);

    // The overlay closes with nothing picked: back without a message.
    controller.Open(kPmRequestNone, kPmRootOverlayJoin);
    ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitBack);
}

// A lobby given from outside that cannot be joined: the message says why
// (a refused lobby, a full or closed room, an id that is no lobby's), the
// request is spent and the room steps are left, and once answered the
// player lands where the message's reason sends them.
TEST_F(PlayerMatchController, ALobbyGivenFromOutsideThatCannotBeJoinedSaysWhyAndGoesBack) {
    constexpr uint64_t kLobby = 0x01840000000004d2ull;
    struct Case {
        const char* what;
        uint64_t lobby;
        int32_t playerCode, gameCode;
        int32_t reason, row, activity, exitCode;
    };
    // The lobby's own join failing ends the player-session step (-993), which
    // the join's messages count with the player's session faults.
    const Case cases[] = {
        {"the service knows no such lobby", kLobby, kPlayerSessionErrJoinFailed, 0, 20, 126, kPmActivityAfterError,
         kPmExitBack},
        {"the room is full", kLobby, 0, kManagerFull, 8, 36, kPmActivityJoiningById, kPmExitBack},
        {"the room has closed", kLobby, 0, kManagerGone, 9, 37, kPmActivityJoiningById, kPmExitBack},
        // System line 0, the dialog's row 0 without the system table.
        {"the id is a player's", 0x0110000100000007ull, 0, 0, 17, 0, kPmActivityAfterError, kPmExitBack},
        {"the id is a plain number", 12345, 0, 0, 17, 0, kPmActivityAfterError, kPmExitBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLobbySteps_ResetAll();
        NetCommonDlg_CloseAndReset();
        managers.player.code = c.playerCode;
        managers.game.code = c.gameCode;
        LaunchLobby_Request(c.lobby);
        controller.Open(kPmRequestJoinLobby, kPmRootOverlayJoin);
        ASSERT_TRUE(RunTo({kPmLeaving, kPmInRoom})) << controller.State();
        ASSERT_EQ(controller.State(), kPmLeaving);
        EXPECT_EQ(controller.LeaveReason(), c.reason);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row);
        EXPECT_EQ(controller.Activity(), c.activity);
        EXPECT_FALSE(LaunchLobby_IsRequested()) << "the request is spent";
        ASSERT_TRUE(RunTo({kPmLeaving}, 5)) << "the message waits for the player";
        Answer();
        // Back at the join's menu, the store overlay closes with nothing
        // picked; the visit ends there.
        ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
        EXPECT_EQ(controller.ExitCode(), c.exitCode);
        EXPECT_FALSE(managers.playerInSession) << "no lobby is kept";
        EXPECT_FALSE(managers.gameInSession) << "no room is kept";
    }
}

TEST_F(PlayerMatchController, UnusedStatesLeaveWithMessage31AndTheMenusGoBack) {
    for (int32_t state : {3, 9, 22, 23, 27, -1}) {
        controller.Open(kPmRequestNone, kPmRootSearch);
        controller.ForceState(state);
        controller.Update();
        EXPECT_EQ(controller.State(), kPmLeaving) << state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), 31) << state;
        EXPECT_EQ(controller.Activity(), kPmActivityToOnlineTop);
    }
    // A cancelled menu and a close request end the visit back.
    controller.Open(kPmRequestNone, kPmRootCreate);
    ASSERT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
    createMenu.result = 2;
    ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitBack);
    controller.Open(kPmRequestNone, kPmRootSearch);
    searchMenu.finished = false;
    searchMenu.outcome = 1;
    ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
    controller.RequestClose();
    searchMenu.finished = true;
    ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitBack);
    EXPECT_TRUE(searchMenu.closeRequested);
}

// A room menu that has only been asked for its leave row.
class LeavingMenu : public NetRoomExtraMenu {
public:
    bool IsOpen() const override { return false; }
    bool Locked() const override { return false; }
    void Open() override {}
    void Close() override {}
    void Reset() override {}
    void Step() override {}
    void Draw() override {}
    int32_t TakeResult() override { return std::exchange(result, kOverlayResultNone); }
    uint64_t MemberShown() const override { return 0; }
    void CloseMemberWindow() override {}
    uint16_t DialogSerial() const override { return 0; }
    void SetPanels(int32_t, int32_t) override {}
    int32_t result = kOverlayResultNone;
};

// This machine's link open with itself as the session's only member, and
// the room menu over the room; both let go at the end.
struct OwnLink {
    static constexpr uint64_t kOwnId = 7001;
    explicit OwnLink(NetRoomExtraMenu& menu) {
        open = NetLink_Open(kOwnId, &error);
        if (!open) return;
        ConnectSessionMembers& members = NetLink_Service()->Members();
        members.own_id = kOwnId;
        members.FillSelf(JoinedRoomMember{kOwnId, kJoinedRoomPlatform, 0}, {});
        members.Add(JoinedRoomMember{kOwnId, kJoinedRoomPlatform, 0}, {});
        NetOverlayMenu_SetMenu(&menu);
    }
    ~OwnLink() {
        NetOverlayMenu_SetMenu(nullptr);
        NetLink_Close();
    }
    bool open = false;
    std::string error;
};

// The room menu's leave row goes back to the menus, and the room's session
// closes as the leave question's yes closes it: the other members stop
// hearing from this machine and drop it, rather than keeping its line while
// this machine is at its menus.
TEST_F(PlayerMatchController, LeavingTheRoomByItsMenuClosesTheRoomsSession) {
    LeavingMenu menu;
    OwnLink link(menu);
    ASSERT_TRUE(link.open) << link.error;

    NetLobbyState* lobby = CreateAndEnterARoom();
    ASSERT_NE(lobby, nullptr) << controller.State();
    EXPECT_EQ(lobby->Phase(), kLobbyInRoom);
    EXPECT_TRUE(controller.Update()) << "the room runs on";
    EXPECT_EQ(lobby->Phase(), kLobbyInRoom);

    menu.result = kOverlayResultLeave;
    EXPECT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
    EXPECT_EQ(lobby->Phase(), kLobbyClosed) << "the room's session still runs";
    EXPECT_EQ(roomScreenCloses, 1);
}

// The Members row (2 to 9 members) makes the room's size, whatever the rank
// range row beside it holds: the store lobby is made for that many (the
// service turns away the one too many and a search sees the room full), the
// host's session has that many member slots and the room's member lines
// open that many.
TEST_F(PlayerMatchController, TheRoomHoldsAsManyMembersAsItsMembersRowSays) {
    LeavingMenu menu;
    OwnLink link(menu);
    ASSERT_TRUE(link.open) << link.error;
    struct Case {
        int32_t membersRow, rankUpTo, members;
    };
    for (const Case c : {Case{0, 9, 2}, Case{1, 0, 3}, Case{7, 3, 9}}) {
        createRows[3] = c.membersRow;
        createRows[7] = c.rankUpTo;
        NetLobbyState* lobby = CreateAndEnterARoom();
        ASSERT_NE(lobby, nullptr) << c.membersRow << ": " << controller.State();
        EXPECT_EQ(g_NetRoomSetting.rule0, c.membersRow);
        EXPECT_EQ(managers.create.memberLimit, c.members) << "Members row " << c.membersRow;
        EXPECT_EQ(lobby->MemberCount(), c.members) << "Members row " << c.membersRow;
        std::array<NetRoomBlink, 2> blinks{};
        const NetRoomLines lines = NetRoomLines_Build(NetRoomLines_FromLobby(*lobby, nullptr), blinks);
        for (int32_t at = 0; at < kRoomLineCount; ++at)
            EXPECT_EQ(lines.lines[size_t(at)].kind == kMemberLineBeyondLimit, at >= c.members)
                << "Members row " << c.membersRow << ", line " << at;
        menu.result = kOverlayResultLeave;
        ASSERT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
        controller.Reset();
    }
}

// A lobby asked for from outside while the visit runs (an invitation
// accepted over the room) ends the visit with exit code 1 rather than
// opening the menu again, and the request is kept for the online flow to
// join: from the room, which is left first, and from a failed join's
// message, which then does not wait for its answer. A message that leads to
// the online top still waits.
TEST_F(PlayerMatchController, ALobbyAskedForFromOutsideEndsTheVisitAndIsKeptForTheOnlineFlow) {
    constexpr uint64_t kLobby = 0x01840000000004d2ull;
    LeavingMenu menu;
    OwnLink link(menu);
    ASSERT_TRUE(link.open) << link.error;

    NetLobbyState* lobby = CreateAndEnterARoom();
    ASSERT_NE(lobby, nullptr) << controller.State();
    LaunchLobby_Request(kLobby);
    ASSERT_TRUE(RunTo({kPmDone, kPmCreateMenu})) << controller.State();
    EXPECT_EQ(controller.State(), kPmDone) << "the create menu opened again";
    EXPECT_EQ(controller.ExitCode(), kPmExitBack);
    EXPECT_EQ(lobby->Phase(), kLobbyClosed) << "the room is left before the visit ends";
    EXPECT_EQ(roomScreenCloses, 1);
    EXPECT_TRUE(LaunchLobby_IsRequested()) << "the request is the online flow's to take";

    // 12345 names no lobby: its join leaves with message 17, and a lobby
    // asked for while the message shows ends the visit unanswered.
    NetLobbySteps_ResetAll();
    LaunchLobby_Request(12345);
    controller.Open(kPmRequestJoinLobby, kPmRootSearch);
    ASSERT_TRUE(RunTo({kPmLeaving})) << controller.State();
    ASSERT_TRUE(RunTo({kPmLeaving}, 5)) << "the message waits for the player";
    LaunchLobby_Request(kLobby);
    ASSERT_TRUE(RunTo({kPmDone}, 60)) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitBack);
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    EXPECT_TRUE(LaunchLobby_IsRequested());

    // A room that cannot be made leads to the online top: its message
    // waits for the player, and the visit goes there.
    NetLobbySteps_ResetAll();
    managers.game.code = -985;
    controller.Open(kPmRequestNone, kPmRootCreate);
    ASSERT_TRUE(RunTo({kPmCreateMenu})) << controller.State();
    DecideCreate();
    ASSERT_TRUE(RunTo({kPmLeaving})) << controller.State();
    ASSERT_TRUE(RunTo({kPmLeaving}, 5)) << "the message waits for the player";
    Answer();
    ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitToOnlineTop);
    LaunchLobby_ClearRequest();
}

// The process's own room follows the online menus' leave flag: once the
// menus wind down, its wait leaves the room with them (phase 26), unless
// the player left them keeping the room (the room battle's hand-over).
TEST_F(PlayerMatchController, TheProcesssRoomLeavesWithTheOnlineMenusUnlessItIsKept) {
    LeavingMenu menu;
    OwnLink link(menu);
    ASSERT_TRUE(link.open) << link.error;
    NetLobbyState* lobby = CreateAndEnterARoom();
    ASSERT_NE(lobby, nullptr) << controller.State();
    const auto frames = [&] {
        for (int32_t i = 0; i < 5; ++i) {
            managers.Tick();
            NetLobby_FrameStep();
            lobby->Update();
        }
    };
    lobby->SetRoomReturnMark(true);
    NetLobby_SetMenusLeaving(true);
    frames();
    EXPECT_EQ(lobby->Phase(), kLobbyInRoom) << "the kept room is left with the menus";
    lobby->SetRoomReturnMark(false);
    frames();
    NetLobby_SetMenusLeaving(false);
    EXPECT_EQ(lobby->Phase(), kLobbyLeaving);
}

// Back in its room the visit says where it comes from: the room's battle,
// or training while the room waited (no battle of the room's was played),
// and takes up the room again with the activity and root choice it had.
TEST_F(PlayerMatchController, BackInTheRoomTheVisitSaysWhetherItComesFromTheBattleOrFromTraining) {
    for (const bool afterBattle : {true, false}) {
        SCOPED_TRACE(afterBattle ? "after the battle" : "from training");
        LogCapture log;
        controller.ResumeInRoom(kPmActivitySearching, kPmRootSearch, afterBattle);
        EXPECT_EQ(controller.State(), kPmEntering);
        EXPECT_EQ(controller.Activity(), kPmActivitySearching);
        EXPECT_EQ(controller.RootChoice(), kPmRootSearch);
        EXPECT_EQ(log.Holds("player match: back in the room after its battle"), afterBattle);
        EXPECT_EQ(log.Holds("player match: back in the room from training while it waited"), !afterBattle);
    }
}

// Each room sub-kind's notice row: none for the leave question, the return
// to the room and the wait's two steps.
TEST(PlayerMatchRoomNotice, EachSubKindShowsItsRow) {
    const std::pair<int32_t, int32_t> rows[] = {{0, -1}, {1, -1},  {2, 46}, {3, 47}, {4, -1},
                                                {5, 48}, {6, 179}, {7, 48}, {8, -1}, {9, -1}};
    for (const auto& [subKind, row] : rows) EXPECT_EQ(NetPm_RoomNoticeRow(subKind), row) << subKind;
}

// After a battle the room asks for the next match, or tells that a fighter
// gave up its place: the notice shows over the room at once and the room
// goes on to its wait; a notice the player answers closes then, one left
// up closes when the wait ends, and the room then takes up its sync.
TEST_F(PlayerMatchController, TheRoomsNoticeAfterABattleStaysUntilAnsweredOrTheWaitEnds) {
    LeavingMenu menu;
    OwnLink link(menu);
    ASSERT_TRUE(link.open) << link.error;
    NetLobbyState* lobby = CreateAndEnterARoom();
    ASSERT_NE(lobby, nullptr) << controller.State();

    struct Case {
        int32_t returnKind, row;
        bool answered;
    };
    const Case cases[] = {{kLobbyReturnNextMatch, kPmRowBattleOver, false},
                          {kLobbyReturnRole, kPmRowPlaceGivenUp, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        lobby->EnterBattleReturn(c.returnKind);
        ASSERT_TRUE(RunTo({kPmInRoom}, 1));
        controller.Update();
        EXPECT_TRUE(NetCommonDlg_IsOpen());
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row);
        // The network's frame steps the room's session, then the visit's.
        const auto frame = [&] {
            managers.Tick();
            NetLobby_FrameStep();
            lobby->Update();
            controller.Update();
        };
        for (int32_t i = 0; i < 5 && lobby->MatchSubState() != kLobbySubAnswered; ++i) frame();
        EXPECT_EQ(lobby->MatchSubState(), kLobbySubAnswered) << "the notice answered the room at once";
        if (c.answered) {
            Answer();
            for (int32_t i = 0; i < 60; ++i) frame();
            EXPECT_FALSE(NetCommonDlg_IsOpen()) << "answered, the notice closes";
        } else {
            for (int32_t i = 0; i < 60; ++i) frame();
            EXPECT_TRUE(NetCommonDlg_IsOpen()) << "the notice stays up through the wait";
        }
        EXPECT_EQ(lobby->MatchSubState(), kLobbySubAnswered);
        for (int32_t i = 0; i < kLobbySubAnswerFrames + 60 && lobby->MatchSubState() != kLobbySubNone; ++i) frame();
        EXPECT_EQ(lobby->MatchSubState(), kLobbySubNone);
        EXPECT_FALSE(NetCommonDlg_IsOpen()) << "the wait's end closed the notice";
        EXPECT_GE(lobby->Phase(), kLobbyRoomSync) << "the room went on to its sync";
        EXPECT_EQ(controller.State(), kPmInRoom);
        for (int32_t i = 0; i < 120 && lobby->Phase() != kLobbyInRoom; ++i) frame();
        ASSERT_EQ(lobby->Phase(), kLobbyInRoom);
    }
}

TEST_F(PlayerMatchController, TheRequestToRefuseLeavesWithMessage170) {
    controller.Open(kPmRequestRefuse, kPmRootSearch);
    controller.Update();
    EXPECT_EQ(controller.State(), kPmLeaving);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 170);
    Answer();
    ASSERT_TRUE(RunTo({kPmDone})) << controller.State();
    EXPECT_EQ(controller.ExitCode(), kPmExitBack) << "a tournament visit ends back";
}

// The room made again after a match: the host's from the first player's
// record, a guest's from the second's, the local player beside it; the
// room's session begins at once.
TEST_F(PlayerMatchController, TheRoomMadeAgainFromThePlayersRecordsTakesTheChosenPlayersWords) {
    NetPmRoomRecords records;
    records.first = {3, {}, 30, 100, 11, 12, 13};
    records.second = {4, {}, 0, 0, 21, 22, 23};
    records.local = {5, {}, 0, 0, 0, 0, 0};
    records.first.values.kind = 7;
    records.local.values.kind = 8;
    for (const bool host : {true, false}) {
        records.roomHost = host;
        records.kindWord = host ? 2 : 0;
        records.kindFallback = 2;
        controller.StartHostFromRecord(records);
        EXPECT_EQ(controller.State(), kPmEntering);
        EXPECT_EQ(controller.Activity(), host ? kPmActivityCreating : kPmActivitySearching);
        EXPECT_EQ(g_NetSession.modeKind, kNetModeRoom);
        const NetRoomSetting& room = g_NetRoomSetting;
        EXPECT_EQ(room.memberLimit, 9);
        EXPECT_EQ(room.rule5, host ? 11 : 21) << "the chosen record's first word";
        EXPECT_EQ(room.slotWord, host ? 12 : 22);
        EXPECT_EQ(room.option1, host ? 13 : 23);
        EXPECT_EQ(room.rule10, 4);
        EXPECT_EQ(room.rule17, 2) << "kind 2 (or its fallback) makes choice 1";
        EXPECT_EQ(room.flag, host ? 1 : 0) << "30 matches of 100 make the ratio flag";
        EXPECT_EQ(room.slotIds[0], host ? 3 : 4);
        EXPECT_EQ(room.slotIds[1], 5) << "the local player beside it";
        EXPECT_EQ(room.slotIds[2], -1);
        EXPECT_EQ(room.slots[0].kind, host ? 7 : 0);
        EXPECT_EQ(room.slots[1].kind, 8);
        EXPECT_EQ(room.slots[1].set, 1);
    }
    records.kindWord = 1;
    controller.StartHostFromRecord(records);
    EXPECT_EQ(g_NetRoomSetting.rule17, 1) << "a kind word other than 2 wins over the fallback";
}

// A join the online flow made failed: the visit leaves with the failure's
// message, and lands where its table says once answered.
TEST_F(PlayerMatchController, AJoinFailureReportedFromOutsideShowsItsMessageAndLands) {
    struct Case {
        int32_t code, row, landing, exitCode;
    };
    // -990 keeps the activity (none yet: the visit goes back), -993 goes
    // back to the player-match menu, any other code to the online top menu.
    // -993 shows system line 0, which is empty here: row 0 stands in.
    const Case cases[] = {{-990, 43, kPmDone, kPmExitBack},
                          {-993, 0, kPmSearchMenu, 0},
                          {-1, 40, kPmDone, kPmExitToOnlineTop}};
    for (const Case& c : cases) {
        controller.Open(kPmRequestNone, kPmRootSearch);
        ASSERT_TRUE(RunTo({kPmSearchMenu})) << controller.State();
        controller.ReportJoinFailure(c.code);
        EXPECT_EQ(controller.State(), kPmLeaving) << c.code;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row) << c.code;
        EXPECT_EQ(controller.LeaveReason(), NetPmLeave_ForJoinFailure(c.code).reason);
        Answer();
        ASSERT_TRUE(RunTo({c.landing})) << c.code << " lands in " << controller.State();
        EXPECT_EQ(controller.ExitCode(), c.exitCode) << c.code;
        NetCommonDlg_CloseAndReset();
    }
}

}  // namespace
