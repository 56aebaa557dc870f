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
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/session_managers.h"
#include "platform/os/log.h"
#include "services/service_helpers.h"
#include "services/net_user_cache.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"
#include "sound/sound_effect_manager.h"

namespace {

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

void NetPlayerMatchRootProcess::Start(int32_t request, int32_t rootChoice, bool tournament) {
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
    result_ = kPmRootRunning;
    running_ = true;
}

void NetPlayerMatchRootProcess::ResumeInRoom() {
    controller_.ResumeInRoom(roomActivity_, roomRootChoice_);
    // The battle just played, by its two fighters' member slots: the room
    // shows who won it.
    if (const NetLobbyState* lobby = NetLobby_Default()) {
        const BtlRoundState& round = g_BtlRoundState;
        const NetRoomLinkStart start = lobby->LinkStart();
        controller_.Results().SetBattle(start.playerSlots, round.matchDecided ? round.winner : -1);
        Log_Line("player match: the room battle's winner is side %d (members %d and %d)",
                 round.matchDecided ? round.winner : -1, start.playerSlots[0], start.playerSlots[1]);
    }
    result_ = kPmRootRunning;
    running_ = true;
}

bool NetPlayerMatchRootProcess::Update() {
    if (!running_) return false;
    const bool running = controller_.Update();
    const int32_t state = controller_.State();
    if (state == kPmEntering || state == kPmInRoom) peers_.Step();
    if (running) return true;
    running_ = false;
    switch (controller_.ExitCode()) {
    case kPmExitToOnlineTop: result_ = kPmRootLeft; break;
    case kPmExitRoomBattle:
        result_ = kPmRootRoomBattle;
        roomActivity_ = controller_.Activity();
        roomRootChoice_ = controller_.RootChoice();
        break;
    default: result_ = kPmRootBack; break;
    }
    return false;
}

void NetPlayerMatchRootProcess::Draw() {
    if (running_) controller_.Draw();
}

NetPlayerMatchRootProcess& NetPlayerMatchRootProcess_Get() {
    static NetPlayerMatchRootProcess process;
    return process;
}
