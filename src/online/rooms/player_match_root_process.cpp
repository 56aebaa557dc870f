#include "online/rooms/player_match_root_process.h"

#include <ctime>

#include "net/lobby/lobby_client.h"
#include "online/rooms/session_managers.h"
#include "services/net_user_cache.h"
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

NetPmServices PmServices(const CPlayerMatchRootCreateMenuProcess& menu) {
    NetPmServices services;
    services.createRows = [&menu] { return PmCreateRows(menu); };
    services.buildContext = PmBuildContext;
    services.cue = [](int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); };
    return services;
}

}  // namespace

NetPlayerMatchRootProcess::NetPlayerMatchRootProcess()
    : controller_(flow_, createLink_, nameLink_, searchLink_, PmServices(createMenu_)) {}

void NetPlayerMatchRootProcess::Start(int32_t request, int32_t rootChoice, bool tournament) {
    NpMemberRecord self;
    NetLocalUser_Fill(&self);
    flow_ = NetRoomTaskFlow();
    flow_.personaName = self.onlineId;
    controller_.Open(request, rootChoice, tournament);
    result_ = kPmRootRunning;
    running_ = true;
}

bool NetPlayerMatchRootProcess::Update() {
    if (!running_) return false;
    if (controller_.Update()) return true;
    running_ = false;
    result_ = controller_.ExitCode() == kPmExitToOnlineTop ? kPmRootLeft : kPmRootBack;
    return false;
}

void NetPlayerMatchRootProcess::Draw() {
    if (running_) controller_.Draw();
}

NetPlayerMatchRootProcess& NetPlayerMatchRootProcess_Get() {
    static NetPlayerMatchRootProcess process;
    return process;
}
