/*
 * Puts the script release and the cancel check into two service tables, then installs the
 * move-table family.
 */
#include "chara/chara_moves_install.h"

#include "chara/moves/battle_data_loader.h"
#include "chara/moves/move_step_services.h"
#include "chara/natives/command_check_natives.h"
#include "chara/natives/move_table_family.h"
#include "chara/objects/object_services.h"

void CharaMoves_InstallServices() {
    g_BtlObjectServices.releasePlayerScripts = Player_ReleaseScripts;
    // A copy of the table: checkCancel is replaced and the other entries go back as they were
    // read.
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.checkCancel = [](CHARA_DATA& object, int32_t bits) { return uint8_t(Chara_CheckCancel(object, bits)); };
    CharaMoveSteps_SetServices(steps);
    MoveTableFamily_Install();
}
