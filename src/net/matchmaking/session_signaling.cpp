#include "net/matchmaking/session_signaling.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "net/lobby/lobby_client.h"
#include "platform/store/ping_estimates.h"
#include "services/game_session_requests.h"
#include "services/lobby_data.h"
#include "services/signaling_ping.h"
#include "services/store_sdk.h"

namespace {
constexpr const char* kMemberPingKey = "MemberPropertyKey_PingLocation";
constexpr const char* kRoomPingKey = "RoomPropertyKey_PingLocation";
constexpr int32_t kContextDataEvent = -16;
constexpr int32_t kContextRoomEvent = -15;
constexpr int32_t kContextEvent = -14;
// The word after the peer id in a contact's context data.
constexpr uint32_t kContactDataWord = 4;
constexpr int32_t kInfoKindPeer = 5;

struct CallbackTable {
    int32_t activeContext = 0;
    CSessionSignalingManager* manager = nullptr;
};
CallbackTable g_table;

void ContextCallback(uint64_t context, uint64_t room, int32_t code, const void* data) {
    CSessionSignalingManager* manager = g_table.manager;
    SignalingCallbacks* callbacks = manager ? manager->Callbacks() : nullptr;
    if (!callbacks) return;
    if (code == kContextDataEvent) callbacks->OnSignalingContextData(context, room, data);
    else if (code == kContextRoomEvent) callbacks->OnSignalingContextRoom(context, room);
    else if (code == kContextEvent) callbacks->OnSignalingContext();
}

void ConnectionCallback(uint64_t context, uint64_t room, uint64_t peer, int32_t kind) {
    CSessionSignalingManager* manager = g_table.manager;
    SignalingCallbacks* callbacks = manager ? manager->Callbacks() : nullptr;
    if (!callbacks) return;
    if (kind == 0) callbacks->OnPeerLost(context, room, peer);
    else if (kind == 1) callbacks->OnPeerEstablished(context, room, peer);
    else if (kind == 2) callbacks->OnPeerNamed(context, room, peer);
}

uint64_t OwnId() {
    LobbyClient* client = StoreSdk_Lobby();
    return client ? client->UserId() : 0;
}

// The ping location peer published: in the current lobby's member data, or
// else in the data of a listed lobby it owns; empty when none is known.
std::string PeerLocation(uint64_t peer) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return {};
    const uint64_t lobby = GameSession_CurrentLobby();
    if (LobbyId_IsLobby(lobby)) return client->GetLobbyMemberData(lobby, peer, kMemberPingKey);
    for (int32_t index = 0;; ++index) {
        const uint64_t listed = client->GetLobbyByIndex(index);
        if (listed == 0) return {};
        if (LobbyId_IsLobby(listed) && LobbyId_GetOwnerId(listed) == peer) return LobbyId_GetData(listed, kRoomPingKey);
    }
}
}  // namespace

SignalingRoomRecord SignalingRoomRecord_Make(const std::string& sessionId) {
    SignalingRoomRecord record;
    record.bytes[0] = kSignalingRoomRecordKind;
    std::memcpy(record.bytes + 1, sessionId.data(), std::min(sessionId.size(), kSessionIdChars));
    return record;
}

CSessionSignalingManager::~CSessionSignalingManager() {
    Deactivate();
    LobbyLayer_RemoveConnectionListener(this);
}

int32_t CSessionSignalingManager::Activate(SignalingCallbacks* callbacks) {
    Deactivate();
    g_table = {1, this};
    contextId_ = 1;
    LobbyLayer_AddConnectionListener(this);
    callbacks_ = callbacks;
    return 0;
}

void CSessionSignalingManager::Deactivate() {
    roomId_ = kSignalingNone;
    if (contextId_ != kSignalingNone) {
        status = 32;
        ReleaseContext();
    }
    callbacks_ = nullptr;
    contextId_ = kSignalingNone;
    roomId_ = kSignalingNone;
    status = 32;
}

int32_t CSessionSignalingManager::ReleaseContext() {
    if (uint64_t(g_table.activeContext) != contextId_ || g_table.manager != this) return -1;
    g_table = {};
    return 0;
}

int32_t CSessionSignalingManager::ActivateRoom(const SignalingRoomRecord& record) {
    char text[kSignalingRoomRecordBytes] = {};
    std::memcpy(text, record.bytes + 1, kSignalingRoomRecordBytes - 1);
    const uint64_t room = std::strtoull(text, nullptr, 0);
    // Outside any lobby there is no room to name, whatever the text says.
    if (!LobbyId_IsLobby(room) || room != GameSession_CurrentLobby()) return 0;
    roomId_ = room;
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return 0;
    const uint64_t own = client->UserId();
    const int32_t count = client->GetNumLobbyMembers(room);
    for (int32_t index = 0; index < count; ++index) {
        const uint64_t member = client->GetLobbyMemberByIndex(room, index);
        if (member != own && member != 0) LobbyLayer_SendGreeting(member, kGreetingChannel);
    }
    return 0;
}

void CSessionSignalingManager::OnConnectionEstablished(uint64_t peer) {
    const uint64_t room = Signaling_PeerRoom(peer);
    if (!callbacks_) return;
    callbacks_->OnSignalingContext();
    if (callbacks_) callbacks_->OnPeerNamed(contextId_, room, peer);
    if (callbacks_) callbacks_->OnPeerEstablished(contextId_, room, peer);
}

void CSessionSignalingManager::OnConnectionRequested(uint64_t peer) {
    if (ownId_ == kSignalingNone) ownId_ = OwnId();
    if (callbacks_) callbacks_->OnSignalingContextData(contextId_, ownId_, &peer);
}

int32_t SignalingTable_ActiveContext() { return g_table.activeContext; }
CSessionSignalingManager* SignalingTable_Manager() { return g_table.manager; }

void Signaling_RaiseContact(uint64_t room, uint64_t peer) {
    const uint64_t context = uint64_t(g_table.activeContext);
    uint8_t data[12];
    std::memcpy(data, &peer, sizeof peer);
    std::memcpy(data + 8, &kContactDataWord, sizeof kContactDataWord);
    ContextCallback(context, room, kContextDataEvent, data);
    ContextCallback(context, room, kContextEvent, nullptr);
    ConnectionCallback(context, room, peer, 2);
    ConnectionCallback(context, room, peer, 1);
}

uint64_t Signaling_PeerRoom(uint64_t peer) {
    LobbyClient* client = StoreSdk_Lobby();
    const uint64_t lobby = GameSession_CurrentLobby();
    // The lobby client answers "" for data never written; a location is
    // never empty, so "" is the missing one.
    if (client && LobbyId_IsLobby(lobby) && !client->GetLobbyMemberData(lobby, peer, kMemberPingKey).empty())
        return lobby;
    return OwnId();
}

int32_t NpSignaling_ActivateConnection(uint64_t peer, uint64_t* room) {
    *room = Signaling_PeerRoom(peer);
    LobbyLayer_SendGreeting(peer, kGreetingChannel);
    return 0;
}

int32_t NpSignaling_GetConnectionInfo(uint64_t peer, SignalingConnectionInfo* out, int32_t code) {
    if (code == kSignalingInfoPeer) {
        out->peer = peer;
        out->kind = kInfoKindPeer;
    } else if (code == kSignalingInfoPing) {
        const std::string location = PeerLocation(peer);
        out->ping_us = location.empty() ? 0 : SignalingPing_Microseconds(StorePing_EstimateFromLocalHost(location));
    }
    return 0;
}
