// Phase 19, the room: members wait, the two players at queue positions 0
// and 1 say they are ready (or ask to swap sides), any queued member sits
// out or comes back, and once both players are ready the battle start
// gives every member the two fighters' entries, takes the whole group
// through barrier step 4 and starts the battle's link (phase 20). The host
// tells every member whether the room is settled, a web session's host
// fails once its guests are gone, the owner may offer its role to another
// member, and a member whose online menus are left leaves the room.
#include <algorithm>
#include <cstring>

#include "online/dialogs/online_level_setting.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/owner_offer.h"
#include "platform/os/log.h"

namespace {

// Entry actions of kind 5.
constexpr uint8_t kWaitUnready = 0;
constexpr uint8_t kWaitReady = 1;
constexpr uint8_t kWaitGiveUpPlace = 2;
// Directions that make decide a swap request for each player.
constexpr uint8_t kSwapHeld[2] = {6, 4};
// The room wait's sound cues: a sit-out toggled, a swap asked for, the
// leave question, and the two of a player's turn.
constexpr int32_t kCueEntryToggle = 156;
constexpr int32_t kCueSwap = 151;
constexpr int32_t kCueLeaveAsk = 143;
constexpr int32_t kCueTurn[2] = {153, 275};
// Next-match kinds whose players the host readies itself.
bool HostReadiesPlayers(int32_t kind) { return kind == 2 || kind == 3; }
// Next-match kinds of a room whose members leave with the online menus.
bool LeavesWithTheMenus(int32_t kind) { return kind == 0 || kind == 1; }
// The host's room-settled notice, the first player's selection note and
// its confirmation.
constexpr uint16_t kMsgSettled = 131;
constexpr uint16_t kMsgSelection = 132;
constexpr uint16_t kMsgSelectionConfirmed = 133;
constexpr uint16_t kMsgAskRoomState = 130;
}  // namespace

// Rule word 13 (the room creation's row 11).
NetRoomLinkStart NetLobbyState::LinkStart() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return linkStart_;
}

bool NetLobbyState::HoldsBattleProfiles() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    for (int32_t slot : linkStart_.playerSlots)
        if (slot >= 0 && slot < kNetRoomMembers && profiles_[size_t(slot)].state != kProfileFilled) return false;
    return true;
}

int32_t NetLobbyState::BattleStartFrames() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return battleStartFrames_;
}

int32_t NetLobbyState::RoomReadyState() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return roomReady_.State();
}

void NetLobbyState::RoomWaitStep() {
    const NetRoomPad pad = services_.pad ? services_.pad() : NetRoomPad();
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers) return;
    const bool inputs = matchSubState_ == kLobbySubNone && !HostReadiesPlayers(order_.nextMatchKind);
    if (inputs && (pad.entered == 4 || pad.entered == 6)) NetSetting_StepFiveLevelByDirection(pad.entered);
    ApplyReceivedSetting();
    StepSettingCheck(slots_[self].linked != 0);
    SendSettledState();
    // A player's turn: announced once while this machine holds a player
    // position and both are taken.
    const int32_t position = NetRoomQueue_PositionOf(order_, self);
    const bool turn = (position == 0 || position == 1) && order_.queueLength >= 2 && order_.queue[0] >= 0 &&
                      order_.queue[1] >= 0;
    if (turn && !turnAlert_)
        for (int32_t cue : kCueTurn) Cue(cue);
    turnAlert_ = turn;
    if (WebSessionLost()) {
        SetError(kLobbyErrorWebSessionLost);
        return;
    }
    const bool host = self == hostIndex_;
    if (host && HostReadiesPlayers(order_.nextMatchKind) && order_.queueLength >= 2 &&
        !NetRoomQueue_BothReady(order_)) {
        for (int32_t at = 0; at < 2; ++at) NetRoomQueue_SetReady(order_, order_.queue[at], true);
        stateAsked_ = true;
    }
    // A request to watch lasts while the players fight: one made while
    // nobody does, or whose battle ended before the answer, is dropped.
    if (watchPending_ && !NetRoomQueue_AnyInBattle(order_)) watchPending_ = false;
    const bool linked = slots_[self].linked != 0;
    const bool menusLeft = services_.menu_leaving && services_.menu_leaving();
    if (linked && menusLeft &&
        (waitMarks_.leaveRole || (LeavesWithTheMenus(order_.nextMatchKind) && !waitMarks_.roomReturn))) {
        EnterLeave();
        return;
    }
    // A member who asked to watch the battle that runs waits for its
    // answer: the players' ready bytes are that battle's.
    if (linked && NetRoomQueue_BothReady(order_) && !watchPending_) {
        BattleStartStep();
        return;
    }
    battleStartFrames_ = 0;
    battleStarting_ = false;
    roomReady_.Reset();
    const bool waiting = order_.readyWait || order_.entryWait || order_.swapWait;
    if (linked && waiting) {
        if (++ackWaitFrames_ >= kLobbyAckWaitFrames) {
            SetError(kLobbyErrorTimeOut);
            return;
        }
    } else {
        ackWaitFrames_ = 0;
    }
    WaitInputs(pad, linked);
}

// The host restarts the players' idle time when the room's time limit (its
// idle-time class) changed, and tells every member so (kind 103): the new
// limit counts from the change. (A room with an entry lock would also bring
// every member who sits out back on its change; this game's room setting
// carries no entry lock: its creation menu fills none, and the word beside
// the rules read here, word 13, is the matches-in-a-row limit.)
void NetLobbyState::ApplyReceivedSetting() {
    if (!settingReceived_ || receivedSerial_ <= appliedSerial_) return;
    char name[kRoomNameBytes];
    std::memcpy(name, roomSetting_.name, sizeof name);
    const int32_t timeLimit = roomSetting_.rule10;
    roomSetting_ = receivedSetting_;
    if (name[0] != 0) std::memcpy(roomSetting_.name, name, sizeof name);
    appliedSerial_ = receivedSerial_;
    settingReceived_ = false;
    receivedSetting_.Reset();
    Log_Line("lobby: room setting %u applied (members %d)", appliedSerial_, NetRoomSetting_MemberCount(roomSetting_));
    if (services_.apply_setting) services_.apply_setting(roomSetting_);
    if (services_.room->own_index != hostIndex_) return;
    if (roomSetting_.rule10 != timeLimit) NetRoom_ResetIdleLimit(upkeep_, true, UpkeepSends());
}

// A question of the room screens that was answered: the leave question
// answered 1 leaves the room, otherwise it is over and the inputs run; the
// answer of another question only lets them run. An unanswered question
// holds everything. Without one, cancel asks whether to leave, unless this
// machine is a player that is ready (whose cancel withdraws the ready).
void NetLobbyState::WaitInputs(const NetRoomPad& pad, bool linked) {
    if (matchSubState_ != kLobbySubNone) {
        if (subStateAnswer_ == -1) return;
        if (matchSubState_ == kLobbySubLeaveAsk) {
            if (subStateAnswer_ == 1) {
                LeaveRoom();
                return;
            }
            matchSubState_ = kLobbySubNone;
            subStateAnswer_ = -1;
        }
    } else {
        const int32_t at = NetRoomQueue_PositionOf(order_, services_.room->own_index);
        const bool readyPlayer = (at == 0 || at == 1) && order_.ready[at];
        if (pad.cancel && !order_.readyWait && !readyPlayer) {
            Cue(kCueLeaveAsk);
            matchSubState_ = kLobbySubLeaveAsk;
            subStateAnswer_ = -1;
            return;
        }
    }
    if (HostReadiesPlayers(order_.nextMatchKind)) return;
    EntryInput(pad);
    if (linked) ReadyInput(pad);
}

// Button 1 sits this machine out or brings it back; a player that sits out
// first withdraws its ready and gives up its place.
void NetLobbyState::EntryInput(const NetRoomPad& pad) {
    if (order_.readyWait || order_.entryWait || order_.swapWait || !pad.entry) return;
    const int32_t at = NetRoomQueue_PositionOf(order_, services_.room->own_index);
    const bool sitsOut = at >= 0 && order_.sitOut[at];
    SendEntryToggle();
    Cue(kCueEntryToggle);
    if (at != 0 && at != 1) return;
    if (order_.ready[at]) SendEntryAction(kWaitUnready);
    if (!sitsOut) SendEntryAction(kWaitGiveUpPlace);
}

// A player's decide readies it, or asks for a swap while it holds the
// direction towards the other side; cancel withdraws its ready.
void NetLobbyState::ReadyInput(const NetRoomPad& pad) {
    const int32_t at = NetRoomQueue_PositionOf(order_, services_.room->own_index);
    if ((at != 0 && at != 1) || order_.readyWait || order_.entryWait || order_.swapWait) return;
    if (order_.sitOut[0] || order_.sitOut[1]) return;
    if (order_.ready[at]) {
        if (pad.cancel) SendEntryAction(kWaitUnready);
        return;
    }
    if (!pad.decide) return;
    if (pad.held == kSwapHeld[at]) {
        SendSwapRequest();
        Cue(kCueSwap);
    } else if (order_.queueLength > 1)
        SendEntryAction(kWaitReady);
}

void NetLobbyState::Cue(int32_t cue) const {
    if (services_.cue) services_.cue(cue);
}

// Both players are ready: the fighters' exchange runs (the host first waits
// for both players to be linked and in the room, and for a next-match kind
// it knows), then the group passes barrier step 4 and the link starts. The
// whole start has its time limit.
void NetLobbyState::BattleStartStep() {
    if (++battleStartFrames_ >= kLobbyBattleStartFrames) {
        Log_Line("lobby: the battle start ran out of time waiting for %s", battleStartWait_);
        SetError(kLobbyErrorTimeOut);
        return;
    }
    const uint16_t self = services_.room->own_index;
    if (!battleStarting_) {
        battleStarting_ = true;
        ackWaitFrames_ = 0;
        // The character choices start afresh here, not at the link start:
        // the host passes the barrier first and its select may send
        // choices that another member reads in the same pass as the
        // barrier. Nobody's select can send before every member got here.
        charaSync_.Reset();
        charaSend_ = 0;
        selectSync_.Start(*this);
        roomReady_.Start();
        waitMarks_.selectionAsked = true;
        waitMarks_.selectionSent = waitMarks_.selectionConfirmed = false;
    }
    const auto waits = [this](const char* what) {
        battleStartWait_ = what;
        return true;
    };
    if (self == hostIndex_) {
        for (int32_t at = 0; at < 2; ++at) {
            if (order_.queue[at] < 0 && waits("a player")) return;
            const NetLobbySlot& player = slots_[size_t(order_.queue[at])];
            if ((!player.linked || player.away[0] == 1 || player.away[2] == 1) && waits("a player in the room"))
                return;
        }
    }
    if ((order_.nextMatchKind < 0 || order_.nextMatchKind > 3) && waits("the next match's kind")) return;
    // Every member plays the battle by the host's setting.
    if (settingCheck_ != kSettingCheckDone && waits("the host's setting")) return;
    if (selectSync_.Step(*this, order_.battleId) && waits("the fighters' entries")) return;
    if (PlayerSelectionStep() && waits("the host's confirmation of the selection")) return;
    if (RoomReadyStep() && waits("the players' ready handshake")) return;
    const int32_t at = NetRoomQueue_PositionOf(order_, self);
    for (int32_t i = 0; i < kNetRoomMembers; ++i) slots_[size_t(i)].isFirstPlayer = 0;
    if (at == 0) slots_[self].isFirstPlayer = 1;
    if (!SyncStep(kLobbyBattleStep) && waits("every member at the battle's barrier")) return;
    matchSubState_ = kLobbySubNone;
    EnterLinkStart();
}

// The player at place 1 tells the one at place 0 that it is ready (151),
// which answers once it is ready too (152); a member that watches has no
// part in it.
bool NetLobbyState::RoomReadyStep() {
    const uint16_t self = services_.room->own_index;
    NetReadyPlaces places;
    places.own = self;
    places.count = order_.queueLength;
    for (int32_t at = 0; at < 2; ++at) places.fighters[at] = uint16_t(order_.queue[at]);
    places.role = places.PlaceOf(self);
    const NetReadySend send = [this](int32_t toPlace, bool go) {
        SendToMember(uint16_t(order_.queue[toPlace]), RoomMessage(go ? kRoomGoKind : kRoomReadyKind));
    };
    return roomReady_.Step(places, send);
}

// A member's account as the room state names it: a watcher holds the
// other members' slots without a link to them.
uint64_t NetLobbyState::SlotAccount(int32_t slot) const {
    if (slot < 0 || slot >= kNetRoomMembers) return 0;
    const RoomMemberEntry& entry = *entries_[size_t(slot)];
    return entry.State() == kRoomMemberEmpty ? 0 : entry.Member().account_id;
}

// Phase 20: each player links to the other with its role, a waiting
// member watches the battle of both.
void NetLobbyState::EnterLinkStart() {
    const uint16_t self = services_.room->own_index;
    NetRoomLinkStart start;
    start.battleId = order_.battleId;
    start.position = NetRoomQueue_PositionOf(order_, self);
    const auto account = [this](int32_t slot) { return SlotAccount(slot); };
    for (int32_t side = 0; side < 2; ++side) {
        start.playerSlots[side] = order_.queue[side];
        start.entries[side] = selectSync_.Current(side);
        start.playerIds[side] = account(order_.queue[side]);
    }
    for (int32_t at = 2; at < order_.queueLength && at < kRoomQueuePositions; ++at)
        if (const uint64_t id = account(order_.queue[at]); id != 0 && start.watcherCount < kNetRoomMembers)
            start.watcherIds[start.watcherCount++] = id;
    if (start.position == 0 || start.position == 1) {
        start.role = start.position;
        start.relayState = start.position == 0 ? 1 : 2;
        start.opponentSlot = order_.queue[1 - start.position];
        start.opponentId = start.playerIds[1 - start.position];
        Log_Line("lobby: the battle's link starts: role %d against member %d (battle %u)", start.role,
                 start.opponentSlot, start.battleId);
    } else {
        Log_Line("lobby: the battle of members %d and %d starts; this machine watches (battle %u)",
                 start.playerSlots[0], start.playerSlots[1], start.battleId);
    }
    linkStart_ = start;
    battleStarting_ = false;
    battleStartFrames_ = 0;
    SetPhase(kLobbyBattleFirst, 0, 0);
    if (services_.link_start) services_.link_start(start);
}

// Every member that holds a slot is at step 3 (the host's view of the
// steps): the host says so once, and once more when it stops being so.
void NetLobbyState::SendSettledState() {
    if (services_.room->own_index != hostIndex_) return;
    bool settled = true;
    for (int32_t i = 0; i < kNetRoomMembers; ++i)
        settled &= entries_[size_t(i)]->State() == kRoomMemberEmpty || slots_[size_t(i)].progress == kLobbySettledStep;
    if (settled == waitMarks_.settledSent) return;
    waitMarks_.settledSent = settled;
    SendToAll(RoomMessage(kMsgSettled, {settled ? 1u : 0u}));
}

// A web session's host alone in its connection table has lost the session's
// guests. A host that waits for its first guest holds only itself there, so
// the check counts once the table has held two.
bool NetLobbyState::WebSessionLost() {
    if (!(startFlags_ & kLobbyStartWebSession) || services_.room->own_index != hostIndex_ || !services_.members)
        return false;
    if (services_.members->count >= 2) {
        waitMarks_.webSessionFilled = true;
        return false;
    }
    if (!waitMarks_.webSessionFilled) return false;
    waitMarks_.webSessionFilled = false;
    Log_Line("lobby: the web session's connection table holds %d member(s); the room cannot go on",
             services_.members->count);
    return true;
}

// The first player tells the host that the battle's players are chosen
// (132) and waits for its confirmation (133); every other member goes on.
bool NetLobbyState::PlayerSelectionStep() {
    NetRoomWaitMarks& marks = waitMarks_;
    if (!marks.selectionAsked) return false;
    if (NetRoomQueue_PositionOf(order_, services_.room->own_index) == 0) {
        if (!marks.selectionSent) marks.selectionSent = SendToHost(RoomMessage(kMsgSelection));
        if (!marks.selectionConfirmed) return true;
    }
    marks.selectionAsked = marks.selectionSent = marks.selectionConfirmed = false;
    return false;
}

// A host that went away from its own room holds no character choices the
// battle can use: they start afresh.
void NetLobbyState::ConfirmSelection(int32_t from) {
    waitMarks_.selectionRunning = true;
    if (slots_[hostIndex_].away[0] == 1) charaSync_.Reset();
    SendToMember(uint16_t(from), RoomMessage(kMsgSelectionConfirmed));
}

// Phase 26: the host tells every other member that it leaves first.
void NetLobbyState::EnterLeave() {
    const bool host = services_.room->own_index == hostIndex_;
    Log_Line("lobby: the online menus are left and the room with them (%s)", host ? "host" : "guest");
    if (host) SendToOthers(RoomMessage(kMsgHostLeaves));
    SetPhase(kLobbyLeaving, 0, 0);
}

bool NetLobbyState::OfferOwnerRole(uint16_t slot) {
    NetRoomLockHold hold(*services_.room);
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers || self != hostIndex_ || slot == self || slot >= kNetRoomMembers) return false;
    if (!SendToMember(slot, RoomMessage(kMsgOwnerOffer))) return false;
    Log_Line("lobby: the owner offers its role to member %u", unsigned(slot));
    return true;
}

void NetLobbyState::SetRoomReturnMark(bool kept) {
    NetRoomLockHold hold(*services_.room);
    waitMarks_.roomReturn = kept;
    if (!kept) waitMarks_.leaveRole = false;
}

// A member whose online menus are being left while it keeps the room (its
// return mark, or a room that keeps its members between battles, kinds 2
// and 3) has nothing left to keep once the room goes away: it leaves with
// the menus.
bool NetLobbyState::SettleLeaveRole() {
    if (!NetMode_HasRoleOne(RoomValues())) return false;
    waitMarks_.leaveRole = waitMarks_.leaveRoleNotice = true;
    Log_Line("lobby: the room goes away while the online menus are left; this machine leaves with them");
    return true;
}

// A guest whose menus are left notes its leave; otherwise a room that
// keeps its members between battles (next-match kinds 2 and 3) is closed
// for it, unless the guest left its menus keeping the room.
void NetLobbyState::TakeHostLeave() {
    Log_Line("lobby: the host leaves the room");
    if (!SettleLeaveRole() && NetMode_HasSubKindTwoThree(RoomValues())) roomClosed_ = true;
}

NetRoomValues NetLobbyState::RoomValues() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    NetRoomValues values;
    values.state = services_.room->state;
    values.subKind = order_.nextMatchKind;
    values.role = services_.menu_leaving && services_.menu_leaving() ? 1 : 0;
    values.flagByte = waitMarks_.roomReturn ? 1 : 0;
    return values;
}

NetRoomWaitMarks NetLobbyState::WaitMarks() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return waitMarks_;
}
