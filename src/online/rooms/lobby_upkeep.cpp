// The room's upkeep in the lobby session: the first player's report of a
// battle's end and the host's answer (who plays next), the score messages
// every member keeps, the members' stamps, and the host's idle limit while
// the room waits.
#include <string>

#include "online/rooms/chat_log.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/overlay_menu.h"
#include "platform/os/log.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"

namespace {

// The menu generator the host draws rotation rule 4 from.
constexpr int32_t kRotationGenerator = 0;
// Stands for a draw in the battle result message; ApplyUpkeepMessage turns it back into
// kRoomResultDrawn.
constexpr uint16_t kDrawnOnWire = 0xFFFF;

}  // namespace

// Returns a copy made under the room's lock, so the caller can read it after the lock is released.
// The mutex is recursive, so a thread already holding it may call this.
NetRoomUpkeep NetLobbyState::Upkeep() const {
    std::lock_guard<std::recursive_mutex> hold(services_.room->lock);
    return upkeep_;
}

void NetLobbyState::ReportBattleResult(int32_t winner) {
    NetRoomLockHold hold(*services_.room);
    // Only the member at the head of the order reports, so the other members' machines send
    // nothing for the same battle.
    if (services_.room->state <= 0 || NetRoomQueue_PositionOf(order_, services_.room->own_index) != 0) return;
    // 0 and 1 go out unchanged; a winner of -1 goes out as 0xFFFF.
    const uint16_t value = winner == 0 ? 0 : winner == 1 ? 1 : kDrawnOnWire;
    Log_Line("lobby: this machine reports the battle's end (%s)",
             winner < 0 ? "drawn" : winner == 0 ? "first player won" : "second player won");
    SendToHost(RoomMessage(kMsgBattleResult, {value}));
}

void NetLobbyState::LeaveByMenu(int32_t reason) {
    NetRoomLockHold hold(*services_.room);
    // The first reason stands: once one is set, later calls change nothing.
    if (linkLossReason_ != 0) return;
    Log_Line("lobby: this machine leaves by the room's menu (reason %d)", reason);
    SetLinkLoss(reason);
}

void NetLobbyState::LeaveRoom() {
    NetRoomLockHold hold(*services_.room);
    if (services_.room->state <= 0) return;
    Log_Line("lobby: this machine leaves the room");
    SetPhase(kLobbyClosed, 0, 0);
}

void NetLobbyState::AddLogLine(uint16_t slot, const std::string& text, int32_t textKind, uint8_t lineKind) {
    NetRoomLockHold hold(*services_.room);
    // The room's chat log keeps the system lines; the room screens' log, when
    // there is one, gets every line.
    NetChatLogAppender log(nullptr, NetRoomChatLog_Current());
    // The range test must come before entries_ is indexed. A slot out of range or empty still gets
    // its line, with no profile and account 0.
    const bool member = slot < kNetRoomMembers && entries_[slot]->State() != kRoomMemberEmpty;
    const uint64_t account = member ? entries_[slot]->Member().account_id : 0;
    log.AddLine(NetRoomLog_MakeLine(slot, text, textKind, lineKind, member ? &profiles_[slot] : nullptr, account,
                                     services_.account_id, std::string()));
}

void NetLobbyState::SendStamp(int32_t category, int32_t item) {
    // Nothing is queued here; chat_ is filled where the message arrives, in ApplyUpkeepMessage.
    // The casts keep negative values intact: -1 travels as 0xFFFFFFFF and is read back as -1.
    SendToAll(RoomMessage(kMsgStamp, {uint32_t(category), uint32_t(item)}), kDeliverIdleChannel);
}

// Gives the upkeep rules their network, random draw and sound as callbacks. They capture this
// object, so the returned set must not outlive it.
NetRoomUpkeepSends NetLobbyState::UpkeepSends() {
    NetRoomUpkeepSends sends;
    sends.toAll = [this](const RoomMessage& message) { SendToAll(message); };
    sends.toOthers = [this](const RoomMessage& message) { SendToOthers(message); };
    sends.toMember = [this](uint16_t slot, const RoomMessage& message) { SendToMember(slot, message); };
    sends.profiles = [this] { SendProfiles(); };
    sends.draw = [](int32_t range) { return SyncRand_NextOf(kRotationGenerator, range); };
    sends.cue = [](int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); };
    return sends;
}

// One pass in a fixed order: the host's result handling, chat delivery in any state, then, only
// inside the room, the caption, the idle limit and the warnings.
void NetLobbyState::UpkeepStep() {
    const NetRoomState& room = *services_.room;
    // Without the range test, two equal indexes outside the member range would make this machine
    // count as the host.
    const bool host = room.own_index < kNetRoomMembers && room.own_index == hostIndex_;
    const NetRoomRules rules = NetRoomRules_Of(g_NetRoomSetting);
    const NetRoomUpkeepSends sends = UpkeepSends();
    // Guests never run the result step, because the && stops at host. A false return leads to the
    // decision, which is read from the two leave flags.
    if (host && !NetRoom_HostResultStep(upkeep_, order_, profiles_, rules, room.own_index, sends)) {
        // Flags (1,1) give -1, (1,0) give 0, (0,1) give 1 and (0,0) give 2, which means nobody
        // leaves and no rotation is tried.
        const int32_t leaving =
            upkeep_.leave[0] && upkeep_.leave[1] ? -1 : upkeep_.leave[0] ? 0 : upkeep_.leave[1] ? 1 : 2;
        Log_Line("lobby: the battle's result counts (standing %d, leading with %d); %s", upkeep_.standing,
                 upkeep_.leadingCount,
                 leaving == 2 ? "both players stay" : leaving < 0 ? "both players make way" :
                 leaving == 0 ? "the first player makes way" : "the second player makes way");
        // A new pair of players starts the set again, on every machine.
        if (leaving != 2 && NetRoom_RotatePlayers(order_, profiles_, leaving)) {
            Log_Line("lobby: the players change; the set's tallies start again");
            stateAsked_ = true;
            SendProfiles();
        }
        // The flags are used up here, so a later result does not send the same players away again.
        upkeep_.leave[0] = upkeep_.leave[1] = 0;
    }
    // The members' lines go into the room's chat log, sent by the account
    // the lobby knows for the member's slot.
    NetChatLogAppender chatLog(
        [this](uint16_t slot) {
            return slot < kNetRoomMembers && entries_[slot]->State() != kRoomMemberEmpty ?
                       entries_[slot]->Member().account_id : uint64_t(0);
        },
        NetRoomChatLog_Current());
    // Placed before the return below, so stamps are delivered in other room states too.
    chat_.Step(profiles_, &chatLog);
    if (room.state != kLobbyInRoom) return;
    // The local member's status row, for the room screens' caption.
    const NetRoomExtraMenu* overlay = NetOverlayMenu_Menu();
    // A missing overlay menu counts as closed.
    NetMenu_ConnectionMessageId(upkeep_, order_, room.own_index, overlay && overlay->IsOpen());
    // The two players are copied before the idle check, which may change the order; the copy shows
    // afterwards whether they changed and who lost the turn.
    const int16_t players[2] = {order_.queue[0], order_.queue[1]};
    NetRoom_CheckIdleTurn(upkeep_, order_, profiles_, rules, host, sends);
    if (upkeep_.timeoutNotice) {
        // With players 3 and 5 before the check, a new head of 5 names member 3; if 3 still leads,
        // member 5 is named.
        Log_Line("lobby: member %d did not ready itself within %d frames and loses its turn",
                 order_.queue[0] != players[0] ? players[0] : players[1], NetRoomTime_ToFrames(rules.timeLimit));
        upkeep_.timeoutNotice = 0;
    }
    // Compared place by place, so a mere swap from 3, 5 to 5, 3 counts as a change too.
    if (order_.queue[0] != players[0] || order_.queue[1] != players[1]) {
        Log_Line("lobby: the players change; the set's tallies start again");
        stateAsked_ = true;
        SendProfiles();
    }
    NoteWarnings();
}

void NetLobbyState::ApplyUpkeepMessage(int32_t from, const RoomMessage& message) {
    switch (message.kind) {
        case kMsgStamp:
            if (!chat_.Push(from, int32_t(uint32_t(message.values[0])), int32_t(uint32_t(message.values[1]))))
                Log_Line("lobby: member %d's stamp finds its queue full and is dropped", from);
            return;
        case kMsgWarningLevels:
            if (NetRoom_ReadWarningMessage(message, &upkeep_)) NoteWarnings();
            return;
        case kMsgLeadingCount:
            upkeep_.leadingCount = int32_t(uint32_t(message.values[0]));
            upkeep_.leadingValid = 1;
            // A new count also takes back the notice that kMsgSetOver raised.
            upkeep_.setOverNotice = 0;
            Log_Line("lobby: the leading player has %d set wins", upkeep_.leadingCount);
            return;
        case kMsgBattleResult: {
            const uint64_t value = message.values[0];
            // Any value other than 0 and 0xFFFF counts as 1. The result is only stored and marked
            // pending here; the host's result step gets it through upkeep_.
            upkeep_.battleResult = value == kDrawnOnWire ? kRoomResultDrawn : value == 0 ? 0 : 1;
            upkeep_.resultPending = 1;
            return;
        }
        case kMsgBattleBegun:
            upkeep_.waiting = 1;
            upkeep_.waitingSlot = uint16_t(from);
            return;
        // Only logged; no upkeep state changes here.
        case kMsgSideDecision: Log_Line("lobby: the host decided who plays next"); return;
        case kMsgSetOver:
            upkeep_.standing = int32_t(message.values[0]);
            upkeep_.setOverNotice = 1;
            Log_Line("lobby: the set is over (standing %d)", upkeep_.standing);
            return;
        case kMsgPlace:
            Log_Line("lobby: member %u stands in place %u", unsigned(message.values[0]), unsigned(message.values[1]));
            return;
        case kMsgLevel:
            upkeep_.standing = kStandingLevel;
            Log_Line("lobby: the players stand level");
            return;
        default: return;
    }
}

// The warning levels as they change, for the room's log.
void NetLobbyState::NoteWarnings() {
    if (upkeep_.warning == loggedWarnings_) return;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
        if (upkeep_.warning[size_t(slot)] != loggedWarnings_[size_t(slot)])
            Log_Line("lobby: member %d's warning level is %u", slot, unsigned(upkeep_.warning[size_t(slot)]));
    // Remembering the levels makes each change appear in the log once, though both UpkeepStep and
    // ApplyUpkeepMessage call this.
    loggedWarnings_ = upkeep_.warning;
}
