#include "chara/input/fighter_commands_install.h"

#include "chara/input/fighter_commands.h"
#include "chara/input/fighter_input_services.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/frame_entry.h"
#include "chara/objects/object_pools.h"
#include "script/skill_command_list.h"

namespace {

// The owner player of a battle object: its history, its facings, and
// whether it stands on the ground with pattern data.
bool CommandOwnerOf(uint32_t objectHandle, SkillCommandOwner& out) {
    CHARA_DATA* object = BtlObj_FromHandle(objectHandle);
    const PLAYER_DATA* owner = object ? object->GetOwnerPlayer() : nullptr;
    if (!owner) return false;
    out.history = &owner->inputHistory;
    out.muki = owner->muki;
    out.mukiLast = owner->mukiLast;
    out.onGround = Chara_IsOnGround(*owner);
    out.hasDataSet = owner->dataSet != nullptr;
    return true;
}

}  // namespace

void FighterCommands_InstallServices() {
    SkillCommandListServices commands;
    commands.ownerOf = CommandOwnerOf;
    SkillCommandList_SetServices(commands);
    // Command matching reads the posture and cancel levels of the frame the
    // fighter shows: an air command needs an airborne frame.
    FighterInputServices input = FighterInput_Services();
    input.framePosState = Chara_FramePosture;
    input.frameCancelLevel = Chara_FrameCancelLevel;
    input.refreshFrame = Chara_LoadFrameRecords;
    FighterInput_SetServices(input);
}
