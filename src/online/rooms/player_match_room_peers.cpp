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
#include "platform/os/log.h"
#include "services/game_session_requests.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kPmPeersEveryFrames = 30;

bool PmReadPort(const std::string& text, uint16_t* port) {
    uint32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    *port = uint16_t(value);
    return true;
}

// The member in the link's session's member list, its connection up; this
// machine's own entry is its self record.
void PmKnowMember(uint64_t member, uint64_t self) {
    NetService* service = NetLink_Service();
    if (!service) return;
    ConnectSessionMembers& members = service->Members();
    const JoinedRoomMember entry{member, kJoinedRoomPlatform, 0};
    if (member == self) {
        members.own_id = self;
        members.FillSelf(entry, {});
    }
    if (members.FindById(member) < 0) members.Add(entry, {});
    members.SetSignalingId(member);
    members.SetConnectionState(member, kMemberEstablished);
}

}  // namespace

void NetPmRoomPeers::Reset() {
    lobby_ = 0;
    frames_ = 0;
    known_.clear();
}

uint64_t NetPmRoomPeers::Enter(bool host) {
    Reset();
    LobbyClient* client = StoreSdk_Lobby();
    const uint64_t lobby = GameSession_CurrentLobby();
    if (!client || !NetLink_Service() || !LobbyId_IsLobby(lobby)) return 0;
    lobby_ = lobby;
    client->SetLobbyMemberData(lobby, kOnlineRoomPortKey, std::to_string(NetLink_Process().LocalEndpoint().port));
    PmKnowMember(client->UserId(), client->UserId());
    if (host) return 0;
    const uint64_t owner = SessionManager_Get().RoomOwnerId();
    return TakeOn(lobby, owner) ? owner : 0;
}

bool NetPmRoomPeers::TakeOn(uint64_t lobby, uint64_t member) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || member == 0 || member == client->UserId()) return false;
    if (std::find(known_.begin(), known_.end(), member) != known_.end()) return true;
    uint32_t ipv4 = 0;
    for (const LobbyMember& entry : client->GetLobbyMembers(lobby))
        if (entry.id == member) ipv4 = entry.ipv4;
    uint16_t port = 0;
    if (ipv4 == 0 || !PmReadPort(client->GetLobbyMemberData(lobby, member, kOnlineRoomPortKey), &port)) return false;
    known_.push_back(member);
    NetLink_Process().SetPeer({member, PeerEndpoint{ipv4, port}});
    PmKnowMember(member, client->UserId());
    Log_Line("player match: member %" PRIu64 " of the room is a peer", member);
    return true;
}

void NetPmRoomPeers::Step() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !NetLink_Service() || lobby_ == 0) return;
    if (frames_++ % kPmPeersEveryFrames != 0) return;
    for (const LobbyMember& member : client->GetLobbyMembers(lobby_)) TakeOn(lobby_, member.id);
}
