/*
 * Keeps the battle loop's shared state record, but asks a hook for the pause kind on each call.
 */
#include "battle/loop/battle_proc_state.h"

#include "chara/loop/loop_services.h"
#include "shell/hook_call.h"

BtlProcState g_BtlProc;

int32_t BtlProc_PauseKind() { return Hook_Ask(g_BtlLoopServices.pauseKind, 0); }
bool BtlProc_IsRunning() { return BtlProc_PauseKind() == 0; }
// BtlProc_Step asks before each repeat, so a pause ends its loop even with repeatFrame set.
bool BtlProc_CanRepeatFrame() { return g_BtlProc.repeatFrame && BtlProc_IsRunning(); }

// Clearing hostDone keeps the previous host's value from carrying over.
void BtlProc_SetHostScene(int32_t scene) {
    g_BtlProc.hostScene = scene;
    g_BtlProc.hostDone = 0;
}
int32_t BtlProc_GetHostScene() { return g_BtlProc.hostScene; }
void BtlProc_SetHostDone(int32_t value) { g_BtlProc.hostDone = value; }
int32_t BtlProc_GetHostDone() { return g_BtlProc.hostDone; }
int32_t BtlProc_GetRoundResultWord() { return g_BtlProc.roundResultWord; }
