#include "chara/chara_shell_hooks.h"

#include "chara/vector_table.h"

ShellHooks Chara_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "chara";
    hooks.loadGlobalResources = [] { BtlVector_LoadTable(); };
    hooks.releaseGlobalResources = BtlVector_FreeTable;
    return hooks;
}
