#include "chara/chara_shell_hooks.h"

#include "chara/battle_globals.h"
#include "chara/cpu/cpu_com.h"
#include "chara/motion/vector_table.h"

ShellHooks Chara_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "chara";
    hooks.loadGlobalResources = [] {
        BtlGlobals_Start();
        BtlVector_LoadTable();
    };
    // The CPU skills hold functions of the battle VM, which the boot
    // releases after this.
    hooks.releaseGlobalResources = [] {
        CBtlCom_ReleaseAll();
        BtlVector_FreeTable();
        BtlGlobals_Release();
    };
    return hooks;
}
