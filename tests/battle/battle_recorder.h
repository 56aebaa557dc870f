// A call-order recorder for the battle loop and frame: every hook of the
// frame's and the loop's service tables writes its name into one log, so a
// test sees which steps ran and in which order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "chara/loop/loop_services.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "shell/scene_state.h"

namespace battle_test {

inline std::vector<std::string> g_calls;
inline int32_t g_pauseKind = 0;
inline bool g_introOver = true;

inline void Note(const char* name) { g_calls.push_back(name); }
inline void NoteFlags(const char* name, bool update, bool draw) {
    g_calls.push_back(std::string(name) + "(" + (update ? "1" : "0") + "," + (draw ? "1" : "0") + ")");
}

// Every frame hook records itself; the round intro and the pause kind come
// from the two values above.
inline BtlFrameServices RecordingFrameServices() {
    BtlFrameServices s;
    s.isRoundIntroOver = [] { return g_introOver; };
    s.pausePreStep = [] { Note("pausePreStep"); };
    s.roundFlowStep = [](bool u, bool d) { NoteFlags("roundFlowStep", u, d); };
    s.roundUpdate = [](bool worldRuns) { Note(worldRuns ? "roundUpdate(world)" : "roundUpdate(held)"); };
    s.refreshPlayerRecords = [] { Note("refreshPlayerRecords"); };
    s.hitInterruptAll = [](int32_t mode) { Note(mode == 3 ? "hitInterruptAll(3)" : "hitInterruptAll(0)"); };
    s.attackImpact = [] { Note("attackImpact"); };
    s.effectUpdate = [] { Note("effectUpdate"); };
    s.effectUpdateSecond = [] { Note("effectUpdateSecond"); };
    s.dropStaleHitRecords = [] { Note("dropStaleHitRecords"); };
    s.collisionBookkeeping = [] { Note("collisionBookkeeping"); };
    s.drawPrelude = [] { Note("drawPrelude"); };
    s.frameEffects = [] { Note("frameEffects"); };
    s.effectPostUpdate = [] { Note("effectPostUpdate"); };
    s.cameraUpdate = [] { Note("cameraUpdate"); };
    s.stageUpdate = [] { Note("stageUpdate"); };
    s.tutorialUpdate = [] { Note("tutorialUpdate"); };
    s.tutorialDraw = [] { Note("tutorialDraw"); };
    s.comboStatistics = [] { Note("comboStatistics"); };
    s.comboTrackerStep = [](int32_t side) { Note(side == 0 ? "comboTrackerStep(0)" : "comboTrackerStep(1)"); };
    s.cockpitFeed = [] { Note("cockpitFeed"); };
    s.trainingOverlays = [](bool) { Note("trainingOverlays"); };
    s.replayOverlays = [](bool) { Note("replayOverlays"); };
    s.hudDraw = [] { Note("hudDraw"); };
    s.effectsAndPostEffects = [] { Note("effectsAndPostEffects"); };
    s.networkStatusDraw = [] { Note("networkStatusDraw"); };
    s.battleExitStep = [] { Note("battleExitStep"); };
    s.networkOverlaysDraw = [] { Note("networkOverlaysDraw"); };
    s.mustReturnToTitle = [] {
        Note("mustReturnToTitle");
        return false;
    };
    s.tailDraw = [] { Note("tailDraw"); };
    return s;
}

// A battle in its fight with the recorder installed and nothing paused.
inline void ResetBattle() {
    g_calls.clear();
    g_pauseKind = 0;
    g_introOver = true;
    BtlProc_Reset();
    BtlFlowState_Reset();
    BtlHolds_Reset();
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record = BTL_PLAYER_RECORD{};
    SceneState_Reset();
    g_SceneEntered = 0;
    g_BtlRoundFlow.phase = 2;
    g_BtlLoopServices = BtlLoopServices{};
    g_BtlLoopServices.pauseKind = [] { return g_pauseKind; };
    BtlFrame_SetServices(RecordingFrameServices());
}

}  // namespace battle_test
