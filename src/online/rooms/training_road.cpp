#include "online/rooms/training_road.h"

#include "battle/loop/pause_pre_step.h"
#include "flow/scene_fade.h"
#include "net/net_online_data.h"
#include "net/rooms/train_wait.h"
#include "online/res/resource_record.h"
#include "online/res/online_csv.h"
#include "online/rooms/room_join_check.h"
#include "platform/os/log.h"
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

// The wait's answer to its poll: a match is ready once the player, told of
// the opponent, went on.
int32_t PollMatch() {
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

const char* NoticeText(int32_t index) {
    if (index != 0) return nullptr;
    return g_NetMenuRes.Text(kNetRankMatchText, kNoticeRow);
}

void InstallWait() {
    NetTrainWaitServices wait = NetTrainWait_Services();
    wait.pollMatch = PollMatch;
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
        NetTrainingSeek_Begin(seek);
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
    case kSeekConnected: {
        const NetRoomConnectPoll poll = services.pollConnect ? services.pollConnect() : NetRoomConnectPoll();
        NetRoomConnection connection;
        NetRoomConnection_Poll(connection, poll.phase, poll.subResult, poll.errorCode, true);
        if (connection.state == kNetConnectConnected) {
            if (seek.state != kSeekConnected) Log_Line("training wait: connected to the room's owner");
            seek.state = kSeekConnected;
            return true;
        }
        // Still setting up; anything else (the owner gone, no answer, a
        // refusal) leaves that room and looks for another.
        if (connection.state == kNetConnectWaiting && seek.state == kSeekConnecting) return false;
        Log_Line("training wait: the room's connection ended (state %d); looking again", connection.state);
        LeaveRoom(seek, services);
        return false;
    }
    case kSeekLeaving:
        if (services.sessionIdle && !services.sessionIdle()) return false;
        Pause(seek);
        return false;
    default: return false;
    }
}

void NetTrainingRoad_BeginVisit(int32_t matchKind) {
    NetTrainingRoad_Reset();
    g_road.kind = kTrainingRoadVisit;
    g_road.matchKind = matchKind == kNetRoomMatchRank ? kNetRoomMatchRank : kNetRoomMatchCasual;
    g_road.leaveAsked = true;
    g_road.services = NetRoomProcess_GameServices();
    Log_Line("training wait: a %s visit's guest leaves for training", matchKind == kNetRoomMatchRank ? "rank" : "casual");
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
    if (g_road.kind != kTrainingRoadVisit) return;
    InstallWait();
    NetTrainWait_Start();
    NetTrainWait_BeginSearching();
    NetTrainingSeek_Begin(g_road.seek);
}

int32_t NetTrainingRoad_Kind() { return g_road.training ? g_road.kind : kTrainingRoadOff; }

void NetTrainingRoad_LeaveTraining() {
    if (!g_road.training) return;
    g_road.training = false;
    g_road.returning = true;
    if (g_road.kind == kTrainingRoadVisit) {
        // Left by its exit: the room found meanwhile is left.
        if (!g_road.matched && g_road.seek.state != kSeekOff && g_road.services.resetSession)
            g_road.services.resetSession();
        g_road.seek = NetTrainingSeek();
        NetTrainWait_Reset();
    }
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
        in.networkMode = 1;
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
