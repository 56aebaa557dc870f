#include "battle/records/cpu_com_rules.h"

#include <algorithm>

#include "battle/records/battle_rule.h"
#include "battle/records/mode_queries.h"
#include "chara/cpu/cpu_com_install.h"
#include "chara/state/battle_side_record.h"

int32_t BtlComRules_RampIndex() {
    const BTL_PLAYER_RECORD& player = BtlRecord_GetPlayerSide();
    return player.stageTableLoaded ? std::max(player.stageIndex, 0) : -1;
}

void BtlComRules_InstallServices() {
    BtlComServices services = BtlCom_Services();
    services.cpuLevel = BtlRule_GetCpuLevel;
    services.rampIndex = BtlComRules_RampIndex;
    BtlCom_SetServices(services);
}
