/*
 * Restarts the round timer by the battle rule's time kind, then the cockpit, and runs the
 * roundInit hook after both.
 */
#include "battle/round_init.h"

#include "battle/battle_proc_services.h"
#include "battle/battle_rule.h"
#include "battle/cockpit_feed.h"
#include "battle/round_timer.h"
#include "chara/battle_flow_state.h"
#include "shell/hook_call.h"

void BtlRound_Init() {
    BtlRoundTimer_Reset(BtlRoundTimer_SettingFor(g_BtlModeInfo.ruleWords[kRuleTimeKind]));
    BtlCockpit_StartRound();
    Hook_Call(BtlProc_Services().roundInit);
}
