#include "battle/loop/battle_loop.h"

#include <memory>
#include <utility>

#include "battle/camera/aura_drawing.h"
#include "battle/camera/cut_in_blackout.h"
#include "battle/hud/cockpit_feed.h"
#include "battle/input/battle_input_history.h"
#include "battle/loop/battle_frame.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_init.h"
#include "battle/loop/round_restart.h"
#include "battle/records/battle_rule.h"
#include "battle/records/system_voice.h"
#include "chara/cpu/cpu_com.h"
#include "chara/effects/effect_manager.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/slow_motion.h"
#include "chara/timing/stop_time.h"
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "platform/input/scripted_input.h"
#include "platform/os/clock.h"
#include "platform/os/dx_timer.h"
#include "platform/os/log.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"
#include "sprite/kdx6_cell_cache.h"
#include "stage/stage_battle_state.h"
#include "stage/stage_load.h"
#include "talk/talk_entry.h"

namespace {
BtlStateServices g_stateServices;
BtlProcServices g_procServices;
const BtlProcServices& ProcServices() { return g_procServices; }

constexpr size_t kTrainingBufferBytes = size_t(1) << 20;
constexpr uint32_t kSyncWaitCap = 1800;
constexpr int32_t kDemoTimeoutFrames = 3600;
constexpr float kFrameSeconds = 0.016666668f;
constexpr float kStepHoldSeconds = 0.5f;
constexpr int32_t kBlackLayer = 1000;
constexpr uint32_t kBlack = 0xFF000000;

// The snapshot of the whole battle that the training player returns to, and
// a second buffer that a save is written into: only a save that fitted takes
// the first one's place, so a save that does not fit leaves the previous one
// loadable. Both are allocated on the first save and kept.
struct TrainingSnapshot {
    std::unique_ptr<uint8_t[]> bytes;
    size_t length = 0;
};
struct TrainingSnapshots {
    TrainingSnapshot saved;
    TrainingSnapshot scratch;
    size_t room = kTrainingBufferBytes;
};
TrainingSnapshots g_trainingBuffer;

CDxTimer& PacingTimer() {
    static CDxTimer timer;
    return timer;
}
CDxTimer& StepTimer() {
    static CDxTimer timer;
    return timer;
}

bool OnlineBattle() { return Hook_Ask(ProcServices().isOnlineBattle, false); }
int32_t NetworkModeKind() { return Hook_Ask(ProcServices().networkModeKind, 0); }
int32_t LocalSide() { return Hook_Ask(ProcServices().localSide, 0); }

// The drawing a pass queued is thrown away when the pass runs again.
void DiscardQueuedDrawing() {
    DrawList_Reset(DrawList_Default());
    Dx_FreeFrameTemps();
    Kdx6Draw_CacheTick();
    DxEffTag_ResetAll();
}

void DrawBlackScreen() {
    DrawList_AddColorRect(DrawList_Default(), 0, 0, 1280, 720, kBlack, kBlack, kBlack, kBlack, kBlackLayer, 1);
}

void ClearHolds() { g_BtlProc.blackHold = g_BtlProc.stepTimerRunning = 0; }

// Either sleeps the last part of a hold shorter than a frame and ends it,
// or keeps the screen black for this frame.
void SpendHold(float budget) {
    g_BtlProc.holdBudget = budget;
    if (budget < 0.0f) return ClearHolds();
    if (budget < kFrameSeconds) {
        Os_SleepMs(int(budget * 1000.0f));
        return ClearHolds();
    }
    g_BtlProc.blackHold = 1;
    PacingTimer().Command(CDxTimer::Reset);
    DrawBlackScreen();
}

void RunBlackHold() {
    SpendHold(g_BtlProc.holdBudget - PacingTimer().Command(CDxTimer::ElapsedTime));
}

void HoldAfterStep() {
    if (!g_BtlProc.stepTimerRunning) return;
    g_BtlProc.stepTimerRunning = 0;
    const float start = g_BtlProc.blackHold ? g_BtlProc.holdBudget : kStepHoldSeconds;
    SpendHold(start - StepTimer().Command(CDxTimer::ElapsedTime));
}

void StartStepTimer() {
    if (g_BtlProc.stepTimerRunning) return;
    g_BtlProc.stepTimerRunning = 1;
    StepTimer().Command(CDxTimer::Reset);
}

// The frame with the skip-draw flag as it was before it.
void RunFrame(const BtlFrameRequest& request) {
    const uint8_t skipDraw = g_BtlProc.skipDraw;
    BtlProc_Frame(request);
    g_BtlProc.skipDraw = skipDraw;
}

void DecideReplaySkipDraw() {
    g_BtlProc.skipDraw = 0;
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (!mode.IsVersus() || !Hook_Ask(ProcServices().replayFastView, false)) return;
    if (BtlProc_PauseKind() != 0 || g_BtlRoundFlow.phase <= 1) return;
    g_BtlProc.skipDraw = Hook_Ask(ProcServices().replayFrameCounter, 0) % 4 != 0;
}

int32_t LoopOnline() {
    if (LocalSide() >= 0) Hook_Call(ProcServices().pingDisplayStep);
    if (Hook_Ask(ProcServices().sessionExists, false)) {
        Hook_Call(ProcServices().setAllowAdvance, true);
        Hook_Call(ProcServices().pollSession);
    }
    const int32_t result = Hook_Ask(ProcServices().feedFrame, 0);
    if (OnlineBattle()) {
        if (result == kFeedWaiting) {
            if (BtlProc_CheckSyncTimeout()) return kFeedWaiting;
        } else {
            g_BtlProc.syncWaitFrames = 0;
            g_BtlProc.syncedOnce = 1;
        }
    }
    if (g_BtlProc.battleDrawn && result != kFeedUndrawn) BtlProc_Step(0, 1, 0);
    BtlProc_Step(0, 0, 1);
    return result;
}

// The wait limit of a sync time-out and its end code; limit 0 for none.
struct SyncTimeout {
    uint32_t limit;
    int32_t endCode;
};
SyncTimeout SyncTimeoutOf(int32_t modeKind, int32_t localSide, bool syncedOnce) {
    if (modeKind == 1) return {360, kNetEndCodeMode1};
    if (modeKind != 2) return {0, 0};
    if (localSide < 0) return {600, kNetEndCodeMode2};
    if (localSide == 0) return {syncedOnce ? 960u : 600u, kNetEndCodeMode2};
    if (localSide == 1) return {960, kNetEndCodeMode2};
    return {0, kNetEndCodeMode2};
}

// A request that came while the battle is paused waits when it is pending
// and is dropped otherwise; true when it waits.
bool KeepWhilePaused() { return BtlProc_PauseKind() != 0 && g_BtlProc.trainingPending; }

void SaveTrainingState() {
    TrainingSnapshots& buffers = g_trainingBuffer;
    if (!buffers.scratch.bytes) buffers.scratch.bytes = std::make_unique<uint8_t[]>(buffers.room);
    g_BtlProc.inSnapshot = 1;
    const size_t written =
        Hook_Ask(BtlState_Services().save, size_t(0), buffers.scratch.bytes.get(), buffers.room);
    if (written == 0) {
        Log_Line("battle: the training state did not fit its buffer; the previous save is kept");
    } else {
        buffers.scratch.length = written;
        std::swap(buffers.saved, buffers.scratch);
        g_BtlProc.trainingSaved = 1;
    }
    g_BtlProc.trainingPending = 0;
    g_BtlProc.inSnapshot = 0;
}

// False when the snapshot was refused: the battle then goes on as it was,
// and the refused snapshot is dropped.
bool LoadTrainingState() {
    g_BtlProc.inSnapshot = 1;
    SoundEffect_GetManager().StopAll();
    const TrainingSnapshot& saved = g_trainingBuffer.saved;
    const size_t length = saved.length;
    const bool loaded =
        length != 0 && Hook_Ask(BtlState_Services().load, size_t(0), saved.bytes.get(), length) == length;
    if (!loaded) {
        Log_Line("battle: the saved training state could not be restored; the battle goes on as it was");
        g_BtlProc.trainingSaved = 0;
    }
    g_BtlProc.trainingPending = 0;
    g_BtlProc.inSnapshot = 0;
    return loaded;
}

void StopBgmUnlessKept(int32_t mode) {
    if (mode == 1 && Bgm_GetPlayingNo() != Bgm_GetBattleNo()) Bgm_Stop();
    BtlStopTimeList_Init(g_BtlStopTimeList);
}

void StopBattleBgm(int32_t mode) {
    if (mode == 1) {
        if (!Bgm_IsDisabled()) {
            Bgm_Stop();
            Bgm_DeleteStream();
        }
        SoundEffect_GetManager().StopAll();
    }
    g_BtlProc.repeatFrame = 0;
}

void ClearTrainingRequests() {
    g_BtlProc.trainingRequest = kTrainingStateNone;
    g_BtlProc.trainingSaved = g_BtlProc.trainingPending = 0;
    g_BtlProc.inSnapshot = 0;
    g_trainingBuffer.saved.length = 0;
    ClearHolds();
}
}  // namespace

void BtlState_SetServices(const BtlStateServices& services) { g_stateServices = services; }
const BtlStateServices& BtlState_Services() { return g_stateServices; }
void BtlProc_SetServices(const BtlProcServices& services) { g_procServices = services; }
const BtlProcServices& BtlProc_Services() { return g_procServices; }

int32_t BtlProc_Loop() {
    if (g_BtlProc.blackHold) {
        RunBlackHold();
        if (Hook_Ask(ProcServices().sessionExists, false)) {
            Hook_Call(ProcServices().setAllowAdvance, false);
            Hook_Call(ProcServices().pollSession);
            Hook_Call(ProcServices().setAllowAdvance, true);
        }
        BtlProc_Step(0, 0, 1);
        return 1;
    }
    DecideReplaySkipDraw();
    if (g_SceneEntered == 0) Hook_Call(ProcServices().replayStartRound);
    int32_t result = 0;
    do {
        BtlProc_ServeTrainingState();
        if (g_SceneEntered == 0) Hook_Call(ProcServices().replayStep);
        if (!Hook_Ask(ProcServices().onlinePath, false)) {
            BtlProc_Step(1, 1, 1);
            result = 0;
        } else {
            result = LoopOnline();
        }
        if (!Hook_Ask(ProcServices().replayFrameSkip, false)) break;
        DiscardQueuedDrawing();
        g_BtlProc.skipDraw = 1;
    } while (result != -1);
    return result != -1 ? 1 : 0;
}

void BtlProc_SetTrainingStateRoom(size_t bytes) {
    g_trainingBuffer = TrainingSnapshots{};
    g_trainingBuffer.room = bytes != 0 && bytes < kTrainingBufferBytes ? bytes : kTrainingBufferBytes;
}

void BtlProc_ServeTrainingState() {
    const bool loadAsked = g_BtlProc.trainingRequest == kTrainingStateLoad;
    const bool paused = BtlProc_PauseKind() != 0;
    if (g_BtlProc.trainingRequest == kTrainingStateSave) {
        if (paused && KeepWhilePaused()) return;
        if (!paused) SaveTrainingState();
    } else if (g_BtlProc.trainingRequest == kTrainingStateLoad && g_BtlProc.trainingSaved) {
        if (paused && KeepWhilePaused()) return;
        if (!paused && !LoadTrainingState()) {
            g_BtlProc.trainingRequest = kTrainingStateNone;
            return;
        }
    }
    g_BtlProc.trainingRequest = kTrainingStateNone;
    if (!loadAsked) return;
    // Also without a saved snapshot: the training round restarts.
    g_BtlProc.stateRestoring = 1;
    Hook_Call(ProcServices().trainingRestart, g_BtlModeInfo.side);
    g_BtlProc.stateRestoring = 0;
}

bool BtlProc_CheckSyncTimeout() {
    if (g_BtlProc.syncWaitFrames < kSyncWaitCap) ++g_BtlProc.syncWaitFrames;
    const SyncTimeout timeout = SyncTimeoutOf(NetworkModeKind(), LocalSide(), g_BtlProc.syncedOnce != 0);
    if (timeout.limit == 0 || g_BtlProc.syncWaitFrames < timeout.limit || g_BtlProc.netEndCode != 0) return false;
    g_BtlProc.netEndCode = timeout.endCode;
    Hook_Call(ProcServices().endSessionOnTimeout);
    return true;
}

void BtlProc_ResetSyncWait() {
    g_BtlProc.syncWaitFrames = 0;
    g_BtlProc.syncedOnce = 0;
}

int32_t BtlProc_Step(uint8_t update, uint8_t draw, uint8_t present) {
    const BtlFrameRequest request{update, draw, present};
    BtlProc_PreStep(request);
    if (g_SceneEntered != 0 && update) BtlProc_Create();
    RunFrame(request);
    const bool online = OnlineBattle();
    while (update && BtlProc_CanRepeatFrame()) {
        if (online && g_SceneState.scene == kSceneBattle) StartStepTimer();
        DiscardQueuedDrawing();
        g_BtlProc.skipDraw = 1;
        RunFrame(request);
    }
    if (online && update) HoldAfterStep();
    return 0;
}

int32_t BtlProc_PreStep(const BtlFrameRequest& request) {
    if (request.draw) {
        Hook_Call(ProcServices().updateNetworkHold);
        BtlModeInfo& mode = g_BtlModeInfo;
        if (mode.demoMode) {
            Hook_Call(ProcServices().drawDemoLogo);
            if (mode.fightFrameCounter > kDemoTimeoutFrames || mode.clockCounter > kDemoTimeoutFrames) {
                Log_Trace("DemoBattle TimeOut");
                Hook_Call(ProcServices().requestDemoExit);
            }
            if (Hook_Ask(ProcServices().demoEntryAsked, false)) mode.demoInterrupt = 1;
        }
        Hook_Call(ProcServices().clearObjectNumberMarks);
    }
    Hook_Call(ProcServices().deferredEventsStep, request.update != 0, request.draw != 0);
    return 1;
}

int32_t BtlProc_Create() {
    const bool hold = Hook_Ask(ProcServices().networkHold, false);
    if (hold) Hook_Call(ProcServices().setNetworkHold, false);
    if (NetworkModeKind() == 2) Hook_Call(ProcServices().setOnlineHudValues);
    if (OnlineBattle()) SyncRand_SeedGlobal(Hook_Ask(ProcServices().takeSharedSeed, 0));
    Log_Trace("BattleProc Create");
    // An input script's battle lines count from the first battle's start.
    ScriptedInput_BattleBegins();
    g_SceneEntered = 0;
    g_BtlProc.roundResultWord = 0;
    BtlStopTimeList_Init(g_BtlStopTimeList);
    // A battle starts from neutral input histories, so that both ends of an
    // online battle start from the same state whatever they played before.
    BtlInput_Reset();
    BtlBg_ResetEffects();
    BtlRule_Setup();
    BtlSysVoice_Apply(1);
    BtlSysVoice_GetCurrent();
    if (g_BtlModeInfo.IsTrainingBattle()) Hook_Call(ProcServices().trainingRoundSetup);
    Log_Trace("InitRound");
    BtlRound_Init();
    Log_Trace("StepBattleStartFrame");
    BtlRoundFlow_StartFrames();
    if (hold) Hook_Call(ProcServices().setNetworkHold, true);
    g_BtlProc.battleDrawn = 1;
    Hook_Call(ProcServices().pingReset);
    return 1;
}

void BtlProc_EndBattle(int32_t mode) {
    Hook_Call(ProcServices().closeMenus);
    ClearTrainingRequests();
    StopBgmUnlessKept(mode);
    StopBattleBgm(mode);
    BtlProc_ReleaseResources(true, 1);
}

void BtlProc_ReleaseResources(bool full, int32_t mode) {
    ClearTrainingRequests();
    BtlPause_Release();
    Slowmotion_Reset();
    if (full) {
        // A black-out still queued when the battle ends must not reach the
        // next one: the queue and the fade slots start over.
        BtlCutIn_Reset();
        BtlBg_ReleaseStage();
        // The auras' render targets are the battle's.
        Aura_ReleaseAll();
    }
    if (full) {
        // The CPU controllers' scripts and readers, and whatever effects
        // either object list still names, go with the battle.
        CBtlCom_ReleaseAll();
        BtlEffectList_ResetAll(g_BtlEffectList);
        BtlEffectList_ResetAll(g_BtlEffectListSaved);
    }
    // The characters' resources, the sound-effect lists, the tutorial state
    // and the training words belong to the parts above the battle.
    Hook_Call(ProcServices().releaseParts, full, mode);
    BtlObj_ResetAll();
    // A battle embedded in the arcade map scene keeps the map's talk unless
    // the battle is left for good.
    if (g_SceneState.scene != kSceneArcadeMapFirst || mode == 1) Talk_Release();
    if (full) BtlCockpit_EndBattle();
    Kdx6Draw_CacheClear();
    Hook_Call(ProcServices().releaseDeferredEvents);
    g_BtlRoundFlow = BtlRoundFlowRecord{};
    const int32_t hostScene = g_BtlProc.hostScene;
    const int32_t roundResultWord = g_BtlProc.roundResultWord;
    g_BtlProc = BtlProcState{};
    g_BtlProc.hostScene = hostScene;
    g_BtlProc.roundResultWord = roundResultWord;
}

void BtlProc_Reset() {
    g_BtlProc = BtlProcState{};
    g_stateServices = BtlStateServices{};
    g_procServices = BtlProcServices{};
}
