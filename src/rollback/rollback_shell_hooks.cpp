#include "rollback/rollback_shell_hooks.h"

#include "battle/loop/battle_proc_services.h"
#include "rollback/btl_state.h"
#include "rollback/deferred_events.h"

void Rollback_InstallServices() {
    BtlStateServices services;
    services.save = [](uint8_t* out, size_t room) { return BtlState_Save(false, out, room); };
    services.load = [](const uint8_t* in, size_t size) { return BtlState_Load(false, in, size); };
    BtlState_SetServices(services);
    BtlProcServices proc = BtlProc_Services();
    proc.deferredEventsStep = BtlDeferredStat_Step;
    proc.releaseDeferredEvents = BtlDeferredStat_FlushAll;
    BtlProc_SetServices(proc);
}

ShellHooks Rollback_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "rollback";
    hooks.loadGlobalResources = Rollback_InstallServices;
    return hooks;
}
