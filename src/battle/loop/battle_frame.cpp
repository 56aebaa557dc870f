#include "battle/loop/battle_frame.h"

#include "battle/camera/draw_order.h"
#include "battle/impact/collision_list.h"
#include "battle/input/battle_input_history.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/records/single_play_run.h"
#include "chara/loop/character_loop.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/slow_motion.h"
#include "chara/timing/stop_time.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"

namespace {
BtlFrameServices g_services;
const BtlFrameServices& BattleFrameServices() { return g_services; }

// What the frame reads once at its start.
struct FrameView {
    bool update;
    bool draw;
    bool overlaysOn;   // objects, HUD and overlays are drawn
    int32_t pauseKind;
    int32_t stopLevel;
    bool fightRunning;
};

bool RoundIntroOver() { return Hook_Ask(BattleFrameServices().isRoundIntroOver, true); }
bool RoundFinishing() { return g_BtlRoundFlow.IsFinishing(); }
bool Held() { return Slowmotion_GetHold() != 0; }

bool FreezesEveryObject() { return BtlStopTime_IsStopped(g_BtlStopTimeList, kStopTimeAll, 0); }

void CountBattleTime(const FrameView& f) {
    if (g_BtlModeInfo.playKind != kPlayKindSingle || !RoundIntroOver() || RoundFinishing() || f.pauseKind != 0) return;
    const int32_t side = g_BtlModeInfo.side;
    if (side >= 0 && side < kBtlSideCount) ++g_BtlPlayerRecords[side].battleTime;
}

void ObjectUpdates(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    const bool fullStep = f.fightRunning && f.stopLevel == 0;
    if (fullStep) Hook_Call(s.hitInterruptAll, 3);
    if (f.stopLevel < 2) Hook_Call(s.effectUpdate);
    if (fullStep) {
        Hook_Call(s.attackImpact);
        Hook_Call(s.hitInterruptAll, 0);
    }
    if (f.stopLevel < 2) Hook_Call(s.effectUpdateSecond);
}

void CountFrames(const FrameView& f) {
    BtlModeInfo& mode = g_BtlModeInfo;
    mode.frameAdvanced = 0;
    if (f.stopLevel >= 2) return;
    ++mode.frameCounter;
    if (RoundIntroOver()) {
        ++mode.fightFrameCounter;
        mode.frameAdvanced = 1;
    }
    Slowmotion_Step();
    if (!RoundFinishing() && !Held() && RoundIntroOver()) ++mode.clockCounter;
}

void Collisions() {
    const BtlFrameServices& s = BattleFrameServices();
    Hook_Call(s.collisionBookkeeping);
    CHARA_DATA* list[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(list, kBtlPlayerCount);
    for (int32_t i = 0; i < count; ++i) {
        Hook_Call(s.hitInterrupt, *list[i], 1);
        Hook_Call(s.attackCatch, *list[i]);
        Hook_Call(s.clashCheck, *list[i]);
    }
    for (int32_t i = 0; i < count; ++i) Hook_Call(s.detectHitsMulti, *list[i]);
    for (int32_t i = 0; i < count; ++i) Hook_Call(s.detectHitsSingle, *list[i]);
}

void WorldUpdate(const FrameView& f) {
    const bool worldRuns = f.fightRunning && f.pauseKind == 0 && !Held();
    Hook_Call(BattleFrameServices().roundUpdate, worldRuns);
    if (!worldRuns) return;
    // The sides' pads (or the dummy's playback, or the inputs of an online
    // match or a replay) become this frame's history entry before the
    // fighters read it.
    BtlInput_SetDelay(g_BtlInputHistory.delay);
    BtlCharaUpdate_Loop();
    Hook_Call(BattleFrameServices().dropStaleHitRecords);
    if (!FreezesEveryObject()) Collisions();
}

void SceneUpdate(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    Hook_Call(s.frameEffects);
    Hook_Call(s.effectPostUpdate);
    Hook_Call(s.cameraUpdate);
    Hook_Call(s.stageUpdate);
    if (f.stopLevel < 2) Hook_Call(s.cutInStep);
    Hook_Call(s.setStageVariant, Hook_Ask(s.isCutInOrTalkShowing, false) ? 1 : 0);
}

// Effect objects whose owner left play are neither stepped nor drawn.
bool SkippedInObjectPass(const CHARA_DATA& object) {
    if (object.GetObjectKind() != kObjectKindEffect) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !owner->inUse;
}

void ObjectPass(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    const bool boundEffects = f.update && f.pauseKind == 0 && !Held();
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object || SkippedInObjectPass(*object)) continue;
        if (boundEffects) Hook_Call(s.boundEffect, *object);
        if (f.overlaysOn) Hook_Call(s.objectDrawStep, *object, f.update, f.draw);
    }
    if (f.update) Hook_Call(s.tutorialUpdate);
    if (f.draw) Hook_Call(s.tutorialDraw);
}

void ComboStatistics(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    Hook_Call(s.comboStatistics);
    if (f.pauseKind == 0 && !Held()) {
        for (int32_t side = 0; side < kBtlSideCount; ++side) {
            Hook_Call(s.comboTrackerStep, side);
            Hook_Call(s.noticeUpdate, side);
        }
    }
    Hook_Call(s.cockpitFeed);
}

void Overlays(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    Hook_Call(s.trainingOverlays, f.update);
    Hook_Call(s.replayOverlays, f.overlaysOn);
    if (f.overlaysOn) Hook_Call(s.hudDraw);
    if (f.overlaysOn) Hook_Call(s.effectsAndPostEffects);
}

void NetworkOverlays(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    if (f.draw) Hook_Call(s.networkStatusDraw);
    if (f.update) Hook_Call(s.battleExitStep);
    Hook_Call(s.roomInputDisplay, f.update, f.draw);
    if (f.draw) Hook_Call(s.networkOverlaysDraw);
}

// The present pass serves a pending return to the title.
void ServeReturnToTitle() {
    if (!Hook_Ask(BattleFrameServices().mustReturnToTitle, false)) return;
    Hook_Call(BattleFrameServices().returnToTitle);
    BtlProc_EndBattle(1);
}
}  // namespace

void BtlFrame_SetServices(const BtlFrameServices& services) { g_services = services; }
const BtlFrameServices& BtlFrame_Services() { return g_services; }

int32_t BtlFrame_StopLevel() {
    if (BtlProc_PauseKind() != 0) return 2;
    return FreezesEveryObject() || Held() ? 1 : 0;
}

int32_t BtlProc_Frame(const BtlFrameRequest& request) {
    const BtlFrameServices& s = BattleFrameServices();
    FrameView f{request.update != 0, request.draw != 0, g_BtlProc.skipDraw == 0, BtlProc_PauseKind(), 0,
                g_BtlRoundFlow.phase != 0};
    if (f.update) {
        if (f.fightRunning) Hook_Call(s.pausePreStep);
        // The pause pre-step may pause or resume the battle.
        f.pauseKind = BtlProc_PauseKind();
        f.stopLevel = BtlFrame_StopLevel();
        Hook_Call(s.refreshPlayerRecords);
        CountBattleTime(f);
        BtlEntryTimer_UpdateMainSide();
        ObjectUpdates(f);
        CountFrames(f);
    }
    if (f.update || f.draw) Hook_Call(s.roundFlowStep, f.update, f.draw);
    if (f.update) WorldUpdate(f);
    if (f.draw) Hook_Call(s.drawPrelude);
    if (f.update) SceneUpdate(f);
    if (f.update || f.draw) ObjectPass(f);
    if (f.update) ComboStatistics(f);
    if (f.draw) Overlays(f);
    if (f.update) BtlDrawOrder_Assign();
    NetworkOverlays(f);
    if (request.present) ServeReturnToTitle();
    if (f.draw && g_SceneState.scene != g_BtlProc.hostScene) Hook_Call(s.setStageVariant, 0);
    if (f.draw) Hook_Call(s.tailDraw);
    return 1;
}
