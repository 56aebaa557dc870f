#include "online/rooms/own_profile.h"

#include <cstdint>

#include "net/lobby/lobby_client.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"

void NetOwnProfile_Refresh() {
    if (const LobbyClient* client = StoreSdk_Lobby()) {
        NetProfile_SetName(g_NetOnlineLocal,
                           PersonaName_ToGameText(client->PersonaName(), kNetNameBytes - 1, false).c_str());
        NetProfile_SetAccountId(g_NetOnlineLocal, client->UserId());
    }
    const PlayerResultRecord& card = PlayerResult_GetLocalRecord();
    for (int32_t part = 0; part < kNetCardWords; ++part)
        NetProfile_SetCardWord(g_NetOnlineLocal, part, PlayerResult_GetCardPart(card, part));
    for (int32_t slot = 0; slot < kNetDisplaySlots; ++slot)
        g_NetOnlineLocal.profile.slotKinds[slot] = uint8_t(SaveProfile_InfoRow(slot));
    NetProfile_EvalDisplaySlots(g_NetOnlineLocal, true, kNetRecentFromLog, -1);
}
