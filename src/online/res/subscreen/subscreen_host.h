// The online sub-screen host: the one place through which the online menus
// open their larger screens, one at a time. A caller asks for a screen by
// request code, runs NetSubScreen_Update once a frame in its update and
// NetSubScreen_Draw in its drawing, and watches NetSubScreen_IsInState
// until the screen has closed. A request never waits for the screen before
// it: it opens the new one in the same call. Closed (2), idle (1) and the
// black cover (3) run nothing, so a closed screen keeps its last frame's
// data until the next request.
//
// Request codes:
//   0 close (state 2)             1 black cover (3)
//   2 the rank match's leave step (state 7)
//   3-5 the player-match menus: search results, a room, a room as its owner
//       (state 8)
//   6 nothing                     7 the ranking (state 9)
//   8 the replay list (10; the caller has made the list object)
//   9 the replay board (9)
// Any other code changes nothing.
//
// Query codes of NetSubScreen_IsInState:
//   0 closed (state 2)    1 never    2 the rank match's leave step runs
//   3 the player-match search results show    4, 5 a room shows
//   6 not the rank-match screen        7 a board (state 9)
// Any other query answers false.
//
// The player-match root menu, the first screen of player matches, opens on
// the same player-match screen by NetSubScreen_OpenPlayerMatchMenu (state
// 8); it has no request code. The rank-match screen (state 7) opens only
// as the leave step (code 2); once it has finished with result 0 the host
// closes (another result keeps it open).
//
// A replay chosen in the list leaves the host in state 10 with the holder's
// result 3: its owner reads it, starts the playback and takes the host out
// of state 10 (a later update steps nothing, the list being gone).
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/matching/chara_pair_panel.h"
#include "online/res/caption.h"
#include "online/res/rank_match/rank_match_screen.h"
#include "online/res/subscreen/replay_list_holder.h"
#include "online/screens/player_match/menu_screen.h"
#include "online/screens/root_menu_window.h"

enum NetSubScreenState : int32_t {
    kNetSubNotBegun = 0,
    kNetSubIdle = 1,
    kNetSubClosed = 2,
    kNetSubBlackCover = 3,
    kNetSubRankMatch = 7,
    kNetSubPlayerMatch = 8,
    kNetSubBoard = 9,
    kNetSubReplayList = 10,
};

enum NetSubScreenRequest : int32_t {
    kNetSubRequestClose = 0,
    kNetSubRequestBlackCover = 1,
    kNetSubRequestRankLeave = 2,
    kNetSubRequestSearchResults = 3,
    kNetSubRequestRoom = 4,
    kNetSubRequestOwnRoom = 5,
    kNetSubRequestNothing = 6,
    kNetSubRequestRanking = 7,
    kNetSubRequestReplayList = 8,
    kNetSubRequestReplayBoard = 9,
};

enum NetSubScreenQuery : int32_t {
    kNetSubQueryClosed = 0,
    kNetSubQueryNever = 1,
    kNetSubQueryRankLeaveDone = 2,
    kNetSubQuerySearchResults = 3,
    kNetSubQueryRoom = 4,
    kNetSubQueryRoomToo = 5,
    kNetSubQueryNotRankMatch = 6,
    kNetSubQueryBoard = 7,
};

// The black cover's layer.
constexpr int32_t kNetSubBlackLayer = 510;
// The most caption steps a board's opening runs to close its caption.
constexpr int32_t kNetSubCaptionSteps = 1024;

struct NetSubScreenHost {
    // 0 after a full reset, 1 once the online menus have begun.
    int32_t mode = 0;
    int32_t state = kNetSubNotBegun;
    bool leaveRequest = false;
    int32_t leaveKind = 0;
    // Lent to the player-match menus when their caller brings none.
    NetCaption caption;
    NetCharaPairPanel pairPanel;
    NetPlayerMatchMenuScreen playerMatch;
    NetRankMatchScreen rankMatch;
    NetReplayListHolder replayList;
    // The online menus' search window, which the full reset clears with its
    // list panel; set by the menus (null: none).
    NetSearchWindow* searchWindow = nullptr;
};
extern NetSubScreenHost g_NetSubScreenHost;

// The caption and the panel are those codes 3-5 lend the player-match menus
// (null: the host's own); the finish-caption flag closes a board's caption
// (codes 7 and 9) before the call returns.
void NetSubScreen_Request(bool finishCaption, NetCaption* caption, NetCharaPairPanel* panel, int32_t code);
// The player-match root menu on the player-match screen, with the caller's
// caption and panel (null: the host's own).
void NetSubScreen_OpenPlayerMatchMenu(NetCaption* caption, NetCharaPairPanel* panel);
void NetSubScreen_Update();
void NetSubScreen_Draw();
bool NetSubScreen_IsInState(int32_t query);
// The open board ended and let go of, the open replay list closed as if the
// player went back; then the full reset (mode and state 0).
void NetSubScreen_ResetAll();
// The full reset, then mode 1 and state 1: the online menus' entry and
// restart. The full reset also lets go of the shared caption and pair panel
// and clears the search window.
void NetSubScreen_Begin();
// The watch-mode value into both places of the room screen that hold it.
void NetSubScreen_SetRoomWatchMode(int32_t value);
