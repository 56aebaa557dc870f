/*
 * Carries reports about reached peers to whoever listens, and turns the ping locations peers
 * publish into estimates. Greetings reach the active manager as a listener and go straight to its
 * callbacks, while Signaling_RaiseContact finds the same callbacks through the global table.
 * Activate has to come first, since without callbacks both paths drop their reports.
 * CSessionPingSignaling stands at the receiving end: it passes the events to the ping manager, and
 * its Step makes up the same events for peers known only from the lobby listing.
 */
#include "net/matchmaking/session_signaling.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "net/lobby/lobby_client.h"
#include "net/matchmaking/joined_room.h"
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

// The manager is borrowed, not owned. Its destructor runs Deactivate, which empties the table if
// that manager is still the one entered, so the pointer does not outlive it.
struct CallbackTable {
    int32_t activeContext = 0;
    CSessionSignalingManager* manager = nullptr;
};
CallbackTable g_table;

// The table is read anew on each call, so when one report of a contact deactivates the manager,
// the reports after it are dropped. Other codes are ignored.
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
// else in the data of a listed lobby it owns. false when the peer is
// neither a member of the current lobby nor the owner of a listed one; the
// location is empty when it published none.
bool FindPeerLocation(uint64_t peer, std::string* location) {
    // Cleared first, so the early false returns leave an empty text and not the caller's old one.
    location->clear();
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || peer == 0) return false;
    const uint64_t lobby = GameSession_CurrentLobby();
    // Inside a lobby the listing is not consulted: a peer that owns a listed lobby but is no
    // member here gives false. The return value tells membership; an empty text alone does not.
    if (LobbyId_IsLobby(lobby)) {
        *location = client->GetLobbyMemberData(lobby, peer, kMemberPingKey);
        const std::vector<LobbyMember> members = client->GetLobbyMembers(lobby);
        return std::any_of(members.begin(), members.end(), [peer](const LobbyMember& m) { return m.id == peer; });
    }
    // The listing has no count here; the first id of 0 marks its end.
    for (int32_t index = 0;; ++index) {
        const uint64_t listed = client->GetLobbyByIndex(index);
        if (listed == 0) return false;
        if (LobbyId_IsLobby(listed) && LobbyId_GetOwnerId(listed) == peer) {
            *location = LobbyId_GetData(listed, kRoomPingKey);
            return true;
        }
    }
}

// Drops the found flag, so a peer found nowhere and a peer that published nothing both give the
// empty text.
std::string PeerLocation(uint64_t peer) {
    std::string location;
    FindPeerLocation(peer, &location);
    return location;
}

// An address asked for that the listing has not answered is given up with
// the manager's own wait.
constexpr int32_t kAskedFrames = kPingPeerFrames;
constexpr size_t kAskedMost = size_t(kPingPeers) + 1;
}  // namespace

// A longer id is cut at kSessionIdChars, and the bytes behind a shorter one stay zero from the
// record's initializer, which ends the text for ActivateRoom.
SignalingRoomRecord SignalingRoomRecord_Make(const std::string& sessionId) {
    SignalingRoomRecord record;
    record.bytes[0] = kSignalingRoomRecordKind;
    std::memcpy(record.bytes + 1, sessionId.data(), std::min(sessionId.size(), kSessionIdChars));
    return record;
}

// Deactivate leaves the listener registered, so the removal has to happen here, or the lobby layer
// would keep a pointer to a destroyed manager.
CSessionSignalingManager::~CSessionSignalingManager() {
    Deactivate();
    LobbyLayer_RemoveConnectionListener(this);
}

// Starts from a clean state by ending this manager's earlier activation. A different manager in
// the table is simply replaced and keeps its own fields; its later ReleaseContext then fails
// without disturbing this one. The callbacks are borrowed and must live until Deactivate.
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

// Every active manager has context id 1, so the id alone cannot tell two of them apart; the
// pointer comparison does.
int32_t CSessionSignalingManager::ReleaseContext() {
    if (uint64_t(g_table.activeContext) != contextId_ || g_table.manager != this) return -1;
    g_table = {};
    return 0;
}

// Always gives 0, so IsRoom or RoomId is the way to learn whether the room was taken. A refused
// record leaves the earlier room in place.
int32_t CSessionSignalingManager::ActivateRoom(const SignalingRoomRecord& record) {
    char text[kSignalingRoomRecordBytes] = {};
    // At most 37 bytes go into a zeroed buffer of 38, so the text is terminated even if the record
    // is full.
    std::memcpy(text, record.bytes + 1, kSignalingRoomRecordBytes - 1);
    // Base 0 goes by the prefix: "123" is decimal, "0x7b" gives the same number, and a leading 0
    // means octal. Text without a number gives 0.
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

// Named goes out before established, as in Signaling_RaiseContact. callbacks_ is tested again
// before each report because the one before may have called Deactivate.
void CSessionSignalingManager::OnConnectionEstablished(uint64_t peer) {
    const uint64_t room = Signaling_PeerRoom(peer);
    if (!callbacks_) return;
    callbacks_->OnSignalingContext();
    if (callbacks_) callbacks_->OnPeerNamed(contextId_, room, peer);
    if (callbacks_) callbacks_->OnPeerEstablished(contextId_, room, peer);
}

// The own id is looked up on the first request and kept, also across Deactivate. data points at
// the parameter, so it holds just the 8 id bytes and is valid only during the call.
void CSessionSignalingManager::OnConnectionRequested(uint64_t peer) {
    if (ownId_ == kSignalingNone) ownId_ = OwnId();
    if (callbacks_) callbacks_->OnSignalingContextData(contextId_, ownId_, &peer);
}

int32_t SignalingTable_ActiveContext() { return g_table.activeContext; }
CSessionSignalingManager* SignalingTable_Manager() { return g_table.manager; }

// The 12 bytes are the peer id in the machine's byte order, then the word 4. They live on this
// stack frame, so a listener has to copy what it wants to keep.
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
    // Without a lobby client this is 0.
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

// Low byte first whatever the machine's order: peer 0x0102 gives address[0] = 2, address[1] = 1
// and zeros behind. PeerIdOfAddress undoes exactly this, so the two must change together.
PingPeerAddress PingPeerAddress_Of(uint64_t peer) {
    PingPeerAddress address{};
    for (size_t i = 0; i < sizeof peer; ++i) address[i] = uint8_t(peer >> (8 * i));
    return address;
}

// Forgetting the waiting addresses keeps a new manager from hearing answers to questions the
// previous one asked.
void CSessionPingSignaling::Follow(PeerPingManager* manager) {
    manager_ = manager;
    asked_.clear();
}

void CSessionPingSignaling::Step() {
    for (size_t i = 0; i < asked_.size();) {
        Asked& asked = asked_[i];
        std::string location;
        if (FindPeerLocation(asked.peer, &location)) {
            // The id is copied and the entry erased before the events go out: erasing invalidates
            // the reference, and a manager that asks for an address in response changes asked_. i
            // stays put because the next entry has moved into its place.
            const uint64_t peer = asked.peer;
            asked_.erase(asked_.begin() + std::ptrdiff_t(i));
            OnPeerNamed(0, 0, peer);
            OnPeerEstablished(0, 0, peer);
            continue;
        }
        // Counts only unanswered steps. With a limit of 3 the entry would survive three of them
        // and go on the fourth.
        if (++asked.frames > kAskedFrames) {
            asked_.erase(asked_.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}

// Besides decoding, this queues the peer for Step to answer. Zero and the local user's own id are
// refused with id untouched. Asking again for a waiting peer does not restart its frame count.
bool CSessionPingSignaling::PeerIdOfAddress(const PingPeerAddress& address, uint64_t* id) {
    uint64_t peer = 0;
    for (size_t i = 0; i < sizeof peer; ++i) peer |= uint64_t(address[i]) << (8 * i);
    if (peer == 0 || peer == OwnId()) return false;
    *id = peer;
    const auto same = [peer](const Asked& asked) { return asked.peer == peer; };
    if (std::none_of(asked_.begin(), asked_.end(), same)) {
        // When full, the entry at the front, the longest waiting, makes room.
        if (asked_.size() >= kAskedMost) asked_.erase(asked_.begin());
        asked_.push_back({peer, 0});
    }
    return true;
}

bool CSessionPingSignaling::ConnectionInfo(uint64_t peer, uint64_t* id, int32_t* kind) {
    SignalingConnectionInfo info;
    if (NpSignaling_GetConnectionInfo(peer, &info, kSignalingInfoPeer) < 0) return false;
    *id = info.peer;
    *kind = info.kind;
    return true;
}

// location is a peer id, as OnPeerNamed handed it over, and the text behind it is looked up now.
// Estimates of 0 or less are refused and leave ms alone.
bool CSessionPingSignaling::EstimatePing(uint64_t location, int32_t* ms) {
    if (location == kPingIdNone) return false;
    // Lobby data comes from other machines: an empty or overlong text is no
    // location (-1), one the table does not name has the default estimate.
    const int32_t estimate = StorePing_EstimateFromLocalHost(PeerLocation(location));
    if (estimate <= 0) return false;
    *ms = estimate;
    return true;
}

bool CSessionPingSignaling::RoomIsPeerToPeer() { return room_.State() == kJoinedRoomIn; }

void CSessionPingSignaling::OnSignalingContextData(uint64_t, uint64_t, const void* data) {
    if (!manager_ || !data) return;
    uint64_t peer = 0;
    // Copied bytewise because Signaling_RaiseContact passes a plain byte array, which need not be
    // aligned for a 64-bit read.
    std::memcpy(&peer, data, sizeof peer);
    manager_->OnPeerAdded(PingPeerAddress_Of(peer));
}

void CSessionPingSignaling::OnPeerLost(uint64_t, uint64_t, uint64_t peer) {
    if (manager_) manager_->OnPeerClosed(peer);
}

void CSessionPingSignaling::OnPeerEstablished(uint64_t, uint64_t, uint64_t peer) {
    if (manager_) manager_->OnPeerConnected(peer);
}

void CSessionPingSignaling::OnPeerNamed(uint64_t, uint64_t, uint64_t peer) {
    // A peer that published no location answers nothing: its connection
    // alone gives no estimate.
    if (manager_ && !PeerLocation(peer).empty()) manager_->OnPeerAnswered(peer, peer);
}
