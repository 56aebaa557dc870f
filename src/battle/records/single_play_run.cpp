/*
 * Prepares the stage table of a single-play run and counts down the entry timer. For a run, a
 * course kind is chosen, the character's course script runs in a temporary Squirrel VM, and
 * BtlStageTable_Build fills the record; PrepareRun falls back to a single stage when that fails.
 * For the timer, BtlEntryTimer_UpdateMainSide picks the record, BtlEntryTimer_Update applies the
 * scene and lock rules, and BtlEntryTimer_Step gives the frames to take off. Both halves reach the
 * arcade flow through the hooks in g_runServices.
 */
#include "battle/records/single_play_run.h"

#include <cstdio>
#include <string>

#include "battle/records/chara_table.h"
#include "battle/records/player_record.h"
#include "battle/records/stage_course.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "input/pad_state.h"
#include "platform/os/log.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"

namespace {

BtlRunServices g_runServices;

constexpr const char* kCourseScriptName = "BattleTable";
constexpr int32_t kSpeedUpButtons = 4;
constexpr int32_t kVsScreenHold = 255;

// Frames held -> frames lost per frame, fastest first.
struct SpeedStep {
    int32_t heldOver;
    int32_t step;
    int32_t level;
};
// The order matters: the timer step takes the first row whose limit is passed, so with the lowest
// limit first a long hold would never get beyond 20.
constexpr SpeedStep kSpeedSteps[] = {{300, 180, 3}, {180, 60, 2}, {60, 20, 1}};

// The result tells whether the course loaded. A 0 still comes with the fallback stage when the
// side has a character.
int32_t PrepareRun(BTL_PLAYER_RECORD& r, int32_t kind) {
    const int32_t loaded = BtlPcInfo_LoadStageTable(r, kind);
    if (!loaded) BtlPcInfo_SetSingleStage(r);
    Hook_Call(g_runServices.resetArcadeRoute);
    return loaded;
}

bool SpeedUpHeld(int32_t side) {
    PadState view;
    PadState_Init(view);
    PadState_GetPlayerPadAlt(view, side);
    // Bits 0 to 3 are tested one at a time, since one test with the joined mask would pass with a
    // single button held.
    for (int32_t button = 0; button < kSpeedUpButtons; ++button)
        if (!PadState_AnyInMask(view, 1u << button, kPadTestHeld)) return false;
    return true;
}

void MarkActiveFightersTimeUp() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const int32_t slot = BtlSide_ActiveSlot(side);
        if (slot < 0 || slot >= kBtlPlayerCount) continue;
        PLAYER_DATA& fighter = g_BtlPlayerPool[slot];
        if (fighter.inUse) fighter.resultFlags |= kResultTimeUp;
    }
}

}  // namespace

void BtlRun_SetServices(const BtlRunServices& services) { g_runServices = services; }

int32_t BtlPcInfo_LoadStageTable(BTL_PLAYER_RECORD& r, int32_t kind) {
    BtlPcInfo_ClearStageTable(r);
    if (r.chara < 0) return 0;
    if (kind == kCourseDefaultOnly) {
        BtlPcInfo_SetSingleStage(r);
        return 1;
    }
    const char* shortName = BtlCharaTbl_GetNameShort(r.chara);
    if (!shortName) return 0;
    char path[96];
    std::snprintf(path, sizeof path, kBtlCourseFileFormat, shortName);
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    Sq_ClearFailure();
    const bool ran = vm.LoadScriptFile(path, kCourseScriptName) != 0;
    std::string problem;
    const int32_t built = ran ? BtlStageTable_Build(r, kind, vm, r.chara, &problem) : 0;
    if (!ran) problem = Sq_LoadFileProblem(path);
    vm.RemoveScript(kCourseScriptName);
    if (built) return 1;
    // The run still goes on: the caller sets up the single stage.
    Log_Line("course: %s cannot be used: %s; the run is a single fight instead", path, problem.c_str());
    r.stageTableLoaded = r.stageCount = 0;
    return 0;
}

int32_t BtlPcInfo_PrepareTimeAttack(BTL_PLAYER_RECORD& r) { return PrepareRun(r, kCourseTimeAttack); }

int32_t BtlPcInfo_PrepareScoreAttack(BTL_PLAYER_RECORD& r) { return PrepareRun(r, kCourseScoreAttack); }

int32_t BtlPcInfo_PrepareForMode(BTL_PLAYER_RECORD& r) {
    const int32_t kind = g_BtlModeInfo.courseFlagA == 1   ? kCourseBossRushA
                         : g_BtlModeInfo.courseFlagB == 1 ? kCourseBossRushB
                                                          : kCourseArcade;
    return PrepareRun(r, kind);
}

int32_t BtlEntryTimer_Step(BtlEntryTimer& t, bool speedUpHeld) {
    if (!speedUpHeld) {
        t.holdFrames = t.speedLevel = 0;
        return 1;
    }
    if (t.holdFrames < INT32_MAX) ++t.holdFrames;
    for (const SpeedStep& speed : kSpeedSteps) {
        // Limits are exclusive: the 60th held frame still costs 1, the 61st costs 20 and the 301st
        // costs 180.
        if (t.holdFrames <= speed.heldOver) continue;
        t.speedLevel = speed.level;
        return speed.step;
    }
    return 1;
}

void BtlEntryTimer_Update(BtlEntryTimer& t) {
    const int32_t scene = g_SceneState.scene;
    if (scene == kSceneWinDemo) return;
    if (scene == kSceneVsScreen) {
        // A nonzero hold turns into 255 here, and 255 is cleared by the first update outside the
        // two held scenes. A hold of 0 stays 0.
        if (t.vsHold != 0) t.vsHold = kVsScreenHold;
        return;
    }
    if (t.vsHold == kVsScreenHold) t.vsHold = 0;
    if (Hook_Ask(g_runServices.entryLocked, false)) return;
    t.remainFrames -= BtlEntryTimer_Step(t, SpeedUpHeld(t.side));
    // Exactly 0 still counts as time left. The step that goes below it marks the fighters, and as
    // the value is put back to 0, each later step marks them again.
    if (t.remainFrames >= 0) return;
    t.remainFrames = 0;
    MarkActiveFightersTimeUp();
}

void BtlEntryTimer_UpdateMainSide() {
    if (!g_BtlModeInfo.IsArcadeTraining()) return;
    BTL_PLAYER_RECORD& main = g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0];
    if (main.isHuman == 1) BtlEntryTimer_Update(main.entryTimer);
}
