/*
 * Settles a decided single-play fight in one of two ways. ArcadeResult_Book finishes a win on the
 * run's record and changes the scene at once, while for a loss it only reports the loss and leaves
 * the record alone. The caller then runs CArcadeContinue: Start once, then Step each frame until
 * it returns true. Both paths find the record through g_BtlModeInfo.side, so that side has to stay
 * the same from the booking to the end of the countdown.
 */
#include "flow/arcade_result.h"

#include <cstdio>

#include "battle/records/player_record.h"
#include "boot/scene_continue.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/app_credit.h"
#include "flow/arcade_course.h"
#include "flow/fighter_panel.h"
#include "flow/win_demo.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"

namespace {
constexpr int32_t kContinueBackLayer = 690;
constexpr int32_t kContinueTextLayer = 760;
constexpr int32_t kContinueTitleY = 220;
constexpr int32_t kContinueCountY = 330;
constexpr int32_t kContinueHintY = 470;
constexpr int32_t kCountFramesPerSecond = 60;

int32_t RunPlayerSide() { return g_BtlModeInfo.side != 0 ? 1 : 0; }
BTL_PLAYER_RECORD& RunPlayerRecord() { return g_BtlPlayerRecords[RunPlayerSide()]; }

// The run's last fight: survival goes on until its history is full.
bool LastEntry(const BTL_PLAYER_RECORD& record) {
    // The fight in hand is not in survivalWins yet, hence the + 1: one win short of the history
    // size already makes this the last fight.
    if (g_BtlModeInfo.IsSurvival()) return record.survivalWins + 1 >= kBtlSurvivalHistorySize;
    return BtlPcInfo_IsLastStage(record) != 0;
}

// The countdown's end: with its script, when the script lets the scene
// end; without one, the credit's count alone decides (a continue chosen, or
// the count ran out).
bool Decided(int32_t side, bool* continued) {
    // Stepped even when no script is loaded; its return value counts only in the scripted branch.
    const int32_t sceneEnd = SceneContinue_Step(side);
    if (g_SceneContinue.loaded) {
        *continued = SceneContinue_GetState() == kContinueChosen;
        return sceneEnd != 0;
    }
    CreditEntry& entry = AppCredit().entries[side];
    *continued = entry.continueChosen != 0;
    if (*continued) entry.countdown.doneFlag = 1;
    // Leaving the counting state without a continue returns true with *continued false, which Step
    // turns into game over.
    return *continued || entry.state != kCreditCounting;
}

bool NobodyPlays() { return g_BtlPlayerRecords[0].isHuman == 0 && g_BtlPlayerRecords[1].isHuman == 0; }
}  // namespace

bool ArcadeResult_InRun() { return g_BtlModeInfo.demoMode == 0 && BtlCourse_GetCurrentEntry() != nullptr; }

int32_t ArcadeResult_Book(int32_t winner) {
    BTL_PLAYER_RECORD& record = RunPlayerRecord();
    // A draw comes in as -1, which equals neither side, so it takes the lost path too.
    if (winner != RunPlayerSide()) {
        Log_Trace("arcade: fight %d lost", record.stageIndex + 1);
        return kArcadeResultLost;
    }
    // Worked out before BtlPcInfo_FinishBattle gets the record, so the answer and the logged
    // number belong to the fight just won.
    const bool last = LastEntry(record);
    Log_Trace("arcade: fight %d won%s", record.stageIndex + 1, last ? "; the course is cleared" : "");
    BtlPcInfo_FinishBattle(record, 0);
    SceneWinDemo_ReleaseBattle();
    if (!last) {
        Scene_Change(kSceneArcadeMenu);
        return kArcadeResultNext;
    }
    record.cleared = 1;
    Scene_Change(kSceneSingleWinDemoC);
    return kArcadeResultCleared;
}

void CArcadeContinue::Start() {
    frame = 0;
    running = true;
    SceneContinue_SetVoiceChara(RunPlayerRecord().chara);
    SceneContinue_Load();
    SceneContinue_Init(RunPlayerSide());
}

bool CArcadeContinue::Step() {
    // Release clears `running`, so a Step after the scene was left cannot change the scene again.
    if (!running) return false;
    ++frame;
    const int32_t side = RunPlayerSide();
    // Tested for equality after the increment, so the continue is asked for once, on the 90th step
    // (1.5 seconds at 60 frames a second).
    if (frame == kArcadeAutoContinueFrames && NobodyPlays()) AppCredit().ChooseContinue(side);
    bool continued = false;
    if (!Decided(side, &continued)) return false;
    // The answer is already in `continued`, so the script can be finalized before the scene
    // changes.
    Release();
    SceneWinDemo_ReleaseBattle();
    if (!continued) {
        Log_Trace("arcade: no continue; game over");
        Scene_Change(kSceneGameOver);
        return true;
    }
    BTL_PLAYER_RECORD& record = RunPlayerRecord();
    // Only the continue count changes; stageIndex stays, which makes the arcade menu offer the
    // same entry again.
    ++record.continueCount;
    Log_Trace("arcade: continue %d; fight %d again", record.continueCount, record.stageIndex + 1);
    Scene_Change(kSceneArcadeMenu);
    return true;
}

void CArcadeContinue::Draw() const {
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF301420u, 0xFF301420u, 0xFF080406u,
                          0xFF080406u, kContinueBackLayer, 0);
    SysWin_DrawFont3Text(kScreenWidth / 2, kContinueTitleY, SysString_Get(kSysStrContinueAsk), kFlowWhite,
                         kContinueTextLayer, 1);
    const CreditCountdown* countdown = AppCredit().Countdown(RunPlayerSide());
    const int32_t frames = countdown ? countdown->counter2 : 0;
    char count[16];
    // Whole seconds, rounded down: 599 frames left show 9, and the last 59 frames show 0. A
    // missing countdown shows 0 as well.
    std::snprintf(count, sizeof count, "%d", frames > 0 ? frames / kCountFramesPerSecond : 0);
    SysWin_DrawFont3Text(kScreenWidth / 2, kContinueCountY, count, kFlowSideColours[0], kContinueTextLayer, 1);
    const int32_t hint = SceneContinue_GetState() == kContinueChosen ? kSysStrContinueChosen : kSysStrContinueKeys;
    SysWin_DrawFont3Text(kScreenWidth / 2, kContinueHintY, SysString_Get(hint), kFlowWhite, kContinueTextLayer, 1);
}

void CArcadeContinue::Release() {
    // The guard pairs one finalize with each Start, so a second Release does nothing.
    if (running) SceneContinue_Finalize();
    running = false;
}
