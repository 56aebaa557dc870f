#include "battle/round_init.h"

#include "battle/battle_camera.h"
#include "battle/battle_proc_services.h"
#include "battle/battle_rule.h"
#include "battle/round_timer.h"
#include "chara/battle_flow_state.h"
#include "shell/hook_call.h"

void BtlRound_Init() {
    BtlRoundTimer_Reset(BtlRoundTimer_SettingFor(g_BtlModeInfo.ruleWords[kRuleTimeKind]));
    BtlCamera_ResetAll();
    Hook_Call(BtlProc_Services().roundInit);
}
