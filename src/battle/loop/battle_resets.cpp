/*
 * Returns shared battle globals to their starting values at two depths. The battle-wide reset runs
 * the flow reset as one of its steps, so it also covers the frame counters and finish words.
 */
#include "battle/loop/battle_resets.h"

#include "battle/input/battle_input_history.h"
#include "battle/loop/round_state.h"
#include "battle/records/battle_setup_record.h"
#include "battle/records/player_record.h"
#include "chara/effects/effect_manager.h"
#include "chara/objects/object_numbers.h"
#include "chara/state/battle_flow_state.h"
#include "sprite/kdx6_cell_cache.h"

void BtlFlow_ResetGlobals() {
    BtlModeInfo& mode = g_BtlModeInfo;
    mode.frameAdvanced = mode.frameCounter = mode.fightFrameCounter = mode.clockCounter = 0;
    BtlRound_ResetFinish();
}

void BtlBattle_ResetGlobals() {
    Kdx6Draw_CacheClear();
    BtlObj_ResetAll();
    // Taken by reference, so the reset changes the global records and not copies.
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) BtlPcInfo_Reset(record, 0);
    g_BtlObjNumManager.ResetAll();
    BtlFlow_ResetGlobals();
    BtlInput_Reset();
    BtlSetup_Get().versusSession = 0;
}
