// The player-match controller: everything a player does after choosing
// player match on the online top menu. It opens the room creation or the
// room search menu, creates a room or searches rooms and shows the room
// list, joins the room chosen there (or a lobby given from outside), and
// leaves again with a message saying why when something fails
// (online/rooms/player_match_leave.h). The network work is the lobby
// controller's (online/rooms/lobby_steps.h) and the room search's
// (online/rooms/room_search.h); the controller starts and polls them.
//
// How the online flow runs it: Open(request, rootChoice, tournament) once,
// then Update every frame and Draw after it, until Update returns false;
// ExitCode then says how it ended. A tournament visit creates its room with
// the fixed tournament rules, or searches and joins the first room found
// without showing the list.
//
// States:
//   2 open; 4 create menu (5 for a tournament room); 6 search menu (7 for a
//   tournament search); 8 external join; 10 creating; 11 search prepare;
//   12 search start; 13 searching; 14 nothing found (the re-search button
//   searches again); 15 joining; 17 entering the room; 18 in the room;
//   19 room list; 20 room chosen; 21 searching again; 24 back to the menu;
//   25 leaving with a message; 26 done. 3, 9, 22 and 23 are never used: a
//   controller found in one (or in any other) leaves with reason 2.
//
// Exit codes (state 26): 1 back (cancelled or nothing to do), 2 leave to the
// online top menu after a message, 7 a room battle starts (NetPmExitCode).
//
// Back from the room battle or from training, ResumeInRoom goes on in the
// same room. Two more entries start the visit elsewhere: StartHostFromRecord
// makes the room again from its players' records and enters it,
// ReportJoinFailure leaves with the message of a join that failed before
// the visit.
//
// In the room (state 18) the in-room view keeps the member lines, the
// fighters' ready cues and the VS pair current every frame, and the room's
// overlay menu is stepped. A room that is lost (its owner gone, the
// session failed, the network down) leaves, once the room screen has
// closed, with its message; leaving by the overlay menu or the room's leave
// question (asked when the player cancels in the room: message 73 to the
// room's host, 74 to a guest; yes leaves) goes back without one; the room
// battle's start ends the visit with exit code 7. A lobby asked for from
// outside meanwhile (an accepted invitation) leaves the room, or any other
// place the visit goes back from, with exit code 1 and the request kept for
// the online flow to join (a message on the way does not wait for its
// answer). Back in the room after
// its battle, each fighter's win or lose word rises over its side of the
// room screen (online/rooms/room_view_fade.h).
//
// A cancel press during a wait first closes the wait's message; only once
// it has gone does the controller go back (to the menu, or from a search
// again to the room list).
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "online/res/player_match_tasks/room_tasks.h"
#include "online/rooms/in_room_view.h"
#include "online/rooms/player_match_leave.h"
#include "online/rooms/player_match_room_list.h"
#include "online/rooms/room_setting_build.h"
#include "online/rooms/room_view_fade.h"

struct NetCaption;
class NetCharaPairPanel;

enum NetPmState : int32_t {
    kPmOpen = 2,
    kPmCreateMenu = 4,
    kPmTournamentCreateMenu = 5,
    kPmSearchMenu = 6,
    kPmTournamentSearchMenu = 7,
    kPmExternalJoin = 8,
    kPmCreating = 10,
    kPmSearchPrepare = 11,
    kPmSearchStart = 12,
    kPmSearching = 13,
    kPmNoRoom = 14,
    kPmJoining = 15,
    kPmEntering = 17,
    kPmInRoom = 18,
    kPmRoomList = 19,
    kPmRoomChosen = 20,
    kPmReSearching = 21,
    kPmBackToMenu = 24,
    kPmLeaving = 25,
    kPmDone = 26,
};

// What the player picked on the player-match root menu.
enum NetPmRootChoice : int32_t { kPmRootSearch = 0, kPmRootCreate = 1, kPmRootOverlayJoin = 2 };
// The request the controller opens with: none, join the lobby given from
// outside ("+connect_lobby", an accepted invitation), or refuse (reason 32).
enum NetPmRequest : int32_t { kPmRequestNone = 0, kPmRequestJoinLobby = 1, kPmRequestRefuse = 2 };

// 3-5: the online mode became one of three kinds this game's online flow
// never sets; 6: the online flow asked for the visit back; 8 and 9: room
// battles of the two kinds this game's rooms do not start (every room
// battle here is the members' shared battle, 7).
enum NetPmExitCode : int32_t {
    kPmExitBack = 1,
    kPmExitToOnlineTop = 2,
    kPmExitModeKind21 = 3,
    kPmExitModeKind22 = 4,
    kPmExitModeKind26 = 5,
    kPmExitReturnRequested = 6,
    kPmExitRoomBattle = 7,
    kPmExitRoomBattleKindOne = 8,
    kPmExitRoomBattleFlagged = 9,
};

// What a cancel press during a wait does.
enum NetPmCancelMode : int32_t { kPmCancelNone = 0, kPmCancelAllowed = 1, kPmCancelToRoot = 2, kPmCancelToList = 3 };

// Common dialog rows of the waits.
constexpr int32_t kPmRowSearchWait = 27;
constexpr int32_t kPmRowCreateWait = 29;
constexpr int32_t kPmRowJoinWait = 30;
// The room's question whether to leave it: to its host, to a guest.
constexpr int32_t kPmRowLeaveAskHost = 73;
constexpr int32_t kPmRowLeaveAskGuest = 74;
// The room's notices after a battle, by the room session's sub-kind: the
// battle is over and the next match follows (2), a fighter gave up its
// place (3), the battle could not start (5, 7) or was broken off (6).
constexpr int32_t kPmRowBattleOver = 46;
constexpr int32_t kPmRowPlaceGivenUp = 47;
constexpr int32_t kPmRowBattleNotStarted = 48;
constexpr int32_t kPmRowBattleBrokenOff = 179;
// The notice row of a room sub-kind; -1 for a sub-kind without one.
int32_t NetPm_RoomNoticeRow(int32_t subKind);
// A lobby asked for from outside (an accepted invitation) waits to be
// joined. The link's service answers no while a match runs on it (and
// drops the request then), so an invitation never pulls a fighter out of a
// battle.
bool NetPm_JoinWaiting();

// What the controller reads of the game beyond the network: the creation
// menu's row values, the session values a new room carries, and the
// "normal_se" cues it plays.
struct NetPmServices {
    std::function<std::vector<int32_t>()> createRows;
    std::function<NetRoomBuildContext()> buildContext;
    std::function<void(int32_t)> cue;
    // Entering the room just made (true) or joined, before its session
    // starts: answers the host's account a guest's session names (0: none).
    std::function<uint64_t(bool host)> enterRoom;
    // In the room: the members' connection entries (null: none), the
    // network's state (0 fine; empty: 0), and the room screen as the
    // in-room view sees it.
    std::function<const ConnectSessionMembers*()> connections;
    std::function<int32_t()> networkState;
    NetInRoomServices inRoom;
    // The room screen's visual while it shows (null: none), where a room
    // battle's results show.
    std::function<NetRoomMemberScreen*()> roomScreen;
};

// A player of the room as the host's room made again after a match takes
// it: its member id and member values, the two match counters of its ratio
// flag and three words of its record.
struct NetPmPlayerRecord {
    int16_t memberId = -1;
    NetMemberSlotParam values;
    uint64_t counterA = 0, counterB = 0;
    int32_t wordA = 0, wordB = 0, valueC = 0;
};
// What the room made again is made from: the room's two players and the
// local player (player record 0), whether this machine hosts the room, and
// the room's kind word with its fallback (kind 2 makes the room's kind
// choice 1).
struct NetPmRoomRecords {
    NetPmPlayerRecord first, second, local;
    bool roomHost = false;
    int32_t kindWord = 0, kindFallback = 0;
};

class NetPlayerMatchController {
public:
    // The menus the create and search tasks drive, and the text entry of
    // the creation; they must outlive the controller.
    NetPlayerMatchController(NetRoomTaskFlow& flow, NetRoomCreateMenuPort& createMenu,
                             NetRoomTextEntryPort& createText, NetRoomSearchMenuPort& searchMenu,
                             NetPmServices services);

    void Reset();
    void Open(int32_t request, int32_t rootChoice, bool tournament = false);
    // Back from the room's battle (or, `afterBattle` false, from training
    // while the room waited): the visit is still a member of its room and
    // goes on in it (state 18) without joining again, with the activity and
    // the root choice it had there, so that leaving the room leads back to
    // the menu it came from.
    void ResumeInRoom(int32_t activity, int32_t rootChoice, bool afterBattle = true);
    // The room made again after a match from the players' records: the
    // room's setting from the first player's record for its host (the
    // creation's activity) or the second's for a guest (the search's), the
    // local player beside it, then the room's session begins (state 17).
    void StartHostFromRecord(const NetPmRoomRecords& records);
    // A join the online flow made for the visit failed with `code`: the
    // shared card is put back and the visit leaves with the failure's
    // message (online/rooms/player_match_leave.h).
    void ReportJoinFailure(int32_t code);
    // One frame; false only once done (state 26).
    bool Update();
    void Draw();

    int32_t State() const { return state_; }
    int32_t ExitCode() const { return exitCode_; }
    int32_t Activity() const { return activity_; }
    int32_t RootChoice() const { return rootChoice_; }
    int32_t LeaveReason() const { return leaveReason_; }
    int32_t ChosenEntry() const { return chosenEntry_; }
    // Asks an open create or search menu to close (the menus then go back);
    // the visit is left, so the online menus' shared card goes back to idle.
    void RequestClose();
    CNetworkPlayerMatchRoomList& RoomList() { return roomList_; }
    const NetInRoomView& InRoom() const { return inRoom_; }
    const NetRoomViewFade& ViewFade() const { return viewFade_; }
    // The room battle's results the room shows once back in it; kept over
    // ResumeInRoom, cleared by Open.
    NetRoomResultRequests& Results() { return results_; }
    // For a test that starts in a state the controller never uses.
    void ForceState(int32_t state) { state_ = state; }

    // The screen's caption and the character-pair panel the visit was given
    // (either may be null); the controller never frees them, and the root
    // process takes them back when the visit ends.
    NetCaption* caption = nullptr;
    NetCharaPairPanel* panel = nullptr;

    void LeaveWithReason(int32_t reason);

private:
    void Leave(const NetPmLeave& leave);
    void ResetSession();
    void ReturnToRoot();
    void OpenSubMenu(int32_t request);
    void BeginExternalJoin(bool fromId);
    void StartJoin();
    void StartReSearch();
    void StartSearchStep();
    void BeginRoomSession(int32_t flags);
    void ShowNoRooms();
    void WaitMessage(int32_t row);

    bool CheckCancelInput(int32_t mode);
    bool ApplyCancel();
    // The network wait's first part: the dialog stepped, the cancel press
    // read; true when this frame goes no further.
    bool WaitFrame(int32_t cancelMode, bool stillRunning);

    void EndWithoutDecision(bool otherEnd);
    void StepCreateMenu();
    void StepSearchMenu();
    void StepExternalJoin();
    void StepCreating();
    void StepSearchPrepare();
    void StepSearchStart();
    void StepSearching();
    void StepNoRoom();
    void StepJoining();
    void StepRoomList();
    void StepRoomChosen();
    void StepBackToMenu();
    void StepLeaving();
    void StepInRoom();
    // Whether the room is left this frame, and how (the leave's message and
    // whether the chosen room list entry failed go to *leave).
    int32_t RoomOutcome(int32_t overlayResult, NetPmResume* leave) const;
    void LogLineChanges();
    void StepLeaveQuestion();
    // The room session's sub-kind as the player sees it: the leave question
    // (1), a notice (2, 3, 5-7) answered at once, the wait after it (8) and
    // its end (9), which closes the notice and lets the room go on.
    void StepRoomNotice();
    // The view fade and the members' results, while the room screen shows.
    void StepRoomView(const NetRoomLinesSource& order);
    void StepPeerLine(const NetRoomLinesSource& order, NetRoomMemberScreen* screen);
    static bool RemovedByOwner();

    NetRoomTaskFlow& flow_;
    NetRoomCreateTask createTask_;
    NetRoomSearchTask searchTask_;
    CNetworkPlayerMatchRoomList roomList_;
    NetPmServices services_;
    int32_t state_ = 0;
    int32_t exitCode_ = 0;
    int32_t pendingRequest_ = kPmRequestNone;
    int32_t rootChoice_ = kPmRootSearch;
    bool tournament_ = false;
    int32_t activity_ = kPmActivityNone;
    int32_t frameCounter_ = 0;
    int32_t leaveReason_ = 0;
    int32_t cancelMode_ = kPmCancelNone;
    int32_t chosenEntry_ = -1;
    bool closeRequest_ = false;
    bool closingWait_ = false;
    bool leftAfterWork_ = false;
    NetInRoomView inRoom_;
    int32_t roomOutcome_ = 0;
    NetPmResume roomLeave_;
    bool askingLeave_ = false;
    // The sub-kind whose notice this machine last opened or closed.
    int32_t noticeSubKind_ = 0;
    NetRoomLines loggedLines_;
    NetRoomViewFade viewFade_;
    NetRoomPingWatch pingWatch_;
    int32_t loggedPeerGrade_ = -1;
    std::array<NetRoomSlotResult, kNetRoomMembers> slotResults_;
    NetRoomResultRequests results_;
};
