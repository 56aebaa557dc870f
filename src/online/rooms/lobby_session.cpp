#include "online/rooms/lobby_session.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <string>

#include "battle/records/net_session_state.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "input/pad_state.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/online_room.h"
#include "net/matchmaking/session_functions.h"
#include "online/rooms/chat_log.h"
#include "net/matchmaking/session_manager.h"
#include "net/net_profile.h"
#include "net/online_link.h"
#include "online/dialogs/menu_input.h"
#include "online/rooms/chara_select_sync.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/own_profile.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_peer_link.h"
#include "platform/os/log.h"
#include "services/store_sdk.h"
#include "sound/sound_effect_manager.h"
#include "services/net_user_cache.h"
#include "services/game_session_requests.h"
#include "services/peer_requests.h"

namespace {

constexpr int32_t kWaitHostReadyRetries = 6;
constexpr int32_t kWaitHostReadyPeriod = 1200;
constexpr int32_t kWaitHostLinkPeriod = 600;
constexpr int32_t kJoinRequestRetries = 10;
constexpr int32_t kJoinRequestPeriod = 60;
constexpr uint16_t kMessageGreeting = 0;
constexpr uint16_t kMessageStep = 1;
constexpr uint16_t kMessageProfile = 140;
constexpr int32_t kHostReadyEveryFrames = 60;

bool KnownPhase(int32_t phase) {
    return phase == kLobbyClosed || phase == kLobbyError || (phase >= 1 && phase <= kLobbySessionRegister && phase != 3);
}

}  // namespace

NetLobbyState::NetLobbyState(const NetLobbyServices& services) : services_(services) {
    assert(services_.room && services_.channels);
    memberServices_.members = services_.members;
    memberServices_.link = services_.link;
    memberServices_.clock_ms = services_.clock_ms;
    for (int32_t i = 0; i < kNetRoomMembers; ++i)
        entries_[size_t(i)] =
            std::make_unique<RoomMemberEntry>(*services_.room, services_.channels->members[size_t(i)], memberServices_, i);
    Reset();
}

void NetLobbyState::Reset() {
    NetRoomLockHold hold(*services_.room);
    NetRoomState& room = *services_.room;
    room.state = 0;
    room.error = 0;
    room.detail = 0;
    std::fill(std::begin(room.timers), std::end(room.timers), 0);
    room.own_index = kLobbyNoSlot;
    room.member_count = 0;
    room.host_id = 0;
    room.owner_id = 0;
    room.notice = false;
    for (auto& entry : entries_) entry->Reset();
    slots_.fill(NetLobbySlot());
    recent_.Reset();
    startFlags_ = 0;
    spectatorSeats_ = 0;
    hostIndex_ = kLobbyNoSlot;
    linkLossReason_ = 0;
    leaveSent_ = false;
    readyCountdown_ = 0;
    matchSubState_ = kLobbySubNone;
    subStateAnswer_ = -1;
    subStateFrames_ = 0;
    order_.Reset();
    for (NetRoomMemberInfo& profile : profiles_) profile.Reset();
    profileRequests_.clear();
    stateAsked_ = false;
    stateCue_ = 0;
    roomClosed_ = false;
    loggedOrder_.clear();
    startFlagsOut_ = NetRoomStartFlags();
    playerValues_[0] = playerValues_[1] = -1;
    pages_.Clear();
    charaSync_.Reset();
    charaSend_ = 0;
    pagesAsked_ = false;
    battleStartFrames_ = 0;
    ackWaitFrames_ = 0;
    battleStarting_ = false;
    turnAlert_ = false;
    settingCheck_ = kSettingCheckDone;
    settingCheckSerial_ = 0;
    selectSync_.Reset();
    linkStart_ = NetRoomLinkStart();
    watchPending_ = false;
    waitMarks_ = NetRoomWaitMarks();
    settingSerial_ = 0;
    roomSetting_.Reset();
    receivedSetting_.Reset();
    settingReceived_ = false;
    receivedSerial_ = appliedSerial_ = 0;
    upkeep_.Reset();
    loggedWarnings_.fill(0);
    chat_.ResetAll();
    NetChatLog_Clear();
}

// Waits for the lock, so that a reset from another thread never lands in
// the middle of a frame's update.
void NetLobbyState::ResetLocked() {
    NetRoomLockHold hold(*services_.room);
    Reset();
}

int32_t NetLobbyState::Phase() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return services_.room->state;
}

int32_t NetLobbyState::ErrorCode() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return services_.room->error;
}

int32_t NetLobbyState::LinkLossReason() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return linkLossReason_;
}

uint16_t NetLobbyState::SelfIndex() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return services_.room->own_index;
}

uint16_t NetLobbyState::MemberCount() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return services_.room->member_count;
}

bool NetLobbyState::IsHost() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return services_.room->own_index < kNetRoomMembers && services_.room->own_index == hostIndex_;
}

uint16_t NetLobbyState::MemberCountFromSetting() const {
    return uint16_t(std::clamp(spectatorSeats_, 0, kNetRoomMembers - 2) + 2);
}

void NetLobbyState::SetPhase(int32_t phase, int32_t retries, int32_t period) {
    NetRoomState& room = *services_.room;
    room.state = phase;
    room.timers[0] = retries;
    room.timers[1] = period;
    room.timers[2] = period;
}

void NetLobbyState::SetError(int32_t code) {
    services_.room->state = kLobbyError;
    services_.room->error = code;
    Log_Line("lobby: the session failed with %d", code);
}

bool NetLobbyState::TimerExpired(bool* reloaded) {
    int32_t* timers = services_.room->timers;
    if (reloaded) *reloaded = false;
    if (--timers[2] > 0) return false;
    if (timers[0] <= 0) return true;
    --timers[0];
    timers[2] = timers[1];
    if (reloaded) *reloaded = true;
    return false;
}

void NetLobbyState::Start(int32_t startFlags, int32_t spectatorSeats, uint64_t hostId) {
    NetRoomLockHold hold(*services_.room);
    Reset();
    NetRoomState& room = *services_.room;
    startFlags_ = startFlags;
    spectatorSeats_ = spectatorSeats;
    hostIndex_ = 0;
    room.member_count = MemberCountFromSetting();
    const bool web = (startFlags & kLobbyStartWebSession) != 0;
    if (startFlags & kLobbyStartHost) {
        room.own_index = 0;
        if (!entries_[0]->SetSelf()) {
            SetError(kLobbyErrorOwnLink);
            return;
        }
        slots_[0].progress = kLobbySettledStep;
        slots_[0].linked = 1;
        NetRoomQueue_AddEntrant(order_, 0, nullptr);
        if (web) {
            SetPhase(kLobbySessionRegister, 0, 0);
            TellHostReady();
        } else {
            EnterRoom();
        }
        return;
    }
    // Only the host's notices and answers count; its entry is what the
    // receive thread checks a host-ready notice against.
    room.host_id = hostId;
    room.owner_id = hostId;
    entries_[0]->BeginJoin(hostId);
    if (web)
        SetPhase(kLobbyWaitHostReady, kWaitHostReadyRetries, kWaitHostReadyPeriod);
    else
        SetPhase(kLobbyWaitHostLink, 0, kWaitHostLinkPeriod);
}

void NetLobbyState::EnterRoom() {
    SetPhase(kLobbyInRoom, 0, 0);
    settingCheck_ = services_.room->own_index == hostIndex_ ? kSettingCheckDone : kSettingCheckToAsk;
    Log_Line("lobby: in the room as member %u of %u (%s)", unsigned(services_.room->own_index),
             unsigned(services_.room->member_count), hostIndex_ == services_.room->own_index ? "host" : "guest");
}

void NetLobbyState::EnterBattleStarted() {
    NetRoomLockHold hold(*services_.room);
    if (services_.room->state <= 0) return;
    SetPhase(kLobbyBattleLast, 0, 0);
    Log_Line("lobby: the battle has begun (phase %d)", kLobbyBattleLast);
    // The first player's selection of the battle's players is over (134:
    // no screen stands between the link and the battle, see the header),
    // and the host hears that the battle runs (128).
    if (NetRoomQueue_PositionOf(order_, services_.room->own_index) == 0) {
        SendToHost(RoomMessage(kMsgSelectionOver));
        SendToHost(RoomMessage(kMsgBattleBegun));
    }
}

void NetLobbyState::EnterBattleReturn(int32_t kind) {
    NetRoomLockHold hold(*services_.room);
    if (services_.room->state <= 0) return;
    SetPhase(kLobbyBattleReturn, 0, 0);
    order_.ready[0] = order_.ready[1] = 0;
    if (IsHost()) SendRoomState();
    subStateFrames_ = 0;
    subStateAnswer_ = -1;
    // The room went away under this machine while its menus were being
    // left: the return says the player's place is given up. The notice is
    // the one the room's going away left; the role test is not taken again
    // here (see the header).
    if (waitMarks_.leaveRoleNotice) {
        waitMarks_.leaveRoleNotice = false;
        kind = kLobbyReturnRole;
    }
    if (kind == kLobbyReturnToRoom) {
        matchSubState_ = kLobbySubToRoom;
        subStateAnswer_ = 1;
    } else {
        matchSubState_ = kind == kLobbyReturnRole ? kLobbySubRole : kLobbySubNextMatch;
    }
}

void NetLobbyState::AnswerSubState(int32_t answer) {
    NetRoomLockHold hold(*services_.room);
    subStateAnswer_ = answer;
}

int32_t NetLobbyState::MatchSubState() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return matchSubState_;
}

// A start the host cancelled (a player lost while both were ready, even
// in the battle itself) ends with the battle: the room goes on without the
// lost player, and its mark must not take the room down on the way back.
void NetLobbyState::EnterRoomSync() {
    roomClosed_ = false;
    waitMarks_.selectionRunning = false;
    SetPhase(kLobbyRoomSync, 0, 0);
}

void NetLobbyState::StepBattleReturn() {
    switch (matchSubState_) {
        case kLobbySubNextMatch:
        case kLobbySubRole:
            if (subStateAnswer_ != 1) return;
            matchSubState_ = kLobbySubAnswered;
            subStateFrames_ = 0;
            return;
        case kLobbySubAnswered:
            if (++subStateFrames_ < kLobbySubAnswerFrames) return;
            matchSubState_ = kLobbySubAnswerDone;
            subStateAnswer_ = -1;
            return;
        case kLobbySubToRoom:
        case kLobbySubAnswerDone:
            if (subStateAnswer_ != 1) return;
            matchSubState_ = kLobbySubNone;
            EnterRoomSync();
            return;
        default: return;
    }
}

bool NetLobbyState::InBattle() const {
    const int32_t phase = services_.room->state;
    return phase >= kLobbyBattleFirst && phase <= kLobbyBattleLast;
}

// The first reason stays until it is cleared.
void NetLobbyState::SetLinkLoss(int32_t reason) {
    if (linkLossReason_ == 0) linkLossReason_ = reason;
}

void NetLobbyState::Update() {
    NetRoomLockHold hold(*services_.room);
    // At rest (never started or reset), closed or failed: nothing runs.
    if (services_.room->state == 0 || services_.room->state == kLobbyClosed || services_.room->state == kLobbyError)
        return;
    if (KnownPhase(services_.room->state)) {
        ReadMessages();
        UpkeepStep();
        AfterMessages();
        if (services_.room->state >= kLobbyInRoom) ExchangeProfiles();
        NoteJoinedMembers();
        recent_.Update();
        StepMembers();
    }
    if (services_.room->state > 0 || !KnownPhase(services_.room->state)) StepPhase();
}

// Each other member's keep-alive and channel; a guest whose host went silent
// fails in a battle, and outside one leaves with reason 17 (once). Until a
// guest holds its slot the host sends it nothing but its answers, so the
// phase timers watch the join instead.
void NetLobbyState::StepMembers() {
    NetRoomState& room = *services_.room;
    const bool host = room.own_index < kNetRoomMembers && room.own_index == hostIndex_;
    const bool joined = host || room.state >= kLobbyJoined;
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        RoomMemberEntry& entry = *entries_[size_t(i)];
        if (i == room.own_index || entry.State() == kRoomMemberEmpty) continue;
        const bool lost = joined && entry.State() == kRoomMemberActive && entry.StepKeepAlive();
        entry.Step();
        if (!lost || host || i != hostIndex_) continue;
        if (InBattle()) {
            SetError(kLobbyErrorHostLost);
            return;
        }
        SetLinkLoss(kLobbyReasonHostSilent);
        if (!leaveSent_ && services_.leave) {
            leaveSent_ = true;
            Log_Line("lobby: the host stopped answering; leaving the room");
            services_.leave(linkLossReason_);
        }
    }
    if (host) TellHostReady();
}

void NetLobbyState::StepPhase() {
    NetRoomState& room = *services_.room;
    bool reloaded = false;
    switch (room.state) {
        case kLobbyWaitHostReady:
            if (room.notice) {
                SetPhase(kLobbyWaitHostLink, 0, kWaitHostLinkPeriod);
                return;
            }
            if (TimerExpired(nullptr)) SetError(kLobbyErrorNoHostReady);
            return;
        case kLobbyWaitHostLink:
            if (entries_[size_t(hostIndex_)]->State() == kRoomMemberActive) {
                SetPhase(kLobbyJoinRequested, kJoinRequestRetries, kJoinRequestPeriod);
                SendJoinRequest();
                return;
            }
            if (TimerExpired(nullptr)) SetError(kLobbyErrorNoHostLink);
            return;
        case kLobbyJoinRequested:
            if (TimerExpired(&reloaded)) {
                SetError(kLobbyErrorNoAnswer);
                return;
            }
            if (reloaded) SendJoinRequest();
            return;
        case kLobbyJoined:
            if (entries_[size_t(hostIndex_)]->Channel().PendingCount() == 0) {
                EnterRoom();
                return;
            }
            if (TimerExpired(nullptr)) SetError(kLobbyErrorGreeting);
            return;
        case kLobbyInRoom: RoomWaitStep(); return;
        case kLobbyBattleFirst:
            if (services_.apply_to_select) services_.apply_to_select(charaSync_);
            return;
        case kLobbyBattleReturn: StepBattleReturn(); return;
        case kLobbyRoomSync:
            if (SyncStep(1)) SetPhase(kLobbyRoomSyncSecond, 0, 0);
            return;
        case kLobbyRoomSyncSecond:
            if (SyncStep(2)) SetPhase(kLobbyRoomSyncWait, 0, 0);
            return;
        // Nobody is kept in a battle's screens yet, so nobody is waited for.
        case kLobbyRoomSyncWait: SetPhase(kLobbyRoomSyncLast, 0, 0); return;
        case kLobbyRoomSyncLast:
            if (SyncStep(kLobbySettledStep)) EnterRoom();
            return;
        case kLobbySessionRegister: {
            if (!services_.register_members) {
                EnterRoom();
                return;
            }
            const int32_t result = services_.register_members();
            if (result < 0) return;
            if (result != 0)
                SetError(kLobbyErrorRegister);
            else
                EnterRoom();
            return;
        }
        default:
            if (!KnownPhase(room.state)) SetError(kLobbyErrorBadPhase);
            return;
    }
}

void NetLobbyState::SendJoinRequest() {
    if (!services_.link) return;
    NetPeerAddress to;
    if (!entries_[size_t(hostIndex_)]->FetchAddress(&to)) return;
    uint8_t bytes[kLobbyJoinRequestBytes];
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kNetRoomDatagram);
    w.BeU64(services_.link->LocalId());
    w.BeU64(services_.account_id);
    w.BeU32(services_.account_value);
    services_.link->Send(to, bytes, sizeof bytes);
}

void NetLobbyState::SendJoinAnswer(uint64_t to, uint8_t result, uint16_t slot) {
    if (!services_.link) return;
    uint8_t bytes[kLobbyJoinAnswerBytes];
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kNetRoomJoinAnswer);
    w.U8(result);
    w.BeU64(services_.link->LocalId());
    w.BeU16(services_.room->own_index);
    w.BeU16(slot);
    services_.link->Send(NetPeerAddress{to}, bytes, sizeof bytes);
}

void NetLobbyState::SendHostReady(uint64_t to) {
    if (!services_.link) return;
    uint8_t bytes[kLobbyHostReadyBytes];
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kNetRoomNotice);
    w.BeU64(services_.link->LocalId());
    services_.link->Send(NetPeerAddress{to}, bytes, sizeof bytes);
}

// A web session's host tells each machine of the session's member table
// that holds no member slot yet that its room is ready, and again every 60
// frames: a guest may start its session after the host's first notice, and
// a datagram may be lost.
void NetLobbyState::TellHostReady() {
    if (!(startFlags_ & kLobbyStartWebSession) || !services_.members || !services_.link) return;
    if (readyCountdown_-- > 0) return;
    readyCountdown_ = kHostReadyEveryFrames - 1;
    for (int32_t i = 0; i < kSessionMemberSlots; ++i) {
        const ConnectSessionMember& member = services_.members->Member(i);
        if (member.account_id == 0 || member.account_id == services_.link->LocalId()) continue;
        if (FindMemberById(member.account_id) < 0) SendHostReady(member.account_id);
    }
}

int32_t NetLobbyState::FindMemberById(uint64_t id) const {
    for (int32_t i = 0; i < kNetRoomMembers; ++i)
        if (entries_[size_t(i)]->IsMember(id)) return i;
    return -1;
}

int32_t NetLobbyState::FindFreeMember() const {
    for (int32_t i = 0; i < services_.room->member_count && i < kNetRoomMembers; ++i)
        if (entries_[size_t(i)]->State() == kRoomMemberEmpty) return i;
    return -1;
}

// The sender is the id the store vouches for (the datagram table dropped a
// request naming anyone else); its account must be its own in the joined
// room before the blocked-user test. A full room gives no answer at all.
void NetLobbyState::OnJoinRequest(NetRecvDatagram& datagram) {
    if (datagram.length != int32_t(kLobbyJoinRequestBytes)) return;
    ByteReader reader = datagram.Reader();
    reader.Skip(1);
    const uint64_t sender = reader.BeU64();
    const uint64_t account = reader.BeU64();
    const uint32_t value = reader.BeU32();
    NetRoomLockHold hold(*services_.room);
    const NetRoomState& room = *services_.room;
    if (reader.Failed() || sender != datagram.source.id || room.state <= 0 || room.own_index != hostIndex_ ||
        room.own_index >= kNetRoomMembers)
        return;
    if (services_.account_of_sender && !services_.account_of_sender(sender, account)) {
        Log_Line("lobby: a join request from %llu named another player's account; dropped",
                 static_cast<unsigned long long>(sender));
        return;
    }
    if (services_.blocked && services_.blocked(account)) {
        Log_Line("lobby: %llu is blocked; its join is refused", static_cast<unsigned long long>(sender));
        SendJoinAnswer(sender, kJoinBlocked, kLobbyNoSlot);
        return;
    }
    if (services_.recent_with_other_value && services_.recent_with_other_value(account, value)) {
        Log_Line("lobby: %llu was a member with another account record; its join is refused",
                 static_cast<unsigned long long>(sender));
        SendJoinAnswer(sender, kJoinRecentOther, kLobbyNoSlot);
        return;
    }
    int32_t slot = FindMemberById(sender);
    if (slot < 0) {
        slot = FindFreeMember();
        if (slot < 0 || !entries_[size_t(slot)]->TryJoin(sender)) return;
        Log_Line("lobby: %llu joins as member %d", static_cast<unsigned long long>(sender), slot);
    }
    SendJoinAnswer(sender, kJoinAccepted, uint16_t(slot));
}

NetRoomServices NetLobbyState::ReceiveServices() {
    NetRoomServices out;
    out.on_room_datagram = [this](NetRecvDatagram& datagram) { OnJoinRequest(datagram); };
    out.set_self = [this](uint16_t index) { return SetSelf(index); };
    out.set_own_index = [this](uint16_t index) { SetSelfIndex(index); };
    out.send_join_announce = [this] { SendGreeting(); };
    return out;
}

// Called by the receive thread under the lock, for a good join answer.
bool NetLobbyState::SetSelf(uint16_t index) {
    if (index >= kNetRoomMembers || index == hostIndex_) return false;
    return entries_[index]->State() == kRoomMemberEmpty && entries_[index]->SetSelf();
}

void NetLobbyState::SetSelfIndex(uint16_t index) {
    services_.room->own_index = index;
    services_.room->member_count = MemberCountFromSetting();
}

void NetLobbyState::SendGreeting() {
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers || hostIndex_ >= kNetRoomMembers) return;
    slots_[hostIndex_].progress = kLobbySettledStep;
    slots_[self].progress = kLobbySettledStep;
    RoomMemberEntry& host = *entries_[hostIndex_];
    RoomMessage greeting{kMessageGreeting, {(startFlags_ & kLobbyStartGreetFlag) ? 1u : 0u}, {}};
    RoomMessage profile{kMessageProfile, {}, {}};
    profile.bytes.push_back(services_.profile_values ? services_.profile_values()
                                                     : std::vector<uint8_t>(kLobbyProfileValueBytes, 0));
    if (services_.match_entry) profile.entry = services_.match_entry();
    if (!host.SendMessage(greeting) || !host.SendMessage(profile))
        Log_Line("lobby: the greeting to the host could not be sent");
}

// Every member's messages in slot order, each checked against its kind's
// rule before it is applied; a refused one changes nothing and is logged
// once for its member.
void NetLobbyState::ReadMessages() {
    if (services_.room->own_index >= kNetRoomMembers) return;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        RoomMemberEntry& entry = *entries_[size_t(i)];
        while (entry.State() == kRoomMemberActive && entry.Channel().Receive(&bytes) >= 0) {
            RoomMessage message;
            const RoomReceiptVerdict verdict = RoomMessage_Receive(bytes.data(), bytes.size(), ReceiptFrom(i), &message);
            if (verdict == kRoomReceiptApply) {
                ApplyMessage(i, message);
            } else if (verdict == kRoomReceiptDrop && !slots_[size_t(i)].dropLogged) {
                slots_[size_t(i)].dropLogged = 1;
                Log_Line("lobby: member %d sent a room message of kind %u that it may not send or that is out of "
                         "bounds; dropped (further ones are dropped without a line)",
                         i, unsigned(message.kind));
            }
        }
    }
}

void NetLobbyState::NoteJoinedMembers() {
    const auto connected = [this](uint64_t account, uint32_t flags) {
        for (const auto& entry : entries_) {
            ConnectSessionMember record;
            if (entry->State() == kRoomMemberActive && entry->Fetch(&record) && record.account_id == account &&
                record.account.platform == flags)
                return true;
        }
        return false;
    };
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        RoomMemberEntry& entry = *entries_[size_t(i)];
        if (!entry.joined) continue;
        entry.joined = 0;
        ConnectSessionMember record;
        if (i == services_.room->own_index || !entry.Fetch(&record)) continue;
        recent_.Add(NetRecentPlayer{record.account_id, record.account.platform, record.peer_address}, connected);
    }
}

bool NetLobbyState::SyncStep(int32_t step) {
    NetRoomLockHold hold(*services_.room);
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers || hostIndex_ >= kNetRoomMembers) return false;
    const RoomMessage message{kMessageStep, {uint64_t(uint16_t(step)), 0u}, {}};
    if (self == hostIndex_) {
        // The host's own step moves on the next message pass.
        if (slots_[self].progress != step) {
            entries_[self]->SendMessage(message, true);
            return false;
        }
        for (int32_t i = 0; i < kNetRoomMembers; ++i)
            if (i != self && slots_[size_t(i)].linked && slots_[size_t(i)].progress != step) return false;
        for (int32_t i = 0; i < kNetRoomMembers; ++i)
            if (i != self && slots_[size_t(i)].linked) entries_[size_t(i)]->SendMessage(message);
        return true;
    }
    if (slots_[self].progress != step) {
        slots_[self].progress = step;
        entries_[hostIndex_]->SendMessage(message);
    }
    return slots_[self].progress == slots_[hostIndex_].progress;
}

namespace {

struct DefaultLobby {
    NetService* service = nullptr;
    std::unique_ptr<NetLobbyState> lobby;
};

DefaultLobby& TheDefaultLobby() {
    // Kept to the end of the process, like the link whose room it runs.
    static DefaultLobby* lobby = new DefaultLobby;
    return *lobby;
}

// The online menus' leave flag (NetLobby_SetMenusLeaving).
std::atomic<bool> g_menusLeaving{false};

}  // namespace

void NetLobby_SetMenusLeaving(bool leaving) { g_menusLeaving = leaving; }

bool NetLobby_MenusLeaving() { return g_menusLeaving; }

// The joined room's member list knows each member by its account id, which
// is its store id: a join request's account must be its sender's own and in
// the room.
NetLobbyState* NetLobby_Default() {
    NetService* service = NetLink_Service();
    DefaultLobby& made = TheDefaultLobby();
    if (service != made.service) {
        made.lobby.reset();
        made.service = service;
        if (service) {
            NetLobbyServices services;
            services.room = &service->Room();
            services.channels = &service->Channels();
            services.members = &service->Members();
            services.link = &service->Link();
            services.account_id = service->Link().LocalId();
            services.account_of_sender = [](uint64_t sender, uint64_t account) {
                return account == sender && SessionManager_Get().JoinedRoom().Members().Find(account) >= 0;
            };
            // The signed-in user's blocked players, as the store gave them
            // (a copy: the receive thread reads it).
            if (LobbyClient* client = StoreSdk_Lobby()) {
                services.blocked = [blocked = client->BlockedUsers()](uint64_t account) {
                    return std::find(blocked.begin(), blocked.end(), account) != blocked.end();
                };
            }
            services.match_entry = [] { return g_NetOnlineLocal.selection; };
            // The setting's image carries no comment: the room keeps its own.
            services.apply_setting = [](const NetRoomSetting& setting) {
                const std::string comment = g_NetRoomSetting.comment;
                g_NetRoomSetting.CopyFrom(setting, comment.c_str());
            };
            // The player's record names the player as the lobby service
            // does before the room sees it, with the player card's parts
            // and rows: the room profile filled from it carries them to
            // the members' cards and to the sides of the room's battles,
            // which every machine builds from the profiles, and the
            // battles' plates show its name. A record still without a name
            // shows the signed-in persona's.
            services.fill_own_profile = [](NetRoomMemberInfo* info) {
                NetOwnProfile_Refresh(g_NetOnlineLocal);
                NetRoomProfile_FillOwn(g_NetOnlineLocal, info);
                if (info->name[0]) return;
                NpMemberRecord self;
                NetLocalUser_Fill(&self);
                std::snprintf(info->name, sizeof info->name, "%s", self.onlineId);
            };
            services.leave = [](int32_t reason) {
                Log_Line("lobby: leaving the room (reason %d)", reason);
                NetLobby_BeginLeave();
            };
            // The room is played from the online menus' pad.
            services.pad = [] {
                // While the room menu or a window of the room screen shows
                // over the room it has the pad.
                if (g_NetSession.roomOverlayOpen || NetOverlayMenu_ScreenWindowOpen()) return NetRoomPad();
                PadState view;
                NetMenuInput_ReadLocked(view);
                NetRoomPad pad;
                pad.decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
                pad.cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
                pad.entry = view.source && (view.buttons[1] & kPadPressed) != 0;
                pad.held = view.dir.dir;
                pad.entered = view.dir.newDir;
                return pad;
            };
            services.cue = [](int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); };
            services.menu_leaving = NetLobby_MenusLeaving;
            // The room's machines run their frames at their own pace (a busy
            // one slows down while it reloads its menus): the members'
            // keep-alives go by the clock as well as by the frames. The
            // members are other machines, so the keep-alives keep to real
            // time, which passes alike for all of them (the steady clock, as
            // the lobby client times its calls), not to the game's own
            // clock, which the game may run apart from real time.
            services.clock_ms = [] {
                return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
            };
            // The battle's character select shows the players' choices as
            // the room keeps them, and reports this machine's fighter.
            services.link_start = [](const NetRoomLinkStart& start) {
                g_CharaSelOnlineSetup = CharaSelOnlineSetup();
                g_CharaSelOnlineSetup.active = true;
                g_CharaSelOnlineSetup.localSide = start.role;
            };
            services.apply_to_select = [](const NetCharaSync& sync) {
                NetCharaSync_ApplyToSelect(sync, &g_CharaSelOnlineSetup);
            };
            // A member who asks to watch joins the battle this machine
            // plays as its first player, at the endpoint the room's member
            // data publishes for it.
            services.add_watcher = [](uint64_t account) {
                PeerEntry watcher{account, {}};
                return NetRoomPeer_Endpoint(GameSession_CurrentLobby(), account, &watcher.endpoint) &&
                       OnlineRoom_AddWatcher(watcher);
            };
            made.lobby = std::make_unique<NetLobbyState>(services);
        }
    }
    // Handed over on every call: a link opened again may hold its new
    // service where the old one was.
    if (made.lobby) service->Receiver().SetRoomServices(made.lobby->ReceiveServices());
    return made.lobby.get();
}

void NetLobby_FrameUpdate() {
    NetLobbyState* lobby = TheDefaultLobby().lobby.get();
    if (lobby && NetLink_Service() != TheDefaultLobby().service) lobby = nullptr;
    if (lobby) lobby->Update();
    // Character select follows the room only while a room battle is set up
    // or played: any other select is played from this machine's pads alone.
    const int32_t phase = lobby ? lobby->Phase() : kLobbyClosed;
    if (g_CharaSelOnlineSetup.active && (phase < kLobbyBattleFirst || phase > kLobbyBattleLast))
        g_CharaSelOnlineSetup = CharaSelOnlineSetup();
}
