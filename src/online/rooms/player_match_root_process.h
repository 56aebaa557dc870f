// The player-match visit as the online top menu runs it: the game's own
// room creation and room search menus, the text entry of the room name,
// and the player-match controller (online/rooms/player_match_controller.h)
// over them, with what the controller reads of the game (the signed-in
// player, the service's clock, the menu sounds).
//
// The online top menu's player-match state calls Start once, then Update
// every frame and Draw after it; once Update returns false, Result says how
// the visit ended: 2 back to the online top menu's cursor (cancelled, or
// nothing to do), 3 left to the online top menu after a message, 8 the
// room's battle starts (ResumeInRoom goes on in the room after it). While
// it runs Result is 1. Start opens the session layer the rooms run on (the
// process's link for the signed-in player); while the visit enters or is in
// a room, the room's members become the link's peers. The room's view and a
// leave from the room go by the room screen the online screens show: a
// leave's message waits until that screen has closed, and back from a room
// battle the fighters' win and lose words show on it.
//
// Game thread only; one process-wide instance.
#pragma once
#include <cstdint>

#include "online/dialogs/ime_dialog.h"
#include "online/res/player_match_tasks/menu_links.h"
#include "online/rooms/player_match_controller.h"
#include "online/rooms/player_match_room_peers.h"
#include "online/screens/player_match/create_menu.h"
#include "online/screens/player_match/search_menu.h"

// 8: the room battle starts (the visit's exit code 7).
enum NetPmRootResult : int32_t { kPmRootRunning = 1, kPmRootBack = 2, kPmRootLeft = 3, kPmRootRoomBattle = 8 };

class NetPlayerMatchRootProcess {
public:
    NetPlayerMatchRootProcess();

    // request: NetPmRequest; rootChoice: NetPmRootChoice.
    void Start(int32_t request, int32_t rootChoice, bool tournament = false);
    // Back from the room battle the visit ended with: the visit runs again
    // in its room (NetPlayerMatchController::ResumeInRoom), the room's
    // members still the link's peers.
    void ResumeInRoom();
    bool Update();
    void Draw();
    int32_t Result() const { return result_; }
    NetPlayerMatchController& Controller() { return controller_; }

private:
    CPlayerMatchRootCreateMenuProcess createMenu_;
    CNetworkMenuImeDialog nameEntry_;
    CPlayerMatchRootSearchMenuProcess searchMenu_;
    NetRoomCreateMenuLink createLink_{createMenu_};
    NetRoomTextEntryLink nameLink_{nameEntry_};
    NetRoomSearchMenuLink searchLink_{searchMenu_};
    NetRoomTaskFlow flow_;
    // The room's members made the link's peers while the visit is in a
    // room (before the controller, whose services use it).
    NetPmRoomPeers peers_;
    NetPlayerMatchController controller_;
    int32_t result_ = 0;
    bool running_ = false;
    // What the visit was doing in the room its battle took it from.
    int32_t roomActivity_ = 0;
    int32_t roomRootChoice_ = 0;
};

NetPlayerMatchRootProcess& NetPlayerMatchRootProcess_Get();
