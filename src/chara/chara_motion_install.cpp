/*
 * Connects the battle loop, the move steps and the object code to the motion functions by filling
 * their service tables. It must run before any of them calls through an entry set here. Small
 * lambdas stand in where a function needs a fixed argument or its result turned into a bool or
 * dropped.
 */
#include "chara/chara_motion_install.h"

#include "chara/chara_animation.h"
#include "chara/fighter_queries.h"
#include "chara/frame_entry.h"
#include "chara/hit_reactions.h"
#include "chara/loop_services.h"
#include "chara/move_step_services.h"
#include "chara/object_motion.h"
#include "chara/object_services.h"
#include "chara/recovery.h"
#include "chara/stop_time.h"
#include "chara/wall_bound.h"
#include "sprite/chara_data_set.h"

void CharaMotion_InstallServices() {
    BtlLoopServices& loop = g_BtlLoopServices;
    // Asks with a last argument of 0, whereas isStoppedNow below asks the same list with 1.
    loop.isStopped = [](uint16_t id) { return BtlStopTime_IsStopped(g_BtlStopTimeList, id, 0); };
    loop.stepStopTime = BtlStopTime_Step;
    loop.activeSlotFlag = [](const CHARA_DATA& object) { return object.GetActiveSlotFlag() != 0; };
    loop.integrate = Chara_Integrate;
    loop.checkWallBound = Chara_CheckWallBound;
    loop.tryGroundRecover = [](CHARA_DATA& object) { return Chara_TryGroundRecover(object) != 0; };
    loop.startReaction = [](CHARA_DATA& object) { Chara_StartReaction(object); };
    loop.useFirstMotionTable = Chara_UseFirstMotionTable;
    loop.restartFrameTimers = Chara_RestartFrameTimers;
    loop.validateAction = Chara_ValidateAction;
    loop.reloadFrameRecord = Chara_LoadFrameRecords;
    loop.enterFrame = Chara_EnterFrame;
    loop.frameAttributes = Chara_FrameAttributes;
    loop.isInPlay = Chara_IsInPlay;

    // Works on a copy, so entries not assigned here keep their values and nothing changes until
    // the table is set back.
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.animStep = Chara_AnimStep;
    steps.reactionStep = Chara_ReactionStep;
    steps.tryAirRecover = [](CHARA_DATA& fighter) { Chara_TryRecover(fighter); };
    steps.reactionReturn = Chara_ReactionReturn;
    steps.isStoppedNow = [](uint16_t id) { return BtlStopTime_IsStopped(g_BtlStopTimeList, id, 1); };
    steps.isFreeNoFlag = BtlStopTime_IsFreeNoFlag;
    steps.findNearestEnemy = [](CHARA_DATA& object) { return Chara_FindNearestEnemy(object, kDistanceHorizontal, 0); };
    CharaMoveSteps_SetServices(steps);

    // An object without a data set gets a null motion list instead of a read through a null
    // pointer.
    g_BtlObjectServices.dataSetMotionList = [](const CCharaDataSet* set) -> const CharaMotionList* {
        return set ? set->data.patterns : nullptr;
    };
}
