#include "online/rooms/player_match_root_process.h"

#include <ctime>

#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/session_functions.h"
#include "net/net_online_data.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "online/rooms/overlay_menu.h"
#include "boot/global_resources.h"
#include "online/matching/chara_pair_panel.h"
#include "online/matching/fade_item.h"
#include "online/res/caption.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/session_managers.h"
#include "platform/os/log.h"
#include "services/service_helpers.h"
#include "services/net_user_cache.h"
#include "services/online_status.h"
#include "services/webapi_request.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"
#include "sound/sound_effect_manager.h"

namespace {

// The room's return notice: this machine is back in the room.
constexpr uint16_t kPmBackInRoom = 1;

// The creation menu's rows as the new room's setting reads them.
std::vector<int32_t> PmCreateRows(const CPlayerMatchRootCreateMenuProcess& menu) {
    std::vector<int32_t> rows(kPmCreateRows, 0);
    for (int32_t r = 0; r < kPmCreateRows; ++r)
        if (const NetItemList2Entry* row = menu.Row(r)) rows[size_t(r)] = row->current;
    return rows;
}

// The signed-in player as the owner of a new room, and the service's clock
// (this machine's while the service is out of reach).
NetRoomBuildContext PmBuildContext() {
    NetRoomBuildContext context;
    context.localUser = NetSessionManagers_Get().OwnStoreId();
    context.localMemberId = 0;
    const LobbyClient* client = StoreSdk_Lobby();
    context.serverTime = uint64_t(client ? client->GetServerRealTime() : int64_t(std::time(nullptr)));
    return context;
}

// The room screen the online screens show, or null.
NetRoomScreenProcess* PmShownRoomScreen() {
    return NetSubScreen_IsInState(kNetSubQueryRoom) ? &g_NetSubScreenHost.playerMatch.room : nullptr;
}

NetPmServices PmServices(const CPlayerMatchRootCreateMenuProcess& menu, NetPmRoomPeers& peers) {
    NetPmServices services;
    services.createRows = [&menu] { return PmCreateRows(menu); };
    services.buildContext = PmBuildContext;
    services.cue = [](int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); };
    services.enterRoom = [&peers](bool host) { return peers.Enter(host); };
    services.connections = []() -> const ConnectSessionMembers* {
        NetService* service = NetLink_Service();
        return service ? &service->Members() : nullptr;
    };
    services.networkState = [] {
        const NetService* service = NetLink_Service();
        return service ? service->GetState() : 0;
    };
    // The room screen the online top menu opens once the visit is in the
    // room: the view follows the room once the screen has opened, and a
    // leave waits until it has closed (its visual closed, or left covered)
    // before its message shows.
    services.inRoom.cue = [](int32_t cue) {
        Log_Line("player match: the room's ready cue %d", cue);
        SoundEffect_GetManager().PlayNormalSe(cue);
    };
    services.inRoom.screenShown = [] {
        const NetRoomScreenProcess* screen = PmShownRoomScreen();
        return screen && screen->state != kRoomProcIdle;
    };
    services.inRoom.closeScreen = [] {
        if (NetRoomScreenProcess* screen = PmShownRoomScreen()) screen->RequestLeaveA();
    };
    services.inRoom.screenClosed = [] {
        NetRoomScreenProcess* screen = PmShownRoomScreen();
        if (!screen) return true;
        if (screen->visual.state == kRoomScreenClosed || screen->visual.state == kRoomScreenCovered) return true;
        // A room screen that opened after the leave began is asked too.
        screen->RequestLeaveA();
        return false;
    };
    services.roomScreen = []() -> NetRoomMemberScreen* {
        NetRoomScreenProcess* screen = PmShownRoomScreen();
        return screen ? &screen->visual : nullptr;
    };
    return services;
}

// The session layer the visit's rooms run on: the process's link for the
// signed-in player, the session managers working for this visit, and the
// player as the local member (and the account of the player's profile). false (logged) when the link cannot open.
bool PmOpenSessionLayer(const void* visit) {
    if (!NetSessionManagers_OpenForVisit(visit, kNetModeRoom, "player match")) return false;
    // The owner's removal notice fails this machine's room (the joined room
    // writes it into the link's room state).
    if (NetService* service = NetLink_Service()) SessionManager_Get().JoinedRoom().SetRoomState(&service->Room());
    // The profile the room's members get names the player by this account.
    g_NetOnlineLocal.profile.accountId = StoreSdk_Lobby()->UserId();
    return true;
}

}  // namespace

NetPlayerMatchRootProcess::NetPlayerMatchRootProcess()
    : controller_(flow_, createLink_, nameLink_, searchLink_, PmServices(createMenu_, peers_)) {}

int32_t NetPmRoot_ResultOf(int32_t exitCode) {
    switch (exitCode) {
    case kPmExitBack: return kPmRootBack;
    case kPmExitToOnlineTop: return kPmRootLeft;
    case kPmExitModeKind21: return kPmRootModeKind21;
    case kPmExitModeKind22: return kPmRootModeKind22;
    case kPmExitModeKind26: return kPmRootModeKind26;
    case kPmExitReturnRequested: return kPmRootReturnRequested;
    case kPmExitRoomBattle: return kPmRootRoomBattle;
    case kPmExitRoomBattleKindOne: return kPmRootRoomBattleKindOne;
    case kPmExitRoomBattleFlagged: return kPmRootRoomBattleFlagged;
    default: return 0;
    }
}

int32_t NetPmRoot_AbortResult(bool serviceFault, bool serviceFault2, uint32_t linkStatus, uint32_t serviceStatus) {
    if (serviceFault || serviceFault2) return kPmRootServiceFault;
    if (linkStatus & kNetStatusLost) return kPmRootLinkLost;
    if (serviceStatus & kNetStatusLost) return kPmRootSignedOut;
    return 0;
}

void NetPlayerMatchRootProcess::BeginRunning(NetCaption* caption, NetCharaPairPanel* panel) {
    controller_.caption = caption;
    controller_.panel = panel;
    result_ = pendingResult_ = kPmRootRunning;
    state_ = kPmVisitRunning;
}

void NetPlayerMatchRootProcess::Start(int32_t request, int32_t rootChoice, bool tournament, NetCaption* caption,
                                      NetCharaPairPanel* panel) {
    flow_ = NetRoomTaskFlow();
    // The room's offered name: the lobby's name for the player, cut to the
    // room name's length.
    flow_.personaName = PmCreateMenu_DefaultRoomName(
        PersonaName_ToGameText(StoreSdk_Lobby() ? StoreSdk_Lobby()->PersonaName() : std::string(),
                               kPmCreateDefaultNameUnits, true));
    // Without the link the visit's create, search and join steps fail and
    // say so through their messages.
    PmOpenSessionLayer(this);
    peers_.Reset();
    controller_.Open(request, rootChoice, tournament);
    BeginRunning(caption, panel);
}

void NetPlayerMatchRootProcess::ResumeInRoom(NetCaption* caption, NetCharaPairPanel* panel, bool afterBattle) {
    controller_.ResumeInRoom(roomActivity_, roomRootChoice_, afterBattle);
    // The rows an accepted watch ask hid belonged to the battle just
    // watched: back in the room, the room menu shows every row again.
    NetOverlayMenu_ShowAllRows();
    if (NetLobbyState* lobby = NetLobby_Default()) {
        // The room's host hears that this machine is back in the room (its
        // own notice it reads from its own queue).
        lobby->SendEntryAnswer(kPmBackInRoom);
        Log_Line("player match: the room's host is told this machine is back in the room");
        // Back from training no battle was played: the room keeps the
        // result of its last one.
        if (!afterBattle) return BeginRunning(caption, panel);
        // The battle just played, by its two fighters' member slots: the
        // room shows who won it.
        const BtlRoundState& round = g_BtlRoundState;
        const NetRoomLinkStart start = lobby->LinkStart();
        controller_.Results().SetBattle(start.playerSlots, round.matchDecided ? round.winner : -1);
        Log_Line("player match: the room battle's winner is side %d (members %d and %d)",
                 round.matchDecided ? round.winner : -1, start.playerSlots[0], start.playerSlots[1]);
    }
    BeginRunning(caption, panel);
}

void NetPlayerMatchRootProcess::BeginAbort() {
    // An open create or search menu closes, and the online menus' shared
    // card goes back to idle.
    controller_.RequestClose();
    state_ = kPmVisitAborting;
}

// The caption and the panel come back from the controller; what it no
// longer holds stays as the process has it.
void NetPlayerMatchRootProcess::BeginFinish() {
    if (controller_.panel) panel_ = controller_.panel;
    if (controller_.caption) caption_ = controller_.caption;
    controller_.panel = nullptr;
    controller_.caption = nullptr;
    NetMenu_SetStatusAnimeValue(kNetStatusAnimeLayer);
    state_ = kPmVisitClosing;
}

void NetPlayerMatchRootProcess::StepPeersAwayAtBattle() {
    if (state_ == kPmVisitRunning || g_NetSession.modeKind != kNetModeRoom) return;
    const NetLobbyState* lobby = NetLobby_Default();
    if (lobby && lobby->Phase() >= kLobbyBattleFirst && lobby->Phase() <= kLobbyBattleLast) peers_.Step();
}

bool NetPlayerMatchRootProcess::Update() {
    switch (state_) {
    case kPmVisitRunning: {
        const NetOnlineStatus& status = NetOnlineStatus_Get();
        if (const int32_t abort = NetPmRoot_AbortResult(status.serviceFault, status.serviceFault2, status.linkStatus,
                                                        NetServiceStatus_Word().load());
            abort != 0) {
            Log_Line("player match: the visit is cut short (result %d)", abort);
            pendingResult_ = abort;
            BeginAbort();
            return true;
        }
        const bool running = controller_.Update();
        const int32_t state = controller_.State();
        if (state == kPmEntering || state == kPmInRoom) peers_.Step();
        if (running) return true;
        const int32_t result = NetPmRoot_ResultOf(controller_.ExitCode());
        if (result == 0) return true;
        if (result == kPmRootRoomBattle) {
            roomActivity_ = controller_.Activity();
            roomRootChoice_ = controller_.RootChoice();
        }
        pendingResult_ = result;
        BeginFinish();
        return true;
    }
    case kPmVisitAborting: BeginFinish(); return true;
    case kPmVisitClosing:
        if (caption_) caption_->Update();
        if (panel_) panel_->Update();
        if (nowLoading) {
            g_NowLoading.Update();
            if (musicLoading && musicLoading()) return true;
        }
        result_ = pendingResult_;
        state_ = kPmVisitDone;
        return true;
    default: return false;
    }
}

void NetPlayerMatchRootProcess::Draw() {
    if (state_ == kPmVisitRunning || state_ == kPmVisitAborting) controller_.Draw();
}

NetPlayerMatchRootProcess& NetPlayerMatchRootProcess_Get() {
    static NetPlayerMatchRootProcess process;
    return process;
}
