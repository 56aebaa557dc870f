/*
 * Runs one battle frame as a fixed sequence of phases, each told whether to update, draw or both.
 * BtlProc_Frame gathers the frame's conditions into a FrameView and passes it down, and the phases
 * use its pause kind and stop level to decide what stands still. In an update, hits and counters
 * come first, then the round flow, then the world step with input, fighters and collisions, and
 * then camera, objects and combo statistics. Work of other modules is reached through the hooks in
 * g_services, set with BtlFrame_SetServices.
 */
#include "battle/loop/battle_frame.h"

#include "battle/balloon/talk_balloon.h"
#include "battle/camera/cut_in_blackout.h"
#include "battle/camera/draw_order.h"
#include "battle/camera/object_drawing.h"
#include "battle/hud/cockpit_feed.h"
#include "battle/impact/attack_impact.h"
#include "battle/impact/bound_effects.h"
#include "battle/impact/collision_phase.h"
#include "battle/input/battle_input_history.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/records/single_play_run.h"
#include "battle/score_tally/score_tally.h"
#include "chara/effects/frame_events.h"
#include "chara/hits/combo_record.h"
#include "chara/loop/character_loop.h"
#include "chara/motion/fighter_queries.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/slow_motion.h"
#include "chara/timing/stop_time.h"
#include "gfx/draw_list.h"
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

bool RoundIntroOver() { return g_BtlRoundIntroState == 0; }
bool RoundFinishing() { return g_BtlRoundFlow.IsFinishing(); }
bool Held() { return Slowmotion_GetHold() != 0; }

bool FreezesEveryObject() { return BtlStopTime_IsStopped(g_BtlStopTimeList, kStopTimeAll, 0); }

// A stop of the objects or a slow-motion hold does not halt this time; only a pause, the intro and
// the round's finish do. The clock counter in CountFrames, by contrast, does wait for the hold.
void CountBattleTime(const FrameView& f) {
    if (g_BtlModeInfo.playKind != kPlayKindSingle || !RoundIntroOver() || RoundFinishing() || f.pauseKind != 0) return;
    const int32_t side = g_BtlModeInfo.side;
    if (side >= 0 && side < kBtlSideCount) ++g_BtlPlayerRecords[side].battleTime;
}

// At stop level 0 everything runs, at level 1 only the two effect steps, at level 2 nothing. The
// level is tested again at each step because the effect interrupts belong between the hit
// interrupts of kind 3 and the impact pass.
void ObjectUpdates(const FrameView& f) {
    const bool fullStep = f.fightRunning && f.stopLevel == 0;
    if (fullStep) BtlCollision_HitInterruptAll(3);
    if (f.stopLevel < 2) BtlCollision_EffectInterrupts();
    if (fullStep) {
        BtlImpact_Pass();
        BtlCollision_HitInterruptAll(0);
    }
    if (f.stopLevel < 2) BtlCollision_EffectCollisions();
}

void CountFrames(const FrameView& f) {
    BtlModeInfo& mode = g_BtlModeInfo;
    // Cleared before the early return, so a paused frame also reads as not advanced.
    mode.frameAdvanced = 0;
    if (f.stopLevel >= 2) return;
    // The counters need more and more: this one runs at stop levels 0 and 1, the fight counter
    // also needs the intro to be over, and the clock counter further needs a round that is not
    // finishing and no hold.
    ++mode.frameCounter;
    if (RoundIntroOver()) {
        ++mode.fightFrameCounter;
        mode.frameAdvanced = 1;
    }
    Slowmotion_Step();
    if (!RoundFinishing() && !Held() && RoundIntroOver()) ++mode.clockCounter;
}

void WorldUpdate(const FrameView& f) {
    const bool worldRuns = f.fightRunning && f.pauseKind == 0 && !Held();
    // The round is updated even when the world stands still and is told so. The input history
    // below is not advanced then, so inputs already waiting in the delay are kept through a pause.
    BtlRound_Update(worldRuns);
    if (!worldRuns) return;
    // The sides' pads (or the dummy's playback, or the inputs of an online
    // match or a replay) become this frame's history entry before the
    // fighters read it.
    BtlInput_SetDelay(g_BtlInputHistory.delay);
    BtlCharaUpdate_Loop();
    BtlCollision_DropStaleRecords();
    // A stop of every object holds back the collision phase only; the character loop above has
    // still been called.
    if (!FreezesEveryObject()) BtlCollision_Phase();
}

void SceneUpdate(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    BtlFrame_EffectPass();
    BtlEffect_EventPass();
    // The camera steps after the objects moved.
    BtlCamera_UpdateTargets(true);
    Hook_Call(s.stageUpdate);
    if (f.stopLevel < 2) BtlCutIn_Update();
    // Read after the cut-in's update, so a cut-in that starts or ends there switches the stage in
    // the same frame.
    Hook_Call(s.setStageVariant, g_BtlCutInIndex >= 0 ? 1 : 0);
}

// Effect objects whose owner left play are neither stepped nor drawn.
bool SkippedInObjectPass(const CHARA_DATA& object) {
    if (object.GetObjectKind() != kObjectKindEffect) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !owner->inUse;
}

void ObjectPass(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    // The pass also runs for frames that only draw, and bound effects must not step in those. In
    // an update each object's effects step before it is drawn.
    const bool boundEffects = f.update && f.pauseKind == 0 && !Held();
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object || SkippedInObjectPass(*object)) continue;
        if (boundEffects) BoundEff_Step(*object);
        if (f.overlaysOn && f.draw) BtlChara_DrawStep(*object);
    }
    if (f.update) Hook_Call(s.tutorialUpdate);
    if (f.draw) Hook_Call(s.tutorialDraw);
}

void ComboStatistics(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    // Runs during a pause or hold as well, unlike the trackers and notices below. The cockpit is
    // fed last, after the trackers have stepped.
    BtlCombo_EndStep();
    if (f.pauseKind == 0 && !Held()) {
        for (int32_t side = 0; side < kBtlSideCount; ++side) {
            BtlCombo_TrackerStep(side);
            Hook_Call(s.noticeUpdate, side);
        }
    }
    BtlCockpit_Feed();
}

void Overlays(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    // These three are called even with the overlays off and get a flag instead; everything after
    // the return is left out then.
    Hook_Call(s.trainingOverlays, f.update);
    Hook_Call(s.replayOverlays, f.overlaysOn);
    BtlTalk_DrawAll(f.overlaysOn);
    if (!f.overlaysOn) return;
    BtlHud_DrawStep();
    BtlScoreTally_Draw();
    // The cut-in's black-out, then the stage's post effects.
    BtlCutIn_Draw(DrawList_Default());
    Hook_Call(s.effectsAndPostEffects);
}

void NetworkOverlays(const FrameView& f) {
    const BtlFrameServices& s = BattleFrameServices();
    if (f.draw) Hook_Call(s.networkStatusDraw);
    // Online, an exit that leaves the battle waits for its frame to be
    // confirmed; the session serves it.
    if (f.update && !(BtlExit_LeavesBattle(g_BtlExitRequest) && Hook_Ask(s.exitWaitsForSession, false)))
        BtlExit_Step(g_BtlExitRequest);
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

// A pause outranks the other causes: 2 while paused, 1 while all objects are stopped or slow
// motion holds, else 0.
int32_t BtlFrame_StopLevel() {
    if (BtlProc_PauseKind() != 0) return 2;
    return FreezesEveryObject() || Held() ? 1 : 0;
}

int32_t BtlProc_Frame(const BtlFrameRequest& request) {
    const BtlFrameServices& s = BattleFrameServices();
    // The stop level stays 0 when the frame only draws, and the phases that draw do not read it.
    // fightRunning is taken here once, so a change of phase made by BtlRoundFlow_Step reaches the
    // world step in the next frame.
    FrameView f{request.update != 0, request.draw != 0, g_BtlProc.skipDraw == 0, BtlProc_PauseKind(), 0,
                g_BtlRoundFlow.phase != 0};
    if (f.update) {
        if (f.fightRunning) BtlPause_PreStep();
        // The pause pre-step may pause or resume the battle.
        f.pauseKind = BtlProc_PauseKind();
        f.stopLevel = BtlFrame_StopLevel();
        Hook_Call(s.refreshPlayerRecords);
        CountBattleTime(f);
        BtlEntryTimer_UpdateMainSide();
        ObjectUpdates(f);
        CountFrames(f);
    }
    if (f.update || f.draw) BtlRoundFlow_Step(f.update, f.draw);
    if (f.update) BtlScoreTally_Tick();
    if (f.update) WorldUpdate(f);
    if (f.draw) BtlRound_DrawOnlineResult();
    if (f.update) SceneUpdate(f);
    if (f.update || f.draw) ObjectPass(f);
    if (f.update) ComboStatistics(f);
    if (f.draw) Overlays(f);
    if (f.update) BtlDrawOrder_Assign();
    NetworkOverlays(f);
    if (request.present) ServeReturnToTitle();
    // Comes after SceneUpdate, so outside the host scene a drawn frame ends with variant 0 even
    // while a cut-in is on.
    if (f.draw && g_SceneState.scene != g_BtlProc.hostScene) Hook_Call(s.setStageVariant, 0);
    if (f.draw) Hook_Call(s.tailDraw);
    return 1;
}
