#include "net/stats/stats_shell_hooks.h"

#include <algorithm>

#include "net/lobby/lobby_client.h"
#include "net/stats/local_store.h"
#include "net/stats/store_achievements.h"
#include "platform/os/folders.h"
#include "platform/store/store_user.h"
#include "services/store_sdk.h"

namespace {

// The store file belongs to the user the lobby client signs in as, or to
// this machine's store user when online play is off.
uint32_t LocalUserNumber() {
    if (LobbyClient* client = StoreSdk_Lobby()) return uint32_t(client->UserId());
    return std::max<uint32_t>(uint32_t(StoreUser_Id()), 1);
}

void StartStats() {
    LocalStore_Start(Os_UserFolder(), LocalUserNumber());
    SteamAchievements_Create();
}

void StopStats() {
    SteamAchievements_Destroy();
    LocalStore_Stop();
}

}  // namespace

ShellHooks NetStats_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "stats";
    hooks.loadGlobalResources = StartStats;
    hooks.releaseAchievements = StopStats;
    return hooks;
}
