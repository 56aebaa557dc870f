/*
 * Passes events between the joined room, the member table and the signaling listeners. Room events
 * arrive through the observer set in the constructor and change the table, while peer events are
 * sorted by signaling_.IsRoom, so the room signaling currently holds decides whether the table or
 * the secondary listener hears them. Starting a room empties the table, joining one activates
 * signaling for it, and leaving clears signaling's room before the room itself. Reset and
 * ClearLocal both drop the secondary listener, so SetOwner or SetSecondaryListener has to run
 * again before other rooms' events are heard.
 */
#include "net/matchmaking/session_manager.h"

#include <cstring>

namespace {
// A member's estimated ping, from the location it published in the room.
bool SignalingPingOf(uint64_t signalingId, uint32_t* microseconds) {
    SignalingConnectionInfo info;
    NpSignaling_GetConnectionInfo(signalingId, &info, kSignalingInfoPing);
    *microseconds = info.ping_us;
    return true;
}

JoinedRoomMember TableEntry(const JoinedRoomEntry& entry) {
    JoinedRoomMember member;
    member.account_id = entry.account.account_id;
    member.platform = entry.account.platform;
    member.join_time = entry.join_time;
    return member;
}
}  // namespace

// The observer is set in the body, when every member exists: joinedRoom_ is built before members_,
// which its events reach.
CSessionManager::CSessionManager() : members_(nullptr, SignalingPingOf) { joinedRoom_.SetObserver(this); }

CSessionManager::~CSessionManager() {
    Reset();
    // Members are destroyed in reverse order, so members_ goes before joinedRoom_; with the
    // observer still set, an event raised by the room's destruction would reach a table already
    // gone.
    joinedRoom_.SetObserver(nullptr);
}

void CSessionManager::SetOwner(uintptr_t owner) {
    secondary_ = &pingSignaling_;
    if (playerSession_) playerSession_->SetOwner(owner);
    joinedRoom_.SetOwner(owner);
    if (match_) match_->SetOwner(owner);
}

void CSessionManager::SetParts(SessionManagerPart* playerSession, SessionManagerPart* match) {
    playerSession_ = playerSession;
    match_ = match;
}

// The member table, the local member and the join target keep their contents here: StartCreate and
// StartJoin empty the table, ClearLocal the other two.
void CSessionManager::Reset() {
    if (playerSession_) playerSession_->Reset();
    signaling_.Deactivate();
    secondary_ = nullptr;
    LobbyEvents_Unsubscribe(kRoomSubscriptionMembers);
    LobbyEvents_Unsubscribe(kRoomSubscriptionChat);
    joinedRoom_.Reset(false);
    joinedRoom_.Init();
    if (match_) match_->Reset();
}

void CSessionManager::Tick() {
    if (playerSession_) playerSession_->Tick();
    joinedRoom_.Tick();
    if (match_) match_->Tick();
    pingSignaling_.Step();
}

void CSessionManager::LeaveRoom() {
    signaling_.ClearRoom();
    joinedRoom_.Leave();
}

void CSessionManager::ClearLocal() {
    local_ = SessionLocalMember{};
    memberDataWord_ = 0;
    joinTarget_.fill(0);
    secondary_ = nullptr;
    playerSessionCallback_ = nullptr;
    playerSessionUser_ = nullptr;
}

void CSessionManager::SetLocalMember(const SessionLocalMember& member, int32_t index) {
    local_ = member;
    local_.index = index;
    // The account is rebuilt from id and platform, the two values OnRoomMemberAdded compares to
    // recognise this machine's own entry.
    local_.account = NpAccountIdRecord_FromId(member.account.account_id, member.account.platform);
}

bool CSessionManager::StartCreate() {
    members_.Reset();
    memberDataWord_ = 0;
    return joinedRoom_.StartCreate();
}

bool CSessionManager::StartJoin() {
    members_.Reset();
    memberDataWord_ = 0;
    return joinedRoom_.StartJoin();
}

int32_t CSessionManager::ActivateSignalingRoom() {
    const SignalingRoomRecord record = SignalingRoomRecord_Make(joinedRoom_.SessionId());
    signaling_.ClearRoom();
    return signaling_.ActivateRoom(record) < 0 ? kSignalingRoomWrapperFailed : 0;
}

void CSessionManager::SetPlayerSessionCallback(std::function<void(const void*, void*)> callback, void* user) {
    playerSessionCallback_ = std::move(callback);
    playerSessionUser_ = user;
}

void CSessionManager::OnPlayerSessionRead(const void* record) {
    if (playerSessionCallback_) playerSessionCallback_(record, playerSessionUser_);
}

void CSessionManager::SetJoinTarget(const std::string& sessionId) {
    joinTarget_.fill(0);
    // At most 36 of the 37 bytes are written, so the terminating zero that JoinTarget relies on
    // survives: a 40-character id loses its last four, and an empty one leaves the target cleared.
    std::memcpy(joinTarget_.data(), sessionId.data(), std::min(sessionId.size(), kJoinTargetBytes - 1));
}

void CSessionManager::OnRoomJoined() { ActivateSignalingRoom(); }

void CSessionManager::OnRoomMemberLimit(int32_t limit) { memberDataWord_ = limit; }

void CSessionManager::OnRoomOwner(const NpAccountIdRecord& owner) { roomOwnerId_ = owner.account_id; }

void CSessionManager::OnRoomMemberAdded(const JoinedRoomEntry& entry, const char* onlineId) {
    std::array<char, kOnlineIdBytes> id{};
    std::strncpy(id.data(), onlineId, kJoinedRoomOnlineIdChars);
    const JoinedRoomMember member = TableEntry(entry);
    if (entry.account.account_id == local_.account.account_id && entry.account.platform == local_.account.platform)
        members_.FillSelf(member, id);
    // The own entry is added to the table like the others, after FillSelf. A member the table
    // refuses fails the room's operation.
    if (!members_.Add(member, id)) joinedRoom_.FailOperation(kWebApiCannotStart);
}

void CSessionManager::OnRoomMemberRemoved(const JoinedRoomEntry& entry) { members_.Remove(entry.account.account_id); }

void CSessionManager::OnSignalingContextRoom(uint64_t context, uint64_t room) {
    if (secondary_) secondary_->OnSignalingContextRoom(context, room);
}

void CSessionManager::OnSignalingContextData(uint64_t context, uint64_t room, const void* data) {
    if (secondary_) secondary_->OnSignalingContextData(context, room, data);
}

void CSessionManager::OnPeerLost(uint64_t context, uint64_t room, uint64_t peer) {
    if (signaling_.IsRoom(room))
        members_.SetConnectionState(peer, kMemberDead);
    else if (secondary_)
        secondary_->OnPeerLost(context, room, peer);
}

void CSessionManager::OnPeerEstablished(uint64_t context, uint64_t room, uint64_t peer) {
    if (signaling_.IsRoom(room))
        members_.SetConnectionState(peer, kMemberEstablished);
    else if (secondary_)
        secondary_->OnPeerEstablished(context, room, peer);
}

void CSessionManager::OnPeerNamed(uint64_t context, uint64_t room, uint64_t peer) {
    if (signaling_.IsRoom(room))
        members_.SetSignalingId(peer);
    else if (secondary_)
        secondary_->OnPeerNamed(context, room, peer);
}
