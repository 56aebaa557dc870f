// The room list of a casual or rank match visit (the rooms other players
// host through the room panel, not the player-match rooms' list): the rooms
// a search found, with the line to each owner measured, as rows of the
// online menus' player list; the player picks one, the join check
// (online/rooms/room_join_check.h) says whether the player may join it, and
// a room that passes is handed to the room visit to join. A refused room
// says why with its row and the list goes on.
//
// States:
//   2  the first search (row 14)
//   3  no room is open (row 83): searched again now and then
//   4  the rooms shown: decide picks one, cancel backs out, the list's
//      alternative button has the player wait for an opponent in a room of
//      its own (the closing notice); the menu button opens the list's menu
//      over the rows: search again, host a room and wait (the closing
//      notice) or back to the panel
//   5  the search failed (row 186): the alternative button searches again;
//      yes waits in a room of the player's own, no backs out
//   6  searching again from the rooms (row 15)
//   7  searching again after a failed search (row 15)
//   13 the chosen room's line is not measured yet (row 82): checked again
//      every frame, up to 180 frames, then refused (row 85)
//   14 a refusal shown: once answered, the rooms again
//   16 the closing notice (row 14): the visit hosts a room while the rooms
//      stay on screen; cancel closes the list
//   17 the notice closing after a cancel: then backed out
//   19 closed: the end kind says why (1 joining, 2 backed out, 4 train
//      while waiting: the rooms are sought while the player trains)
//   20 skipped: the rows fade out (the visit's room was joined)
//   21 skipped and faded
//
// A stop request (a lost network) closes the list from any state but 17
// and 20: backed out.
//
// Game thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "online/dialogs/list_tables.h"
#include "online/res/list_menu/list_menu.h"
#include "online/rooms/room_join_check.h"
#include "online/rooms/room_list.h"

enum NetRoomListProcState : int32_t {
    kNetRoomListIdle = 0,
    kNetRoomListFetching = 2,
    kNetRoomListEmpty = 3,
    kNetRoomListShown = 4,
    kNetRoomListSearchFailed = 5,
    kNetRoomListRefreshing = 6,
    kNetRoomListRetrying = 7,
    kNetRoomListLineWait = 13,
    kNetRoomListRefused = 14,
    kNetRoomListNotice = 16,
    kNetRoomListNoticeClosing = 17,
    kNetRoomListClosed = 19,
    kNetRoomListSkipping = 20,
    kNetRoomListSkipped = 21,
};

enum NetRoomListEnd : int32_t {
    kNetRoomListEndJoin = 1,
    kNetRoomListEndBack = 2,
    kNetRoomListEndTraining = 4,
};

constexpr int32_t kNetRoomRowRefreshing = 15;
constexpr int32_t kNetRoomRowNoRoom = 83;
constexpr int32_t kNetRoomRowSearchFailed = 186;
// A list with no room searches again after this many frames.
constexpr int32_t kNetRoomListResearchFrames = 180;
// The frames the closing notice stays after a cancel.
constexpr int32_t kNetRoomListNoticeCloseFrames = 20;
// The online pad's button that opens the list's menu over the rooms shown.
constexpr int32_t kNetRoomListMenuButton = 0;
// The menu's choices: back to the panel, search again, host a room and wait
// for an opponent under the closing notice.
enum NetRoomListMenuChoice : int32_t {
    kNetRoomMenuBack = 1,
    kNetRoomMenuSearchAgain = 2,
    kNetRoomMenuHost = 5,
};

struct NetRoomListServices {
    // Starts a search for rooms; then polled (a NetRoomOpStatus; empty:
    // done).
    std::function<void()> beginSearch;
    std::function<int32_t()> stepSearch;
    // The join rules of found room `index` (from its lobby data).
    std::function<NetRoomJoinRules(int32_t index)> rules;
    // The found room's owner, shown on its row.
    std::function<uint64_t(int32_t index)> owner;
    // The player's record and account, which the join check reads.
    std::function<NetOnlineData()> ownRecord;
    std::function<uint64_t()> ownAccount;
    // The online mode word (1 a rank match: its own refusal rows).
    std::function<int32_t()> onlineMode;
    // The playing pad's cancel and the list's alternative button this frame
    // (read while no room is shown; empty: never).
    std::function<bool()> cancelPressed;
    std::function<bool()> alternativePressed;
    // The menu button this frame, over the rooms shown (empty: never).
    std::function<bool()> menuPressed;
    // The training button this frame, while no room is being joined
    // (empty: never).
    std::function<bool()> trainingPressed;
    std::function<void(int32_t cue)> cue;
};

class NetRoomListProcess {
public:
    explicit NetRoomListProcess(NetLineMeasure& measure = NetLineMeasure_Link()) : roomList(measure) { Reset(); }
    NetRoomListProcess(const NetRoomListProcess&) = delete;
    NetRoomListProcess& operator=(const NetRoomListProcess&) = delete;

    void SetServices(NetRoomListServices with) { services_ = std::move(with); }
    void Reset();
    // A new visit of the list, its first search started.
    void Open(NetCaption* caption);
    void Update();
    void Draw();
    // Builds the rows shown from the rooms the list may show.
    void BuildRows();
    // The join check of found room `index`; code says why it failed.
    bool CanJoin(int32_t index, int32_t* code) const;
    // After a join the visit could not complete: the rooms again.
    void BackToRooms();
    // The visit goes on after an ending: with closeFirst the closing notice
    // again (the room of the player's own is made anew), else a new search.
    void Restart(bool closeFirst);
    // The visit's room was joined: the rows fade out (states 20, 21).
    void RequestSkip() { skipRequested = true; }
    // The list closes (backed out) on its next frame.
    void RequestStop() { stopRequested = true; }
    // Whether the list still has frames to run: false once idle, closed or
    // skipped with its rows gone.
    bool IsBusy() const;

    int32_t state = kNetRoomListIdle;
    int32_t endKind = 0;
    int32_t joinIndex = -1;
    int32_t retryCount = 0;
    int32_t frames = 0;
    // The list went to its closing notice: the visit hosts a room.
    bool closedWithNotice = false;
    bool skipRequested = false;
    bool stopRequested = false;
    CNetworkRoomList roomList;
    NetListMenu view;
    NetListTable table;

private:
    void Step();
    void HideEmptyGuide();
    void StartSearch();
    void StepSearch();
    void AfterSearch();
    void ShowRows();
    void StepShown();
    void OpenMenu();
    void OnMenuChoice(int32_t choice);
    void StepSearchFailed(bool dialogOpen);
    void RequestRefresh(int32_t nextState);
    void ShowClosingNotice();
    void StepNotice();
    void StepSkipping();
    void TryJoin(int32_t index);
    void Refuse(int32_t row);
    void ResumeRows();
    void Close(int32_t kind);
    bool Pressed(const std::function<bool()>& test) const { return test && test(); }
    void Cue(int32_t cue) {
        if (services_.cue) services_.cue(cue);
    }

    NetRoomListServices services_;
    NetCaption* caption_ = nullptr;
    // The list hid the guide's empty box (HideEmptyGuide).
    bool guideHidden_ = false;
};
