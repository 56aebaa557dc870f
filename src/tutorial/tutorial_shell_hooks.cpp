#include "tutorial/tutorial_shell_hooks.h"

#include "boot/boot_services.h"
#include "script/battle_script_vm.h"
#include "script/squirrel_host.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_data_set.h"

namespace {
void LoadGlobalResources() {
    ExStringKeys_Load();
    BtlScriptVm_SetFamily(BtlScriptFamily_SqFunc, [](CSquirrel& vm) { Tutorial_RegisterScriptFuncs(vm.GetVM()); });
    BootServices boot = g_BootServices;
    boot.tutorial.reset = Tutorial_ReleaseAllData;
    boot.tutorial.loadLessons = [] { Tutorial_LoadAllForCount(); };
    Boot_SetServices(boot);
}
}  // namespace

ShellHooks Tutorial_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "tutorial";
    hooks.loadGlobalResources = LoadGlobalResources;
    hooks.releaseGlobalResources = Tutorial_ReleaseAllData;
    return hooks;
}
