#include "chara/chara_moves_install.h"

#include "chara/loop/loop_services.h"
#include "chara/motion/object_pushes.h"
#include "chara/moves/battle_data_loader.h"
#include "chara/moves/move_change.h"
#include "chara/moves/move_step_services.h"
#include "chara/moves/object_frame_steps.h"
#include "chara/natives/command_check_natives.h"
#include "chara/natives/move_table_family.h"
#include "chara/objects/object_services.h"

void CharaMoves_InstallServices() {
    BtlLoopServices& loop = g_BtlLoopServices;
    loop.preUpdate = [](CHARA_DATA& object) { Chara_PreUpdate(object); };
    loop.preMotion = [](CHARA_DATA& object) { Chara_PreMotion(object); };
    loop.playerFrameStep = BtlPlayer_FrameStep;
    loop.applyPushes = BtlCharaUpdate_ApplyPushes;
    loop.runMoveChanges = Chara_RunMoveChanges;
    loop.callFrameUpdate = Chara_CallFrameUpdate;
    g_BtlObjectServices.releasePlayerScripts = Player_ReleaseScripts;
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.checkCancel = [](CHARA_DATA& object, int32_t bits) { return uint8_t(Chara_CheckCancel(object, bits)); };
    CharaMoveSteps_SetServices(steps);
    MoveTableFamily_Install();
}
