/*
 * Keeps a single callback and forwards each offer to it at once, storing nothing.
 */
#include "online/rooms/owner_offer.h"

#include "platform/os/log.h"

namespace {
NetOwnerOfferReceiver g_receiver = nullptr;
}  // namespace

// A later call replaces the receiver; null removes it.
void NetLobby_SetOwnerOfferReceiver(NetOwnerOfferReceiver receiver) { g_receiver = receiver; }

void NetLobby_TakeOwnerOffer(int32_t fromMember, int32_t ownerMember) {
    if (!g_receiver) {
        Log_Line("lobby: the owner's role offer of member %d has nobody to show it", fromMember);
        return;
    }
    g_receiver(fromMember, ownerMember);
}
