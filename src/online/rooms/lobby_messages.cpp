// The room's message pass and its senders: what each received room message
// does, the members lost since the last pass leaving the order of play, the
// room state the host sends after a change, and the profile exchange that
// makes every member's profile known to every other.
#include <algorithm>
#include <string>
#include <utility>

#include "charaselect/select_online_setup.h"
#include "net/online_menu_services.h"
#include "online/res/resource_record.h"
#include "online/rooms/chat_log.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/owner_offer.h"
#include "platform/os/log.h"

namespace {

constexpr uint16_t kMsgGreeting = 0;
constexpr uint16_t kMsgStep = 1;
constexpr uint16_t kMsgLinked = 2;
constexpr uint16_t kMsgRoomState = 3;
constexpr uint16_t kMsgRoomClosed = 4;
constexpr uint16_t kMsgEntryAction = 5;
constexpr uint16_t kMsgEntryToggle = 6;
constexpr uint16_t kMsgAcknowledge = 7;
constexpr uint16_t kMsgSummary = 8;
constexpr uint16_t kMsgCharaEntry = 9;
constexpr uint16_t kMsgCharaRecord = 10;
constexpr uint16_t kMsgPlayValue = 104;
constexpr uint16_t kMsgPlayValues = 105;
constexpr uint16_t kMsgNextMatchAsk = 109;
constexpr uint16_t kMsgNextMatch = 110;
constexpr uint16_t kMsgBack = 111;
constexpr uint16_t kMsgBackAnswer = 112;
constexpr uint16_t kMsgBackNotice = 113;
constexpr uint16_t kMsgAway = 118;
constexpr uint16_t kMsgAwayQuit = 119;
constexpr uint16_t kMsgMovedOut = 120;
constexpr uint16_t kMsgPlayerValue = 145;
constexpr uint16_t kMsgPlayerValues = 146;
constexpr uint16_t kMsgSwap = 150;
constexpr uint16_t kMsgRoomSetting = 114;
constexpr uint16_t kMsgSettingSerial = 115;
constexpr uint16_t kMsgAskSetting = 116;
constexpr uint16_t kMsgAskSettingSerial = 117;
// A room's rules changed by its owner: the rules and the name parts, with
// the notice flag clear.
constexpr uint16_t kRoomSettingChangeParts = kRoomSettingRules | kRoomSettingName;
// The player-match text a member's room log shows when the owner changed
// the room's rules: "The room settings changed."
constexpr int32_t kSettingChangedText = 46;
constexpr uint16_t kMsgOwnInfo = 11;
constexpr uint16_t kMsgMemberInfo = 12;
constexpr uint16_t kMsgEntryAnswer = 121;
// A member's answer to kind 121 that it is back in the room (0 declines).
constexpr uint64_t kEntryAnswerBack = 1;
constexpr uint16_t kMsgBackWithEntry = 122;
constexpr uint16_t kMsgAskRoomState = 130;
constexpr uint16_t kMsgGreetingProfile = 140;
constexpr uint16_t kMsgSlotParts = 141;
constexpr uint16_t kMsgAskSlotParts = 142;
constexpr uint16_t kMsgPage = 143;
constexpr uint16_t kMsgPagesAsked = 144;
// The watch request: a waiting member asks the host (155), the host has
// the first player add it (153), the first player confirms (154) and the
// host ends the asker's wait (156).
constexpr uint16_t kMsgWatchAdd = 153;
constexpr uint16_t kMsgWatchAdded = 154;
constexpr uint16_t kMsgWatchAsk = 155;
constexpr uint16_t kMsgWatchAnswer = 156;
// The host's room-settled notice; the first player's note that the
// battle's players are chosen, and the host's confirmation.
constexpr uint16_t kMsgSettled = 131;
constexpr uint16_t kMsgSelection = 132;
constexpr uint16_t kMsgSelectionConfirmed = 133;
// Whom the host sends the character-select record after the pass.
constexpr int32_t kCharaSendRoomy = 1;
constexpr int32_t kCharaSendAll = 2;
// Entry actions of kind 5 and the acknowledgement bit each gains.
constexpr uint64_t kActionUnready = 0;
constexpr uint64_t kActionReady = 1;
constexpr uint32_t kAckBits[] = {2, 1, 4};
constexpr uint32_t kAckActions = 7;
constexpr uint32_t kAckToggle = 8;
constexpr uint32_t kAckSwap = 16;
// Room state flags: a greeting came (play the arrival cue), a member was lost.
constexpr uint16_t kStateCueGreeting = 1 << 0;
constexpr uint16_t kStateCueLost = 1 << 1;
constexpr size_t kStateIdsFrom = 2;
// The rule values' order on the wire.
constexpr int32_t kRuleWireOrder[6] = {0, 2, 1, 3, 4, 5};
// Barrier steps that move a member's presence.
constexpr int32_t kStepBackInRoom = 2;
constexpr int32_t kStepInBattle = 4;

}  // namespace

RoomReceipt NetLobbyState::ReceiptFrom(int32_t from) const {
    const NetRoomState& room = *services_.room;
    RoomReceipt at;
    at.from = uint16_t(from);
    at.self = room.own_index;
    at.host = hostIndex_;
    at.memberCount = room.member_count;
    // Linked: the member's entry is joined to its connection (a member that
    // went away stays linked, so that it can come back).
    at.fromLinked = entries_[size_t(from)]->State() == kRoomMemberActive;
    at.fromPosition = NetRoomQueue_PositionOf(order_, from);
    at.selfPosition = NetRoomQueue_PositionOf(order_, room.own_index);
    at.present = [this](uint16_t slot) { return entries_[slot]->State() == kRoomMemberActive; };
    return at;
}

void NetLobbyState::ApplyMessage(int32_t from, const RoomMessage& message) {
    NetLobbySlot& sender = slots_[size_t(from)];
    const uint16_t self = services_.room->own_index;
    switch (message.kind) {
        case kMsgGreeting:
            if (from == self) return;
            // The member is in the battle's link from now on, and told so.
            sender.linked = 1;
            SendToMember(uint16_t(from), RoomMessage(kMsgLinked));
            sender.progress = kLobbySettledStep;
            sender.greeted = uint8_t(message.values[0]);
            NetRoomQueue_AddEntrant(order_, from, nullptr);
            stateAsked_ = true;
            stateCue_ |= kStateCueGreeting;
            // The newcomer hears that the room is settled once it is.
            waitMarks_.settledSent = false;
            return;
        case kMsgStep: {
            const auto step = int32_t(message.values[0]);
            sender.progress = step;
            // The host's order of play shows who is in the battle's steps
            // (from step 4) and who is back in the room (steps 2 and 3).
            if (self == hostIndex_ && step >= kStepBackInRoom && step <= kStepInBattle) {
                NetRoomQueue_SetPresence(order_, from, step == kStepInBattle, sender.away[0] == 1, sender.away[1] == 1);
                stateAsked_ = true;
            }
            return;
        }
        case kMsgLinked: slots_[self].linked = 1; return;
        // The players' ready handshake of the battle start (ready_handshake.h).
        case kRoomReadyKind:
        case kRoomGoKind: roomReady_.Receive(message.kind, NetRoomQueue_PositionOf(order_, from), false); return;
        case kMsgEntryAction: ApplyEntryAction(from, message.values[0]); return;
        case kMsgAskRoomState: stateAsked_ = true; return;
        case kMsgEntryToggle:
            stateAsked_ |= NetRoomQueue_ToggleEntry(order_, from, nullptr);
            Acknowledge(from, kAckToggle);
            return;
        case kMsgSwap:
            if (const int32_t at = NetRoomQueue_PositionOf(order_, from); at == 0 || at == 1) {
                NetRoomQueue_SwapPlayers(order_);
                stateAsked_ = true;
            }
            Acknowledge(from, kAckSwap);
            return;
        case kMsgNextMatchAsk:
        case kMsgNextMatch:
            order_.nextMatchKind = int32_t(uint32_t(message.values[0]));
            for (int32_t i = 0; i < 6; ++i)
                order_.ruleValues[kRuleWireOrder[i]] = int32_t(uint32_t(message.values[size_t(1 + i)]));
            if (message.kind == kMsgNextMatchAsk) SendToAll(NextMatchMessage(kMsgNextMatch), kDeliverNotLeft);
            return;
        case kMsgAcknowledge: TakeAcknowledgement(uint32_t(message.values[0])); return;
        case kMsgPlayValue: StorePlayValue(from, uint32_t(message.values[1])); return;
        case kMsgPlayValues:
            if (self == hostIndex_) return;
            order_.waitValue[0] = int32_t(uint32_t(message.values[1]));
            order_.waitValue[1] = int32_t(uint32_t(message.values[2]));
            return;
        case kMsgPlayerValue:
            playerValues_[message.values[0]] = int32_t(uint32_t(message.values[1]));
            for (uint64_t index = 0; index < 2; ++index)
                if (playerValues_[index] != -1)
                    SendToOthers(RoomMessage(kMsgPlayerValues, {index, uint32_t(playerValues_[index])}),
                                 kDeliverEntered | kDeliverQuarterFull);
            return;
        case kMsgPlayerValues: playerValues_[message.values[0]] = int32_t(uint32_t(message.values[1])); return;
        case kMsgBack:
            sender.linked = 0;
            sender.progress = kLobbySettledStep;
            NetRoomQueue_SetPresence(order_, from, false, false, false);
            if (from != self) SendToMember(uint16_t(from), RoomMessage(kMsgBackAnswer));
            SendToOthers(RoomMessage(kMsgBackNotice));
            stateAsked_ = true;
            return;
        case kMsgBackAnswer: slots_[self].progress = kLobbySettledStep; return;
        case kMsgAway:
        case kMsgAwayQuit: {
            const bool quit = message.kind == kMsgAwayQuit;
            sender.linked = 0;
            sender.progress = kLobbySettledStep;
            sender.away[0] = 1;
            sender.away[1] = quit ? 1 : 0;
            sender.away[2] = 0;
            NetRoomQueue_SetPresence(order_, from, false, true, quit);
            if (quit) profiles_[size_t(from)].entryStale = 1;
            if (from != self) SendToMember(uint16_t(from), RoomMessage(kMsgMovedOut));
            else waitMarks_.movedOut = true;
            stateAsked_ = true;
            return;
        }
        case kMsgMovedOut:
            slots_[self].linked = 0;
            waitMarks_.movedOut = true;
            return;
        case kMsgRoomState: AdoptRoomState(message); return;
        case kMsgRoomClosed:
            if (!NetMode_IsKind19To27(services_.room->state)) return;
            roomClosed_ = true;
            SettleLeaveRole();
            return;
        case kMsgHostLeaves: TakeHostLeave(); return;
        case kMsgSummary:
            NetRoomProfile_StoreSummary(message, profiles_.data(),
                                        std::min<int32_t>(services_.room->member_count, kNetRoomMembers));
            return;
        case kMsgEntryAnswer:
            MemberBack(from, message.values[0] == kEntryAnswerBack);
            return;
        case kMsgOwnInfo:
            StoreProfile(from, message, true);
            profileRequests_.emplace_back(uint16_t(from), uint16_t(message.values[1]));
            return;
        case kMsgMemberInfo: {
            const auto slot = int32_t(message.values[0]);
            StoreProfile(slot, message, slot != self);
            return;
        }
        case kMsgBackWithEntry:
        case kMsgGreetingProfile: {
            if (message.kind == kMsgBackWithEntry) MemberBack(from, false);
            NetRoomMemberInfo& profile = profiles_[size_t(from)];
            NetRoomProfile_StoreParts(message.bytes[0].data(), message.bytes[0].size(), &profile);
            profile.entry = message.entry;
            if (message.kind == kMsgBackWithEntry) profile.entryStale = 0;
            RelayPartsBlocks();
            stateAsked_ = true;
            return;
        }
        case kMsgSlotParts: {
            NetRoomMemberInfo& profile = profiles_[size_t(message.values[0])];
            NetRoomProfile_StoreParts(message.bytes[0].data(), message.bytes[0].size(), &profile);
            profile.entry = message.entry;
            return;
        }
        case kMsgAskSlotParts: SendSlotParts(uint16_t(from), uint16_t(message.values[0])); return;
        case kMsgCharaEntry: {
            bool decided = false;
            if (NetCharaSync_ReadEntry(message.bytes[0].data(), message.bytes[0].size(), &charaSync_, &decided))
                charaSend_ = std::max(charaSend_, decided ? kCharaSendAll : kCharaSendRoomy);
            return;
        }
        case kMsgCharaRecord: NetCharaSync_ReadAll(message.bytes[0].data(), message.bytes[0].size(), &charaSync_); return;
        case kMsgPage:
            if (self != hostIndex_) pages_.SetPage(uint32_t(message.values[1]), uint16_t(message.values[0]), message.entry);
            return;
        case kMsgPagesAsked: pagesAsked_ = true; return;
        case kMsgAskSettingSerial: SendToMember(uint16_t(from), RoomMessage(kMsgSettingSerial, {settingSerial_})); return;
        case kMsgAskSetting: {
            std::vector<uint8_t> image;
            if (roomSetting_.Encode(kRoomSettingChangeParts, &image) == 0) return;
            SendToMember(uint16_t(from), RoomMessage(kMsgRoomSetting, {1, settingSerial_}, {std::move(image)}));
            return;
        }
        case kMsgSettingSerial:
            if (settingCheck_ != kSettingCheckAsked) return;
            settingCheckSerial_ = uint32_t(message.values[0]);
            settingCheck_ = kSettingCheckAwaitSetting;
            if (appliedSerial_ < settingCheckSerial_) SendToHost(RoomMessage(kMsgAskSetting));
            return;
        case kMsgRoomSetting:
            // The receipt checked that the image decodes.
            if (receivedSetting_.Decode(message.bytes[0].data(), message.bytes[0].size())) {
                receivedSerial_ = uint32_t(message.values[1]);
                settingReceived_ = true;
                // A change the owner sent to everyone (not the answer to this
                // member's own ask) is told in the room's log.
                if (message.values[0] == 0 && NetChatLog_Window()) {
                    const char* text = g_NetMenuRes.Text(kNetPlayerMatchText, kSettingChangedText);
                    AddLogLine(kRoomLogSystemSlot, text ? text : "", 0, 0);
                }
            }
            return;
        case kMsgWatchAsk: RelayWatchAsk(from); return;
        case kMsgWatchAdd: AddWatcher(uint16_t(message.values[0])); return;
        case kMsgWatchAdded: AnswerWatchAsk(uint16_t(message.values[0])); return;
        case kMsgWatchAnswer:
            if (!watchPending_) return;
            watchPending_ = false;
            StartLateWatch();
            return;
        case kMsgStamp:
        case kMsgWarningLevels:
        case kMsgLeadingCount:
        case kMsgBattleResult:
        case kMsgBattleBegun:
        case kMsgSideDecision:
        case kMsgSetOver:
        case kMsgPlace:
        case kMsgLevel: ApplyUpkeepMessage(from, message); return;
        case kMsgOwnerOffer: NetLobby_TakeOwnerOffer(from, hostIndex_); return;
        case kMsgSettled: waitMarks_.roomSettled = message.values[0] != 0; return;
        case kMsgSelection: ConfirmSelection(from); return;
        case kMsgSelectionConfirmed:
            // Only the confirmation of the note this machine sent counts.
            if (waitMarks_.selectionSent) waitMarks_.selectionConfirmed = true;
            return;
        case kMsgSelectionOver: waitMarks_.selectionRunning = false; return;
        default: return;
    }
}

// A member readies, withdraws its ready or gives up its player's place;
// only while the host is settled in the room. The acknowledgement bits
// are kept either way.
void NetLobbyState::ApplyEntryAction(int32_t from, uint64_t action) {
    if (slots_[hostIndex_].progress == kLobbySettledStep) {
        if (action == kActionUnready || action == kActionReady) {
            stateAsked_ |= NetRoomQueue_SetReady(order_, from, action == kActionReady);
        } else if (const int32_t at = NetRoomQueue_PositionOf(order_, from); at >= 0 && at < 2) {
            NetRoomQueue_MoveToEnd(order_, at, nullptr);
            stateAsked_ = true;
        }
    }
    Acknowledge(from, kAckBits[action]);
}

// The host's own messages need no answer: their wait ends at once.
void NetLobbyState::Acknowledge(int32_t from, uint32_t bits) {
    if (from == services_.room->own_index)
        TakeAcknowledgement(bits);
    else
        order_.ackBits[from] |= bits;
}

void NetLobbyState::TakeAcknowledgement(uint32_t bits) {
    if (bits & kAckActions) order_.readyWait = 0;
    if (bits & kAckToggle) order_.entryWait = 0;
    if (bits & kAckSwap) order_.swapWait = 0;
}

// The host keeps a player's value for its position and tells every other
// member both.
void NetLobbyState::StorePlayValue(int32_t from, uint32_t value) {
    const int32_t at = NetRoomQueue_PositionOf(order_, from);
    if (at < 0 || at > 1) return;
    order_.waitValue[at] = int32_t(value);
    SendToOthers(RoomMessage(kMsgPlayValues, {0, uint32_t(order_.waitValue[0]), uint32_t(order_.waitValue[1])}),
                 kDeliverEntered);
}

void NetLobbyState::SendPlayValue(uint32_t value) {
    NetRoomLockHold hold(*services_.room);
    if (services_.room->own_index == hostIndex_)
        StorePlayValue(hostIndex_, value);
    else
        SendToHost(RoomMessage(kMsgPlayValue, {0, value}));
}

void NetLobbyState::SendPlayerValue(uint32_t index, uint32_t value) {
    if (index > 1) return;
    SendToHost(RoomMessage(kMsgPlayerValue, {index, value}));
}

int32_t NetLobbyState::PlayerValue(int32_t index) const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return index == 0 || index == 1 ? playerValues_[index] : -1;
}

RoomMessage NetLobbyState::NextMatchMessage(uint16_t kind) const {
    RoomMessage message(kind, {uint32_t(order_.nextMatchKind)});
    for (int32_t slot : kRuleWireOrder) message.values.push_back(uint32_t(order_.ruleValues[slot]));
    return message;
}

void NetLobbyState::SendNextMatch(int32_t matchKind, const int32_t (&rules)[6]) {
    RoomMessage message(kMsgNextMatchAsk, {uint32_t(matchKind)});
    for (int32_t slot : kRuleWireOrder) message.values.push_back(uint32_t(rules[slot]));
    SendToHost(message);
}

bool NetLobbyState::AskToWatch() {
    NetRoomLockHold hold(*services_.room);
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers || services_.room->state != kLobbyInRoom) return false;
    if (const int32_t at = NetRoomQueue_PositionOf(order_, self); at != 0 && at != 1) watchPending_ = true;
    SendToHost(RoomMessage(kMsgWatchAsk));
    return true;
}

bool NetLobbyState::WatchPending() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return watchPending_;
}

// The host passes a waiting member's ask on to the first player, whose
// battle it would watch; a player of the order plays that battle itself.
void NetLobbyState::RelayWatchAsk(int32_t from) {
    if (const int32_t at = NetRoomQueue_PositionOf(order_, from); at == 0 || at == 1) {
        Log_Line("lobby: member %d asks to watch the battle it plays; the ask is dropped", from);
        return;
    }
    if (order_.queueLength == 0 || order_.queue[0] < 0) {
        Log_Line("lobby: member %d asks to watch, but nobody plays; the ask is dropped", from);
        return;
    }
    Log_Line("lobby: member %d asks to watch the running battle; member %d is asked to take it in", from,
             int32_t(order_.queue[0]));
    SendToMember(uint16_t(order_.queue[0]), RoomMessage(kMsgWatchAdd, {uint64_t(from)}));
}

// The first player took the member in. The member may have come into the
// room after the battle's character select, so the host tells it how the
// battle was set up (the next match's kind and the fighters decided there)
// before the answer that starts its watch.
void NetLobbyState::AnswerWatchAsk(uint16_t slot) {
    if (slot != services_.room->own_index) {
        SendToMember(slot, NextMatchMessage(kMsgNextMatch));
        if (order_.nextMatchKind == kLobbyMatchThroughSelect)
            SendToMember(slot, RoomMessage(kMsgCharaRecord, {}, {NetCharaSync_WriteAll(charaSync_)}));
    }
    SendToMember(slot, RoomMessage(kMsgWatchAnswer));
}

// The first player takes the member in as a watcher of its running battle
// and tells the host; itself it needs not add. A battle that cannot take
// the member leaves the request unanswered.
void NetLobbyState::AddWatcher(uint16_t slot) {
    if (slot != services_.room->own_index) {
        const uint64_t account = SlotAccount(slot);
        if (account == 0 || !services_.add_watcher || !services_.add_watcher(account)) {
            Log_Line("lobby: member %u cannot watch this machine's battle", unsigned(slot));
            return;
        }
        Log_Line("lobby: member %u watches this machine's battle from now on", unsigned(slot));
    }
    SendToHost(RoomMessage(kMsgWatchAdded, {slot}));
}

// The first player took this machine in: it watches the battle the room's
// state names, with the players' fighters as their room entries hold them,
// or, for a battle that went through character select, as they were decided
// there: the entries only named where the select's cursors started.
void NetLobbyState::StartLateWatch() {
    const uint16_t self = services_.room->own_index;
    if (services_.room->state != kLobbyInRoom) return;
    NetRoomLinkStart start;
    start.late = true;
    start.battleId = order_.battleId;
    start.position = NetRoomQueue_PositionOf(order_, self);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t slot = order_.queueLength > side ? order_.queue[side] : -1;
        start.playerSlots[side] = slot;
        start.playerIds[side] = SlotAccount(slot);
        if (slot >= 0 && slot < kNetRoomMembers) start.entries[side] = profiles_[size_t(slot)].entry;
        if (order_.nextMatchKind != kLobbyMatchThroughSelect) continue;
        const NetCharaChoice& pick = charaSync_.side[side];
        if (!pick.decided || pick.value1 == kCharaSelOnlineNoPick) {
            Log_Line("lobby: side %d's fighter was not decided in the battle's select; its room entry stands", side);
            continue;
        }
        start.entries[side].set = 1;
        start.entries[side].character = pick.value1;
        start.entries[side].colour = pick.value2;
    }
    Log_Line("lobby: the running battle of members %d and %d takes this machine as a watcher (battle %u)",
             start.playerSlots[0], start.playerSlots[1], start.battleId);
    linkStart_ = start;
    SetPhase(kLobbyBattleFirst, 0, 0);
    if (services_.link_start) services_.link_start(start);
}

void NetLobbyState::SendEntryAction(uint8_t action) {
    NetRoomLockHold hold(*services_.room);
    order_.readyWait = 1;
    SendToHost(RoomMessage(kMsgEntryAction, {action}));
}

void NetLobbyState::SendEntryToggle() {
    NetRoomLockHold hold(*services_.room);
    order_.entryWait = 1;
    SendToHost(RoomMessage(kMsgEntryToggle));
}

void NetLobbyState::SendSwapRequest() {
    NetRoomLockHold hold(*services_.room);
    order_.swapWait = 1;
    SendToHost(RoomMessage(kMsgSwap));
}

void NetLobbyState::SendCharaSide(uint8_t side, uint8_t value1, uint8_t value2, bool decided) {
    SendCharaEntry(NetCharaSync_SideEntry(side, value1, value2, decided), decided);
}

void NetLobbyState::SendCharaShared(uint8_t value1, uint8_t value2, bool decided) {
    SendCharaEntry(NetCharaSync_SharedEntry(value1, value2, decided), decided);
}

void NetLobbyState::SendCharaEntry(std::vector<uint8_t> entry, bool decided) {
    NetRoomLockHold hold(*services_.room);
    if (!decided && hostIndex_ < kNetRoomMembers && ChannelFill(hostIndex_) > kLobbyFlowFillPercent) return;
    SendToHost(RoomMessage(kMsgCharaEntry, {}, {std::move(entry)}));
}

void NetLobbyState::HostSetCharaValue2(uint8_t side, uint8_t value) {
    NetRoomLockHold hold(*services_.room);
    if (!(startFlags_ & kLobbyStartHost) || side > 1) return;
    charaSync_.side[side].value2 = value;
    charaSend_ = kCharaSendAll;
}

NetCharaSync NetLobbyState::CharaChoices() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return charaSync_;
}

// Each side's page goes to every member that did not go away or decline.
void NetLobbyState::SendPages(uint32_t battleId, int32_t firstSlot, int32_t secondSlot) {
    NetRoomLockHold hold(*services_.room);
    if (services_.room->own_index != hostIndex_) return;
    const int32_t slots[2] = {firstSlot, secondSlot};
    for (int32_t to = 0; to < kNetRoomMembers; ++to) {
        const NetLobbySlot& member = slots_[size_t(to)];
        if (to == hostIndex_ || member.away[0] == 1 || member.away[1] == 1 || member.away[2] == 1) continue;
        for (uint16_t side = 0; side < 2; ++side) {
            if (slots[side] < 0 || slots[side] >= kNetRoomMembers) continue;
            RoomMessage page(kMsgPage, {side, battleId});
            page.entry = profiles_[size_t(slots[side])].entry;
            SendToMember(uint16_t(to), page);
        }
    }
}

void NetLobbyState::AskForPages() { SendToHost(RoomMessage(kMsgPagesAsked)); }

bool NetLobbyState::TakePagesAsked() {
    NetRoomLockHold hold(*services_.room);
    return std::exchange(pagesAsked_, false);
}

bool NetLobbyState::FindPage(uint32_t battleId, NetMatchEntry (&entries)[2]) const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    const NetCharaPage* page = pages_.FindPage(battleId);
    if (!page) return false;
    entries[0] = page->entry[0];
    entries[1] = page->entry[1];
    return true;
}

// A member comes back into the rotation: with its entry or a declined
// offer it stays out of the battle's link, answering 1 links it again.
void NetLobbyState::MemberBack(int32_t from, bool linked) {
    NetLobbySlot& member = slots_[size_t(from)];
    member.away[0] = member.away[1] = 0;
    // Linked again, the member is out of the link no longer: its battle
    // start and the fighters' pages wait for it and reach it.
    member.away[2] = linked ? 0 : 1;
    if (linked) {
        member.linked = 1;
        if (from != hostIndex_) SendToMember(uint16_t(from), RoomMessage(kMsgLinked));
    }
    NetRoomQueue_SetPresence(order_, from, false, false, false);
    stateAsked_ = true;
}

void NetLobbyState::PrepareEntry() {
    for (NetRoomMemberInfo& profile : profiles_) profile.changed = 1;
    const bool asGuest = !IsEntryHost(false, false);
    startFlagsOut_ = NetRoomStartFlags();
    startFlagsOut_.bytes[0] = 1;
    startFlagsOut_.bytes[4] = startFlagsOut_.bytes[6] = asGuest ? 1 : 0;
    startFlagsOut_.bytes[5] = 1;
    startFlagsOut_.byte10 = 1;
}

void NetLobbyState::SendBattleEntry() {
    NetRoomLockHold hold(*services_.room);
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers) return;
    PrepareEntry();
    NetRoomMemberInfo& own = profiles_[self];
    if (services_.match_entry) own.entry = services_.match_entry();
    NetRoomMemberInfo local;
    if (services_.fill_own_profile) services_.fill_own_profile(&local);
    std::copy(std::begin(local.partsBlock), std::end(local.partsBlock), own.partsBlock);
    RoomMessage message(kMsgBackWithEntry, {}, {NetRoomProfile_ReadParts(own)});
    message.entry = own.entry;
    SendToHost(message);
}

void NetLobbyState::SendEntryAnswer(uint16_t answer) {
    NetRoomLockHold hold(*services_.room);
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers) return;
    // A member the host moved out of the battle's link (it left the rotation
    // to train) left an entry the host sets aside: its way back brings its
    // current entry first, or the host waits for one at the next battle
    // start until the start's time runs out.
    if (answer == kEntryAnswerBack && std::exchange(waitMarks_.movedOut, false)) {
        SendBattleEntry();
        const NetMatchEntry& entry = profiles_[self].entry;
        Log_Line("lobby: back in the battle's link with its entry (fighter %d%s)", entry.character,
                 entry.set ? "" : ", none chosen");
    }
    PrepareEntry();
    SendToHost(RoomMessage(kMsgEntryAnswer, {answer}));
}

NetRoomStartFlags NetLobbyState::StartFlags() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return startFlagsOut_;
}

void NetLobbyState::SendProfiles() {
    NetRoomLockHold hold(*services_.room);
    const uint16_t self = services_.room->own_index;
    if (self >= kNetRoomMembers || self != hostIndex_) return;
    if (services_.fill_own_profile) services_.fill_own_profile(&profiles_[self]);
    const int32_t count = std::min<int32_t>(services_.room->member_count, kNetRoomMembers);
    SendToOthers(NetRoomProfile_SummaryMessage(profiles_.data(), count), kDeliverEntered);
}

// A member's profile, with a line when its name is new.
void NetLobbyState::StoreProfile(int32_t slot, const RoomMessage& message, bool withName) {
    NetRoomMemberInfo& profile = profiles_[size_t(slot)];
    const std::string before = profile.state == kProfileFilled ? profile.name : std::string();
    NetRoomProfile_Store(message, withName, &profile);
    if (withName && before != profile.name) Log_Line("lobby: member %d is %s", slot, profile.name);
}

// The host's room state: the order of play, then each slot's member id
// (0 for an empty slot) but its own.
void NetLobbyState::SendRoomState() {
    NetRoomLockHold hold(*services_.room);
    RoomMessage message(kMsgRoomState, {uint64_t(stateCue_ & kStateCueGreeting), uint64_t(stateCue_)});
    message.bytes.emplace_back(kRoomBattleRecordBytes);
    NetRoomBattleRecord_Write(order_, message.bytes[0].data());
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        if (i == hostIndex_) continue;
        const RoomMemberEntry& entry = *entries_[size_t(i)];
        message.values.push_back(entry.State() == kRoomMemberEmpty ? 0 : entry.Member().account_id);
    }
    SendToOthers(message, kDeliverEntered);
}

// A guest takes the host's order of play over, and its members: a slot
// whose member changed (or whose connection is a new one) is emptied and,
// for a new id, joined again and its profile asked for.
void NetLobbyState::AdoptRoomState(const RoomMessage& message) {
    const uint16_t self = services_.room->own_index;
    if (self == hostIndex_) return;
    NetRoomBattleRecord_Read(message.bytes[0].data(), message.bytes[0].size(), &order_);
    size_t next = kStateIdsFrom;
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        if (i == hostIndex_) continue;
        const uint64_t id = message.values[next++];
        RoomMemberEntry& entry = *entries_[size_t(i)];
        if (i == self || (id != 0 && entry.IsMember(id))) continue;
        if (entry.State() != kRoomMemberEmpty) EmptySlot(i);
        if (id == 0) continue;
        entry.BeginJoin(id);
        SendToHost(RoomMessage(kMsgAskSlotParts, {uint64_t(i)}));
    }
    NoteOrder();
}

void NetLobbyState::EmptySlot(int32_t slot) {
    entries_[size_t(slot)]->Reset();
    slots_[size_t(slot)] = NetLobbySlot();
    profiles_[size_t(slot)].Reset();
    profileRequests_.erase(std::remove_if(profileRequests_.begin(), profileRequests_.end(),
                                          [slot](const auto& request) {
                                              return request.first == slot || request.second == slot;
                                          }),
                           profileRequests_.end());
}

void NetLobbyState::SendSlotParts(uint16_t to, uint16_t slot) {
    RoomMessage message(kMsgSlotParts, {slot}, {NetRoomProfile_ReadParts(profiles_[slot])});
    message.entry = profiles_[slot].entry;
    SendToMember(to, message);
}

// Every member but the host learns every member's parts and match entry.
void NetLobbyState::RelayPartsBlocks() {
    for (int32_t to = 0; to < kNetRoomMembers; ++to) {
        if (to == hostIndex_ || !Deliverable(to, kDeliverEntered)) continue;
        for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
            if (entries_[size_t(slot)]->State() != kRoomMemberEmpty) SendSlotParts(uint16_t(to), uint16_t(slot));
    }
}

// The host drops the members it lost from the order of play (only while no
// other member's channel is backed up, as a loss then may be the backlog's),
// then sends the room state when the pass asked for it, and each member the
// acknowledgement of its entry actions, toggles and swap requests.
void NetLobbyState::AfterMessages() {
    const NetRoomState& room = *services_.room;
    if (room.own_index != hostIndex_ || room.own_index >= kNetRoomMembers) return;
    bool lost = false;
    for (const auto& entry : entries_) lost |= entry->State() == kRoomMemberGone;
    if (lost && ChannelsBelowSixty()) {
        const bool bothReady = NetRoomQueue_BothReady(order_);
        bool cancelled = false;
        for (int32_t i = 0; i < kNetRoomMembers; ++i) {
            if (entries_[size_t(i)]->State() != kRoomMemberGone) continue;
            const RoomSlotLost gone = [this](int16_t slot) {
                return entries_[size_t(slot)]->State() == kRoomMemberGone;
            };
            const int32_t held = NetRoomQueue_RemoveMember(order_, i, gone);
            cancelled |= held >= 0 && bothReady && NetMode_IsKind19To27(room.state);
            if (held == 0 || held == 1) SettleLeaveRole();
            Log_Line("lobby: member %d was lost and leaves the room", i);
            EmptySlot(i);
            stateAsked_ = true;
            stateCue_ |= kStateCueLost;
        }
        if (cancelled) {
            roomClosed_ = true;
            SendToOthers(RoomMessage(kMsgRoomClosed), kDeliverEntered);
        }
    }
    if (stateAsked_) {
        SendRoomState();
        NoteOrder();
        stateAsked_ = false;
        stateCue_ = 0;
    }
    if (charaSend_ != 0) {
        SendToOthers(RoomMessage(kMsgCharaRecord, {}, {NetCharaSync_WriteAll(charaSync_)}),
                     charaSend_ == kCharaSendAll ? kDeliverEvery : kDeliverQuarterFull);
        charaSend_ = 0;
    }
    // The acknowledgements the pass collected, one message a member.
    for (int32_t i = 0; i < kNetRoomMembers; ++i) {
        if (!order_.ackBits[i]) continue;
        SendToMember(uint16_t(i), RoomMessage(kMsgAcknowledge, {order_.ackBits[i]}));
        order_.ackBits[i] = 0;
    }
}

// The host fills its own profile and waits for the others'; it answers each
// member's request for a profile once it has that profile. A guest sends its
// own profile with a request for each slot's.
void NetLobbyState::ExchangeProfiles() {
    const uint16_t self = services_.room->own_index;
    const bool host = self == hostIndex_;
    if (profiles_[self].state == kProfileEmpty) {
        if (services_.fill_own_profile) services_.fill_own_profile(&profiles_[self]);
        if (services_.match_entry) profiles_[self].entry = services_.match_entry();
    }
    for (int32_t i = 0; i < services_.room->member_count && i < kNetRoomMembers; ++i) {
        NetRoomMemberInfo& profile = profiles_[size_t(i)];
        if (entries_[size_t(i)]->State() == kRoomMemberEmpty) continue;
        if (profile.state == kProfileEmpty) {
            if (host) {
                profile.state = i == self ? kProfileFilled : kProfileAwaited;
                profile.changed = i == self;
            } else {
                SendToHost(NetRoomProfile_OwnMessage(profiles_[self], self, uint16_t(i)));
                profile.state = kProfileRequested;
            }
        } else if (profile.state == kProfileFilled && host) {
            for (size_t k = profileRequests_.size(); k-- > 0;) {
                if (profileRequests_[k].second != i) continue;
                SendToMember(profileRequests_[k].first, NetRoomProfile_SlotMessage(profile, uint16_t(i)));
                profileRequests_.erase(profileRequests_.begin() + std::ptrdiff_t(k));
            }
        }
    }
}

void NetLobbyState::NoteOrder() {
    std::vector<int16_t> order(order_.queue, order_.queue + std::min<int32_t>(order_.queueLength, kRoomQueuePositions));
    if (order == loggedOrder_) return;
    loggedOrder_ = order;
    std::string text;
    for (int16_t slot : order) text += " " + std::to_string(slot);
    Log_Line("lobby: the order of play:%s", text.c_str());
}

int32_t NetLobbyState::ChannelFill(int32_t slot) const {
    return entries_[size_t(slot)]->Channel().PendingCount() * 100 / kNetChannelSlots;
}

bool NetLobbyState::ChannelsBelowSixty() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    for (int32_t i = 0; i < kNetRoomMembers; ++i)
        if (i != services_.room->own_index && entries_[size_t(i)]->State() == kRoomMemberActive &&
            slots_[size_t(i)].linked && ChannelFill(i) > kLobbyLossFillPercent)
            return false;
    return true;
}

bool NetLobbyState::IsOwnSlot(uint16_t slot) const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return slot != kLobbyNoSlot && slot == services_.room->own_index;
}

bool NetLobbyState::IsEntryHost(bool useValue, bool value) const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    if (startFlags_ & kLobbyStartEntryAsGuest) return false;
    if (useValue) return value;
    return services_.room->own_index < kNetRoomMembers && services_.room->own_index == hostIndex_;
}

bool NetLobbyState::IsQuietOrLeft(int32_t slot) const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    if (slot < 0 || slot >= kNetRoomMembers) return false;
    return slots_[size_t(slot)].away[0] == 1 || slots_[size_t(slot)].away[2] == 1;
}

bool NetLobbyState::Deliverable(int32_t slot, uint32_t delivery) const {
    RoomMemberEntry& entry = *entries_[size_t(slot)];
    const NetLobbySlot& member = slots_[size_t(slot)];
    if (entry.State() != kRoomMemberActive) return false;
    if (slot == services_.room->own_index) return true;
    if ((delivery & kDeliverNotLeft) && member.away[0] == 1) return false;
    if ((delivery & kDeliverIdleChannel) && entry.Channel().PendingCount() != 0) return false;
    if ((delivery & kDeliverQuarterFull) && ChannelFill(slot) > kLobbyFlowFillPercent) return false;
    if ((delivery & kDeliverEntered) && member.progress == 0) return false;
    return true;
}

bool NetLobbyState::SendToHost(const RoomMessage& message) { return SendToMember(hostIndex_, message); }

bool NetLobbyState::SendToMember(uint16_t slot, const RoomMessage& message) {
    NetRoomLockHold hold(*services_.room);
    if (slot >= kNetRoomMembers || entries_[slot]->State() != kRoomMemberActive) return false;
    return entries_[slot]->SendMessage(message, slot == services_.room->own_index);
}

void NetLobbyState::SendToAll(const RoomMessage& message, uint32_t delivery) {
    NetRoomLockHold hold(*services_.room);
    for (int32_t i = 0; i < kNetRoomMembers; ++i)
        if (Deliverable(i, delivery)) entries_[size_t(i)]->SendMessage(message, i == services_.room->own_index);
}

void NetLobbyState::SendToOthers(const RoomMessage& message, uint32_t delivery) {
    NetRoomLockHold hold(*services_.room);
    for (int32_t i = 0; i < kNetRoomMembers; ++i)
        if (i != services_.room->own_index && Deliverable(i, delivery)) entries_[size_t(i)]->SendMessage(message);
}

NetRoomBattleRecord NetLobbyState::PlayOrder() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return order_;
}

NetRoomMemberInfo NetLobbyState::Profile(int32_t slot) const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return slot >= 0 && slot < kNetRoomMembers ? profiles_[size_t(slot)] : NetRoomMemberInfo();
}

// Asked only once the host linked this machine: the host takes the
// question only from a linked member.
void NetLobbyState::StepSettingCheck(bool linked) {
    if (settingCheck_ == kSettingCheckToAsk && linked) {
        SendToHost(RoomMessage(kMsgAskSettingSerial));
        settingCheck_ = kSettingCheckAsked;
    } else if (settingCheck_ == kSettingCheckAwaitSetting && appliedSerial_ >= settingCheckSerial_) {
        settingCheck_ = kSettingCheckDone;
    }
}

bool NetLobbyState::SendRoomSetting(const NetRoomSetting& setting) {
    NetRoomLockHold hold(*services_.room);
    if (services_.room->own_index != hostIndex_) return false;
    std::vector<uint8_t> image;
    if (setting.Encode(kRoomSettingChangeParts, &image) == 0) return false;
    ++settingSerial_;
    Log_Line("lobby: the room's setting %u goes to every member", settingSerial_);
    SendToAll(RoomMessage(kMsgRoomSetting, {0, settingSerial_}, {std::move(image)}));
    return true;
}

NetRoomSetting NetLobbyState::RoomSetting() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return roomSetting_;
}

uint32_t NetLobbyState::AppliedSettingSerial() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return appliedSerial_;
}

bool NetLobbyState::RoomClosed() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return roomClosed_;
}
