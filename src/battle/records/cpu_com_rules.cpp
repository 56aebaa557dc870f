#include "battle/records/cpu_com_rules.h"

#include "battle/records/battle_rule.h"
#include "chara/cpu/cpu_com_install.h"

void BtlComRules_InstallServices() {
    BtlComServices services = BtlCom_Services();
    services.cpuLevel = BtlRule_GetCpuLevel;
    BtlCom_SetServices(services);
}
