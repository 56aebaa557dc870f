/*
 * Builds the hook table that ties the tutorial to the shell, with the start-up work behind it.
 * Tutorial_ShellHooks only fills in the table; LoadGlobalResources does its work when it is called
 * through that table, handing the tutorial's functions to the boot services, the battle script VM
 * and the lesson hooks.
 */
#include "tutorial/tutorial_shell_hooks.h"

#include "boot/boot_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "script/battle_script_vm.h"
#include "script/squirrel_host.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_battle_hooks.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/lesson_pause_menu.h"
#include "tutorial/lesson_start.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_scene.h"

namespace {
// Success functions act for the fighter the local player has on the field.
uint32_t LocalFighter() { return BtlObj_GetHandle(BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide)); }

void LoadGlobalResources() {
    ExStringKeys_Load();
    BtlScriptVm_SetFamily(BtlScriptFamily_SqFunc, [](CSquirrel& vm) { Tutorial_RegisterScriptFuncs(vm.GetVM()); });
    // Works on a copy of the current table, so the entries outside boot.tutorial go back unchanged
    // through Boot_SetServices.
    BootServices boot = g_BootServices;
    boot.tutorial.reset = Tutorial_ReleaseAllData;
    boot.tutorial.loadLessons = [] { g_TutorialManager.CountLessons(); };
    boot.tutorial.loadStringKeys = ExStringKeys_Load;
    boot.tutorial.loaderBegin = TutorialScene_Begin;
    boot.tutorial.loaderStep = TutorialScene_Step;
    boot.tutorial.loaderPhase = TutorialScene_Phase;
    boot.tutorial.loaderDraw = TutorialScene_Draw;
    boot.tutorial.loaderRelease = TutorialScene_Release;
    boot.tutorial.applySelection = TutorialScene_ApplySelection;
    boot.tutorial.exitStep = Tutorial_ReleaseUnlessBattle;
    Boot_SetServices(boot);
    TutorialDataServices data;
    // Passed as a function and not as a handle, so the active fighter is looked up at each call.
    data.localFighter = LocalFighter;
    TutorialData_SetServices(data);
    Tutorial_InstallBattleHooks();
    LessonStart_InstallHooks();
    LessonPause_InstallHooks();
}
}  // namespace

ShellHooks Tutorial_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "tutorial";
    hooks.loadGlobalResources = LoadGlobalResources;
    hooks.releaseGlobalResources = Tutorial_ReleaseAllData;
    return hooks;
}
