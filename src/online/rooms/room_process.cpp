#include "online/rooms/room_process.h"

#include "battle/records/net_session_state.h"
#include "boot/global_resources.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/session_functions.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_manager.h"
#include "net/net_profile.h"
#include "net/online_link.h"
#include "online/dialogs/menu_input.h"
#include "net/matchmaking/session_search.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "online/matching/fade_item.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/own_profile.h"
#include "online/rooms/room_peer_link.h"
#include "online/rooms/room_search.h"
#include "online/rooms/room_upkeep.h"
#include "online/rooms/session_managers.h"
#include "online/ui/net_player_refs.h"
#include "platform/os/log.h"
#include "scene/now_loading.h"
#include "services/game_session_requests.h"
#include "services/peer_requests.h"
#include "services/service_helpers.h"
#include "services/store_sdk.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kWrapFrames = 60;
// The owner the session managers work for while a room visit runs.
const char kRoomSessionOwner = 0;
// The room's session layer could not open, or the room to join was
// gone: the operation fails.
bool g_SessionStepFailed = false;
// The lobby join of a found room (not through an invitation's player
// session).
constexpr int32_t kJoinFoundRoom = 0;

// The kind of the visit that runs, for the session steps that make and
// search its rooms.
bool g_VisitRanked = false;

const char* VisitName() { return g_VisitRanked ? "rank room" : "casual room"; }

// The side that left for training last (the road back reads it).
int32_t g_TrainingSide = 1;

bool MenuCancelPressed() {
    PadState view;
    PadState_GetPad(view, NetMenuInput_OwnerPad(), 0);
    return PadState_CheckCancel(view, kPadTestPressed) != 0;
}

void PlayCue(int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); }

// The search for rooms: the session layer is prepared, then the rank-match
// lobbies are searched.
bool g_SearchPreparing = false;

int32_t StepRoomSearch() {
    if (g_SessionStepFailed) return kNetRoomOpFailed;
    if (g_SearchPreparing) {
        if (NetLobbySteps_Update()) return kNetRoomOpRunning;
        if (NetLobbySteps_Get().state == kLobbyFailed) return kNetRoomOpFailed;
        g_SearchPreparing = false;
        NetSessionSearch_Reset();
        NetSessionSearch_Restart(0);
        return kNetRoomOpRunning;
    }
    if (NetSessionSearch_Update()) return kNetRoomOpRunning;
    return NetSessionSearch_Get().result < 0 ? kNetRoomOpFailed : kNetRoomOpDone;
}

const GameSessionRecord* FoundRoom(int32_t index) {
    return index < 0 ? nullptr : NetSessionManagers_Get().SearchResult(size_t(index));
}

// A button of the online pad pressed this frame.
bool MenuButtonPressed(int32_t button) {
    PadState view;
    PadState_GetPad(view, NetMenuInput_OwnerPad(), 0);
    return (view.buttons[button] & kPadPressed) != 0;
}

bool TrainingPressed() { return MenuButtonPressed(kNetRoomTrainingButton); }

NetRoomListServices ListServices() {
    NetRoomListServices services;
    services.beginSearch = [] {
        g_SessionStepFailed = !NetSessionManagers_OpenForVisit(&kRoomSessionOwner, kNetModeRanked, VisitName());
        if (g_SessionStepFailed) return;
        NetLobbySteps_BeginPrepare();
        g_SearchPreparing = true;
        Log_Line("%s: looking for rooms", VisitName());
    };
    services.stepSearch = StepRoomSearch;
    services.rules = [](int32_t index) {
        const GameSessionRecord* room = FoundRoom(index);
        return room ? NetRoomJoinRules_Decode(room->customData1.data(), room->customData1Size) : NetRoomJoinRules();
    };
    services.owner = [](int32_t index) {
        const GameSessionRecord* room = FoundRoom(index);
        return room ? room->owner : uint64_t(0);
    };
    services.ownRecord = [] { return g_NetOnlineLocal; };
    services.ownAccount = [] {
        const LobbyClient* client = StoreSdk_Lobby();
        return client ? client->UserId() : uint64_t(0);
    };
    // A rank room refuses with its own rows.
    services.onlineMode = [] { return g_VisitRanked ? 1 : 0; };
    services.cancelPressed = MenuCancelPressed;
    services.alternativePressed = [] { return MenuButtonPressed(kNetListAltButton); };
    services.menuPressed = [] { return MenuButtonPressed(kNetRoomListMenuButton); };
    services.trainingPressed = TrainingPressed;
    services.cue = PlayCue;
    return services;
}

// The room's opponent on the link: the room's lobby, the side this player
// plays, and the other member once the match session with it has begun.
struct OpponentLink {
    uint64_t lobby = 0;
    int32_t side = 0;
    uint64_t peer = 0;
};
// The match session's end reason for a session lost while connected.
constexpr int32_t kOpponentLostReason = 6;
OpponentLink g_Opponent;

// A player's card in the matching dialog (its parts, info rows, name and
// account), from the profile the match session exchanged.
NetMatchingPlayer PairingPlayer(const NetOnlineData& record) {
    NetMatchingPlayer player;
    player.accountId = record.profile.accountId;
    for (int32_t part = 0; part < kNetCardWords; ++part) player.searchSlot.header[part] = record.profile.cardWords[part];
    NetPlayerInfo& info = player.searchSlot.slot.info;
    for (int32_t slot = 0; slot < kNetDisplaySlots; ++slot)
        info.SetCardRow(slot, record.profile.slotKinds[slot], record.profile.slotValues[slot]);
    NetRecord_SetText(info.name, record.profile.name);
    player.searchSlot.slot.ref.idRef.accountId = record.profile.accountId;
    return player;
}

// The connect step of the network manager; without one (no link) it has
// failed as the service would.
NetRoomConnectPoll PollManager() {
    NetRoomConnectPoll poll;
    const NetManager* manager = NetManager_Current();
    if (!manager) {
        poll.phase = kNetFailed;
        poll.errorCode = kNetErrLobbyService;
        return poll;
    }
    poll.phase = manager->state;
    poll.subResult = manager->end_reason;
    poll.errorCode = manager->state == kNetFailed ? manager->error_code : 0;
    return poll;
}

}  // namespace

bool NetRoomVisit_IsRanked() { return g_VisitRanked; }

int32_t NetRoomVisit_TrainingSide() { return g_TrainingSide; }

NetRoomProcessServices NetRoomProcess_GameServices() {
    NetRoomProcessServices services;
    services.publishSettings = [](int32_t connectionLimit) { g_NetRoomInfo.connectionLimit = connectionLimit; };
    services.beginHosting = [] {
        g_SessionStepFailed = !NetSessionManagers_OpenForVisit(&kRoomSessionOwner, kNetModeRanked, VisitName());
        if (g_SessionStepFailed) return;
        NetLobbySteps_BeginCreate();
        Log_Line("%s: making the room's lobby", VisitName());
    };
    services.stepOperation = [] {
        if (g_SessionStepFailed) return int32_t(kNetRoomOpFailed);
        if (NetLobbySteps_Update()) return int32_t(kNetRoomOpRunning);
        return NetLobbySteps_Get().state == kLobbyFinished ? int32_t(kNetRoomOpDone) : int32_t(kNetRoomOpFailed);
    };
    // The network manager runs its connect step once the link has begun a
    // match session with the opponent: the room's other member, once it has
    // written where it is.
    services.beginConnect = [](int32_t side) {
        g_Opponent = OpponentLink();
        g_Opponent.lobby = GameSession_CurrentLobby();
        g_Opponent.side = side;
        if (NetManager* manager = NetManager_Current()) manager->Reset();
        // What the opponent's dialog shows of this player.
        NetOwnProfile_Refresh(g_NetOnlineLocal);
        if (LobbyId_IsLobby(g_Opponent.lobby)) NetRoomPeer_PublishPort(g_Opponent.lobby);
        Log_Line("%s: %s", VisitName(), side == 0 ? "the room waits for an opponent" : "joining the room's owner");
    };
    services.pollConnect = [] {
        const LobbyClient* client = StoreSdk_Lobby();
        if (g_Opponent.peer == 0 && client && LobbyId_IsLobby(g_Opponent.lobby))
            g_Opponent.peer = NetRoomPeer_BeginMatch(g_Opponent.lobby, client->UserId(), g_Opponent.side);
        if (g_Opponent.peer == 0) return NetRoomConnectPoll{kNetIdle, 0, 0};
        // An opponent who left the room (its decline may not have come) is
        // lost, as a session lost while connected.
        const NetRoomConnectPoll poll = PollManager();
        if (poll.phase == kNetInMatch && !NetRoomPeer_InLobby(g_Opponent.lobby, g_Opponent.peer))
            return NetRoomConnectPoll{kNetEnded, kOpponentLostReason, 0};
        return poll;
    };
    // This player's card from its own profile, the opponent's from the one
    // that came.
    services.player = [](int32_t side) {
        return PairingPlayer(side == g_Opponent.side ? g_NetOnlineLocal : g_NetOnlineSide[side == 0 ? 0 : 1]);
    };
    // Each frame of the dialog the opponent is pinged; the line shows the
    // figures of the pings answered.
    services.line = [] {
        NetService* service = NetLink_Service();
        if (!service) return NetMatchingLine();
        const int32_t peer = service->Members().FindById(NetLink_Process().PeerId());
        if (peer >= 0) service->SendPing(service->Members().Member(peer));
        return NetMatchingLine_FromPing(service->Pings());
    };
    services.sendAnswer = [](int32_t answer) {
        NetManager* manager = NetManager_Current();
        if (!manager) return;
        std::lock_guard hold(manager->SessionMutex());
        manager->SendMatchValue(answer);
    };
    services.peerAnswer = [] {
        NetManager* manager = NetManager_Current();
        if (!manager) return kNetRoomAnswerNone;
        std::lock_guard hold(manager->SessionMutex());
        return manager->match_value < 0 ? kNetRoomAnswerNone : manager->match_value;
    };
    services.resetSession = [] {
        g_Opponent = OpponentLink();
        if (NetManager* manager = NetManager_Current()) manager->Reset();
        NetLobby_BeginLeave();
        g_SessionStepFailed = g_SearchPreparing = false;
        NetSessionSearch_RequestStop();
    };
    services.sessionIdle = [] { return !NetLobby_IsBusyCore(); };
    services.beginJoin = [](int32_t index) {
        const GameSessionRecord* room = FoundRoom(index);
        g_SessionStepFailed = room == nullptr;
        if (!room) return;
        NetSessionManagers_Get().SetJoinTarget(room->sessionId);
        NetLobbySteps_BeginJoin(kJoinFoundRoom);
        Log_Line("%s: joining the room of %llu", VisitName(), static_cast<unsigned long long>(room->owner));
    };
    // The local member's standing in the room's lobby: one without a place
    // in its play order (as in a casual or rank room) is alone.
    services.connectionMessage = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        if (!lobby) return int32_t(kStatusAlone);
        NetRoomUpkeep upkeep = lobby->Upkeep();
        return NetMenu_ConnectionMessageId(upkeep, lobby->PlayOrder(), lobby->SelfIndex(), false);
    };
    services.cancelPressed = MenuCancelPressed;
    services.trainingPressed = TrainingPressed;
    services.cue = PlayCue;
    services.list = ListServices();
    services.joinWaiting = LaunchLobby_IsRequested;
    return services;
}

void NetRoomProcess::Reset() {
    state = kNetRoomProcIdle;
    frameCounter = 0;
    side = -1;
    closeRequests[0] = closeRequests[1] = 0;
    caption_ = nullptr;
    pairPanel_ = nullptr;
    mode = kNetRoomModeHost;
    endReason = kNetRoomEndNone;
    endKind = kNetRoomEndPanelLeft;
    endSubKind = 0;
    connection = NetRoomConnection();
    pairingOpen_ = answerTold_ = resumed_ = false;
    notice_.Reset();
    status_.Clear();
    panel.Reset();
    list.Reset();
    SyncRand_Seed(random, SyncRand_ClockSeed());
    music.Clear();
}

void NetRoomProcess::Begin(int32_t withSide, NetCaption* withCaption, NetCharaPairPanel* withPairPanel,
                           int32_t withMatchKind) {
    Reset();
    side = withSide;
    matchKind = withMatchKind == kNetRoomMatchRank ? kNetRoomMatchRank : kNetRoomMatchCasual;
    g_VisitRanked = matchKind == kNetRoomMatchRank;
    caption_ = withCaption;
    pairPanel_ = withPairPanel;
    panel.joinWaiting = services_.joinWaiting;
    // The caption and the pair panel are not lent to the loader: the panel
    // is stepped by the menus, and the visit shows no caption before its
    // room list.
    music.Start(nullptr, nullptr, random);
    Log_Line("%s: the visit's music loads", VisitName());
    state = kNetRoomProcMusic;
}

NetCaption* NetRoomProcess::TakeCaption() {
    NetCaption* taken = caption_;
    caption_ = nullptr;
    return taken;
}

NetCharaPairPanel* NetRoomProcess::TakePairPanel() {
    NetCharaPairPanel* taken = pairPanel_;
    pairPanel_ = nullptr;
    return taken;
}

bool NetRoomProcess::CancelPressed() {
    if (!services_.cancelPressed || !services_.cancelPressed()) return false;
    Cue(kNetRoomCueBack);
    Leave();
    return true;
}

bool NetRoomProcess::Update() {
    const bool running = StepState();
    StepStatusCaption();
    return running;
}

bool NetRoomProcess::StepState() {
    switch (state) {
        case kNetRoomProcMusic: StepMusic(); return true;
        case kNetRoomProcLoading:
            g_NowLoading.Update();
            panel.Open(side, services_.settingWord ? services_.settingWord() : 8);
            state = kNetRoomProcPanel;
            return true;
        case kNetRoomProcPanel: StepPanel(); return true;
        case kNetRoomProcListing: StepList(); return true;
        case kNetRoomProcHosting: StepHosting(); return true;
        case kNetRoomProcJoining: StepJoining(); return true;
        case kNetRoomProcAfterAttempt: StepAfterAttempt(); return true;
        case kNetRoomProcConnecting: StepConnection(); return true;
        case kNetRoomProcLeaving: StepLeaving(); return true;
        case kNetRoomProcNoticeEnding:
            g_NowLoading.Update();
            if (!SessionIdle()) return true;
            NetMatchingDialog_Reset();
            endKind = kNetRoomEndAfterMessage;
            state = kNetRoomProcFinished;
            return true;
        case kNetRoomProcGoingOn: StepGoingOn(); return true;
        case kNetRoomProcNotice: StepNotice(); return true;
        case kNetRoomProcEndMessage: StepEndMessage(); return true;
        case kNetRoomProcFinished: return false;
        default: return true;
    }
}

// The loader's last frame (the load ended) is still its own; then its holder
// is cleared and the now-loading cover goes back to the menus' layer.
void NetRoomProcess::StepMusic() {
    if (music.Update()) return;
    music.Clear();
    NetMenu_SetStatusAnimeValue(kNetStatusAnimeLayer);
    Log_Line("%s: the visit's music has loaded (BGM %d playing)", VisitName(), Bgm_GetPlayingNo());
    if (resumed_) return OpenResumedPairing();
    state = kNetRoomProcLoading;
}

void NetRoomProcess::StepStatusCaption() {
    const bool waiting = (state == kNetRoomProcConnecting || state == kNetRoomProcAfterAttempt) && !pairingOpen_;
    const bool inRoom = state == kNetRoomProcConnecting || state == kNetRoomProcAfterAttempt;
    if (status_.state == kStatusCaptionCleared || status_.state == kStatusCaptionEnded) {
        if (!waiting) return;
        status_.Init(0);
    }
    const int32_t before = status_.state;
    if (waiting && status_.state == kStatusCaptionHidden)
        status_.RequestShow();
    else if (status_.state == kStatusCaptionConnection && !inRoom)
        status_.RequestEnd();
    else if (status_.state == kStatusCaptionConnection &&
             (!waiting || status_.caption.messageId != ConnectionMessage()))
        status_.RequestFinish();
    status_.Update();
    if (status_.state == kStatusCaptionConnection && before != kStatusCaptionConnection)
        Log_Line("%s: the connection caption shows message %d", VisitName(), status_.caption.messageId);
    if (status_.state != before && (status_.state == kStatusCaptionHidden || status_.state == kStatusCaptionEnded))
        Log_Line("%s: the connection caption is %s", VisitName(),
                 status_.state == kStatusCaptionHidden ? "hidden" : "gone with the wait");
}

void NetRoomProcess::StepPanel() {
    if (closeRequests[0]) panel.RequestAbort();
    if (panel.Update()) return;
    OnPanelResult();
}

// The panel's start goes on by its item: hosts the room, opens the room
// list or trains while waiting; its second exit, an abort or a lobby join
// end the visit quietly; a panel that aborted by itself ends it with its
// message.
void NetRoomProcess::OnPanelResult() {
    switch (panel.result) {
        case kNetPanelResultFirstExit: return StartByItem(NetRoomPanel_Item(panel.host.panel));
        case kNetPanelResultSecondExit:
        case kNetPanelResultJoin:
        case kNetPanelResultAbort: return Finish(kNetRoomEndPanelLeft);
        default: return EndWithReason(kNetRoomEndCancelled);
    }
}

// The side follows the item: the host's messages for a room of the
// player's own, the guest's for a room looked for.
void NetRoomProcess::StartByItem(int32_t item) {
    Log_Line("%s: the panel's start, item %d", VisitName(), item);
    switch (item) {
        case kNetRoomItemHost: side = 0; return StartHosting();
        case kNetRoomItemTraining: side = 1; return StartTrainingWait(1);
        default: side = 1; return OpenList();
    }
}

void NetRoomProcess::StartHosting() {
    mode = kNetRoomModeHost;
    if (!TrainingWait()) NetCommonDlg_Open(kNetRoomRowLooking, kNetRoomDialogLayer, 0);
    BeginHosting();
}

void NetRoomProcess::BeginHosting() {
    if (services_.publishSettings) services_.publishSettings(NetRoomPanel_ConnectionLevel(panel.host.panel));
    if (services_.beginHosting) services_.beginHosting();
    frameCounter = 0;
    state = kNetRoomProcHosting;
}

void NetRoomProcess::OpenList() {
    mode = kNetRoomModeList;
    list.SetServices(services_.list);
    list.Open(caption_);
    state = kNetRoomProcListing;
}

void NetRoomProcess::StepList() {
    list.Update();
    // The closing notice: the player waits for an opponent in a room of its
    // own, hosted under the list's notice (the host's messages from now on).
    if (list.state == kNetRoomListNotice && list.closedWithNotice) {
        side = 0;
        return BeginHosting();
    }
    if (list.state != kNetRoomListClosed) return;
    switch (list.endKind) {
        case kNetRoomListEndJoin:
            if (services_.beginJoin) services_.beginJoin(list.joinIndex);
            frameCounter = 0;
            state = kNetRoomProcJoining;
            return;
        case kNetRoomListEndTraining: return StartTrainingWait(1);
        default: return Leave();
    }
}

void NetRoomProcess::StepJoining() {
    NetCommonDlg_Update();
    const int32_t status = StepOperation();
    if (status == kNetRoomOpRunning) return;
    if (status != kNetRoomOpDone) return EndWithReason(kNetRoomEndJoinFailed);
    BeginConnection();
}

// A room hosted from the list's notice: the list steps its notice (and the
// dialog) and its cancel leaves the room. True when the room was left.
bool NetRoomProcess::ListBackedOut() {
    list.Update();
    if (list.state != kNetRoomListClosed || list.endKind != kNetRoomListEndBack) return false;
    Leave();
    return true;
}

bool NetRoomProcess::HostsUnderNotice() const { return mode == kNetRoomModeList && list.closedWithNotice; }

// The cancel of the room's wait: the list's under its notice, else the
// room's own.
bool NetRoomProcess::WaitLeft() {
    if (HostsUnderNotice()) return ListBackedOut();
    NetCommonDlg_Update();
    return CancelPressed();
}

void NetRoomProcess::StepHosting() {
    if (WaitLeft()) return;
    const int32_t status = StepOperation();
    if (status == kNetRoomOpRunning) return;
    if (status != kNetRoomOpDone) return EndWithReason(kNetRoomEndOperation);
    BeginConnection();
}

void NetRoomProcess::BeginConnection() {
    connection = NetRoomConnection();
    pairingOpen_ = answerTold_ = false;
    if (services_.beginConnect) services_.beginConnect(side == 0 ? 0 : 1);
    frameCounter = 0;
    state = kNetRoomProcConnecting;
}

// The wait in the room: the connect step's phase gives the connection state
// (online/rooms/room_visit_outcome.h), which decides the visit's way on.
void NetRoomProcess::StepConnection() {
    if (connection.state == kNetConnectWaiting) {
        frameCounter = (frameCounter + 1) % kWrapFrames;
        // The player may give up waiting: the room is left; or, hosting,
        // train meanwhile.
        if (WaitLeft() || HostTrainingPressed()) return;
        const NetRoomConnectPoll poll = PollConnect();
        NetRoomConnection_Poll(connection, poll.phase, poll.subResult, poll.errorCode, TrainingWait());
        // Connected, the pairing opens in this same frame.
        if (connection.state != kNetConnectConnected) return;
    }
    if (!HostsUnderNotice()) NetCommonDlg_Update();
    switch (connection.state) {
        case kNetConnectConnected:
            // The list under the notice makes way for the pairing first.
            if (HostsUnderNotice() && list.IsBusy()) {
                list.RequestSkip();
                list.Update();
                return;
            }
            return StepPairing();
        // Nobody came, or a player who asked was turned away: the room
        // waits again once the session has settled.
        case kNetConnectNoOpponent:
        case kNetConnectRefused: return AfterAttempt();
        case kNetConnectFailed: return EndWithReason(NetRoomConnection_EndReason(connection));
        default: return Leave();
    }
}

void NetRoomProcess::AfterAttempt() {
    NetCommonDlg_Update();
    frameCounter = 0;
    state = kNetRoomProcAfterAttempt;
}

void NetRoomProcess::StepAfterAttempt() {
    frameCounter = (frameCounter + 1) % kWrapFrames;
    if (HostsUnderNotice()) {
        if (ListBackedOut() || HostTrainingPressed()) return;
    } else {
        NetCommonDlg_Update();
        if (mode == kNetRoomModeHost && (CancelPressed() || HostTrainingPressed())) return;
    }
    if (!SessionIdle()) return;
    BeginConnection();
}

// The ending's message: the session let go of, the reason's row on screen.
void NetRoomProcess::EndWithReason(int32_t reason) {
    endKind = kNetRoomEndPanelLeft;
    NetMatchingDialog_Reset();
    pairingOpen_ = false;
    if (services_.resetSession) services_.resetSession();
    const NetRoomVisitEnd end = NetRoomVisit_End(reason, side, connection.reason, TrainingWait());
    endReason = end.reason;
    frameCounter = 0;
    if (end.row < 0) {
        endKind = end.endKind;
        state = kNetRoomProcFinished;
        return;
    }
    NetCommonDlg_Close();
    NetCommonDlg_Open(end.row, kNetRoomDialogLayer, 0);
    if (end.row == kNetRoomRowSetupTimeout) Cue(kNetRoomCueBack);
    Log_Line("%s: the visit ends with reason %d (row %d)", VisitName(), endReason, end.row);
    state = kNetRoomProcEndMessage;
}

void NetRoomProcess::StepEndMessage() {
    if (NetCommonDlg_Update()) return;
    if (!SessionIdle()) return;
    NetCommonDlg_Close();
    if (GoesOnAfter(endReason)) {
        Log_Line("%s: the visit goes on after its message", VisitName());
        return Start(0, endReason == kNetRoomEndConnection);
    }
    endKind = kNetRoomEndAfterMessage;
    state = kNetRoomProcFinished;
}

// A visit from the room list goes on after a failed connection, a failed
// join and an opponent gone back to the list. One taken up from training
// ends (its player trains again), and so does a next match's wait (its
// list never ran).
bool NetRoomProcess::GoesOnAfter(int32_t reason) const {
    if (resumed_ || TrainingWait() || mode != kNetRoomModeList || list.state == kNetRoomListIdle) return false;
    return reason == kNetRoomEndConnection || reason == kNetRoomEndJoinFailed || reason == kNetRoomEndOpponentBack;
}

void NetRoomProcess::Start(int32_t noticeKind, bool listFlag) {
    NetMatchingDialog_Reset();
    pairingOpen_ = answerTold_ = false;
    connection = NetRoomConnection();
    endReason = kNetRoomEndNone;
    endKind = kNetRoomEndPanelLeft;
    // The room of the player's own waits again under the list's notice.
    if (mode == kNetRoomModeList && list.closedWithNotice && listFlag) list.Restart(true);
    NetLeaveNotice_Start(notice_, 0, noticeKind, false, nullptr, nullptr, NetLeaveSession(), kNetRoomDialogLayer);
    frameCounter = 0;
    state = kNetRoomProcNotice;
}

void NetRoomProcess::StepNotice() {
    // A lobby join asked through the store that cannot be dropped: the room
    // is left so that the menus follow it.
    if (panel.joinWaiting && panel.joinWaiting()) {
        NetCommonDlg_Close();
        return Leave();
    }
    if (NetLeaveNotice_Update(notice_)) return;
    OnNoticeResult(notice_.result);
}

// The notice's answer: finished, the visit goes on (its waiting message
// first); a notice that ends the visit (the network gone) finishes it; no
// notice at all leaves the room. (The visit asks for no second dialog.)
void NetRoomProcess::OnNoticeResult(int32_t result) {
    switch (result) {
        case kLeaveNoticeFinished: {
            const bool hostsAgain = HostsUnderNotice() && list.state == kNetRoomListNotice;
            const int32_t row = hostsAgain ? kNetRoomRowLooking : kNetRoomRowRefreshing;
            if (NetCommonDlg_CurrentRow() != row) {
                NetCommonDlg_Close();
                NetCommonDlg_Open(row, kNetRoomDialogLayer, 0);
            }
            frameCounter = 0;
            state = kNetRoomProcGoingOn;
            return;
        }
        case kLeaveNoticeFirstOnly:
            endKind = kNetRoomEndPanelLeft;
            if (services_.resetSession) services_.resetSession();
            g_NowLoading.Restart();
            frameCounter = 0;
            state = kNetRoomProcNoticeEnding;
            return;
        default: return Leave();
    }
}

// On after the notice: the room hosted again under the list's notice, or
// the list searches again for the room to join.
void NetRoomProcess::StepGoingOn() {
    frameCounter = (frameCounter + 1) % kWrapFrames;
    if (HostsUnderNotice() && list.state == kNetRoomListNotice) {
        if (ListBackedOut()) return;
        side = 0;
        return BeginHosting();
    }
    NetCommonDlg_Update();
    side = 1;
    list.Restart(false);
    state = kNetRoomProcListing;
}

// Back to the panel: the room left, its message while the session settles.
void NetRoomProcess::Leave() {
    NetMatchingDialog_Reset();
    pairingOpen_ = false;
    NetCommonDlg_Close();
    NetCommonDlg_Open(kNetRoomRowLeaving, kNetRoomDialogLayer, 0);
    endKind = kNetRoomEndPanelLeft;
    if (services_.resetSession) services_.resetSession();
    frameCounter = 0;
    state = kNetRoomProcLeaving;
}

void NetRoomProcess::StepLeaving() {
    frameCounter = (frameCounter + 1) % kWrapFrames;
    NetCommonDlg_Update();
    if (!SessionIdle()) return;
    NetCommonDlg_Close();
    panel.Reopen();
    state = kNetRoomProcPanel;
}

// The player trains while waiting: the visit ends with the training wait,
// which the online menus carry on in training. A guest's rooms are sought
// meanwhile; a host's room and its connect step are kept (sub-kind 1).
void NetRoomProcess::StartTrainingWait(int32_t trainingSide) {
    mode = kNetRoomModeTraining;
    Cue(kNetRoomCueTraining);
    NetCommonDlg_Close();
    g_TrainingSide = trainingSide == 0 ? 0 : 1;
    Log_Line("%s: the %s trains while waiting", VisitName(), g_TrainingSide == 0 ? "host" : "player");
    endSubKind = g_TrainingSide == 0 ? 1 : 0;
    Finish(kNetRoomEndTraining);
}

// The host's training button while its room waits for an opponent.
bool NetRoomProcess::HostTrainingPressed() {
    if (side != 0 || (mode != kNetRoomModeHost && !HostsUnderNotice())) return false;
    if (!services_.trainingPressed || !services_.trainingPressed()) return false;
    StartTrainingWait(0);
    return true;
}

void NetRoomProcess::ResumeFromTraining() {
    if (state != kNetRoomProcMusic) return;
    resumed_ = true;
    // A host goes on as a host once back (its later waits are the host's).
    side = g_TrainingSide;
    mode = side == 0 ? kNetRoomModeHost : kNetRoomModeTraining;
    Log_Line("%s: back from training to the matching dialog", VisitName());
}

void NetRoomProcess::OpenResumedPairing() {
    connection = NetRoomConnection();
    connection.state = kNetConnectConnected;
    pairingOpen_ = answerTold_ = false;
    frameCounter = 0;
    state = kNetRoomProcConnecting;
}

void NetRoomProcess::Finish(int32_t kind) {
    if (mode != kNetRoomModeTraining) NetMatchingDialog_Reset();
    pairingOpen_ = false;
    endKind = kind;
    state = kNetRoomProcFinished;
}

void NetRoomProcess::Draw() {
    switch (state) {
        case kNetRoomProcMusic: music.Draw(); break;
        case kNetRoomProcLoading: g_NowLoading.Draw(); break;
        case kNetRoomProcPanel: panel.Draw(); break;
        case kNetRoomProcListing: list.Draw(); break;
        case kNetRoomProcHosting:
        case kNetRoomProcAfterAttempt:
            if (HostsUnderNotice()) list.view.DrawIfLive();
            NetCommonDlg_Draw();
            break;
        case kNetRoomProcGoingOn:
            if (mode == kNetRoomModeList) list.view.DrawIfLive();
            NetCommonDlg_Draw();
            break;
        case kNetRoomProcNotice:
            if (mode == kNetRoomModeList) list.view.DrawIfLive();
            NetLeaveNotice_Draw(notice_);
            break;
        case kNetRoomProcNoticeEnding: g_NowLoading.Draw(); break;
        case kNetRoomProcJoining:
        case kNetRoomProcLeaving:
        case kNetRoomProcEndMessage: NetCommonDlg_Draw(); break;
        case kNetRoomProcConnecting:
            if (HostsUnderNotice()) list.view.DrawIfLive();
            if (!pairingOpen_) NetCommonDlg_Draw();
            if (g_NetMatchingDialog.state != kNetMatchingIdle && g_NetMatchingDialog.state != kNetMatchingFinished)
                NetMatchingDialog_Draw(kNetRoomMatchingLayer);
            break;
        default: break;
    }
    if (status_.state != kStatusCaptionCleared) status_.Draw();
}
