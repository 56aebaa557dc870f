#include "rollback/online_battle.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>

#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/records/game_settings.h"
#include "chara/objects/object_pools.h"
#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"
#include "boot/scene_requests.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/select_records.h"
#include "files/frame_pacer.h"
#include "flow/flow_replay_services.h"
#include "flow/vs_screen.h"
#include "flow/win_demo.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/net_battle_result.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "net/online_link.h"
#include "net/operation/online_sign_in.h"
#include "net/postmatch/match_report.h"
#include "net/screens/match_overlays.h"
#include "online/dialogs/net_input_display.h"
#include "online/dialogs/watch_mode.h"
#include "platform/gpu/window.h"
#include "platform/os/clock.h"
#include "platform/os/log.h"
#include "playercard/record/player_result.h"
#include "rollback/btl_state.h"
#include "rollback/btl_state_buffers.h"
#include "rollback/net_rollback.h"
#include "rollback/online_wait_screen.h"
#include "rollback/peer_address_table.h"
#include "rollback/rollback_platform.h"
#include "scene/scene_leave.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"
#include "shell/command_line.h"
#include "shell/frame_step.h"
#include "shell/game_thread.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/sound_history.h"
#include "sound/sync_rand.h"

namespace {

// Lost: the other side was lost during the battle; its notice shows, then
// the game goes back to the title.
// Unmet: no room could be met (or no sign-in had); a dialog says why, then
// the main menu shows and the run ends refused.
// InRoom: met in a room, which waits for its players to be ready; the
// room's battle start names who plays and who watches.
// BackInRoom: the room's battle is over and its room goes back to waiting.
enum class Phase { Off, Open, InRoom, Handshake, Playing, Ended, BackInRoom, Lost, Unmet };

struct OnlineBattle {
    Phase phase = Phase::Off;
    OnlineBattleRequest request;
    std::unique_ptr<OnlineRoom> room;
    // The process's link once the battle has begun on it.
    OnlineLink* link = nullptr;
    bool battleSeen = false;
    bool fightSeen = false;
    bool decidedSeen = false;
    bool rankedResultSeen = false;
    int32_t endFrames = 0;
    size_t nextScreenshot = 0;
    // The session was left before the match ended (the report started).
    bool left = false;
    // The lost battle was left for the title.
    bool battleLeft = false;
    // This machine left the battle: its notice, which runs until this
    // answers false, stands for the lost peer's.
    bool (*leaveNotice)() = nullptr;
    // Frames the game has shown the title or its menu after the lost battle
    // (or the main menu after a room that could not be met).
    int32_t titleFrames = 0;
    // The dialog of a room that could not be met has shown its time.
    bool unmetShown = false;
    bool noticeShotTaken = false;
    // Frames in a row the battle has waited.
    int32_t waitFrames = 0;
    bool waitShotTaken = false;
    // Frames the VS screen has shown, and those it has shown its loaded
    // fighters (for its screenshot).
    int32_t vsFrames = 0;
    int32_t vsLoadedFrames = 0;
    bool vsShotTaken = false;
    // A test's stalls of the battle's frames: every `stallEvery`-th frame
    // sleeps `stallMs`, as a machine busy with other work would.
    int32_t stallEvery = 0;
    int32_t stallMs = 0;
    int32_t stallFrames = 0;
    // The start of the battle's rollback session.
    NetPeerAddressTable peers;
    // A room's battle: its players' names as the lobby service has them,
    // and their room profiles.
    std::string roomNames[2];
    NetRoomMemberInfo roomProfiles[2];
    // A room's battle: every machine of it builds both sides from the room
    // profiles (a casual or rank match takes the records its players
    // exchange).
    bool sidesFromRoom = false;
    // A player-match room's battle of the online menus.
    bool roomBattle = false;
};
OnlineBattle g_online;
// A room battle's player keeps the sides its link exchanged for the
// battle's result, which counts the match from them.
NetOnlineData g_exchangedSides[2];

// The scene a room's member shows while its room is met or waits: nothing
// in it acts on the pad, which reaches only the room's own wait.
int32_t RoomWaitScene() { return 1; }

// A persona name is cut to 20 characters of the game's text.
constexpr size_t kOnlinePlateNameUnits = 20;

[[noreturn]] void Refuse(const char* why) {
    Log_Line("online: %s", why);
    Log_StopFile();
    std::_Exit(kExitOnlineRefused);
}

bool Watching() { return g_online.request.side == kOnlineWatchingSide; }

void LogConfirmed(int32_t frame, uint32_t checksum) {
    Log_Line("online: confirmed frame %d checksum %08x", frame, checksum);
}

// What the confirmed frames show, logged once each at the first frame that
// shows it: the same frames on every machine of the match.
void LogFacts(int32_t frame, uint32_t facts) {
    if (!g_online.fightSeen && (facts & kNetRollbackFactFight)) {
        g_online.fightSeen = true;
        Log_Line("online: the fight begins at battle frame %d", frame);
    }
    if (g_online.fightSeen && !g_online.decidedSeen && (facts & kNetRollbackFactDown)) {
        g_online.decidedSeen = true;
        Log_Line("online: a fighter is down by battle frame %d", frame);
    }
    if (!g_online.rankedResultSeen && (facts & kNetRollbackFactRankedResult)) {
        g_online.rankedResultSeen = true;
        Log_Line("online: the ranked result shows at battle frame %d", frame);
    }
}

void LogEvent(const GGPOEvent& event, uint32_t nowMs) {
    if (event.code == GGPO_EVENTCODE_CONNECTION_INTERRUPTED)
        Log_Line("online: event %d for player %d at %u ms, %d ms before it counts as gone", int32_t(event.code),
                 event.player, nowMs, event.disconnect_timeout);
    else
        Log_Line("online: event %d for player %d at %u ms", int32_t(event.code), event.player, nowMs);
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
    // Watching exists only in room play; a match of two is a lobby match.
    g_NetSession.modeKind = Watching() ? kNetModeRoom : kNetModeRanked;
    OnlineMatchSetup_OnlineState(setup, &g_NetSession.onlineState, &g_NetSession.onlineSubState);
    g_NetSession.localSide = g_online.request.side;
    g_NetSession.remoteSide = Watching() ? 1 : 1 - g_online.request.side;
    // The room's queue: its two fighters first, then who watches.
    g_NetSession.roomPlace = Watching() ? 2 : g_online.request.side;
    g_NetSession.sharedSeed = setup.seed;
    // The boot seeded the generators from its own clock, which the two
    // machines do not share; the match's seed makes them draw alike.
    SyncRand_SeedAll(setup.seed);
    g_OnlineMatchSetting.rounds = setup.rounds;
    NetInputDisp_SetupForMatch();
    return true;
}

// The name both machines show on this player's plate, which the match's
// profile exchange carries to the other: the lobby service's name of a
// player met in a room, else the local profile's (its saved name, or the
// system user's).
void NameLocalPlayer() {
    std::string name;
    const LobbyClient* lobby = StoreSdk_Lobby();
    if (g_online.request.room != OnlineRoomRole::None && lobby)
        name = PersonaName_ToGameText(lobby->PersonaName(), kOnlinePlateNameUnits, false);
    if (name.empty()) name = PlayerResult_GetLocalRecord().displayName;
    NetProfile_SetName(g_NetOnlineLocal, name.c_str());
}

// The battle of the session is the host's: a side that gave none loads it
// now (one that gave one has the same: a different one was refused).
void TakeHostSetup() {
    NetMatchSelection record;
    if (!g_online.link->SetupRecord(&record)) return;
    std::string error;
    OnlineMatchSetup setup;
    if (!OnlineMatchSetup_FromSelection(record, &setup, &error)) Refuse(error.c_str());
    Log_Line("online: the session's battle: %s", OnlineMatchSetup_Text(setup).c_str());
    if (g_online.request.setupGiven) return;
    g_online.request.setup = setup;
    if (!SetUpBattle()) Refuse("the battle could not be set up; not starting");
}

// A room battle's sides, alike on every machine of it; a watcher's plates
// name the players as the lobby service does, as the players name
// themselves.
void BuildRoomSides() {
    std::string names[2];
    for (int32_t side = 0; side < 2; ++side)
        names[side] = PersonaName_ToGameText(g_online.roomNames[side], kOnlinePlateNameUnits, false);
    NetRoomProfile_BuildBattleSides(g_online.roomProfiles, Watching(), names, g_exchangedSides);
}

// The two players' match is a rank match of a lobby session whose tally the
// set-up carries (the online menus would keep it from match to match); the
// online battle flow is entered. A watching machine keeps the tally too, as
// the battle state it shares with its host holds it. The local pad operates
// the online screens.
void BeginSession() {
    // The online menus' match keeps the pad that played the menus.
    if (!g_online.request.menus) NetOverlays_SetOperatingPad(0);
    NetOnlineData_SnapshotPoints(g_NetOnlineLocal);
    if (g_online.sidesFromRoom) BuildRoomSides();
    NetResult_SidesReady();
    NetManager* manager = g_online.link->Manager();
    if (!manager) return;
    std::lock_guard lock(manager->SessionMutex());
    manager->session_wins = {g_online.request.setup.wins[0], g_online.request.setup.wins[1]};
    manager->Relay().online_active = true;
    // The session's clear ends the rollback session; the session reads
    // from it whether the other side was lost.
    manager->Hooks().close_rollback = NetRollback_Close;
    manager->Hooks().remote_lost = NetRollback_RemoteLost;
    if (Watching()) return;
    manager->match_kind = kNetLobbyMatch;
    manager->lobby_mode = !g_online.request.menus || g_online.request.setup.ranked ? kNetLobbyRank : kNetLobbyCasual;
}

// The battle scene runs (or no longer does): the relay's battle-running
// flag that the win banner and the finish notices read. A battle that
// starts clears the notices of the one before it in the session.
void SetBattleRunning(bool running) {
    NetManager* manager = g_online.link->Manager();
    if (!manager) return;
    std::lock_guard lock(manager->SessionMutex());
    NetRelay& relay = manager->Relay();
    relay.battle_running = running;
    if (running) relay.peer_finished = relay.own_acknowledged = false;
}

// The battle's end folded into the online records, once.
void ApplyResult() {
    NetManager* manager = g_online.link->Manager();
    if (!manager) return;
    const BtlRoundState& round = g_BtlRoundState;
    const int32_t winner = round.matchDecided && (round.winner == 0 || round.winner == 1) ? round.winner : -1;
    const OnlineMatchSetup& setup = g_online.request.setup;
    // The result moves ranks and points from the records the players
    // exchanged (a room battle's own sides carry neither).
    if (g_online.sidesFromRoom && !Watching())
        for (int32_t side = 0; side < 2; ++side) g_NetOnlineSide[side] = g_exchangedSides[side];
    NetBattleResult_Apply(*manager, winner, setup.chara[0], setup.chara[1]);
    if (!Watching())
        NetMatchReport_Begin(*g_online.link, g_online.request.localId, setup.chara[g_online.request.side],
                             setup.chara[1 - g_online.request.side]);
    std::lock_guard lock(manager->SessionMutex());
    Log_Line("online: the result counts winner %d; session wins %d/%d, frame-rate grade %d", winner,
             manager->session_wins[0], manager->session_wins[1], g_NetOnlineLocal.stats.grade);
}

// The match is left before its end: the session's leave and the report of
// a match no longer in progress, once. A watcher plays no session.
void LeaveSession() {
    if (g_online.left || Watching()) return;
    g_online.left = true;
    const OnlineMatchSetup& setup = g_online.request.setup;
    NetMatchReport_Leave(*g_online.link, g_online.request.localId, setup.chara[g_online.request.side],
                         setup.chara[1 - g_online.request.side]);
}

// The battle waited for the other side past its limit and stored its end
// code: the session is left (the battle goes on waiting until the rollback
// session says the other side is gone).
void SessionTimedOut() {
    if (g_online.phase != Phase::Playing) return;
    Log_Line("online: the battle waited too long for the other side (end code %d); leaving the session",
             g_BtlProc.netEndCode);
    LeaveSession();
}

// The battle's machines as the peer table's order of play: the two sides
// in member slots and positions 0 and 1, side 0's watchers after them,
// watching. A watcher stands outside the order and connects to position
// 0, the machine it watches. The session's traffic follows the store ids.
NetPeerTableInputs StartInputs() {
    const OnlineBattleRequest& request = g_online.request;
    NetPeerTableInputs inputs;
    inputs.mode = kPeerModeRoom;
    inputs.onlineBattle = true;
    inputs.frameDelay = request.frameDelay;
    inputs.hostSlot = 0;
    const size_t watchers = std::min<size_t>(request.watchers.size(), kNetRollbackMaxSpectators);
    inputs.count = uint16_t(2 + watchers);
    for (uint16_t at = 0; at < inputs.count; ++at) {
        inputs.slots[at] = at;
        inputs.states[at] = at >= 2 ? kPeerTableWatching : 0;
    }
    inputs.ownSlot = Watching() ? kPeerTableNoSlot : uint16_t(request.side);
    inputs.address = [&request](uint16_t slot, NetPeerTableAddress* out) {
        if (slot >= 2) {
            out->id = request.watchers[slot - 2].id;
            return true;
        }
        // The other side's machine (for a watcher: the one it watches).
        if (!Watching() && slot == request.side) return false;
        if (Watching() && slot != 0) return false;
        out->id = request.peer.id;
        return true;
    };
    return inputs;
}

// The rollback session over the link, the session's battle flags, and the
// battle's line in the log; the game then goes through the VS screen into
// the battle.
void StartSession() {
    NetRollback_SetTunnel(&g_online.link->Tunnel());
    NetRollback_SetConfirmedSink(LogConfirmed);
    NetRollback_SetFactSink(LogFacts);
    NetRollback_SetEventSink(LogEvent);
    OnlineWaitScreen_Reset();
    const uint64_t peer = g_online.request.peer.id;
    const int32_t spectatorCount =
        Watching() ? 0 : int32_t(std::min<size_t>(g_online.request.watchers.size(), kNetRollbackMaxSpectators));
    if (g_online.peers.Rebuild(StartInputs()) != GGPO_OK) Refuse("the rollback session did not start");
    Log_Line("online: the rollback session holds this machine's inputs back by %d frames", g_online.request.frameDelay);
    BtlProcServices proc = BtlProc_Services();
    proc.endSessionOnTimeout = SessionTimedOut;
    BtlProc_SetServices(proc);
    BeginSession();
    if (g_online.room) g_online.room->BattleStarted();
    if (Watching()) WatchMode_Start(WatchMode_Context());
    if (Watching())
        Log_Line("online: watching peer %" PRIu64 " (%s)", peer, OnlineMatchSetup_Text(g_online.request.setup).c_str());
    else
        Log_Line("online: playing side %d against peer %" PRIu64 " with %d watching (%s)", g_online.request.side, peer,
                 spectatorCount, OnlineMatchSetup_Text(g_online.request.setup).c_str());
    g_online.phase = Phase::Playing;
}

void StartBattle() {
    StartSession();
    Scene_Change(kSceneVsScreen);
}

}  // namespace

bool OnlineBattle_AddLateWatcher(const PeerEntry& watcher) {
    if (g_online.phase != Phase::Playing || Watching() || g_online.request.side != 0 || !g_online.link) return false;
    if (!g_online.link->SetPeer(watcher)) return false;
    const uint64_t member = watcher.id;
    NetRollbackPeer peer;
    NetRollbackPeer_Set(peer, PeerEndpoint_Text(watcher.endpoint).c_str(), kNetRollbackDefaultPort, uint32_t(member),
                        uint32_t(member >> 32));
    if (NetRollback_AddSpectator(peer) != GGPO_OK) return false;
    g_online.link->AddWatcher(watcher);
    Log_Line("online: member %" PRIu64 " at %s watches the running match from its start", member,
             PeerEndpoint_Text(watcher.endpoint).c_str());
    return true;
}

void OnlineBattle_Leave(bool (*noticeRunning)()) {
    if (g_online.phase != Phase::Playing || g_SceneState.scene != kSceneBattle || !noticeRunning) return;
    Log_Line("online: this machine leaves the battle; it stops");
    NetRollback_Halt();
    LeaveSession();
    OnlineWaitScreen_Reset();
    g_online.leaveNotice = noticeRunning;
    g_online.phase = Phase::Lost;
}

namespace {

void LogEndState() {
    uint8_t* buffer = BtlStateBuffers_Take();
    if (!buffer) return;
    const size_t length = BtlState_Save(true, buffer, kBtlStateBufferBytes);
    const PLAYER_DATA* fighters = g_BtlPlayerPool;
    Log_Line("online: the battle ended after frame %d, state checksum %08x, life %d/%d and %d/%d, %d rollbacks",
             NetRollback_ConfirmedFrame(), BtlState_SharedChecksum(buffer, length), fighters[0].hp, fighters[0].hpMax,
             fighters[1].hp, fighters[1].hpMax, SoundHistory_RollbackCount());
    BtlStateBuffers_Give(buffer);
}

// The run ends itself before the winner demo's post-match menu, so the
// players' recorded match is kept here, as the menu would keep it. A watcher
// keeps the match it watched only when it reserved the replay; its watch
// mode ends here.
void SaveMatchReplay() {
    const FlowReplayServices& replay = FlowReplay_Services();
    const bool wanted = !Watching() || WatchMode_IsReserved();
    WatchMode_End();
    if (!wanted || !Hook_Ask(replay.canSave, false)) return;
    if (Watching()) Log_Line("online: saving the reserved replay of the watched match");
    if (!Hook_Ask(replay.save, false)) Log_Line("online: the match's replay could not be saved");
}

// The other side is gone: the battle stops, the session is left and the
// common dialog says what happened.
void StepLost() {
    g_online.waitFrames = NetRollback_Waiting() ? g_online.waitFrames + 1 : 0;
    if (g_online.waitFrames == kOnlineGiveUpFrames) NetRollback_GiveUp("the other side has not answered for 10 s");
    const int32_t lost = NetRollback_RemoteLost();
    if (lost == 0) return;
    Log_Line("online: %s was lost (%d); the battle stops", Watching() ? "the machine watched" : "the other player",
             lost);
    NetRollback_Halt();
    LeaveSession();
    if (NetManager* manager = g_online.link->Manager()) {
        std::lock_guard lock(manager->SessionMutex());
        Log_Line("online: the session's first problem is %d", manager->first_problem);
    }
    NetCommonDlg_EnsureLoaded();
    // Over the standing battle and its overlays, where the waiting screen
    // showed.
    NetCommonDlg_Open(Watching() ? kOnlineWatchLostRow : kOnlinePeerLostRow, kOnlineWaitTextLayer, 0);
    OnlineWaitScreen_Reset();
    g_online.phase = Phase::Lost;
}

// The lost peer's notice shows for its time; the notice of this machine's
// own leave for as long as it runs.
bool LostNoticeShows() {
    return g_online.leaveNotice ? g_online.leaveNotice() : NetCommonDlg_Wait(kOnlineLostNoticeFrames);
}

// The notice of a lost battle shows for its time and the match's report
// finishes; then the battle is left, the session cleared and the game goes
// back to the title, which hands over to the main menu; a second later the
// run ends. A battle of the online menus goes back to them instead, its
// session state naming the match it returns from (the title hands over).
void StepLostNotice() {
    const bool reported = NetMatchReport_Step();
    if (g_online.battleLeft && g_SceneState.scene != kSceneBattle) {
        if (++g_online.titleFrames < kOnlineTitleFrames) return;
        Log_Line("online: back at the %s", g_SceneState.scene == kSceneMainMenu ? "main menu" : "title");
        g_FrameLoop.continueFlag = 0;
        return;
    }
    if (g_online.battleLeft || LostNoticeShows() || !reported) return;
    g_online.battleLeft = true;
    WatchMode_End();
    LogEndState();
    Log_Line("online: left the battle");
    SetBattleRunning(false);
    // The session's reset ends the rollback session too.
    if (NetManager* manager = g_online.link->Manager()) manager->Reset();
    BtlProc_EndBattle(1);
    if (g_online.request.menus) {
        Log_Line("online: back to the online menus");
        g_online.phase = Phase::Off;
    } else {
        NetSession_ResetOffline();
    }
    Scene_ReturnToTitle();
}

// The other player was lost, or has been silent for longer than the VS
// screen lasts and the battle would wait, while the VS screen waits for its
// word: the handshake is ended here, so the battle begins and says so
// (StepLost).
void ReleaseVsWait() {
    NetManager* manager = g_online.link->Manager();
    if (!manager || g_SceneState.scene != kSceneVsScreen) return;
    bool lost = ++g_online.vsFrames > kOnlineGiveUpFrames;
    for (int32_t i = 0; i < kNetRollbackSlotCount; ++i) {
        const NetRollbackSlot& slot = NetRollback_Slot(i);
        lost = lost || (slot.inUse && slot.kind == kSlotRemote && slot.status == kSlotDisconnected);
    }
    std::lock_guard lock(manager->SessionMutex());
    if (lost && !manager->ready.done) manager->ready.Finish();
}

void StallForTest() {
    if (g_online.stallEvery <= 0 || g_online.stallMs <= 0) return;
    if (++g_online.stallFrames % g_online.stallEvery == 0) Os_SleepMs(g_online.stallMs);
}

OnlineRoomPostMatch g_roomPostMatch;

OnlinePostMatch RoomPostMatchStep() {
    if (!g_online.roomBattle || !g_roomPostMatch.step) return OnlinePostMatch::Free;
    return g_roomPostMatch.step();
}

// The battle of the online menus is over: the winner demo lets go of the
// battle as its own way back does (before its own menu would take a press),
// and the title hands the game over to the menus, whose session state names
// the match they return from; they wait for the match's report. The link
// stays open and signed in.
void BackToMenus() {
    Log_Line("online: back to the online menus");
    g_online.phase = Phase::Off;
    SceneWinDemo_Release();
    SceneWinDemo_ReleaseBattle();
    SceneReq_TitleReturn(kEnteredJust);
}

void StepPlaying() {
    const bool inBattle = g_SceneState.scene == kSceneBattle;
    if (inBattle) StallForTest();
    ReleaseVsWait();
    if (inBattle && g_online.phase == Phase::Playing) {
        OnlineWaitScreen_Update(NetRollback_Waiting());
        StepLost();
    }
    if (g_online.phase == Phase::Lost) return StepLostNotice();
    if (inBattle) {
        if (!g_online.battleSeen) {
            SetBattleRunning(true);
            // The VS screen loaded the menus' fighters, and with them made
            // each side's player records its own way (stamped with this
            // machine's clock): both sides are made again from their online
            // records, as both machines hold them, before the battle's first
            // frame is kept.
            if (g_online.request.menus) NetResult_SidesReady();
        }
        g_online.battleSeen = true;
        if (g_online.phase == Phase::Playing) {
            NetWinBanner_HoldStep();
            FramePacer_PushHistory();
        }
        return;  // the battle loop polls and steps the session
    }
    if (g_online.battleSeen && g_online.phase == Phase::Playing) {
        NetRollback_Halt();
        LogEndState();
        SetBattleRunning(false);
        ApplyResult();
        g_online.phase = Phase::Ended;
    }
    NetRollback_Poll(false);
    // The run ends once the match has been reported; the online menus wait
    // for the report themselves.
    const bool reported = g_online.phase != Phase::Ended || g_online.request.menus || NetMatchReport_Step();
    const int32_t endFrames = g_online.request.menus ? kOnlineMenusEndFrames : kOnlineEndFrames;
    const bool inWinDemo = reported && g_online.phase == Phase::Ended && g_SceneState.scene == kSceneWinDemo;
    // A room's battle: the room asks its fighters in the winner demo first.
    const OnlinePostMatch post = inWinDemo ? RoomPostMatchStep() : OnlinePostMatch::Free;
    const bool over = inWinDemo && ++g_online.endFrames >= endFrames;
    if ((over && post == OnlinePostMatch::Free) || (inWinDemo && post == OnlinePostMatch::Leave)) {
        Log_Line("online: the match is over");
        SaveMatchReplay();
        if (g_online.request.menus) return BackToMenus();
        if (!g_online.room) {
            g_FrameLoop.continueFlag = 0;
            return;
        }
        // A room's battle: its room waits again, and the run ends there.
        g_online.room->BattleOver();
        Scene_Change(kSceneRoomWait);
        g_online.phase = Phase::BackInRoom;
    }
}

// The room goes back to waiting after its battle: once it waits the run
// ends (the next battle is the online menus').
void StepBackInRoom() {
    NetRollback_Poll(false);
    if (g_online.room->Step() == OnlineRoomStatus::Failed) Refuse(("the room ended: " + g_online.room->Why()).c_str());
    if (!g_online.room->Waiting()) return;
    Log_Line("online: back in the room's wait");
    g_FrameLoop.continueFlag = 0;
    g_online.phase = Phase::Off;
}

// An online battle whose peer is met in a room of the lobby service.
bool RoomBattle_FromCommandLine(const CommandLine& commandLine, OnlineBattleRequest* out, std::string* error) {
    const char* option = commandLine.onlineHost ? "--online-host" : "--online-join";
    OnlineBattleRequest request;
    request.room = commandLine.onlineHost ? OnlineRoomRole::Host : OnlineRoomRole::Join;
    request.side = commandLine.onlineHost ? 0 : 1;
    request.frameDelay = commandLine.frameDelay;
    request.screenshotFrames = commandLine.battleScreenshotFrames;
    request.waitingScreenshot = commandLine.waitingScreenshot;
    request.noticeScreenshot = commandLine.noticeScreenshot;
    request.vsScreenshot = commandLine.vsScreenshot;
    std::string problem;
    if (commandLine.onlineHost && commandLine.onlineJoin)
        problem = "--online-host and --online-join exclude each other";
    else if (commandLine.onlineSide >= 0 || !commandLine.onlinePeer.empty() || !commandLine.onlineId.empty() ||
             !commandLine.onlineSpectate.empty() || !commandLine.onlineSpectators.empty())
        problem = std::string(option) +
                  " meets the other player in a room: no --online-side, --peer, --online-id, --spectate or "
                  "--spectators";
    else if (commandLine.localPort == 0)
        problem = std::string(option) + " needs --local-port N";
    else if (commandLine.onlineJoin && commandLine.roomMembers != kOnlineRoomMembers)
        problem = "--room-members is the host's: a joining player takes its room's";
    else if (!OnlineMatchSetup_Parse(commandLine.onlineMatch, &request.setup, &problem))
        problem = "--match: " + problem;
    if (!problem.empty()) {
        *error = "talvorin: " + problem;
        return false;
    }
    request.setupGiven = commandLine.onlineHost || !commandLine.onlineMatch.empty();
    request.bind.port = uint16_t(commandLine.localPort);
    request.roomMembers = commandLine.roomMembers;
    *out = request;
    return true;
}

// No room could be met: the player is told why in the online common dialog
// over the title (the log says it too), then the main menu shows and the
// run ends refused. What a failed sign-in's own dialog told the player is
// not told again.
void Unmet(const std::string& why, const std::string& told) {
    Log_Line("online: %s", why.c_str());
    if (!told.empty()) {
        NetCommonDlg_EnsureLoaded();
        NetCommonDlg_OpenText(kNetDlgNoMenu, told.c_str(), -1, 0, 0, kOnlineWaitTextLayer);
    }
    g_online.phase = Phase::Unmet;
}

// The dialog shows for its time; then the main menu, and a second later the
// run ends with the refusal's status.
void StepUnmet() {
    if (!g_online.unmetShown) {
        if (NetCommonDlg_Wait(kOnlineLostNoticeFrames)) return;
        g_online.unmetShown = true;
        Scene_Change(kSceneMainMenu);
        return;
    }
    if (++g_online.titleFrames < kOnlineTitleFrames) return;
    Log_Line("online: back at the main menu");
    Log_StopFile();
    std::_Exit(kExitOnlineRefused);
}

// The room of a host or joining player, stepped until the peer is known;
// true once it is. A room that cannot be met (or a sign-in that failed)
// says why and goes to the main menu (Unmet).
bool MeetInRoom() {
    if (g_online.request.room == OnlineRoomRole::None) return true;
    switch (OnlineSignIn_Step()) {
    case OnlineSignInStatus::Working: return false;
    case OnlineSignInStatus::Failed:
        Unmet("not signed in: " + OnlineSignIn_Why(),
              OnlineSignIn_Told() ? "" : "Could not sign in to the lobby service:\n" + OnlineSignIn_Why());
        return false;
    case OnlineSignInStatus::SignedIn: break;
    }
    if (!g_online.room) {
        NetLink_SetBindPort(g_online.request.bind.port);
        g_online.room = OnlineRoom_Make(g_online.request.room, g_online.request.roomMembers);
        // The fighter this machine brings into the room: its side's of its
        // set-up, which its greeting gives the room's members. The title is
        // left for the room's own scene, so the pad reaches only the room.
        const OnlineMatchSetup& setup = g_online.request.setup;
        const int32_t side = std::clamp(g_online.request.side, 0, 1);
        NetMatchEntry_SetLocal(g_NetOnlineLocal, setup.chara[side], setup.color[side], setup.stage, -1, 0, 0, 0);
        if (g_online.room) Scene_Change(kSceneRoomWait);
    }
    if (!g_online.room) {
        Unmet("no room battle: this game has no online rooms", "No room battle:\nthis game has no online rooms");
        return false;
    }
    switch (g_online.room->Step()) {
    case OnlineRoomStatus::Working: return false;
    case OnlineRoomStatus::Failed:
        Unmet("no room battle: " + g_online.room->Why(), "No room battle:\n" + g_online.room->Why());
        return false;
    case OnlineRoomStatus::Met: break;
    }
    g_online.request.localId = g_online.room->LocalId();
    g_online.request.peer = g_online.room->Peer();
    return true;
}

// The room's battle as its start named it: this machine's side, the other
// player (or the one watched) and the first player's watchers. The set-up
// is this machine's own with the room's two fighters, which every member
// holds alike: a player without a set-up of its own takes its host's
// through the handshake, as outside a room, and a watcher gives the same
// one as its host.
void TakeRoomBattle(const OnlineRoomBattle& battle) {
    OnlineBattleRequest& request = g_online.request;
    request.side = battle.side == 0 || battle.side == 1 ? battle.side : kOnlineWatchingSide;
    request.peer = battle.peer;
    request.watchers = battle.watchers;
    for (int32_t side = 0; side < 2; ++side) {
        g_online.roomNames[side] = battle.names[side];
        g_online.roomProfiles[side] = battle.profiles[side];
        if (battle.chara[side] >= 0) request.setup.chara[side] = battle.chara[side];
        if (battle.colour[side] >= 0) request.setup.color[side] = battle.colour[side];
    }
    if (request.side != 1) request.setupGiven = true;
    g_online.sidesFromRoom = true;
    if (Watching())
        Log_Line("online: the room's battle %u: this machine watches member %" PRIu64, battle.battleId,
                 battle.peer.id);
    else
        Log_Line("online: the room's battle %u: side %d against member %" PRIu64 " with %zu watching",
                 battle.battleId, request.side, battle.peer.id, request.watchers.size());
}

// Met in a room: the room waits for its players (a room that ends says
// why), then its battle is linked as any battle is.
bool StepInRoom() {
    if (g_online.room->Step() == OnlineRoomStatus::Failed) {
        Unmet("no room battle: " + g_online.room->Why(), "No room battle:\n" + g_online.room->Why());
        return false;
    }
    OnlineRoomBattle battle;
    if (!g_online.room->NextBattle(&battle)) return false;
    TakeRoomBattle(battle);
    return true;
}

// The battle's data loads and the link's match session (or a watcher's
// greeting of its host) begins.
void BeginLink() {
    if (g_online.request.setupGiven && !SetUpBattle()) Refuse("the battle could not be set up; not starting");
    NameLocalPlayer();
    OnlineLinkConfig config;
    config.localId = g_online.request.localId;
    config.bind = g_online.request.bind;
    config.peer = g_online.request.peer;
    config.watchers = g_online.request.watchers;
    config.matchText = OnlineMatchSetup_Text(g_online.request.setup);
    // The two players meet through the match session; a watcher greets
    // its host.
    config.matchSession = !Watching();
    config.side = g_online.request.side;
    if (g_online.request.setupGiven)
        config.selection = OnlineMatchSetup_ToSelection(g_online.request.setup, g_online.request.side);
    // A room battle met its peer on the process's link; a battle of the
    // command line's peers opens it here.
    std::string error;
    NetLink_SetBindPort(config.bind.port);
    if (!NetLink_Open(config.localId, &error) || !NetLink_Process().Begin(config, &error))
        Refuse(("the network could not be opened: " + error).c_str());
    g_online.link = &NetLink_Process();
    Log_Line("online: side %d on %s waiting for peer %" PRIu64 " at %s", g_online.request.side,
             PeerEndpoint_Text(g_online.link->LocalEndpoint()).c_str(), config.peer.id,
             PeerEndpoint_Text(config.peer.endpoint).c_str());
    g_online.phase = Phase::Handshake;
}

}  // namespace

bool OnlineBattle_FromCommandLine(const CommandLine& commandLine, OnlineBattleRequest* out, std::string* error) {
    error->clear();
    if (commandLine.onlineHost || commandLine.onlineJoin) return RoomBattle_FromCommandLine(commandLine, out, error);
    const bool watching = !commandLine.onlineSpectate.empty();
    if (commandLine.onlineSide < 0 && !watching) {
        if (!commandLine.onlinePeer.empty() || !commandLine.onlineMatch.empty() ||
            !commandLine.onlineSpectators.empty())
            *error = "talvorin: --peer, --match and --spectators need --online-side 0 or 1";
        return false;
    }
    OnlineBattleRequest request;
    request.side = watching ? kOnlineWatchingSide : commandLine.onlineSide;
    request.frameDelay = commandLine.frameDelay;
    request.screenshotFrames = commandLine.battleScreenshotFrames;
    request.waitingScreenshot = commandLine.waitingScreenshot;
    request.vsScreenshot = commandLine.vsScreenshot;
    const std::string& peerText = watching ? commandLine.onlineSpectate : commandLine.onlinePeer;
    const char* peerOption = watching ? "--spectate" : "--peer";
    std::vector<PeerEntry> peers;
    std::string problem;
    if (watching && commandLine.onlineSide >= 0) problem = "--spectate watches; it takes no --online-side";
    else if (watching && !commandLine.onlinePeer.empty()) problem = "--spectate names the machine to watch; no --peer";
    else if (watching && !commandLine.onlineSpectators.empty()) problem = "--spectators is for side 0, not a watcher";
    else if (commandLine.localPort == 0) problem = "an online battle needs --local-port N";
    else if (peerText.empty()) problem = "--online-side needs --peer ID@HOST:PORT";
    else if (!PeerTable_Parse(peerText, &peers, &problem) || peers.size() != 1)
        problem = std::string(peerOption) + " takes one ID@HOST:PORT such as 2@127.0.0.1:47002" +
                  (problem.empty() ? "" : ": " + problem);
    else if (!OnlineMatchSetup_Parse(commandLine.onlineMatch, &request.setup, &problem))
        problem = "--match: " + problem;
    else if (!commandLine.onlineSpectators.empty() && request.side != 0)
        problem = "--spectators: only side 0 takes watchers";
    else if (!commandLine.onlineSpectators.empty() &&
             (!PeerTable_Parse(commandLine.onlineSpectators, &request.watchers, &problem) ||
              request.watchers.size() > size_t(kNetRollbackMaxSpectators)))
        problem = "--spectators takes up to 7 ID@HOST:PORT entries separated by commas" +
                  (problem.empty() ? "" : ": " + problem);
    request.setupGiven = request.side != 1 || !commandLine.onlineMatch.empty();
    request.localId = watching ? kOnlineWatcherDefaultId : uint64_t(request.side + 1);
    if (problem.empty() && !commandLine.onlineId.empty()) {
        std::vector<PeerEntry> own;
        if (!PeerTable_Parse(commandLine.onlineId + "@127.0.0.1:1", &own, &problem) || own.size() != 1)
            problem = "--online-id takes a number such as 1 or 0x0110000100000001";
        else
            request.localId = own[0].id;
    }
    if (problem.empty()) {
        std::vector<uint64_t> ids = {request.localId, peers[0].id};
        for (const PeerEntry& watcher : request.watchers) ids.push_back(watcher.id);
        std::sort(ids.begin(), ids.end());
        if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
            problem = "each machine needs its own id: this one, its peer and its watchers";
    }
    if (!problem.empty()) {
        *error = "talvorin: " + problem;
        return false;
    }
    request.peer = peers[0];
    request.bind.port = uint16_t(commandLine.localPort);
    *out = request;
    return true;
}

void OnlineBattle_SetRoomPostMatch(const OnlineRoomPostMatch& postMatch) { g_roomPostMatch = postMatch; }

void OnlineBattle_RegisterScene() { SceneProc_Register(kSceneRoomWait, RoomWaitScene); }

void OnlineBattle_Request(const OnlineBattleRequest& request) {
    g_online = OnlineBattle();
    g_online.request = request;
    std::sort(g_online.request.screenshotFrames.begin(), g_online.request.screenshotFrames.end());
    g_online.phase = Phase::Open;
    // Test settings (env(1) names with dots, like the session's own).
    g_online.stallEvery = std::max(GetConfigInt("talvorin.test.stall.every"), 0);
    g_online.stallMs = std::clamp(GetConfigInt("talvorin.test.stall.ms"), 0, 1000);
    OnlineWaitScreen_Reset();
}

bool OnlineBattle_Requested() { return g_online.phase != Phase::Off; }

void OnlineBattle_StartFromMenus(const OnlineMenusMatch& match) {
    OnlineBattleRequest request;
    request.side = match.side == 0 || match.side == 1 ? match.side : kOnlineWatchingSide;
    request.peer.id = match.peer;
    request.setup = match.setup;
    request.menus = true;
    request.frameDelay = match.frameDelay;
    if (match.roomBattle) request.watchers = match.watchers;
    if (const LobbyClient* lobby = StoreSdk_Lobby()) request.localId = lobby->UserId();
    OnlineBattle_Request(request);
    for (int32_t side = 0; side < 2; ++side) {
        g_online.roomNames[side] = match.names[side];
        g_online.roomProfiles[side] = match.profiles[side];
    }
    g_online.roomBattle = match.roomBattle;
    g_online.sidesFromRoom = match.sidesFromRoom;
    if (match.roomBattle && g_roomPostMatch.reset) g_roomPostMatch.reset();
    g_online.link = &NetLink_Process();
    // The last match's report has finished before the menus came back.
    NetMatchReport_Reset();
    NetInputDisp_SetupForMatch();
    StartSession();
}

namespace {
// Whether a party has gone silent: its waiting line shows the bar of the
// time it has left. A loaded machine's short stall also brings the cover up,
// but shows no party waited on that way.
bool APartyIsInterrupted() {
    for (int32_t i = 0; i < kNetRollbackSlotCount; ++i) {
        const NetRollbackSlot& slot = NetRollback_Slot(i);
        if (slot.inUse && slot.status == kSlotInterrupted) return true;
    }
    return false;
}

// Without a window nobody watches: only the VS screen and the frames of the
// battle screenshots asked for are drawn, which keeps a headless match at
// full speed. A run without drawing (--no-draw) draws these frames only for
// the screenshots it takes of them (--vs-screenshot, --battle-screenshots,
// the waiting screen's): the drawing it leaves out otherwise is lifted for
// the frame (the game thread puts it back after each frame). Any frame of
// a screenshot already asked for is drawn too.
void DecideDrawing() {
    if (!GpuVideo_IsHeadless()) return;
    // A screenshot asked for shows its frame (a room's question after its
    // battle).
    if (Hook_Ask(g_FrameServices.screenshotRequested, false)) return;
    const bool drawsNothing = g_FrameLoop.skipAlways != kSkipNone;
    // The VS screen lasts a few seconds and is drawn, so that a screenshot
    // (--screenshot-frames, --vs-screenshot) can show it.
    if (g_SceneState.scene == kSceneVsScreen) {
        if (drawsNothing && g_online.request.vsScreenshot && !g_online.vsShotTaken) g_FrameLoop.skipAlways = kSkipNone;
        return;
    }
    // The notice of a lost battle and the menus after it: the process's own
    // screenshot frames (--screenshot-frames) are drawn.
    if (g_online.phase == Phase::Lost) {
        const std::vector<int64_t>& shots = g_GameThread.screenshotFrames;
        const int64_t next = g_GameThread.framesRun + 1;
        if (std::find(shots.begin(), shots.end(), next) == shots.end()) g_FrameLoop.skipMode = kSkipDraw;
        return;
    }
    const std::vector<int64_t>& frames = g_online.request.screenshotFrames;
    const bool shotNear = g_online.nextScreenshot < frames.size() &&
                          frames[g_online.nextScreenshot] - NetRollback_ConfirmedFrame() <= 1;
    const bool waitShotNear =
        g_online.request.waitingScreenshot && !g_online.waitShotTaken && OnlineWaitScreen_Alpha() > 0;
    if (!shotNear && !waitShotNear) g_FrameLoop.skipMode = kSkipDraw;
    else if (drawsNothing) g_FrameLoop.skipAlways = kSkipNone;
}
}  // namespace

void OnlineBattle_FrameUpdate() {
    // The process's network link (and the rooms on it) first, as its frame
    // step; a room met goes on with its own step while the battle lasts.
    NetFrame_Process();
    if (g_online.room && g_online.phase != Phase::Open && g_online.phase != Phase::InRoom &&
        g_online.phase != Phase::BackInRoom)
        g_online.room->Step();
    // The wake-up and its load go on drawn, as in any run.
    if (g_online.phase == Phase::Playing || g_online.phase == Phase::Ended || g_online.phase == Phase::Lost)
        DecideDrawing();
    // The next battle frame to take a screenshot of: the battle stays on it
    // until the screenshot is taken (a player's machine waits there for the
    // other side's input); none once the battle is over or lost.
    const std::vector<int64_t>& shots = g_online.request.screenshotFrames;
    NetRollback_SetFrameToShow(g_online.phase == Phase::Playing && g_online.nextScreenshot < shots.size()
                                     ? int32_t(std::min<int64_t>(shots[g_online.nextScreenshot], INT32_MAX))
                                     : INT32_MAX);
    switch (g_online.phase) {
    case Phase::Off: return;
    case Phase::Open: {
        // The room is met and the battle loaded before the handshake, once the
        // wake-up is over (the boot's logos or the title, which wait): the
        // wake-up's loader thread resets the network dialogs the sign-in
        // shows and steps, and the machines start their sessions together
        // once the handshake ends (a watcher that came more than three
        // seconds after its host would be dropped). The boot's and the
        // title's entry release the last battle's fighters, so the battle is
        // loaded only once that entry has run.
        const bool wakeUpOver = g_SceneState.scene == kSceneBoot || g_SceneState.scene == kSceneTitle;
        if (!wakeUpOver && g_SceneState.scene != kSceneRoomWait) return;
        if (wakeUpOver && g_SceneEntered != kEnteredNone) return;
        if (!MeetInRoom() || g_online.phase == Phase::Unmet) return;
        if (g_online.room) {
            g_online.phase = Phase::InRoom;
            return;
        }
        BeginLink();
        return;
    }
    case Phase::InRoom:
        if (StepInRoom()) BeginLink();
        return;
    case Phase::Handshake:
        if (g_online.link->Handshake() == OnlineHandshake::Refused && !Watching()) {
            Log_Line("online: no battle was agreed with the peer: %s; this side has \"%s\"",
                     g_online.link->PeerText().c_str(),
                     g_online.request.setupGiven ? OnlineMatchSetup_Text(g_online.request.setup).c_str() : "none");
            Refuse("side 1 plays side 0's --match or gives the same one; not starting");
        }
        if (g_online.link->Handshake() == OnlineHandshake::Refused) {
            Log_Line("online: the peer wants another battle: \"%s\"; this side has \"%s\"",
                     g_online.link->PeerText().c_str(), OnlineMatchSetup_Text(g_online.request.setup).c_str());
            Refuse("both sides must give the same --match; not starting");
        }
        if (g_online.link->Handshake() == OnlineHandshake::Ready) {
            TakeHostSetup();
            StartBattle();
        }
        return;
    case Phase::Playing:
    case Phase::Ended:
    case Phase::Lost:
        StepPlaying();
        return;
    case Phase::BackInRoom: StepBackInRoom(); return;
    case Phase::Unmet: StepUnmet(); return;
    }
}

void OnlineBattle_AfterScene() {
    OnlineSignIn_Draw();
    if ((g_online.phase == Phase::Lost && !g_online.leaveNotice) ||
        (g_online.phase == Phase::Unmet && !g_online.unmetShown))
        NetCommonDlg_Draw();
    const bool notice = (g_online.phase == Phase::Unmet && !g_online.unmetShown) || OnlineSignIn_ShowsError();
    if (notice && g_online.request.noticeScreenshot && !g_online.noticeShotTaken && NetCommonDlg_IsShown()) {
        g_online.noticeShotTaken = true;
        Log_Line("online: screenshot of the notice");
        Hook_Call(g_FrameServices.requestScreenshot);
    }
    if (g_online.phase == Phase::Playing && g_SceneState.scene == kSceneVsScreen && g_online.request.vsScreenshot &&
        !g_online.vsShotTaken && VsScreen_Scene().phase == kVsPhaseHolding &&
        ++g_online.vsLoadedFrames == kOnlineVsShotFrames) {
        g_online.vsShotTaken = true;
        Log_Line("online: screenshot of the VS screen");
        Hook_Call(g_FrameServices.requestScreenshot);
    }
    // The post-match screens show the match window too, and a room's
    // question about the next match.
    if (g_online.phase == Phase::Ended && g_SceneState.scene == kSceneWinDemo) {
        NetMatchWindow_Draw();
        if (g_online.roomBattle && g_roomPostMatch.draw) g_roomPostMatch.draw();
    }
    if (g_online.phase == Phase::Playing && g_SceneState.scene == kSceneBattle) {
        const int32_t lines = OnlineWaitScreen_Draw();
        if (g_online.request.waitingScreenshot && !g_online.waitShotTaken && OnlineWaitScreen_Alpha() == 255 &&
            lines > 0 && APartyIsInterrupted()) {
            g_online.waitShotTaken = true;
            Log_Line("online: screenshot of the wait at battle frame %d", NetRollback_ConfirmedFrame());
            Hook_Call(g_FrameServices.requestScreenshot);
        }
    }
    std::vector<int64_t>& frames = g_online.request.screenshotFrames;
    if (g_online.phase != Phase::Playing || g_online.nextScreenshot >= frames.size()) return;
    if (NetRollback_ConfirmedFrame() < frames[g_online.nextScreenshot]) return;
    if (NetRollback_ConfirmedFrame() == frames[g_online.nextScreenshot]) {
        // The frame as both machines run it, once the other's input for it
        // is in.
        if (!NetRollback_LiveFrameSettled()) return;
        Log_Line("online: screenshot of battle frame %d", NetRollback_ConfirmedFrame());
        Hook_Call(g_FrameServices.requestScreenshot);
    }
    ++g_online.nextScreenshot;
}

void OnlineBattle_Reset() {
    NetRollback_Close();
    NetRollback_SetTunnel(nullptr);
    NetRollback_SetConfirmedSink(nullptr);
    NetRollback_SetFactSink(nullptr);
    NetRollback_SetEventSink(nullptr);
    OnlineWaitScreen_Reset();
    NetMatchWindow_Release();
    WatchMode_End();
    NetLink_Close();
    OnlineSignIn_Reset();
    NetMatchReport_Reset();
    if (g_online.phase == Phase::Lost || g_online.phase == Phase::Unmet) NetCommonDlg_CloseAndReset();
    g_online = OnlineBattle();
}
