// A call-order recorder for the battle loop and frame: every hook the frame's
// and the loop's service tables give the later parts writes its name into one
// log, so a test sees which of them ran and in which order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/round_intro.h"
#include "chara/loop/loop_services.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "shell/scene_state.h"

namespace battle_test {

inline std::vector<std::string> g_calls;
inline int32_t g_pauseKind = 0;

inline void Note(const char* name) { g_calls.push_back(name); }
inline void NoteFlags(const char* name, bool update, bool draw) {
    g_calls.push_back(std::string(name) + "(" + (update ? "1" : "0") + "," + (draw ? "1" : "0") + ")");
}

// Every frame hook of the later parts records itself.
inline BtlFrameServices RecordingFrameServices() {
    BtlFrameServices s;
    s.refreshPlayerRecords = [] { Note("refreshPlayerRecords"); };
    s.stageUpdate = [] { Note("stageUpdate"); };
    s.tutorialUpdate = [] { Note("tutorialUpdate"); };
    s.tutorialDraw = [] { Note("tutorialDraw"); };
    s.noticeUpdate = [](int32_t side) { Note(side == 0 ? "noticeUpdate(0)" : "noticeUpdate(1)"); };
    s.trainingOverlays = [](bool) { Note("trainingOverlays"); };
    s.replayOverlays = [](bool overlaysOn) { Note(overlaysOn ? "replayOverlays(on)" : "replayOverlays(off)"); };
    s.networkStatusDraw = [] { Note("networkStatusDraw"); };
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
    g_BtlRoundIntroState = 0;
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
