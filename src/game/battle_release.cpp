#include "game/battle_release.h"

#include "battle/loop/battle_proc_services.h"
#include "charaselect/battle_data_load.h"
#include "training/training_mode.h"
#include "tutorial/lesson_data_set.h"

void Game_ReleaseBattleParts(bool full, int32_t mode) {
    (void)mode;
    if (full) CharaSel_ReleaseBattleData();
    // The winner demo and the VS screen go on with the lesson that was
    // fought; every other scene after a battle starts the tutorial afresh.
    Tutorial_ReleaseUnlessBattle();
    TrainingMode_ReleaseBattleWords();
}

ShellHooks Game_BattleReleaseHooks() {
    ShellHooks hooks;
    hooks.name = "battle-release";
    hooks.loadGlobalResources = [] {
        BtlProcServices proc = BtlProc_Services();
        proc.releaseParts = Game_ReleaseBattleParts;
        BtlProc_SetServices(proc);
    };
    return hooks;
}
