#include "online/rooms/player_match_controller.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/records/net_session_state.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/matchmaking/session_functions.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "online/dialogs/menu_input.h"
#include "online/res/room_member/room_member_screen.h"
#include "online/rooms/invite_join.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_lines_feed.h"
#include "online/rooms/room_search.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_managers.h"
#include "online/rooms/session_steps.h"
#include "online/screens/boards/four_slot_anim.h"
#include "platform/os/log.h"
#include "scene/scene_message_dlg.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kPmMessageLayer = 200;
constexpr int32_t kPmCancelCue = 143;
// A tournament's search: every rank, from the lowest to the highest.
constexpr size_t kPmTournamentRankHigh = 4;
constexpr int32_t kPmTournamentRankHighValue = 9;
// The room session's start flags by who enters and how.
constexpr int32_t kPmSessionHost = kLobbyStartHost;
constexpr int32_t kPmSessionGuest = kLobbyStartGuest;
constexpr int32_t kPmSessionTournament = kLobbyStartEntryAsGuest;

// The create and search tasks' codes of a decision and of an end that is
// none of the known ones (online/res/player_match_tasks/room_tasks.h).
constexpr int32_t kPmCreateDecided = 2;
constexpr int32_t kPmCreateOtherEnd = 4;
constexpr int32_t kPmSearchDecided = 2;
constexpr int32_t kPmSearchOtherEnd = 6;

// How a frame in the room ends: it stays, the room battle starts, the room
// is left without a message (the overlay menu, the leave question), or
// with one.
// kPmRoomJoinAsked: a lobby asked for from outside (an invitation) takes
// the player out of the room; the online flow joins it once the visit ends.
enum PmRoomOutcome : int32_t {
    kPmRoomStays = 0,
    kPmRoomBattle = 1,
    kPmRoomBack = 2,
    kPmRoomLost = 3,
    kPmRoomJoinAsked = 4,
};
// The network states that keep the player in the room.
constexpr int32_t kPmNetworkRoomPhaseZero = 13;
constexpr int32_t kPmNetworkRoomEnter7 = 21;
// The network state of a joined room whose operation ended in failure.
constexpr int32_t kPmNetworkRoomFailed = 5;
// The reason of a room that went away under the player.
constexpr int32_t kPmReasonRoomLost = 13;
constexpr int32_t kPmReasonOther = 12;
// The room's questions stand over the room screen's windows.
constexpr int32_t kPmRoomQuestionLayer = 900;
// The room's notice was closed at the end of its wait.
constexpr int32_t kPmNoticeOver = -1;

bool PmMenuPadPressed(bool (*test)(const PadState&)) {
    PadState view;
    PadState_GetPad(view, NetMenuInput_OwnerPad(), 0);
    return view.source && test(view);
}

bool PmCancelPressed(const PadState& view) { return PadState_CheckCancel(view, kPadTestPressed) != 0; }
bool PmReSearchPressed(const PadState& view) { return (view.buttons[kPmReSearchButton] & kPadPressed) != 0; }

// The found room at a search result index, or none.
const GameSessionRecord* PmFoundRoom(int32_t index) {
    return index >= 0 ? NetSessionManagers_Get().SearchResult(size_t(index)) : nullptr;
}

}  // namespace

NetPlayerMatchController::NetPlayerMatchController(NetRoomTaskFlow& flow, NetRoomCreateMenuPort& createMenu,
                                                   NetRoomTextEntryPort& createText,
                                                   NetRoomSearchMenuPort& searchMenu, NetPmServices services)
    : flow_(flow),
      createTask_(flow, createMenu, createText),
      searchTask_(flow, searchMenu),
      services_(std::move(services)) {
    roomList_.cue = services_.cue;
    Reset();
}

void NetPlayerMatchController::Reset() {
    createTask_.Reset();
    searchTask_.Reset();
    roomList_.Reset();
    state_ = 0;
    exitCode_ = 0;
    pendingRequest_ = kPmRequestNone;
    rootChoice_ = kPmRootSearch;
    tournament_ = false;
    activity_ = kPmActivityNone;
    frameCounter_ = 0;
    leaveReason_ = 0;
    cancelMode_ = kPmCancelNone;
    chosenEntry_ = -1;
    closeRequest_ = false;
    closingWait_ = false;
    leftAfterWork_ = false;
}

void NetPlayerMatchController::Open(int32_t request, int32_t rootChoice, bool tournament) {
    Reset();
    NetCommonDlg_Close();
    pendingRequest_ = request;
    rootChoice_ = rootChoice;
    tournament_ = tournament;
    results_.Reset();
    state_ = kPmOpen;
}

void NetPlayerMatchController::ResumeInRoom(int32_t activity, int32_t rootChoice, bool afterBattle) {
    Reset();
    NetCommonDlg_Close();
    activity_ = activity;
    rootChoice_ = rootChoice;
    g_NetSession.modeKind = kNetModeRoom;
    Log_Line("player match: back in the room %s", afterBattle ? "after its battle" : "from training while it waited");
    state_ = kPmEntering;
}

namespace {

// The room made again: no rules of the menus, every member slot after the
// two players empty, the room's kind choice one more than it is.
NetRoomSetting PmRoomFromRecords(const NetPmRoomRecords& records, const NetRoomBuildContext& context) {
    const NetPmPlayerRecord& chosen = records.roomHost ? records.first : records.second;
    const int32_t kind = records.kindWord != 0 ? records.kindWord : records.kindFallback;
    const int32_t choice = kind == 2 ? 1 : 0;
    const NetRoomRuleWords words = {0, 0, 0, 0, 9, chosen.wordA, chosen.wordB, 0, 0, 0,
                                    4, 0, 10, 2, 2, 2, 0, choice + 1, 0};
    std::array<int16_t, kRoomSlots> ids;
    ids.fill(-1);
    ids[0] = chosen.memberId;
    ids[1] = records.local.memberId;
    std::array<NetMemberSlotParam, kRoomSlots> slots{};
    slots[0] = chosen.values;
    slots[1] = records.local.values;
    slots[0].set = slots[1].set = 1;
    constexpr uint32_t kOwnerPlatform = 1;
    NetRoomSetting setting;
    setting.Set(words, "", NpAccountIdRecord_FromId(context.localUser, kOwnerPlatform), "",
                NetMatchStats_HighRatioFlag(chosen.counterA, chosen.counterB), chosen.valueC, context.s2, ids, slots,
                context.s3, context.serverTime);
    return setting;
}

}  // namespace

void NetPlayerMatchController::StartHostFromRecord(const NetPmRoomRecords& records) {
    Reset();
    NetCommonDlg_Close();
    activity_ = records.roomHost ? kPmActivityCreating : kPmActivitySearching;
    rootChoice_ = records.roomHost ? kPmRootCreate : kPmRootSearch;
    g_NetSession.modeKind = kNetModeRoom;
    g_NetRoomSetting = PmRoomFromRecords(records, services_.buildContext ? services_.buildContext() : NetRoomBuildContext());
    Log_Line("player match: the room is made again from its players' records (%s)",
             records.roomHost ? "its host" : "a guest");
    BeginRoomSession(records.roomHost ? kPmSessionHost : kPmSessionGuest);
}

void NetPlayerMatchController::ReportJoinFailure(int32_t code) {
    // No card of the room's screens stays behind the message.
    NetFourSlotAnim_ResetShared();
    Log_Line("player match: the join failed (%d)", code);
    Leave(NetPmLeave_ForJoinFailure(code));
}

bool NetPlayerMatchController::Update() {
    switch (state_) {
    case kPmOpen: OpenSubMenu(pendingRequest_); break;
    case kPmCreateMenu:
    case kPmTournamentCreateMenu: StepCreateMenu(); break;
    case kPmSearchMenu:
    case kPmTournamentSearchMenu: StepSearchMenu(); break;
    case kPmExternalJoin: StepExternalJoin(); break;
    case kPmCreating: StepCreating(); break;
    case kPmSearchPrepare: StepSearchPrepare(); break;
    case kPmSearchStart: StepSearchStart(); break;
    case kPmSearching:
    case kPmReSearching: StepSearching(); break;
    case kPmNoRoom: StepNoRoom(); break;
    case kPmJoining: StepJoining(); break;
    case kPmEntering:
        NetCommonDlg_Close();
        inRoom_.SetServices(services_.inRoom);
        inRoom_.Setup();
        askingLeave_ = false;
        loggedLines_ = NetRoomLines();
        roomOutcome_ = kPmRoomStays;
        viewFade_.Wait();
        for (int32_t slot = 0; slot < kNetRoomMembers; ++slot) slotResults_[size_t(slot)].Start(slot);
        state_ = kPmInRoom;
        break;
    case kPmInRoom: StepInRoom(); break;
    case kPmRoomList: StepRoomList(); break;
    case kPmRoomChosen: StepRoomChosen(); break;
    case kPmBackToMenu: StepBackToMenu(); break;
    case kPmLeaving: StepLeaving(); break;
    case kPmDone: return false;
    default: LeaveWithReason(2); break;
    }
    return true;
}

void NetPlayerMatchController::Draw() {
    switch (state_) {
    case kPmCreateMenu:
    case kPmTournamentCreateMenu:
        createTask_.Draw();
        NetCommonDlg_Draw();
        return;
    case kPmSearchMenu:
    case kPmTournamentSearchMenu: searchTask_.Draw(); return;
    case kPmExternalJoin: NetInviteJoin_Draw(); return;
    case kPmCreating:
    case kPmSearchPrepare:
    case kPmSearchStart:
    case kPmSearching:
    case kPmNoRoom:
    case kPmJoining:
    case kPmRoomList:
    case kPmReSearching:
    case kPmLeaving: NetCommonDlg_Draw(); return;
    case kPmInRoom: NetOverlayMenu_Draw(); return;
    default: return;
    }
}

// The leave sequence: the message, the network parts reset, then state 25
// waits for the message and goes back.
void NetPlayerMatchController::Leave(const NetPmLeave& leave) {
    if (leave.message >= 0)
        Log_Line("player match: leaving for reason %d with message %d", leave.reason, leave.message);
    else
        Log_Line("player match: leaving for reason %d with system line %d", leave.reason, leave.systemLine);
    if (leave.activity != kPmActivityUnchanged) activity_ = leave.activity;
    NetPmLeave_OpenMessage(leave);
    ResetSession();
    state_ = kPmLeaving;
    leaveReason_ = leave.reason;
    frameCounter_ = 0;
}

void NetPlayerMatchController::LeaveWithReason(int32_t reason) {
    const NetLobbyState* lobby = NetLobby_Default();
    Leave(NetPmLeave_ForReason(reason, lobby && lobby->IsHost()));
}

// Whatever room or search the visit was in is left; the lobby controller's
// leave runs on while the back-to-menu state waits for it. The room's
// session closes here whichever way the room was left (the room menu, the
// leave question, a lost room), so the other members drop this machine.
void NetPlayerMatchController::ResetSession() {
    NetSessionSearch_RequestStop();
    if (NetLobbyState* lobby = NetLobby_Default()) lobby->LeaveRoom();
    NetLobby_BeginLeave();
    flow_.connectionLost = false;
}

void NetPlayerMatchController::ReturnToRoot() {
    NetCommonDlg_Close();
    ResetSession();
    leftAfterWork_ = false;
    frameCounter_ = 0;
    state_ = kPmBackToMenu;
}

void NetPlayerMatchController::OpenSubMenu(int32_t request) {
    if (request == kPmRequestJoinLobby) {
        BeginExternalJoin(true);
        return;
    }
    if (request == kPmRequestRefuse) {
        Leave(NetPmLeave_ForReason(32, false));
        activity_ = kPmActivityTournament;
        return;
    }
    switch (rootChoice_) {
    case kPmRootSearch:
        searchTask_.Reset();
        searchTask_.Start(0);
        closeRequest_ = false;
        state_ = tournament_ ? kPmTournamentSearchMenu : kPmSearchMenu;
        return;
    case kPmRootCreate:
        createTask_.Reset();
        createTask_.Start(0);
        closeRequest_ = false;
        state_ = tournament_ ? kPmTournamentCreateMenu : kPmCreateMenu;
        return;
    case kPmRootOverlayJoin: BeginExternalJoin(false); return;
    default: return;
    }
}

void NetPlayerMatchController::BeginExternalJoin(bool fromId) {
    state_ = kPmExternalJoin;
    NetInviteJoin_Start(fromId ? kInviteTakePending : 0);
}

void NetPlayerMatchController::WaitMessage(int32_t row) {
    NetCommonDlg_Close();
    NetCommonDlg_Open(row, kPmMessageLayer, 0);
    closingWait_ = false;
}

bool NetPlayerMatchController::CheckCancelInput(int32_t mode) {
    if (!PmMenuPadPressed(PmCancelPressed)) return false;
    if (services_.cue) services_.cue(kPmCancelCue);
    cancelMode_ = mode;
    NetCommonDlg_RequestClose();
    return true;
}

bool NetPlayerMatchController::ApplyCancel() {
    if (cancelMode_ != kPmCancelToRoot && cancelMode_ != kPmCancelToList) return false;
    // The wait's message closes first.
    if (NetCommonDlg_IsShown() && NetCommonDlg_Update()) return true;
    const int32_t mode = cancelMode_;
    cancelMode_ = kPmCancelNone;
    if (mode == kPmCancelToRoot) {
        ReturnToRoot();
        return true;
    }
    NetCommonDlg_Close();
    NetSessionSearch_RequestStop();
    roomList_.CloseBack();
    state_ = kPmRoomList;
    return true;
}

bool NetPlayerMatchController::WaitFrame(int32_t cancelMode, bool stillRunning) {
    if (cancelMode_ == kPmCancelNone || cancelMode_ == kPmCancelAllowed) NetCommonDlg_Update();
    frameCounter_ = (frameCounter_ + 1) % 60;
    if (ApplyCancel()) return true;
    if (cancelMode_ == kPmCancelAllowed && CheckCancelInput(cancelMode)) return true;
    return stillRunning;
}

// A menu that ended without a decision: cancelled, closed by request or by a
// lost connection, the visit goes back; any other end is a fault.
void NetPlayerMatchController::EndWithoutDecision(bool otherEnd) {
    if (otherEnd) {
        LeaveWithReason(2);
        return;
    }
    exitCode_ = kPmExitBack;
    state_ = kPmDone;
}

void NetPlayerMatchController::StepCreateMenu() {
    if (closeRequest_) createTask_.Cancel();
    if (createTask_.Update()) return;
    const int32_t result = createTask_.result;
    if (result == kPmCreateDecided) {
        const bool tournament = state_ == kPmTournamentCreateMenu;
        activity_ = tournament ? kPmActivityTournament : kPmActivityCreating;
        g_NetSession.modeKind = kNetModeRoom;
        cancelMode_ = kPmCancelAllowed;
        const NetRoomBuildContext context = services_.buildContext ? services_.buildContext() : NetRoomBuildContext();
        const NetRoomCreateEntry& entry = createTask_.entry;
        g_NetRoomSetting = tournament ? NetRoomSetting_BuildTournament(context)
                                      : NetRoomSetting_BuildFromMenu(
                                            services_.createRows ? services_.createRows() : std::vector<int32_t>(),
                                            entry.roomName, entry.comment, context);
        NetLobbySteps_BeginCreate();
        WaitMessage(kPmRowCreateWait);
        state_ = kPmCreating;
        frameCounter_ = 0;
        return;
    }
    EndWithoutDecision(result == kPmCreateOtherEnd);
}

void NetPlayerMatchController::StepSearchMenu() {
    if (closeRequest_) searchTask_.Cancel();
    if (searchTask_.Update()) return;
    const int32_t result = searchTask_.result;
    if (result == kPmSearchDecided) {
        activity_ = state_ == kPmTournamentSearchMenu ? kPmActivityTournament : kPmActivitySearching;
        cancelMode_ = kPmCancelAllowed;
        g_NetSession.modeKind = kNetModeRoom;
        // The room search looks for rooms by the player's answers and
        // keyword; a tournament's asks for any rules.
        NetSearchCondition coded{};
        if (activity_ != kPmActivityTournament)
            for (int32_t i = 0; i < kNetSearchConditionWords; ++i) coded[size_t(i)] = searchTask_.entry.SearchValue(i);
        else
            coded[kPmTournamentRankHigh] = kPmTournamentRankHighValue;
        NetRoomSearch_SetCurrent(coded, searchTask_.entry.SearchName());
        WaitMessage(kPmRowSearchWait);
        state_ = kPmSearchPrepare;
        frameCounter_ = 0;
        return;
    }
    EndWithoutDecision(result == kPmSearchOtherEnd);
}

void NetPlayerMatchController::StepExternalJoin() {
    NetInviteJoin& invite = NetInviteJoin_Get();
    if (NetInviteJoin_Update()) return;
    if (invite.state == kInviteReady) {
        activity_ = kPmActivityJoiningById;
        g_NetSession.modeKind = kNetModeRoom;
        StartJoin();
        return;
    }
    NetPmLeave leave;
    if (!NetPmLeave_ForExternalJoin(invite.result, &leave)) {
        exitCode_ = kPmExitBack;
        state_ = kPmDone;
        return;
    }
    Leave(leave);
}

void NetPlayerMatchController::StepCreating() {
    if (WaitFrame(kPmCancelToRoot, NetLobbySteps_Update())) return;
    if (NetLobbySteps_Get().state != kLobbyFinished) {
        LeaveWithReason(3);
        return;
    }
    BeginRoomSession(activity_ == kPmActivityTournament ? kPmSessionHost | kPmSessionTournament : kPmSessionHost);
}

void NetPlayerMatchController::StepSearchPrepare() {
    if (WaitFrame(kPmCancelToRoot, NetLobby_IsBusyCore())) return;
    NetLobbySteps_BeginPrepare();
    cancelMode_ = kPmCancelAllowed;
    frameCounter_ = 0;
    state_ = kPmSearchStart;
}

void NetPlayerMatchController::StartSearchStep() {
    NetSessionSearch_Reset();
    NetSessionSearch_Restart(0);
    cancelMode_ = kPmCancelAllowed;
}

void NetPlayerMatchController::StepSearchStart() {
    if (WaitFrame(kPmCancelToRoot, NetLobbySteps_Update())) return;
    if (NetLobbySteps_Get().state == kLobbyFailed) {
        LeaveWithReason(4);
        return;
    }
    StartSearchStep();
    state_ = kPmSearching;
}

void NetPlayerMatchController::StepSearching() {
    const bool again = state_ == kPmReSearching;
    if (WaitFrame(kPmCancelToRoot, NetSessionSearch_Update())) return;
    const NetSessionSearch& search = NetSessionSearch_Get();
    if (search.result < 0) {
        Leave(NetPmLeave_ForSearchError(search.result));
        return;
    }
    // The wait's message closes before the list opens.
    if (NetCommonDlg_IsShown()) {
        if (!closingWait_) NetCommonDlg_RequestClose();
        closingWait_ = true;
        if (NetCommonDlg_Update()) return;
    }
    NetCommonDlg_Close();
    closingWait_ = false;
    cancelMode_ = kPmCancelNone;
    if (activity_ == kPmActivityTournament) {
        // A tournament joins the first room found without showing the list.
        roomList_.Open(true);
        if (roomList_.Count() > 0) {
            chosenEntry_ = 0;
            roomList_.DecodeEntry(0);
            NetJoinTarget_Set(PmFoundRoom(roomList_.ResultIndexOf(0)));
            StartJoin();
        } else {
            ShowNoRooms();
        }
        return;
    }
    if (again)
        roomList_.Reopen();
    else
        roomList_.Open(false);
    state_ = kPmRoomList;
}

void NetPlayerMatchController::ShowNoRooms() {
    NetCommonDlg_Close();
    NetCommonDlg_Open(kPmRowNoRoom, kPmMessageLayer, 0);
    state_ = kPmNoRoom;
}

void NetPlayerMatchController::StepNoRoom() {
    if (PmMenuPadPressed(PmReSearchPressed)) {
        if (services_.cue) services_.cue(kPmReSearchCue);
        StartReSearch();
        return;
    }
    if (NetCommonDlg_Update()) return;
    NetCommonDlg_Close();
    ReturnToRoot();
}

void NetPlayerMatchController::StartReSearch() {
    StartSearchStep();
    state_ = kPmReSearching;
    WaitMessage(kPmRowSearchWait);
    frameCounter_ = 0;
}

void NetPlayerMatchController::StepRoomList() {
    roomList_.Update();
    if (roomList_.State() != kPmListFinished) return;
    switch (roomList_.Result()) {
    case kPmListChosen:
        chosenEntry_ = roomList_.Cursor();
        roomList_.Switch().PushResultIn(kPmEventChoose, 0);
        state_ = kPmRoomChosen;
        return;
    case kPmListSearchAgain: StartReSearch(); return;
    default: ReturnToRoot(); return;
    }
}

void NetPlayerMatchController::StepRoomChosen() {
    int32_t kind = 0, value = 0;
    while (roomList_.Switch().ResultIn().Pop(&kind, &value)) {
        if (kind != kPmEventChoose) continue;
        NetJoinTarget_Set(PmFoundRoom(roomList_.ResultIndexOf(chosenEntry_)));
        StartJoin();
        return;
    }
}

void NetPlayerMatchController::StartJoin() {
    // A room's player session is its lobby, which the join enters first: a
    // lobby given from outside names it already, a found room by the join
    // target.
    NetInviteJoin& invite = NetInviteJoin_Get();
    if (activity_ != kPmActivityJoiningById) {
        const std::string target = NetSessionManagers_Get().JoinTarget();
        std::snprintf(invite.sessionId, sizeof invite.sessionId, "%s", target.c_str());
    }
    NetLobbySteps_BeginJoin(kJoinThroughPlayerSession);
    cancelMode_ = kPmCancelAllowed;
    state_ = kPmJoining;
    frameCounter_ = 0;
    WaitMessage(kPmRowJoinWait);
}

// The visit is left, so the online menus' shared card goes back to idle.
void NetPlayerMatchController::RequestClose() {
    closeRequest_ = true;
    NetFourSlotAnim_ResetShared();
}

void NetPlayerMatchController::StepJoining() {
    if (WaitFrame(kPmCancelToRoot, NetLobbySteps_Update())) return;
    if (NetLobbySteps_Get().state == kLobbyFinished) {
        BeginRoomSession(activity_ == kPmActivityTournament ? kPmSessionGuest | kPmSessionTournament : kPmSessionGuest);
        return;
    }
    // A failed join leaves no card of the room's screens behind.
    NetFourSlotAnim_ResetShared();
    bool clearsStoreJoin = false;
    const NetPmLeave leave =
        NetPmLeave_ForJoinError(NetLobbySteps_GetFailedStep(), NetLobbySteps_GetError(), &clearsStoreJoin);
    if (clearsStoreJoin) LaunchLobby_ClearRequest();
    if (chosenEntry_ >= 0) roomList_.MarkFailed(chosenEntry_);
    Leave(leave);
}

void NetPlayerMatchController::BeginRoomSession(int32_t flags) {
    const uint64_t hostId = services_.enterRoom ? services_.enterRoom((flags & kPmSessionHost) != 0) : 0;
    NetLobbyState* lobby = NetLobby_Default();
    // The room's first rule word is its seats beside the two fighters (the
    // create menu's Members row less two); the session takes that many more.
    if (lobby) lobby->Start(flags, g_NetRoomSetting.rule0, hostId);
    cancelMode_ = kPmCancelNone;
    state_ = kPmEntering;
}

void NetPlayerMatchController::StepBackToMenu() {
    frameCounter_ = (frameCounter_ + 1) % 60;
    if (NetLobby_IsBusyCore()) return;
    // A create or join that was cancelled may still have ended in a room:
    // that room is left too before the menu opens.
    if (!leftAfterWork_) {
        leftAfterWork_ = true;
        NetLobby_BeginLeave();
        if (NetLobby_IsBusyCore()) return;
    }
    const int32_t activity = activity_;
    activity_ = kPmActivityNone;
    if (activity != kPmActivityToOnlineTop && NetPm_JoinWaiting()) {
        // The menu is not opened again: the online flow takes the request
        // and joins its lobby.
        Log_Line("player match: a lobby join is asked; the visit ends for it");
        exitCode_ = kPmExitBack;
        state_ = kPmDone;
        return;
    }
    switch (activity) {
    case kPmActivityToOnlineTop:
        exitCode_ = kPmExitToOnlineTop;
        state_ = kPmDone;
        return;
    case kPmActivityCreating: rootChoice_ = kPmRootCreate; break;
    case kPmActivitySearching: rootChoice_ = kPmRootSearch; break;
    case kPmActivityJoiningById:
    case kPmActivityAfterError: break;
    default:
        exitCode_ = kPmExitBack;
        state_ = kPmDone;
        return;
    }
    OpenSubMenu(kPmRequestNone);
}

void NetPlayerMatchController::StepLeaving() {
    // A lobby join asked for meanwhile does not wait for the player to
    // answer the message, unless the message leads to the online top.
    const bool joinFirst = activity_ != kPmActivityToOnlineTop && NetPm_JoinWaiting();
    if (!joinFirst && NetCommonDlg_Update()) return;
    NetCommonDlg_Close();
    ReturnToRoot();
}

int32_t NetPlayerMatchController::RoomOutcome(int32_t overlayResult, NetPmResume* leave) const {
    const NetLobbyState* lobby = NetLobby_Default();
    const bool host = lobby && lobby->IsHost();
    const int32_t network = services_.networkState ? services_.networkState() : 0;
    if (network != 0 && network != kPmNetworkRoomPhaseZero && network != kPmNetworkRoomEnter7) {
        switch (network) {
        case 1: case 2: case 3: case 6: case 7: case 16: case 17:
            *leave = NetPmLeave_ForOutcome(network, host);
            leave->markEntryFailed = network == 6;
            break;
        case kPmNetworkRoomFailed:
            leave->leave = NetPmLeave_ForReason(kPmReasonRoomLost, host);
            leave->markEntryFailed = true;
            break;
        default: leave->leave = NetPmLeave_ForReason(kPmReasonOther, host); break;
        }
        return kPmRoomLost;
    }
    if (overlayResult == kOverlayResultLeave || RemovedByOwner()) return kPmRoomBack;
    const int32_t loss = lobby ? lobby->LinkLossReason() : 0;
    if (loss == kReasonHostLeftByMenu || loss == kReasonGuestLeftByMenu) return kPmRoomBack;
    // The owner gone, the session failed or closed by its host: the room is lost.
    if (!lobby || loss != 0 || lobby->Phase() == kLobbyError || lobby->RoomClosed()) {
        leave->leave = NetPmLeave_ForReason(kPmReasonRoomLost, host);
        return kPmRoomLost;
    }
    // The player answered the room's leave question.
    if (lobby->Phase() == kLobbyClosed) return kPmRoomBack;
    // The battle starts once this machine holds the profiles its sides are
    // built from.
    if (lobby->Phase() >= kLobbyBattleFirst && lobby->Phase() <= kLobbyBattleLast && lobby->HoldsBattleProfiles())
        return kPmRoomBattle;
    if (NetPm_JoinWaiting()) return kPmRoomJoinAsked;
    return kPmRoomStays;
}

// Each other member's line as it changes: its status, grade and ping; and
// each fighter place's ready mark.
void NetPlayerMatchController::LogLineChanges() {
    const NetRoomLines& lines = inRoom_.Lines();
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        const NetRoomMemberLine& line = lines.lines[i];
        const NetRoomMemberLine& was = loggedLines_.lines[i];
        if (line.kind == was.kind && line.slot == was.slot && line.status == was.status && line.grade == was.grade)
            continue;
        if (line.kind == kMemberLineMember && !line.local)
            Log_Line("player match: room line %zu: member %d, status %d, grade %d, ping %d ms", i, line.slot,
                     line.status, line.grade, line.pingMs);
        else if (was.kind == kMemberLineMember && !was.local && line.kind != kMemberLineMember)
            Log_Line("player match: room line %zu: member %d is gone", i, was.slot);
    }
    for (size_t side = 0; side < 2; ++side) {
        const NetRoomFighterLine& fighter = lines.fighters[side];
        if (fighter.readyStatus != loggedLines_.fighters[side].readyStatus && fighter.readyStatus != 0)
            Log_Line("player match: fighter %zu (member %d) is %s", side, fighter.member,
                     fighter.readyStatus == 2 ? "ready" : "not ready");
    }
    loggedLines_ = lines;
}

bool NetPm_JoinWaiting() {
    NetService* service = NetLink_Service();
    return service && service->IsWaitingForJoin();
}

// The owner's removal of this member: the joined room ends with the
// removal's code.
bool NetPlayerMatchController::RemovedByOwner() {
    NetService* service = NetLink_Service();
    if (!service) return false;
    NetRoomLockHold hold(service->Room());
    return service->Room().state == kNetRoomFailed && service->Room().error == kRoomRequestGone;
}

// The room screen's frame: the room menu over it (opened by a press of its
// button), the member lines, and whether the room is left or its battle
// starts.
void NetPlayerMatchController::StepInRoom() {
    NetOverlayMenu_ResetPanels();
    const int32_t overlayResult = NetOverlayMenu_Update(true, true, 1, false);
    const NetLobbyState* lobby = NetLobby_Default();
    const ConnectSessionMembers* connections = services_.connections ? services_.connections() : nullptr;
    const NetRoomLinesSource source = lobby ? NetRoomLines_FromLobby(*lobby, connections) : NetRoomLinesSource();
    inRoom_.Step(source);
    LogLineChanges();
    StepRoomView(source);
    if (!inRoom_.Leaving()) {
        roomLeave_ = NetPmResume();
        roomOutcome_ = RoomOutcome(overlayResult, &roomLeave_);
        if (roomOutcome_ == kPmRoomStays) {
            StepRoomNotice();
            return;
        }
        if (askingLeave_) NetCommonDlg_Close();
        askingLeave_ = false;
        if (roomOutcome_ == kPmRoomJoinAsked) {
            // The room's menu, open or not, goes with the room.
            Log_Line("player match: a lobby join is asked; the room is left for it");
            NetOverlayMenu_Reset();
        }
        if (roomOutcome_ == kPmRoomBattle) {
            Log_Line("player match: the room battle starts");
            exitCode_ = kPmExitRoomBattle;
            state_ = kPmDone;
            return;
        }
        // The room screen closes before the message shows.
        inRoom_.BeginLeave();
        return;
    }
    if (!inRoom_.Finished()) return;
    if (roomOutcome_ == kPmRoomBack || roomOutcome_ == kPmRoomJoinAsked) {
        ReturnToRoot();
        return;
    }
    if (roomLeave_.markEntryFailed && chosenEntry_ >= 0) roomList_.MarkFailed(chosenEntry_);
    // The visit's reason chooses the message; the room session's own reason
    // (its host gone silent, a player lost) says what happened to the room.
    const NetLobbyState* session = NetLobby_Default();
    const int32_t loss = session ? session->LinkLossReason() : 0;
    if (loss != 0)
        Log_Line("player match: the room is lost (reason %d), the room session's reason %d", roomLeave_.leave.reason,
                 loss);
    else
        Log_Line("player match: the room is lost (reason %d)", roomLeave_.leave.reason);
    Leave(roomLeave_.leave);
}

// The room's view fades away while the room's overlays or its battle hide
// it; a room battle's results show over the fighters' sides once the room
// screen is up again after it.
void NetPlayerMatchController::StepRoomView(const NetRoomLinesSource& order) {
    NetRoomMemberScreen* screen = services_.roomScreen ? services_.roomScreen() : nullptr;
    if (!screen || screen->state != kRoomScreenShown) return;
    const NetLobbyState* lobby = NetLobby_Default();
    NetRoomViewFadeInput input;
    input.viewReady = lobby != nullptr && !inRoom_.Leaving();
    input.hidesView = NetOverlayMenu_Shown() || NetOverlayMenu_ScreenWindowOpen() || NetCommonDlg_IsShown() ||
                      (lobby && lobby->Phase() >= kLobbyBattleFirst && lobby->Phase() <= kLobbyBattleLast);
    viewFade_.Step(input);
    const NetRoomViewEvents events = viewFade_.TakeEvents();
    if (events.hidden) Log_Line("player match: the room's view is hidden");
    if (events.shown) Log_Line("player match: the room's view shows");
    StepPeerLine(order, screen);
    for (NetRoomSlotResult& slot : slotResults_) {
        const int32_t before = slot.State();
        slot.Step(results_, order, screen);
        if (before == kSlotResultWaiting && slot.State() == kSlotResultShowing)
            Log_Line("player match: member %d's battle result shows", slot.Member());
    }
}

// While this machine is one of the two fighters and the room waits for
// their battle, the other one is pinged every frame and its line shows over
// its name plate.
void NetPlayerMatchController::StepPeerLine(const NetRoomLinesSource& order, NetRoomMemberScreen* screen) {
    NetRoomPingLink link;
    if (NetService* service = NetLink_Service()) {
        link.send = [service](const ConnectSessionMember& peer) { service->SendPing(peer); };
        link.reset = [service] { service->ResetPingLocked(); };
        link.pings = &service->Pings();
    }
    const NetRoomPingDisplay ping = pingWatch_.Step(order, link);
    screen->peerLine = {ping.valid, ping.peerSide, ping.grade,
                        ping.RoundTripMs()};
    const int32_t grade = ping.valid ? ping.grade : -1;
    if (grade == loggedPeerGrade_) return;
    loggedPeerGrade_ = grade;
    if (ping.valid)
        Log_Line("player match: the line to fighter %d (member %d): grade %d, round trip %d us", ping.peerSide,
                 ping.peerMember, ping.grade, ping.roundTrip);
}

int32_t NetPm_RoomNoticeRow(int32_t subKind) {
    switch (subKind) {
    case 2: return kPmRowBattleOver;
    case 3: return kPmRowPlaceGivenUp;
    case 5:
    case 7: return kPmRowBattleNotStarted;
    case 6: return kPmRowBattleBrokenOff;
    default: return -1;
    }
}

void NetPlayerMatchController::StepRoomNotice() {
    StepLeaveQuestion();
    NetLobbyState* lobby = NetLobby_Default();
    const int32_t subKind = lobby ? lobby->MatchSubState() : kLobbySubNone;
    if (const int32_t row = NetPm_RoomNoticeRow(subKind); row >= 0) {
        // Shown once; the room goes on to its wait at once, the notice
        // staying up until the player answers it or the wait ends.
        if (noticeSubKind_ != subKind) {
            noticeSubKind_ = subKind;
            NetCommonDlg_Close();
            NetCommonDlg_Open(row, kPmRoomQuestionLayer, 0);
            Log_Line("player match: the room's notice %d shows", row);
            lobby->AnswerSubState(1);
        }
        if (NetCommonDlg_IsOpen() && !NetCommonDlg_Update()) NetCommonDlg_Close();
        return;
    }
    if (subKind == kLobbySubAnswered) {
        if (NetCommonDlg_IsOpen() && !NetCommonDlg_Update()) NetCommonDlg_Close();
        return;
    }
    if (subKind == kLobbySubAnswerDone) {
        // The wait is over: a notice still up closes, then the room goes on.
        if (noticeSubKind_ == kPmNoticeOver) return;
        if (noticeSubKind_ != subKind) {
            noticeSubKind_ = subKind;
            if (NetCommonDlg_IsOpen()) NetCommonDlg_RequestClose();
        }
        if (NetCommonDlg_IsOpen() && NetCommonDlg_Update()) return;
        NetCommonDlg_Close();
        Log_Line("player match: the room's notice is over");
        lobby->AnswerSubState(1);
        noticeSubKind_ = kPmNoticeOver;
        return;
    }
    if (subKind != kLobbySubLeaveAsk) noticeSubKind_ = subKind;
}

// The player cancelled in the room: the room asks whether to leave, and the
// answer (1 only for yes) goes back to the room's session.
void NetPlayerMatchController::StepLeaveQuestion() {
    NetLobbyState* lobby = NetLobby_Default();
    if (!lobby || lobby->MatchSubState() != kLobbySubLeaveAsk) {
        askingLeave_ = false;
        return;
    }
    if (!askingLeave_) {
        askingLeave_ = true;
        NetCommonDlg_Close();
        NetCommonDlg_Open(lobby->IsHost() ? kPmRowLeaveAskHost : kPmRowLeaveAskGuest, kPmRoomQuestionLayer, 0);
    }
    if (NetCommonDlg_Update()) return;
    const CSceneMessageDlg* dialog = NetCommonDlg_Scene();
    const int32_t answer = dialog && dialog->result == kDlgResultAccepted ? 1 : 0;
    NetCommonDlg_Close();
    askingLeave_ = false;
    Log_Line("player match: the room's leave question answered %d", answer);
    lobby->AnswerSubState(answer);
}
