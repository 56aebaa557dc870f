// The room owner's offer of its role (room message 123) as the lobby's
// message pass hands it on: to the window that shows it, which the
// post-match module keeps above the lobby. The pass has already checked that
// the message came from the room's owner; the receiver checks it again
// against the owner it knows, so an offer of anyone else opens nothing.
// Without a receiver the offer is dropped. Game thread only.
#pragma once
#include <cstdint>

constexpr uint16_t kMsgOwnerOffer = 123;

using NetOwnerOfferReceiver = void (*)(int32_t fromMember, int32_t ownerMember);
void NetLobby_SetOwnerOfferReceiver(NetOwnerOfferReceiver receiver);
// The lobby's message pass: an offer arrived from fromMember.
void NetLobby_TakeOwnerOffer(int32_t fromMember, int32_t ownerMember);
