/*
 * Supplies the CPU opponent with its level and ramp index by installing two functions as services.
 */
#include "battle/records/cpu_com_rules.h"

#include "battle/records/battle_rule.h"
#include "battle/records/mode_info.h"
#include "chara/cpu/cpu_com_install.h"
#include "chara/state/battle_side_record.h"

int32_t BtlComRules_RampIndex() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (BtlModeInfo_IsNormalBattleEx(mode)) return -1;
    return g_BtlPlayerRecords[mode.side != 0 ? 1 : 0].memberEnabled[0];
}

void BtlComRules_InstallServices() {
    // Starts from the current set, so that services not replaced here keep their values.
    BtlComServices services = BtlCom_Services();
    services.cpuLevel = BtlRule_GetCpuLevel;
    services.rampIndex = BtlComRules_RampIndex;
    BtlCom_SetServices(services);
}
