#include "chara/chara_shell_hooks.h"

#include "chara/battle_globals.h"
#include "chara/vector_table.h"

ShellHooks Chara_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "chara";
    hooks.loadGlobalResources = [] {
        BtlGlobals_Start();
        BtlVector_LoadTable();
    };
    hooks.releaseGlobalResources = [] {
        BtlVector_FreeTable();
        BtlGlobals_Release();
    };
    return hooks;
}
