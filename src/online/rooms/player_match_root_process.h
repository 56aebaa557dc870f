// The player-match visit as the online top menu runs it: the game's own
// room creation and room search menus, the text entry of the room name,
// and the player-match controller (online/rooms/player_match_controller.h)
// over them, with what the controller reads of the game (the signed-in
// player, the service's clock, the menu sounds).
//
// The online top menu's player-match state calls Start once, then Update
// every frame and Draw after it; once Update returns false, Result says how
// the visit ended (NetPmRootResult): the controller's exit codes 1-9 as
// results 2-10 (exit code 8 gives 10, 9 gives 9), or 11-13 when the visit
// was cut short before a controller frame because the service or the
// network went away (a fault of the sign-in's service, the link's status
// word lost, the service's status word lost). While it runs Result is 1.
// Start opens the session layer the rooms run on (the process's link for
// the signed-in player); while the visit enters or is in a room, the room's
// members become the link's peers. The room's view and a leave from the
// room go by the room screen the online screens show: a leave's message
// waits until that screen has closed, and back from a room battle the
// fighters' win and lose words show on it and the room's host hears that
// this machine is back.
//
// The caption and the character-pair panel a start is given are handed
// back when the visit ends: Caption() and Panel() hold them once Update
// has returned false (the visit's own pointers when the controller had
// dropped them); the closing frame steps them.
//
// States: 0 idle, 1 running the controller, 2 aborting, 3 closing, 4 done.
//
// Game thread only; one process-wide instance.
#pragma once
#include <cstdint>
#include <functional>

#include "online/dialogs/ime_dialog.h"
#include "online/res/player_match_tasks/menu_links.h"
#include "online/rooms/player_match_controller.h"
#include "online/rooms/player_match_room_peers.h"
#include "online/screens/player_match/create_menu.h"
#include "online/screens/player_match/search_menu.h"

enum NetPmRootResult : int32_t {
    kPmRootRunning = 1,
    kPmRootBack = 2,
    kPmRootLeft = 3,
    kPmRootModeKind21 = 4,
    kPmRootModeKind22 = 5,
    kPmRootModeKind26 = 6,
    kPmRootReturnRequested = 7,
    kPmRootRoomBattle = 8,
    kPmRootRoomBattleFlagged = 9,
    kPmRootRoomBattleKindOne = 10,
    kPmRootServiceFault = 11,
    kPmRootLinkLost = 12,
    kPmRootSignedOut = 13,
};
enum NetPmVisitState : int32_t {
    kPmVisitIdle = 0,
    kPmVisitRunning = 1,
    kPmVisitAborting = 2,
    kPmVisitClosing = 3,
    kPmVisitDone = 4,
};

// The result of a controller's exit code 1-9, 0 for any other.
int32_t NetPmRoot_ResultOf(int32_t exitCode);
// What ends a visit before its controller's frame: the sign-in's service
// faults and the two status words of the link and of the service (their
// "lost" bit); 0 while none does, else 11, 12 or 13 in this order.
int32_t NetPmRoot_AbortResult(bool serviceFault, bool serviceFault2, uint32_t linkStatus, uint32_t serviceStatus);

class NetPlayerMatchRootProcess {
public:
    NetPlayerMatchRootProcess();

    // request: NetPmRequest; rootChoice: NetPmRootChoice.
    void Start(int32_t request, int32_t rootChoice, bool tournament = false, NetCaption* caption = nullptr,
               NetCharaPairPanel* panel = nullptr);
    // Back from the room battle the visit ended with (or from training while
    // the room waited, `afterBattle` false: no result to record): the room's
    // host is told this machine is back, and the visit runs again in its
    // room (NetPlayerMatchController::ResumeInRoom), the room's members
    // still the link's peers.
    void ResumeInRoom(NetCaption* caption = nullptr, NetCharaPairPanel* panel = nullptr, bool afterBattle = true);
    bool Update();
    // Away at the room's battle the visit is not stepped, but members who
    // come into the room meanwhile still become the link's peers: their
    // join must reach the room's host, and an ask to watch the first
    // player. Once a frame while this machine's room battle runs.
    void StepPeersAwayAtBattle();
    void Draw();
    int32_t Result() const { return result_; }
    int32_t State() const { return state_; }
    NetCaption* Caption() const { return caption_; }
    NetCharaPairPanel* Panel() const { return panel_; }
    NetPlayerMatchController& Controller() { return controller_; }

    // With nowLoading set, the closing frames step the now-loading cover
    // and wait while musicLoading (the online menus' music loader) says it
    // still loads.
    bool nowLoading = false;
    std::function<bool()> musicLoading;

private:
    void BeginRunning(NetCaption* caption, NetCharaPairPanel* panel);
    void BeginAbort();
    void BeginFinish();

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
    int32_t state_ = kPmVisitIdle;
    int32_t result_ = 0;
    int32_t pendingResult_ = 0;
    NetCaption* caption_ = nullptr;
    NetCharaPairPanel* panel_ = nullptr;
    // What the visit was doing in the room its battle took it from.
    int32_t roomActivity_ = 0;
    int32_t roomRootChoice_ = 0;
};

NetPlayerMatchRootProcess& NetPlayerMatchRootProcess_Get();
