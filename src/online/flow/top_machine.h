// The online menus' top state machine: it loads the menus' resources on the
// boot loader behind the now-loading screen, fades in, asks which pad plays
// when the game was started to join a lobby (the first pad whose decide is
// pressed while the dialog shows), signs the player in to the lobby service
// through the network operation procedure (its common dialog on screen),
// runs the online top menu (which first uploads the player's online data)
// and dispatches on how it ended, and leaves through the disconnect and a
// fade-out with the exit request to the title; network trouble takes the
// error exit (its message row, then the leave). Back from an online match
// it waits for the match's report (its message at least a second), and a
// match that ended for network trouble takes the error exit. The ranking,
// the player's own replays and the replay board run from the top menu
// through the sub-screen host and lead back to it; a replay chosen in the
// list leaves the online menus (through the disconnect and the fade-out) for
// its playback, which comes back to them; so does a replay taken to play
// on the player's own data over the top menu (the board button), whose way
// back opens the data again. The entries of Player Match's
// sub-list, search for rooms and create a room, start the player-match visit
// (online/rooms/player_match_root_process.h) in its search or create menu,
// and a lobby join asked at launch (once signed in) or while the top menu
// shows starts it in its join by the lobby's id;
// backing out of the visit leads to the player-match root menu on the host,
// whose choice (search or create) starts the visit again: its room
// list shows through the host's search results, and once the visit is in a
// room the host shows the room screen, fed from the room's lobby session;
// the visit's end leads back to the player-match root menu, or after a
// message to the top menu. The room's battle start takes who plays and who
// watches from the room's session and begins the battle's link on the
// process's link; once the machines have met there, the menus leave
// (through the fade-out) for the battle (exit request kind 7), which comes
// back into the same room: the visit goes on in it (a link that does not
// meet leaves the room for the player-match root menu). Casual match runs a visit to a casual match room
// (online/rooms/room_entry_process.h): its panel, the room list, the room
// the player picks there or hosts, and the wait for the opponent; the
// pairing opens the rank-match screen's leave step on the sub-screen host,
// and a match both players accepted leaves the menus through its fade to
// black for the battle (exit request kind 4); after it the winner demo
// offers both players the next match (online/flow/next_match_offer.h), and
// the match comes back to the top menu once it is reported and its room left
// when they do not both take it; the training wait leaves for training
// (exit request kind 12), and a pairing taken up from training that does
// not go ahead leaves for training again with the same fighters (kind 6);
// any other end leads back to the top menu. Rank match runs the same room
// visit as a rank match, its panel first. The online settings leave the menus (behind the top menu's black
// cover, without the disconnect) for the online character select (exit
// request kind 1), where the player picks the fighter and colour of their
// online record; back from it the menus load again, the pick becomes the
// player's choice (sent to the service with the top menu's next upload)
// and the top menu opens where the player left it. Leaving the top menu
// goes back to the main menu.
//
// Behind every screen, once loaded, run the boot loader's backgrounds: the
// network background (the room background while in a room) and the menu
// background, which follows the stage of the player's choice.
//
// Game thread only; the boot loader is the one other thread, and the
// machine reads nothing of it but its state word.
#pragma once
#include <cstdint>
#include <vector>

#include "online/flow/exit_request.h"

enum NetMenuTopState : int32_t {
    kNetTopFailed = -1,
    kNetTopStopped = 0,
    kNetTopBooting = 1,
    kNetTopFadeIn = 2,
    kNetTopWaitMembers = 3,
    kNetTopPadChoice = 4,
    kNetTopSigningIn = 5,
    kNetTopRootNotice = 11,
    kNetTopRootMenu = 12,
    kNetTopLeaving = 13,
    kNetTopFadeOut = 15,
    kNetTopPlayerMatchMenu = 16,
    kNetTopPlayerMatch = 17,
    kNetTopCasualRoom = 18,
    kNetTopRankingBoard = 19,
    kNetTopReplayList = 20,
    kNetTopReplayBoard = 21,
    kNetTopErrorUnwind = 23,
    kNetTopErrorMessage = 24,
    kNetTopErrorWait = 25,
    kNetTopRoomBattleLink = 26,
    kNetTopMatchLeave = 27,
};

// Exit results, which tell the scene how much of the menus to let go of
// (the exit request says where the game goes): 1 for a battle and 5 for
// character select with its defaults, which come back to the menus, 2 for a
// replay, 6 and 7 for the online character select of a player match or of
// the top menu, 8 when the flow has ended; -1 when it failed.
constexpr int32_t kNetTopResultBattle = 1;
constexpr int32_t kNetTopResultReplay = 2;
constexpr int32_t kNetTopResultSelectDefaults = 5;
constexpr int32_t kNetTopResultRoomSelect = 6;
constexpr int32_t kNetTopResultSelect = 7;
constexpr int32_t kNetTopResultEnded = 8;
constexpr int32_t kNetTopFadeFrames = 12;
// Why the machine is started: a fresh visit, or back from a casual or rank
// match (the lobby session's kind 1) or from a room's battle (kind 2).
constexpr int32_t kNetTopEntryFresh = 0;
constexpr int32_t kNetTopEntryMatchReturn = 2;
constexpr int32_t kNetTopEntryRoomReturn = 3;
// Back from the online menus' own character select.
constexpr int32_t kNetTopEntrySelectReturn = 12;
constexpr int32_t kNetTopEntryLast = 12;
// The entry value of a return while a lobby join is served.
constexpr int32_t kNetTopEntryValueJoin = 20;

// The common dialog rows of the flow.
constexpr int32_t kNetRowWaitingMembers = 13;
constexpr int32_t kNetRowChoosePad = 81;
// An item of the top menu whose screen is not in this game yet.
constexpr int32_t kNetRowNotYet = 110;
constexpr int32_t kNetRowSignedOut = 67;
constexpr int32_t kNetRowConnectionLost = 68;
constexpr int32_t kNetRowNetworkGone = 69;
constexpr int32_t kNetTopDialogPriority = 200;
// Bit 0 of padChoiceFlags: the playing pad is chosen.
constexpr int32_t kNetTopPadChosen = 1;
// The member data's message stays at least this long.
constexpr int32_t kNetTopMemberWaitFrames = 60;
// Frames a room battle's link may take to meet the other machines: longer
// than the match session's own time-outs.
constexpr int32_t kNetTopRoomBattleLinkFrames = 900;

struct NetMenuTop {
    int32_t state = kNetTopStopped;
    int32_t padChoiceFlags = 0;
    // Frames in the member-data wait, counted up to 60.
    int32_t frames = 0;
    int32_t entryKind = kNetTopEntryFresh;
    // With a return: the network trouble the match ended for (the network
    // state, 1 to 3), 20 while a lobby join is served, else 0.
    int32_t entryValue = 0;
    // The member-data message was asked to close.
    bool closeRequested = false;
    // 1 while a lobby join asked at launch is served: the pad choice comes
    // before the sign-in.
    int32_t directRequest = 0;
    int32_t errorCode = -1;
    bool musicStarted = false;
    // The rank-match screen's leave step was opened on the host for the
    // pairing under way.
    bool leaveStepOpen = false;
    // The stage of the player's choice the menu background was last asked
    // to follow; 0 none.
    int32_t followedStage = 0;
    // The replay slot chosen in the replay list, played once the menus have
    // been left; -1 none.
    int32_t replaySlot = -1;
    // The slot image of the replay downloaded from the replay board, played
    // the same way; empty for none.
    std::vector<uint8_t> replayImage;
    NetMenuExitRequest exitRequest;
};
extern NetMenuTop g_NetMenuTop;

// Starts the machine for why the scene was entered, with the entry's value
// and whether a lobby join is to be served: the boot loader with the kind's
// flags. A return lets go of what the match's battle left
// (online/flow/battle_release.h) and, after network trouble, asks the
// session to leave. false (and state -1) when it is not stopped,
// the kind is one this game does not serve yet (above 12, or other than a
// fresh visit, the two returns and the return from the online character
// select) or the loader cannot start.
bool NetMenuTop_Begin(int32_t entryKind, int32_t entryValue, int32_t directRequest);
// The fighter and colour picked in the online character select become the
// player's online choice (its stage and other words kept); the top menu's
// next start sends the changed record to the service.
void NetMenuTop_TakeOnlinePick(int32_t character, int32_t colour);
// Whether the member data of the session returned from is complete: after
// a casual or rank match, its report has finished and its room's lobby has
// been left; true for any other entry.
bool NetMenuTop_CheckSessionReady();
// The lobby join asked at launch ("+connect_lobby <id>") and not yet
// served; the take clears it, answering whether it was there.
bool NetMenuTop_HasJoinRequest();
bool NetMenuTop_TakeJoinRequest();
// One frame: 0 to stay, else the exit result.
int32_t NetMenuTop_Update();
void NetMenuTop_Draw();
// What the end of the top menu (its process's result) leads to: the own
// data's replay taken to play (2) the leave for its playback; left (13,
// or 14 for any end it has no use for) the leave to the main menu; a lobby
// join (18) the player-match visit's join by the lobby's id (the top menu
// again when the request was dropped meanwhile); network trouble (15
// unavailable, 16 the link lost, 17 signed out) the error exit with code 2,
// 1 or 0; casual match (3) a room visit; rank match (4) the rank-match
// screen; Player Match's search for rooms (5) and create a room (6) the
// player-match visit in its search or create menu; the ranking (10), the
// replays (11) and the replay board (12) their screen; the online settings
// (8) the exit request of the online character select, which ends the
// machine (result 7); any other chosen item, whose screen is not in this
// game, the notice row and then the top menu again.
void NetMenuTop_EndRootMenu(int32_t result);
// The top menu the root-menu state runs.
class NetRootMenuProcess;
NetRootMenuProcess& NetMenuTop_RootMenu();
// The one pair panel of the visit, lent to the top menu: the local player's
// chosen fighter beside the list. Cleared when the machine begins and when
// it is reset.
class NetCharaPairPanel;
NetCharaPairPanel& NetMenuTop_PairPanel();
// The casual and rank match rooms' visit the machine runs (IsRanked tells
// the two apart, also once it has ended with its battle).
class NetRoomEntryProcess;
NetRoomEntryProcess& NetMenuTop_RoomEntry();
// Stops the machine: the boot loader joined, the network operation and the
// common dialog back to rest.
void NetMenuTop_Reset();

// The network's state as the online menus test it: the open link's service
// state, or without a link the same three status flags (3 the service
// faulted, 1 the link went down, 2 signed out of the service); 0 usable.
enum NetMenuNetworkState : int32_t {
    kNetStateLinkLost = 1,
    kNetStateSignedOut = 2,
    kNetStateUnavailable = 3,
};
int32_t NetMenuTop_NetworkState();
// The connection test of the states that talk to the service: the error
// code of outcomes 3, 1 and 2 (2, 1 and 0), -1 when there is no trouble.
int32_t NetMenuTop_ConnectionError();
// The common dialog row that tells of an error code: 2 row 69, 1 row 68, 0
// row 67, any other row 69.
int32_t NetMenuTop_ErrorRow(int32_t code);
