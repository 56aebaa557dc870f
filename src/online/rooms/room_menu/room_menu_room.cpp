#include "online/rooms/room_menu/room_menu_room.h"

#include "battle/records/net_session_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/matchmaking/session_functions.h"
#include "net/matchmaking/session_manager.h"
#include "net/rooms/room_message.h"
#include "online/res/board_view/player_data_view.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/room_menu/extra_menu_frame.h"
#include "platform/os/log.h"
#include "scene/scene_message_dlg.h"
#include "services/store_sdk.h"

namespace {

// The room phase in which the rules may change (the room wait) and the
// words the menu reports for it.
constexpr int32_t kLobbyRoomWaitPhase = 19;
constexpr int32_t kRulesPhaseOpen = 0, kRulesPhaseBusy = 2;
constexpr uint16_t kMsgEntryRequest = 5;

bool SlotPresent(const NetLobbyState& lobby, uint16_t slot) {
    return lobby.IsOwnSlot(slot) || lobby.Slot(slot).linked != 0 || lobby.Profile(slot).state == kProfileFilled;
}

uint64_t JoinTime(uint64_t account) {
    const JoinedRoomMemberList members = SessionManager_Get().JoinedRoom().Members();
    const int32_t at = members.Find(account);
    return at >= 0 ? members.Entry(at).join_time : 0;
}

// A member's player data: the look-up of the member's online record and the
// board view over the member window. The general record (view kind 1) is
// the one every member's machine uploads.
constexpr int32_t kMemberDataKind = 1;
// Over the member window, as its card is drawn.
constexpr int32_t kMemberDataLayer = kExtraWindowLayer + 5;

NetPlayerDataView& MemberData() {
    static NetPlayerDataView view;
    return view;
}

// The training wait's words. The owner answers a member's training message
// by moving it out of the rotation (its slot no longer linked), which is
// the answer the wait waits for.
struct TrainingWords {
    bool pending = false;
    bool sent = false;
    bool answered = false;
} g_trainingWords;

}  // namespace

const NetPlayerDataView& NetRoomMenu_MemberData() { return MemberData(); }

bool NetRoomMenu_StepDialog(int32_t* answer) {
    // The step that answers the dialog ends it: its result is read after.
    if (NetCommonDlg_Update()) return true;
    if (const CSceneMessageDlg* dialog = NetCommonDlg_Scene())
        if (answer) *answer = dialog->result;
    NetCommonDlg_Close();
    return false;
}

NetRoomMenuRoom NetRoomMenuRoom_FromLobby() {
    NetRoomMenuRoom room;
    room.order = [] {
        NetRoomMenuOrder order;
        const NetLobbyState* lobby = NetLobby_Default();
        if (!lobby) return order;
        for (uint16_t slot = 0; slot < kRoomMenuPositions && slot < kNetRoomMembers; ++slot)
            if (SlotPresent(*lobby, slot)) order.ids[size_t(order.count++)] = slot;
        return order;
    };
    room.member = [](uint16_t slot) {
        NetRoomMenuMember member;
        const NetLobbyState* lobby = NetLobby_Default();
        if (!lobby || slot >= kNetRoomMembers || !SlotPresent(*lobby, slot)) return member;
        const NetRoomMemberInfo profile = lobby->Profile(slot);
        member.local = lobby->IsOwnSlot(slot);
        member.account = profile.accountId;
        member.readable = member.account != 0 || member.local;
        member.serial = member.readable ? uint16_t(slot + 1) : 0;
        member.value = profile.valueC;
        member.joinTime = JoinTime(profile.accountId);
        member.profileState = profile.state;
        member.memberState = member.local || lobby->Slot(slot).linked != 0 ? kRoomMenuProfileComplete : 0;
        member.platform = 1;
        member.name = profile.name;
        return member;
    };
    room.isOwner = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->IsHost();
    };
    room.phase = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->Phase() == kLobbyRoomWaitPhase && lobby->MatchSubState() == kLobbySubNone
                   ? kRulesPhaseOpen
                   : kRulesPhaseBusy;
    };
    // The room's training row reads the room's own phase: open while the
    // room waits for its next battle.
    room.modeKind = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby ? lobby->Phase() : 0;
    };
    room.setting = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->AppliedSettingSerial() != 0 ? lobby->RoomSetting() : g_NetRoomSetting;
    };
    room.sendSetting = [](const NetRoomSetting& setting) {
        NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->SendRoomSetting(setting);
    };
    // The room's own request: the host takes a waiting member's ask and
    // drops a fighter's.
    room.sendWatchRequest = [] {
        NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->AskToWatch();
    };
    room.removeMember = [](const NetRoomMenuMember& member) {
        const JoinedRoomMemberList members = SessionManager_Get().JoinedRoom().Members();
        const int32_t at = members.Find(member.account);
        if (at < 0) {
            Log_Line("room menu: the member to remove is no longer in the room");
            return false;
        }
        const JoinedRoomEntry& entry = members.Entry(at);
        const int32_t line = GameSessionRoom_SendNoticeLocked(entry.account, entry.join_time, 0);
        Log_Line("room menu: the removal notice goes to a member%s", line == kNoticeFailed ? " (refused)" : "");
        return line != kNoticeFailed;
    };
    room.sendEntryRequest = [](uint8_t argument) {
        NetLobbyState* lobby = NetLobby_Default();
        g_trainingWords.pending = false;
        return lobby && lobby->SendToHost(RoomMessage(kMsgEntryRequest, {argument}));
    };
    room.sendTrainingKind = [](uint16_t kind) {
        NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->SendToHost(RoomMessage(kind));
    };
    room.requestPending = [] { return g_trainingWords.pending; };
    room.requestSent = [] { return g_trainingWords.sent; };
    room.setRequestSent = [](bool value) { g_trainingWords.sent = value; };
    // The owner's answer either way it comes: its moved-out message, or its
    // order of play showing this member away (a greeting's late "linked"
    // may have linked the slot again in between).
    room.answerArrived = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        if (g_trainingWords.answered) return true;
        if (!g_trainingWords.sent || !lobby) return false;
        const int32_t self = lobby->SelfIndex();
        const NetRoomBattleRecord order = lobby->PlayOrder();
        const int32_t at = NetRoomQueue_PositionOf(order, self);
        const bool away = at >= 0 && (order.presence[at] == kPresenceAway || order.presence[at] == kPresenceAwayQuit);
        return lobby->Slot(self).linked == 0 || away;
    };
    room.setAnswerArrived = [](bool value) { g_trainingWords.answered = value; };
    room.openCard = [](uint64_t account, int32_t platformIndex) {
        MemberData().Open(NpAccountIdRecord_FromId(account, uint32_t(platformIndex)), kMemberDataKind,
                          kMemberDataLayer);
        return MemberData().Running();
    };
    room.cardShown = [] { return MemberData().Running(); };
    room.closeCard = [] { MemberData().Reset(); };
    room.stepCard = [] { MemberData().Update(); };
    room.drawCard = [] { MemberData().Draw(); };
    room.openInvite = [] { StoreOverlay_Show("LobbyInvite"); };
    room.overlayActive = StoreSdk_OverlayActive;
    return room;
}
