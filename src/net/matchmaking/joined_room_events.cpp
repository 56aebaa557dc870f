// The joined room's member bookkeeping: the member fetch's result, members
// entering and leaving the lobby, and the room notice that removes this
// machine from the room.
#include <cstring>

#include "net/lobby/lobby_client.h"
#include "net/matchmaking/joined_room.h"
#include "net/matchmaking/lobby_layer.h"
#include "net/matchmaking/session_search.h"
#include "net/matchmaking/session_update_requests.h"
#include "net/net_room_state.h"
#include "services/store_sdk.h"

namespace {
constexpr uint32_t kMemberEntered = 1;
constexpr uint32_t kMemberLeft = 2;

uint64_t ReadU64LE(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

JoinTimeSource TimesNow(uint64_t chosenRoomTime) {
    LobbyClient* client = StoreSdk_Lobby();
    JoinTimeSource times;
    times.chosen_room_time = chosenRoomTime;
    if (client) {
        times.own_id = client->UserId();
        times.server_time = uint64_t(client->GetServerRealTime());
    }
    return times;
}
}  // namespace

// A member already listed with that join time is not added again. The local
// user's own entry takes the server's time when it is added, so a later
// report of it (join time 0) would not match it: it is looked up by its
// account alone, or this machine would stand in the list twice.
void CGameSessionJoinedRoomManager::Register(const NpAccountIdRecord& account, const char* onlineId,
                                             uint64_t joinTime) {
    const JoinTimeSource times = TimesNow(chosenRoomTime_);
    const bool own = account.account_id == times.own_id;
    if (members_.Find(account.account_id, own ? nullptr : &joinTime) >= 0) return;
    const int32_t index = members_.Add(account, &times);
    if (index >= 0 && observer_) observer_->OnRoomMemberAdded(members_.Entry(index), onlineId);
}

void CGameSessionJoinedRoomManager::OnMemberList(const GameSessionRecord* record) {
    std::lock_guard lock(mutex_);
    if (!record) return;
    if (record->maxMembers > 0 && observer_) observer_->OnRoomMemberLimit(record->maxMembers);
    if (record->owner != 0) {
        members_.SetOwner(NpAccountIdRecord_FromId(record->owner, kJoinedRoomPlatform));
        if (members_.SameOwner()) {
            flags_ |= kRoomFlagRefreshed;
            if (opStatus_ == kRoomOpPending) {
                opStatus_ = kRoomOpDone;
                opError_ = 0;
                opValueFlag_ = false;
            }
        }
        if (observer_) observer_->OnRoomOwner(members_.Owner());
    }
    if (record->members.empty()) return;
    if (flags_ & kRoomFlagLeft) {
        flags_ |= kRoomFlagRefetch;
        return;
    }
    for (const GameSessionMember& member : record->members)
        Register(NpAccountIdRecord_FromId(member.id, kJoinedRoomPlatform), JoinedRoom_OnlineIdText(member.id).data(),
                 0);
}

void CGameSessionJoinedRoomManager::OnMemberChange(const LobbyChatUpdate& update) {
    if (update.state == kMemberEntered)
        OnMemberEntered(update.changed);
    else if (update.state == kMemberLeft)
        OnMemberLeft(update.changed);
}

void CGameSessionJoinedRoomManager::OnMemberEntered(uint64_t id) {
    std::lock_guard lock(mutex_);
    flags_ |= kRoomFlagEntered;
    Register(NpAccountIdRecord_FromId(id, kJoinedRoomPlatform), JoinedRoom_OnlineIdText(id).data(), 0);
    LobbyLayer_SendContact(id);
}

void CGameSessionJoinedRoomManager::OnMemberLeft(uint64_t id) {
    std::lock_guard lock(mutex_);
    flags_ |= kRoomFlagLeft;
    const int32_t index = members_.Find(id);
    if (index < 0) return;
    if (observer_) observer_->OnRoomMemberRemoved(members_.Entry(index));
    members_.RemoveAt(index);
}

// Only the room's owner may remove a member, and only from the lobby this
// machine is in: a notice from anyone else, or naming another lobby, is
// ignored, so no member can throw another out.
void CGameSessionJoinedRoomManager::OnLobbyMessage(const LobbyChatMessage& message) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return;
    uint8_t bytes[kSessionNoticeBytes] = {};
    uint64_t sender = 0;
    if (client->GetLobbyChatEntry(message.lobby, message.chat_id, &sender, bytes, sizeof bytes, nullptr) <
        int32_t(kSessionNoticeBytes))
        return;
    const uint64_t lobby = GameSession_CurrentLobby();
    if (ReadU64LE(bytes + 16) != client->UserId() || ReadU64LE(bytes + 8) != lobby || message.lobby != lobby ||
        sender != client->GetLobbyOwner(lobby) || !roomState_)
        return;
    std::lock_guard lock(roomState_->lock);
    roomState_->state = kNetRoomFailed;
    roomState_->error = kRoomRequestGone;
    roomState_->detail = 0;
}
