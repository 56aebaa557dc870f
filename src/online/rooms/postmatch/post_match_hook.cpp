#include "online/rooms/postmatch/post_match_hook.h"

#include <ctime>

#include "battle/records/net_session_state.h"
#include "flow/scene_fade.h"
#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "net/net_profile.h"
#include "online/dialogs/menu_input.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/postmatch/replay_upload.h"
#include "online/ui/net_player_refs.h"
#include "platform/os/log.h"
#include "replay/replay_controller.h"
#include "replay/replay_slots.h"
#include "replay/save/system_save.h"

namespace {

constexpr int32_t kNoAnswer = -1;
// Frames between two tries of a kept ready the owner did not take, and the
// tries it gets.
constexpr int32_t kReadyRetryFrames = 60;
constexpr int32_t kReadyTries = 5;

struct PostMatchHook {
    // The replay item was offered for this winner demo.
    bool replayOffered = false;
    // The flow ran to its end for this winner demo.
    bool done = false;
    // This fighter entered the next match in the matching dialog.
    bool entered = false;
    bool answered = false;
    // The flow faded out and asks the demo to hand over.
    bool leave = false;
    int32_t keptAnswer = kNoAnswer;
    int32_t readyTries = 0;
    int32_t retryFrames = 0;
    int32_t loggedState = kPostMatchIdle;
    bool closingLogged = false;
    // The shared fade's layer before the flow's fade took it over.
    int32_t fadeLayer = 0;
};
PostMatchHook g_hook;

NetPostMatchEntry& Flow() {
    static NetPostMatchEntry flow(NetPostMatchRoom_FromLobby());
    return flow;
}

NetReplayUpload& Upload() {
    static NetReplayUpload upload;
    return upload;
}

// The fighter's offer of the recorded battle to the replay board: both
// sides as the room's order and profiles name them, the characters, colours
// and winner as the replay holds them. Watchers are not asked.
void OfferReplay() {
    const NetLobbyState* lobby = NetLobby_Default();
    const int32_t local = g_NetSession.localSide;
    if (!lobby || (local != 0 && local != 1)) return;
    if (g_ReplayCtl.mode != kReplayCtlRecord || g_ReplayCtl.replay.rounds.empty()) {
        Upload().Begin(NetReplayUploadMatch(), {});
        return;
    }
    const NetRoomBattleRecord order = lobby->PlayOrder();
    NetReplayUploadMatch match;
    match.localSide = local;
    match.uploadTime = int64_t(std::time(nullptr));
    const std::vector<uint8_t> body = ReplaySlot_ReplayBytes(g_ReplayCtl.replay);
    std::vector<uint8_t> header = ReplaySlot_BuildHeader(g_ReplayCtl.replay, SystemTime_Now(), body.size());
    for (int32_t side = 0; side < 2; ++side) {
        const int16_t slot = side < order.queueLength ? order.queue[size_t(side)] : -1;
        if (slot >= 0 && slot < kNetRoomMembers) {
            const NetRoomMemberInfo profile = lobby->Profile(uint16_t(slot));
            match.accounts[side] = profile.accountId;
            match.names[side] = profile.name;
        }
        match.charas[side] = int32_t(ReplaySlot_Chara(header.data(), side));
        match.colours[side] = int32_t(ReplaySlot_Colour(header.data(), side) & 0xFFFF);
    }
    const uint32_t winner = ReplaySlot_Winner(header.data());
    match.winner = winner <= 1 ? int32_t(winner) : -1;
    Upload().Begin(match, NetReplayUpload_Data(match, std::move(header), body));
}

NetPostMatchOrder OrderOf(const NetRoomBattleRecord& record) {
    NetPostMatchOrder order;
    order.count = std::min<int32_t>(record.queueLength, int32_t(order.members.size()));
    for (int32_t p = 0; p < order.count; ++p) {
        const int16_t slot = record.queue[size_t(p)];
        order.members[size_t(p)] = slot >= 0 && slot < kNetRoomMembers ? uint16_t(slot) : kPostMatchNoMember;
    }
    return order;
}

// A fighter's card in the matching dialog, from its room profile.
NetMatchingPlayer CardOf(const NetLobbyState& lobby, uint16_t member) {
    NetMatchingPlayer player;
    if (member >= kNetRoomMembers) return player;
    const NetRoomMemberInfo profile = lobby.Profile(member);
    player.accountId = profile.accountId;
    for (int32_t part = 0; part < kNetCardWords; ++part) player.searchSlot.header[part] = profile.cardWords[part];
    for (int32_t row = 0; row < kNetDisplaySlots; ++row) {
        const uint32_t values[3] = {uint32_t(profile.partsBlock[row * 3]), uint32_t(profile.partsBlock[row * 3 + 1]),
                                    uint32_t(profile.partsBlock[row * 3 + 2])};
        player.searchSlot.slot.info.SetCardRow(row, profile.partBytes[row], values);
    }
    NetRecord_SetText(player.searchSlot.slot.info.name, profile.name);
    player.searchSlot.slot.ref.idRef.accountId = profile.accountId;
    return player;
}

bool DialogRuns() {
    return g_NetMatchingDialog.state != kNetMatchingIdle && g_NetMatchingDialog.state != kNetMatchingFinished;
}

const char* AnswerText(int32_t action) {
    switch (action) {
    case kPostMatchEnter: return "enter the next match";
    case kPostMatchGiveUpPlace: return "give up the place";
    default: return "withdraw";
    }
}

void LogProgress(const NetPostMatchEntry& flow) {
    if (flow.closingNotice && !g_hook.closingLogged) {
        g_hook.closingLogged = true;
        Log_Line("post-match: the closing notice shows while the owner's reply is awaited");
    }
    if (flow.state == g_hook.loggedState) return;
    const int32_t was = g_hook.loggedState;
    g_hook.loggedState = flow.state;
    if (flow.state == kPostMatchAsking && was != kPostMatchOverlayUp)
        Log_Line("post-match: the fighter is asked whether it enters the next match");
    else if (flow.state == kPostMatchVersus)
        Log_Line("post-match: the matching dialog shows both fighters");
    else if (flow.state == kPostMatchPartnerGone)
        Log_Line("post-match: the partner has gone");
    else if (flow.state == kPostMatchPlaceChanged)
        Log_Line("post-match: the fighters' places changed (notice %d)", flow.noticeCell);
    else if (flow.state == kPostMatchEnding)
        Log_Line("post-match: the flow ends");
    else if (flow.state == kPostMatchFading)
        Log_Line("post-match: the screen fades out for the room");
    else if (flow.state == kPostMatchFinished && was == kPostMatchAsking)
        Log_Line("post-match: the question went unanswered; back to the room");
    else if (flow.state == kPostMatchFinished && !flow.returned)
        Log_Line("post-match: back to the room");
}

}  // namespace

bool NetPostMatch_FighterLeft(const NetLobbyState& lobby, int32_t position) {
    // A guest whose host stopped answering during the battle hears from no
    // member of the room again: the room is gone, and with it the partner,
    // whether or not the host was the one who fought.
    if (lobby.Phase() == kLobbyError && lobby.ErrorCode() == kLobbyErrorHostLost) return true;
    const NetRoomBattleRecord record = lobby.PlayOrder();
    const int16_t slot = position >= 0 && position < record.queueLength ? record.queue[size_t(position)] : -1;
    return slot < 0 || lobby.IsQuietOrLeft(slot);
}

NetPostMatchRoom NetPostMatchRoom_FromLobby() {
    NetPostMatchRoom room;
    room.order = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby ? OrderOf(lobby->PlayOrder()) : NetPostMatchOrder();
    };
    room.localMember = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby ? lobby->SelfIndex() : kPostMatchNoMember;
    };
    room.profileComplete = [](uint16_t member) {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby && member < kNetRoomMembers && lobby->Profile(member).state == kProfileFilled;
    };
    room.leftMark = [](int32_t position) {
        const NetLobbyState* lobby = NetLobby_Default();
        return !lobby || NetPostMatch_FighterLeft(*lobby, position);
    };
    // Every room battle asks its fighters.
    room.entryMode = [] { return 1; };
    room.roomBattle = [] { return NetLobby_Default() != nullptr; };
    room.answered = [] { return g_hook.answered; };
    room.setAnswered = [] { g_hook.answered = true; };
    // Nothing travels before the room waits again, and the room waits again
    // only once this demo has ended (see the header): no reply is awaited.
    room.ownerReplyPending = [] { return false; };
    room.fighterReady = [](int32_t) { return false; };
    room.overlayUp = [] { return NetOverlayMenu_Shown(); };
    room.sendEntryAction = [](uint8_t action) {
        if (action == kPostMatchEnter) g_hook.entered = true;
        // A withdrawal takes back what was kept.
        g_hook.keptAnswer = action == kPostMatchWithdraw ? kNoAnswer : action;
        g_hook.readyTries = 0;
        Log_Line("post-match: the answer is to %s", AnswerText(action));
    };
    room.startVersus = [](uint16_t first, uint16_t second, int32_t localPosition) {
        const NetLobbyState* lobby = NetLobby_Default();
        if (!lobby) return;
        NetMatchingDialog_Reset();
        NetMatchingDialog_OpenSearch(CardOf(*lobby, first), CardOf(*lobby, second), localPosition, 0, nullptr,
                                     nullptr);
    };
    room.updateVersus = [] {
        if (DialogRuns()) NetMatchingDialog_Update();
    };
    room.versusChoice = [] {
        const NetMatchingDialog& dialog = g_NetMatchingDialog;
        if (dialog.result == kNetMatchingAccepted) return int32_t(kPostMatchChoiceEnter);
        if (!NetMatchingDialog_Finished()) return int32_t(kPostMatchChoiceNone);
        return dialog.result == kNetMatchingDeclined ? int32_t(kPostMatchChoiceGiveUp)
                                                     : int32_t(kPostMatchChoiceClosed);
    };
    room.clearVersus = [] {
        NetMatchingDialog_Clear();
        NetMatchingDialog_Reset();
    };
    room.cancelVersusChoice = [] { NetMatchingDialog_Cancel(); };
    room.drawVersus = [](int32_t layer) {
        if (DialogRuns()) NetMatchingDialog_Draw(layer);
    };
    // The room's ready effects are its own screen's: a fighter who entered
    // fades out for the room at once.
    room.effectsShown = [] { return g_hook.entered; };
    room.effectsFinished = [] { return g_hook.entered; };
    room.answerKeys = [] {
        PadState pad;
        NetMenuInput_ReadLocked(pad);
        const bool upOrDown = pad.dir.dir == kDirUp || pad.dir.dir == kDirDown;
        return upOrDown && (pad.buttons[kPostMatchAnswerButton] & kPadPressed) != 0;
    };
    room.cancelPressed = [] {
        PadState pad;
        NetMenuInput_ReadLocked(pad);
        return PadState_CheckCancel(pad, kPadTestPressed) != 0;
    };
    // The cards' reset runs in the battle's network tail every frame.
    room.itemResetDone = [] { return true; };
    room.leaveToMenus = [] { g_hook.leave = true; };
    return room;
}

NetPostMatchEntry& NetPostMatchHook_Flow() { return Flow(); }

int32_t NetPostMatchHook_KeptAnswer() { return g_hook.keptAnswer; }

NetPostMatchHold NetPostMatchHook_Step() {
    NetPostMatchEntry& flow = Flow();
    if (g_hook.done) return g_hook.leave ? kPostMatchHoldLeave : kPostMatchHoldFree;
    // The replay item comes first: the room's question waits for it.
    if (!g_hook.replayOffered) {
        g_hook.replayOffered = true;
        OfferReplay();
    }
    // The room's menu over the demo has the pad while it shows: the
    // prompt stands still under it, as the question goes back to its wait.
    if (Upload().Running() && NetOverlayMenu_Shown()) return kPostMatchHoldWait;
    if (Upload().Update()) return kPostMatchHoldWait;
    if (!flow.started) {
        g_hook.loggedState = kPostMatchIdle;
        g_hook.fadeLayer = g_SceneFade.layer;
        flow.Begin();
    }
    const bool running = flow.Update();
    LogProgress(flow);
    if (!running) {
        g_hook.done = true;
        // The menus' own fades go on at their layer.
        g_SceneFade.layer = g_hook.fadeLayer;
        flow.Reset();
        return g_hook.leave ? kPostMatchHoldLeave : kPostMatchHoldFree;
    }
    return flow.state == kPostMatchWaitToAsk ? kPostMatchHoldFree : kPostMatchHoldWait;
}

void NetPostMatchHook_Draw() {
    if (Upload().Running()) return Upload().Draw();
    if (!g_hook.done || g_hook.leave) Flow().Draw();
}

NetReplayUpload& NetPostMatchHook_ReplayUpload() { return Upload(); }

void NetPostMatchHook_Reset() {
    if (DialogRuns()) {
        NetMatchingDialog_Clear();
        NetMatchingDialog_Reset();
    }
    Flow().Reset();
    Upload().Reset();
    const int32_t kept = g_hook.keptAnswer;
    g_hook = PostMatchHook();
    g_hook.keptAnswer = kept;
}

void NetPostMatchHook_InRoomStep() {
    if (g_hook.keptAnswer == kNoAnswer) return;
    NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) {
        g_hook.keptAnswer = kNoAnswer;
        return;
    }
    if (lobby->Phase() != kLobbyInRoom) return;
    const NetRoomBattleRecord order = lobby->PlayOrder();
    const int32_t position = NetRoomQueue_PositionOf(order, lobby->SelfIndex());
    if (position != 0 && position != 1) {
        g_hook.keptAnswer = kNoAnswer;
        return;
    }
    if (order.readyWait) return;
    if (g_hook.keptAnswer == kPostMatchEnter && order.ready[position]) {
        Log_Line("post-match: ready for the next match in the room");
        g_hook.keptAnswer = kNoAnswer;
        return;
    }
    if (g_hook.retryFrames > 0) {
        --g_hook.retryFrames;
        return;
    }
    if (g_hook.readyTries >= kReadyTries) {
        Log_Line("post-match: the room's owner did not take the kept answer");
        g_hook.keptAnswer = kNoAnswer;
        return;
    }
    Log_Line("post-match: back in the room; the kept answer (%s) goes to the owner", AnswerText(g_hook.keptAnswer));
    lobby->SendEntryAction(uint8_t(g_hook.keptAnswer));
    ++g_hook.readyTries;
    g_hook.retryFrames = kReadyRetryFrames;
    // A place given up needs no check: the owner's next room state shows it.
    if (g_hook.keptAnswer != kPostMatchEnter) g_hook.keptAnswer = kNoAnswer;
}
