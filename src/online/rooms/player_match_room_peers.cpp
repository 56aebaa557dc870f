/*
 * Makes the other members of the current lobby peers of the process link: Enter announces this
 * machine and takes on a guest's host, Step looks for the rest, and both go through TakeOn.
 */
#include "online/rooms/player_match_room_peers.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <string>

#include "net/lobby/lobby_client.h"
#include "net/lobby/lobby_wire.h"
#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/online_room.h"
#include "net/matchmaking/session_functions.h"
#include "net/matchmaking/session_manager.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "online/rooms/room_peer_link.h"
#include "platform/os/log.h"
#include "services/game_session_requests.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kPmPeersEveryFrames = 30;

}  // namespace

void NetPmRoomPeers::Reset() {
    lobby_ = 0;
    frames_ = 0;
    known_.clear();
}

// lobby_ is set only once the client, service and lobby id hold, so after an early 0 Step stays
// idle. When the host's port does not read, Step tries the host again.
uint64_t NetPmRoomPeers::Enter(bool host) {
    Reset();
    LobbyClient* client = StoreSdk_Lobby();
    const uint64_t lobby = GameSession_CurrentLobby();
    if (!client || !NetLink_Service() || !LobbyId_IsLobby(lobby)) return 0;
    lobby_ = lobby;
    NetRoomPeer_PublishPort(lobby);
    NetRoomPeer_Know(client->UserId(), client->UserId());
    if (host) return 0;
    const uint64_t owner = SessionManager_Get().RoomOwnerId();
    return TakeOn(lobby, owner) ? owner : 0;
}

// A member enters known_ only after its endpoint was read, so a failed one is retried; a known one
// is not read again before Reset.
bool NetPmRoomPeers::TakeOn(uint64_t lobby, uint64_t member) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || member == 0 || member == client->UserId()) return false;
    if (std::find(known_.begin(), known_.end(), member) != known_.end()) return true;
    PeerEndpoint endpoint;
    if (!NetRoomPeer_Endpoint(lobby, member, &endpoint)) return false;
    known_.push_back(member);
    NetLink_Process().SetPeer({member, endpoint});
    NetRoomPeer_Know(member, client->UserId());
    Log_Line("player match: member %" PRIu64 " of the room is a peer", member);
    return true;
}

void NetPmRoomPeers::Step() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !NetLink_Service() || lobby_ == 0) return;
    // The count is tested before it rises, so the first Step already looks, then those at 30 and
    // 60.
    if (frames_++ % kPmPeersEveryFrames != 0) return;
    for (const LobbyMember& member : client->GetLobbyMembers(lobby_)) TakeOn(lobby_, member.id);
}
