#include "online/rooms/training_road.h"

#include "battle/loop/pause_pre_step.h"
#include "flow/scene_fade.h"
#include "net/net_online_data.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "net/rooms/train_wait.h"
#include "online/res/resource_record.h"
#include "online/res/online_csv.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/room_join_check.h"
#include "platform/os/log.h"
#include "services/online_status.h"
#include "services/webapi_request.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_manager.h"
#include "training/training_menu.h"

namespace {

// The notice's first line: "An opponent was found."
constexpr int32_t kNoticeRow = 2;
// The fade of a ready match: black over training, above its menus.
constexpr int32_t kFadeLayer = 1000;

struct Road {
    int32_t kind = kTrainingRoadOff;
    int32_t matchKind = kNetRoomMatchCasual;
    bool leaveAsked = false;
    bool training = false;
    bool matched = false;
    bool returning = false;
    NetTrainingSeek seek;
    NetRoomProcessServices services;
} g_road;

template <typename F, typename... Args>
auto Ask(const F& f, Args... args) {
    using R = decltype(f(args...));
    return f ? f(args...) : R();
}

// The first found room whose rules let this player in, or -1. The line to
// its owner is not measured while training, so a room that limits the line
// is passed over.
int32_t JoinableRoom(const NetRoomListServices& list) {
    if (!list.rules || !list.owner) return -1;
    const NetOnlineData own = Ask(list.ownRecord);
    const uint64_t account = Ask(list.ownAccount);
    for (int32_t index = 0; index < kSeekRoomsLooked; ++index) {
        const uint64_t owner = list.owner(index);
        if (owner == 0) return -1;
        int32_t code = 0;
        if (NetRoomJoin_Check(list.rules(index), NetRoomLineState(), own, account, &code)) return index;
    }
    return -1;
}

void Pause(NetTrainingSeek& seek) {
    seek.state = kSeekPausing;
    seek.frames = 0;
}

void LeaveRoom(NetTrainingSeek& seek, const NetRoomProcessServices& services) {
    if (services.resetSession) services.resetSession();
    seek.state = kSeekLeaving;
    seek.frames = 0;
}

void HostWaits(NetTrainingSeek& seek, const NetRoomProcessServices& services) {
    if (services.beginConnect) services.beginConnect(0);
    seek.state = kSeekHostWaiting;
    seek.frames = 0;
}

// The connect step of a guest joining a room (connecting) or of a host's
// room waiting (host waiting); connected, either side goes on. A guest's
// setting up that ends in anything else (the owner gone, no answer, a
// refusal) leaves that room; a host's room waits again when nobody came or
// the opponent went, and is left and made anew when the connection failed.
bool StepConnect(NetTrainingSeek& seek, const NetRoomProcessServices& services) {
    const NetRoomConnectPoll poll = services.pollConnect ? services.pollConnect() : NetRoomConnectPoll();
    NetRoomConnection connection;
    NetRoomConnection_Poll(connection, poll.phase, poll.subResult, poll.errorCode, !seek.host);
    if (connection.state == kNetConnectConnected) {
        if (seek.state != kSeekConnected)
            Log_Line("training wait: connected to the %s", seek.host ? "opponent" : "room's owner");
        seek.state = kSeekConnected;
        return true;
    }
    if (connection.state == kNetConnectWaiting && seek.state != kSeekConnected) return false;
    Log_Line("training wait: the room's connection ended (state %d); %s", connection.state,
             seek.host ? "the room waits again" : "looking again");
    if (seek.host && connection.state != kNetConnectFailed) {
        seek.state = kSeekHostSettling;
        seek.frames = 0;
        return false;
    }
    LeaveRoom(seek, services);
    return false;
}

// A network loss the wait's link check found ends training: true once it
// did.
bool LeftForLostNetwork() {
    if (g_NetAbortCode == 0) return false;
    Log_Line("training wait: the network was lost (%d); back to the online menus", g_NetAbortCode);
    NetTrainingRoad_LeaveTraining();
    return true;
}

// The visit's wait: a match is ready once the player, told of the
// opponent, went on.
int32_t PollMatch() {
    if (LeftForLostNetwork()) return 0;
    if (!NetTrainingSeek_Step(g_road.seek, g_road.services)) {
        // A connection lost under the notice takes it away.
        if (g_NetTrainWait.noticeState != 0) {
            NetTrainWait_HideMessage();
            NetTrainWait_ClearNotice();
        }
        return 0;
    }
    if (!NetTrainWait_Notice()) return 0;
    Log_Line("training wait: the player goes on to the match");
    g_road.matched = true;
    return 1;
}

// The room member's wait: the member is needed for the room's battle once
// it holds a fighter's place in the room's order of play and the other
// fighter is ready; training then fades out and the member goes back into
// the room.
int32_t PollRoomBattle() {
    if (LeftForLostNetwork()) return 0;
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    const NetRoomBattleRecord order = lobby->PlayOrder();
    const int32_t at = NetRoomQueue_PositionOf(order, lobby->SelfIndex());
    if ((at != 0 && at != 1) || order.ready[1 - at] != 1) return 0;
    Log_Line("training wait: the room's battle needs this member; back into the room");
    return 1;
}

const char* NoticeText(int32_t index) {
    if (index != 0) return nullptr;
    return g_NetMenuRes.Text(kNetRankMatchText, kNoticeRow);
}

// The link as the wait's check reads it: 3 the service faulted, 1 the link
// lost, 2 signed out of the service; 0 while it stands. Without an open
// link, the process's status flags that the link's service reads.
int32_t LinkState() {
    if (const NetService* service = NetLink_Service()) return service->GetLinkState();
    const NetOnlineStatus& status = NetOnlineStatus_Get();
    if (status.serviceFault || status.serviceFault2) return 3;
    if (status.linkStatus & kNetStatusLost) return 1;
    if (NetServiceStatus_Word() & kNetStatusLost) return 2;
    return 0;
}

void InstallWait(int32_t (*poll)()) {
    NetTrainWaitServices wait = NetTrainWait_Services();
    wait.linkState = LinkState;
    wait.pollMatch = poll;
    wait.text = NoticeText;
    wait.playSe = [](int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); };
    wait.startFade = [](int32_t frames) {
        g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
        g_SceneFade.layer = kFadeLayer;
        SceneFade_FadeOut(frames);
    };
    wait.stepFade = [] {
        if (SceneFade_Update()) return false;
        NetTrainingRoad_LeaveTraining();
        return true;
    };
    wait.drawFade = SceneFade_Draw;
    NetTrainWait_SetServices(std::move(wait));
}

int32_t MenuNetWait() {
    if (g_road.kind != kTrainingRoadVisit || !g_road.training) return 0;
    return g_road.matchKind == kNetRoomMatchRank ? 2 : 1;
}

bool MenuInRoom() { return g_road.kind == kTrainingRoadRoom && g_road.training; }

void InstallMenu() {
    TrainingMenuServices menu = TrainingMenu_Services();
    menu.netWaitMatch = MenuNetWait;
    menu.playerMatchRoom = MenuInRoom;
    menu.netWaitExit = NetTrainingRoad_LeaveTraining;
    TrainingMenu_SetServices(menu);
}

// The banner's inputs while a road runs: those of the source it replaced
// (an online battle shows none; a room this player belongs to shows its
// banner), and the road's own while training runs.
NetModeBannerSource g_bannerSource = nullptr;

NetModeBannerInputs BannerInputs() {
    NetModeBannerInputs in = g_bannerSource ? g_bannerSource() : NetModeBannerInputs();
    NetTrainingRoad_FillBanner(in);
    return in;
}

}  // namespace

void NetTrainingSeek_Begin(NetTrainingSeek& seek) {
    seek = NetTrainingSeek();
    seek.state = kSeekSearching;
}

void NetTrainingSeek_BeginHost(NetTrainingSeek& seek) {
    seek = NetTrainingSeek();
    seek.host = true;
    seek.state = kSeekHostWaiting;
}

bool NetTrainingSeek_Step(NetTrainingSeek& seek, const NetRoomProcessServices& services) {
    const NetRoomListServices& list = services.list;
    switch (seek.state) {
    case kSeekSearching: {
        if (seek.frames++ == 0) {
            if (list.beginSearch) list.beginSearch();
            return false;
        }
        const int32_t status = list.stepSearch ? list.stepSearch() : kNetRoomOpDone;
        if (status == kNetRoomOpRunning) return false;
        seek.joinIndex = status == kNetRoomOpDone ? JoinableRoom(list) : -1;
        if (seek.joinIndex < 0) {
            Pause(seek);
            return false;
        }
        if (services.beginJoin) services.beginJoin(seek.joinIndex);
        Log_Line("training wait: joining found room %d", seek.joinIndex);
        seek.state = kSeekJoining;
        return false;
    }
    case kSeekPausing:
        if (++seek.frames < kSeekPauseFrames) return false;
        if (!seek.host) {
            NetTrainingSeek_Begin(seek);
            return false;
        }
        seek.state = kSeekHosting;
        seek.frames = 0;
        return false;
    case kSeekJoining: {
        const int32_t status = services.stepOperation ? services.stepOperation() : kNetRoomOpDone;
        if (status == kNetRoomOpRunning) return false;
        if (status != kNetRoomOpDone) {
            LeaveRoom(seek, services);
            return false;
        }
        if (services.beginConnect) services.beginConnect(1);
        seek.state = kSeekConnecting;
        return false;
    }
    case kSeekConnecting:
    case kSeekConnected:
    case kSeekHostWaiting: return StepConnect(seek, services);
    case kSeekLeaving:
        if (services.sessionIdle && !services.sessionIdle()) return false;
        Pause(seek);
        return false;
    case kSeekHosting: {
        if (seek.frames++ == 0) {
            if (services.beginHosting) services.beginHosting();
            Log_Line("training wait: the host's room is made again");
            return false;
        }
        const int32_t status = services.stepOperation ? services.stepOperation() : kNetRoomOpDone;
        if (status == kNetRoomOpRunning) return false;
        if (status != kNetRoomOpDone) {
            LeaveRoom(seek, services);
            return false;
        }
        HostWaits(seek, services);
        return false;
    }
    case kSeekHostSettling:
        if (services.sessionIdle && !services.sessionIdle()) return false;
        HostWaits(seek, services);
        return false;
    default: return false;
    }
}

void NetTrainingRoad_BeginVisit(int32_t matchKind) {
    NetTrainingRoad_Reset();
    g_road.kind = kTrainingRoadVisit;
    g_road.matchKind = matchKind == kNetRoomMatchRank ? kNetRoomMatchRank : kNetRoomMatchCasual;
    g_road.leaveAsked = true;
    g_road.seek.host = NetRoomVisit_TrainingSide() == 0;
    g_road.services = NetRoomProcess_GameServices();
    Log_Line("training wait: a %s visit's %s leaves for training", matchKind == kNetRoomMatchRank ? "rank" : "casual",
             g_road.seek.host ? "host" : "guest");
}

void NetTrainingRoad_BeginRoom() {
    NetTrainingRoad_Reset();
    g_road.kind = kTrainingRoadRoom;
    g_road.leaveAsked = true;
    Log_Line("training wait: a room member leaves for training and stays in the room");
}

bool NetTrainingRoad_LeaveAsked() { return g_road.leaveAsked; }

void NetTrainingRoad_Leaving() {
    g_road.leaveAsked = false;
    g_road.training = true;
    InstallMenu();
    if (NetModeBanner_InputSource() != BannerInputs) {
        g_bannerSource = NetModeBanner_InputSource();
        NetModeBanner_SetInputSource(BannerInputs);
    }
    InstallWait(g_road.kind == kTrainingRoadVisit ? PollMatch : PollRoomBattle);
    g_NetAbortCode = 0;
    NetTrainWait_Start();
    NetTrainWait_BeginSearching();
    if (g_road.kind != kTrainingRoadVisit) return;
    if (g_road.seek.host)
        NetTrainingSeek_BeginHost(g_road.seek);
    else
        NetTrainingSeek_Begin(g_road.seek);
}

int32_t NetTrainingRoad_Kind() { return g_road.training ? g_road.kind : kTrainingRoadOff; }

void NetTrainingRoad_LeaveTraining() {
    if (!g_road.training) return;
    g_road.training = false;
    g_road.returning = true;
    // Left by its exit: the visit's room found meanwhile is left.
    if (g_road.kind == kTrainingRoadVisit && !g_road.matched && g_road.seek.state != kSeekOff &&
        g_road.services.resetSession)
        g_road.services.resetSession();
    g_road.seek = NetTrainingSeek();
    NetTrainWait_Reset();
    // A lost network's code has been acted on: the menus take it up.
    g_NetAbortCode = 0;
    Log_Line("training wait: training is left for the online menus%s", g_road.matched ? " and the match" : "");
    BtlPause_LeaveFor(kSceneOnlineMenu, kEnteredJust);
}

NetTrainingReturn NetTrainingRoad_TakeReturn() {
    NetTrainingReturn back;
    if (!g_road.returning) return back;
    back.kind = g_road.kind;
    back.matchKind = g_road.matchKind;
    back.matched = g_road.matched;
    NetTrainingRoad_Reset();
    return back;
}

void NetTrainingRoad_FillBanner(NetModeBannerInputs& in) {
    if (!g_road.training) return;
    if (g_road.kind == kTrainingRoadVisit) {
        in.trainingWait = true;
        // The banner names the host's wait apart from the guest's.
        in.networkMode = g_road.seek.host ? 2 : 1;
        // The search runs while the link does.
        in.trainingConnection = 2;
    } else {
        in.roomFlag = true;
    }
}

void NetTrainingRoad_Reset() {
    g_road = Road();
    NetTrainWait_Reset();
}

const NetTrainingSeek& NetTrainingRoad_Seek() { return g_road.seek; }
