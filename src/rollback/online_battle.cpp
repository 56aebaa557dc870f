#include "rollback/online_battle.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <memory>

#include "battle/loop/round_intro.h"
#include "battle/records/game_settings.h"
#include "chara/objects/object_pools.h"
#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/select_records.h"
#include "net/online_link.h"
#include "platform/gpu/window.h"
#include "platform/os/log.h"
#include "rollback/btl_state.h"
#include "rollback/btl_state_buffers.h"
#include "rollback/net_rollback.h"
#include "rollback/rollback_platform.h"
#include "shell/command_line.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "sound/sound_history.h"
#include "sound/sync_rand.h"

namespace {

enum class Phase { Off, Open, Handshake, Playing, Ended };

struct OnlineBattle {
    Phase phase = Phase::Off;
    OnlineBattleRequest request;
    std::unique_ptr<OnlineLink> link;
    bool battleSeen = false;
    bool fightSeen = false;
    bool decidedSeen = false;
    int32_t endFrames = 0;
    size_t nextScreenshot = 0;
};
OnlineBattle g_online;

[[noreturn]] void Refuse(const char* why) {
    Log_Line("online: %s", why);
    Log_StopFile();
    std::_Exit(kExitOnlineRefused);
}

void LogConfirmed(int32_t frame, uint32_t checksum) {
    Log_Line("online: confirmed frame %d checksum %08x", frame, checksum);
}

bool SetUpBattle() {
    const OnlineMatchSetup& setup = g_online.request.setup;
    const CharaSelLoadResult load = CharaSel_LoadVersus(setup.chara, setup.color, setup.control);
    if (!load.ok) {
        Log_Line("online: the battle data of the set-up did not load: %s", load.message.c_str());
        return false;
    }
    CharaSel_FinishBattleData();
    g_GameSetting.vsRounds = setup.rounds;
    g_NetSession = NetSessionState();
    g_NetSession.onlineBattle = 1;
    g_NetSession.modeKind = kNetModeRanked;
    g_NetSession.onlineState = 2;  // the set-up's own rule
    g_NetSession.localSide = g_online.request.side;
    g_NetSession.remoteSide = 1 - g_online.request.side;
    g_NetSession.sharedSeed = setup.seed;
    // The boot seeded the generators from its own clock, which the two
    // machines do not share; the match's seed makes them draw alike.
    SyncRand_SeedAll(setup.seed);
    g_OnlineMatchSetting.rounds = setup.rounds;
    return true;
}

void StartBattle() {
    if (!SetUpBattle()) Refuse("the battle could not be set up; not starting");
    NetRollback_SetTunnel(&g_online.link->Tunnel());
    NetRollback_SetConfirmedSink(LogConfirmed);
    const uint64_t peer = g_online.request.peer.id;
    NetRollbackPeer host;
    NetRollbackPeer_Set(host, "0.0.0.0", kNetRollbackDefaultPort, uint32_t(peer), uint32_t(peer >> 32));
    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, g_online.request.side, g_online.request.frameDelay, 0, host, nullptr, 0);
    NetRollbackStarter starter;
    if (NetRollbackStarter_Run(starter, &request) != GGPO_OK) Refuse("the rollback session did not start");
    Log_Line("online: playing side %d against peer %" PRIu64 " (%s)", g_online.request.side, peer,
             OnlineMatchSetup_Text(g_online.request.setup).c_str());
    Scene_Change(kSceneVsScreen);
    g_online.phase = Phase::Playing;
}

void LogEndState() {
    uint8_t* buffer = BtlStateBuffers_Take();
    if (!buffer) return;
    const size_t length = BtlState_Save(true, buffer, kBtlStateBufferBytes);
    const PLAYER_DATA* fighters = g_BtlPlayerPool;
    Log_Line("online: the battle ended after frame %d, state checksum %08x, life %d/%d and %d/%d, %d rollbacks",
             NetRollback_ConfirmedFrame(), Rollback_Checksum(buffer, length), fighters[0].hp, fighters[0].hpMax,
             fighters[1].hp, fighters[1].hpMax, SoundHistory_RollbackCount());
    BtlStateBuffers_Give(buffer);
}

void StepPlaying() {
    const bool inBattle = g_SceneState.scene == kSceneBattle;
    if (inBattle) {
        g_online.battleSeen = true;
        if (!g_online.fightSeen && g_BtlRoundFlow.phase == kFlowFight) {
            g_online.fightSeen = true;
            Log_Line("online: the fight begins at battle frame %d", NetRollback_ConfirmedFrame());
        }
        if (g_online.fightSeen && !g_online.decidedSeen && (g_BtlPlayerPool[0].hp <= 0 || g_BtlPlayerPool[1].hp <= 0)) {
            g_online.decidedSeen = true;
            Log_Line("online: a fighter is down by battle frame %d", NetRollback_ConfirmedFrame());
        }
        return;  // the battle loop polls and steps the session
    }
    if (g_online.battleSeen && g_online.phase == Phase::Playing) {
        NetRollback_Halt();
        LogEndState();
        g_online.phase = Phase::Ended;
    }
    NetRollback_Poll(false);
    if (g_online.phase == Phase::Ended && g_SceneState.scene == kSceneWinDemo && ++g_online.endFrames >= kOnlineEndFrames) {
        Log_Line("online: the match is over");
        g_FrameLoop.continueFlag = 0;
    }
}

}  // namespace

bool OnlineBattle_FromCommandLine(const CommandLine& commandLine, OnlineBattleRequest* out, std::string* error) {
    error->clear();
    if (commandLine.onlineSide < 0) {
        if (!commandLine.onlinePeer.empty() || !commandLine.onlineMatch.empty())
            *error = "talvorin: --peer and --match need --online-side 0 or 1";
        return false;
    }
    OnlineBattleRequest request;
    request.side = commandLine.onlineSide;
    request.frameDelay = commandLine.frameDelay;
    request.screenshotFrames = commandLine.battleScreenshotFrames;
    std::vector<PeerEntry> peers;
    std::string problem;
    if (commandLine.localPort == 0) problem = "--online-side needs --local-port N";
    else if (commandLine.onlinePeer.empty()) problem = "--online-side needs --peer ID@HOST:PORT";
    else if (!PeerTable_Parse(commandLine.onlinePeer, &peers, &problem) || peers.size() != 1)
        problem = "--peer takes one ID@HOST:PORT such as 2@127.0.0.1:47002" + (problem.empty() ? "" : ": " + problem);
    else if (!OnlineMatchSetup_Parse(commandLine.onlineMatch, &request.setup, &problem))
        problem = "--match: " + problem;
    request.localId = uint64_t(request.side + 1);
    if (problem.empty() && !commandLine.onlineId.empty()) {
        std::vector<PeerEntry> own;
        if (!PeerTable_Parse(commandLine.onlineId + "@127.0.0.1:1", &own, &problem) || own.size() != 1)
            problem = "--online-id takes a number such as 1 or 0x0110000100000001";
        else
            request.localId = own[0].id;
    }
    if (problem.empty() && !peers.empty() && peers[0].id == request.localId)
        problem = "--peer names this machine's own id; give the other machine's";
    if (!problem.empty()) {
        *error = "talvorin: " + problem;
        return false;
    }
    request.peer = peers[0];
    request.bind.port = uint16_t(commandLine.localPort);
    *out = request;
    return true;
}

void OnlineBattle_Request(const OnlineBattleRequest& request) {
    g_online = OnlineBattle();
    g_online.request = request;
    std::sort(g_online.request.screenshotFrames.begin(), g_online.request.screenshotFrames.end());
    g_online.phase = Phase::Open;
}

bool OnlineBattle_Requested() { return g_online.phase != Phase::Off; }

namespace {
// Without a window nobody watches: only the frames of the battle screenshots
// asked for are drawn, which keeps a headless match at full speed.
void DecideDrawing() {
    if (!GpuVideo_IsHeadless()) return;
    const std::vector<int64_t>& frames = g_online.request.screenshotFrames;
    const bool shotNear = g_online.nextScreenshot < frames.size() &&
                          frames[g_online.nextScreenshot] - NetRollback_ConfirmedFrame() <= 1;
    if (!shotNear) g_FrameLoop.skipMode = kSkipDraw;
}
}  // namespace

void OnlineBattle_FrameUpdate() {
    // The wake-up and its load go on drawn, as in any run.
    if (g_online.phase == Phase::Playing || g_online.phase == Phase::Ended) DecideDrawing();
    switch (g_online.phase) {
    case Phase::Off: return;
    case Phase::Open: {
        g_online.link = std::make_unique<OnlineLink>();
        OnlineLinkConfig config;
        config.localId = g_online.request.localId;
        config.bind = g_online.request.bind;
        config.peer = g_online.request.peer;
        config.matchText = OnlineMatchSetup_Text(g_online.request.setup);
        std::string error;
        if (!g_online.link->Open(config, &error)) Refuse(("the network could not be opened: " + error).c_str());
        Log_Line("online: side %d on %s waiting for peer %" PRIu64 " at %s", g_online.request.side,
                 PeerEndpoint_Text(config.bind).c_str(), config.peer.id,
                 PeerEndpoint_Text(config.peer.endpoint).c_str());
        g_online.phase = Phase::Handshake;
        return;
    }
    case Phase::Handshake:
        g_online.link->Tick();
        if (g_online.link->Handshake() == OnlineHandshake::Refused) {
            Log_Line("online: the peer wants another battle: \"%s\"; this side has \"%s\"",
                     g_online.link->PeerText().c_str(), OnlineMatchSetup_Text(g_online.request.setup).c_str());
            Refuse("both sides must give the same --match; not starting");
        }
        // Once the wake-up is over: the boot's logos or the title, which wait.
        if (g_online.link->Handshake() == OnlineHandshake::Ready &&
            (g_SceneState.scene == kSceneBoot || g_SceneState.scene == kSceneTitle))
            StartBattle();
        return;
    case Phase::Playing:
    case Phase::Ended:
        g_online.link->Tick();
        StepPlaying();
        return;
    }
}

void OnlineBattle_AfterScene() {
    std::vector<int64_t>& frames = g_online.request.screenshotFrames;
    if (g_online.phase != Phase::Playing || g_online.nextScreenshot >= frames.size()) return;
    if (NetRollback_ConfirmedFrame() < frames[g_online.nextScreenshot]) return;
    if (NetRollback_ConfirmedFrame() == frames[g_online.nextScreenshot]) {
        Log_Line("online: screenshot of battle frame %d", NetRollback_ConfirmedFrame());
        Hook_Call(g_FrameServices.requestScreenshot);
    }
    ++g_online.nextScreenshot;
}

void OnlineBattle_Reset() {
    NetRollback_Close();
    NetRollback_SetTunnel(nullptr);
    NetRollback_SetConfirmedSink(nullptr);
    if (g_online.link) g_online.link->Close();
    g_online = OnlineBattle();
}
