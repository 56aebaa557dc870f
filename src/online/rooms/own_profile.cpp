/*
 * Collects the local player's name, account, card parts and info rows into an online record, and
 * fills the player's own boards from such a record. Publishing runs the refresh on a heap copy of
 * g_NetOnlineLocal, then builds the boards from that copy, so the global is only read here.
 */
#include "online/rooms/own_profile.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "net/lobby/lobby_client.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "net/rooms/room_profile.h"
#include "online/res/board_loader.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"

void NetOwnProfile_Refresh(NetOnlineData& record) {
    // Without a lobby client the record keeps the name and account it already had; the card parts
    // and rows are still refreshed.
    if (const LobbyClient* client = StoreSdk_Lobby()) {
        NetProfile_SetName(record,
                           PersonaName_ToGameText(client->PersonaName(), kNetNameBytes - 1, false).c_str());
        NetProfile_SetAccountId(record, client->UserId());
    }
    const PlayerResultRecord& card = PlayerResult_GetLocalRecord();
    for (int32_t part = 0; part < kNetCardWords; ++part)
        NetProfile_SetCardWord(record, part, PlayerResult_GetCardPart(card, part));
    for (int32_t slot = 0; slot < kNetDisplaySlots; ++slot)
        record.profile.slotKinds[slot] = uint8_t(SaveProfile_InfoRow(slot));
    NetProfile_EvalDisplaySlots(record, true, kNetRecentFromLog, -1);
}

namespace {
// Indexed by card id, so id 2 gets layout kind 10.
constexpr int32_t kOwnCardKinds[kNetOwnCards] = {8, 9, 10, 12};
}  // namespace

void NetOwnProfile_PublishCards() {
    const auto own = std::make_unique<NetOnlineData>(g_NetOnlineLocal);
    NetOwnProfile_Refresh(*own);
    const NetProfile& profile = own->profile;
    const uint8_t mark = uint8_t(NetRoomProfile_RatioFlag(own->disconnects, own->matches));
    for (int32_t id = 0; id < kNetOwnCards; ++id) {
        // Keep this order: the item is released before its board is cleared and refilled, and
        // queued only after the last field is written.
        g_NetItemBoards.ReleaseItem(id);
        CPlayerBoard& card = *g_NetItemBoards.Card(id);
        PlayerBoardData_Clear(card);
        card.layoutKind = kOwnCardKinds[id];
        // The board's own array size is the bound, so profile.cardWords must hold at least that
        // many entries.
        for (size_t part = 0; part < card.partId.size(); ++part) card.partId[part] = profile.cardWords[part];
        for (size_t row = 0; row < card.rowKind.size(); ++row) {
            card.rowKind[row] = profile.slotKinds[row];
            const uint32_t* values = profile.slotValues[row];
            card.rowValues[row] = {int32_t(values[0]), int32_t(values[1]), int32_t(values[2])};
        }
        std::snprintf(card.nameText, sizeof card.nameText, "%s", profile.name);
        card.accountId = profile.accountId;
        card.alertFlag = mark;
        card.relation = 1;
        g_NetItemBoards.QueueItem(g_NetBoardLoader, id);
    }
}
