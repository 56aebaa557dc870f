#include "chara/chara_moves_install.h"

#include "chara/battle_data_loader.h"
#include "chara/command_check_natives.h"
#include "chara/loop_services.h"
#include "chara/move_change.h"
#include "chara/move_step_services.h"
#include "chara/move_table_family.h"
#include "chara/object_frame_steps.h"
#include "chara/object_pushes.h"
#include "chara/object_services.h"
#include "chara/timed_slots.h"

void CharaMoves_InstallServices() {
    BtlLoopServices& loop = g_BtlLoopServices;
    loop.preUpdate = [](CHARA_DATA& object) { Chara_PreUpdate(object); };
    loop.preMotion = [](CHARA_DATA& object) { Chara_PreMotion(object); };
    loop.playerFrameStep = BtlPlayer_FrameStep;
    loop.applyPushes = BtlCharaUpdate_ApplyPushes;
    loop.screenClamp = Chara_ScreenClamp;
    loop.clearTimedSlots = Chara_ClearTimedSlots;
    loop.runMoveChanges = Chara_RunMoveChanges;
    loop.callFrameUpdate = Chara_CallFrameUpdate;
    loop.requestMove = [](CHARA_DATA& object, const char* name, int32_t priority) {
        Chara_RequestMove(object, name, priority);
    };
    g_BtlObjectServices.releasePlayerScripts = Player_ReleaseScripts;
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.checkCancel = [](CHARA_DATA& object, int32_t bits) { return uint8_t(Chara_CheckCancel(object, bits)); };
    CharaMoveSteps_SetServices(steps);
    MoveTableFamily_Install();
}
