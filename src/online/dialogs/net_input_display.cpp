#include "online/dialogs/net_input_display.h"

#include "battle/records/net_session_state.h"
#include "chara/objects/object_pools.h"
#include "online/dialogs/watch_mode.h"
#include "training/battle_input_display.h"

namespace {
// Both sides on the pool's first two fighters, recording. A side the update
// emptied (no fighter, or a CPU one) loses its fighter; binding it again
// before every update keeps the recording a function of the battle state
// alone, which a rolled-back machine and one that did not roll back share.
void BindFighters(BtlInputDisp& disp) {
    for (int32_t side = 0; side < kInputDispSides; ++side) {
        disp.sides[side].object = &g_BtlPlayerPool[side];
        disp.sides[side].mode = kInputDispOn;
    }
}
}  // namespace

void NetInputDisp_SetupForMatch() {
    BtlInputDisp& disp = g_BtlInputHistoryDisp;
    BtlInputDisp_Clear(disp);
    disp.enabled = 1;
    BindFighters(disp);
}

void NetInputDisp_Update() {
    BindFighters(g_BtlInputHistoryDisp);
    BtlInputDisp_Update(g_BtlInputHistoryDisp);
}

bool NetInputDisp_DrawForSpectator() {
    if (!WatchMode_InputDisplayShown()) return false;
    BtlInputDisp_Draw(g_BtlInputHistoryDisp, nullptr);
    return true;
}

void NetInputDisp_FrameStep(bool update, bool draw) {
    if (!g_NetSession.onlineBattle) return;
    if (update) NetInputDisp_Update();
    if (draw && WatchMode_IsSpectating()) NetInputDisp_DrawForSpectator();
}
