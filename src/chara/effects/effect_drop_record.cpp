/*
 * Scans the commands of an effect's current frame for a set drop word and, on an active query,
 * releases the effect there and then.
 */
#include "chara/effects/effect_drop_record.h"

#include "chara/effects/child_objects.h"
#include "chara/effects/frame_command_kinds.h"
#include "chara/objects/battle_object.h"

namespace {

constexpr int32_t kReleaseCommand = 2;
constexpr int32_t kDropWordArg = 4;

}  // namespace

bool PL_EFFECT_HasDropRecord(const PL_EFFECT& effect) {
    if (!effect.frameRecord) return false;
    for (const auto& command : effect.frameRecord->ifs)
        if (command && command->type == kReleaseCommand && FrameCmd_Arg(*command, kDropWordArg) != 0) return true;
    return false;
}

int32_t PL_EFFECT_CheckDropRecord(PL_EFFECT& effect, HitAttributeRequest& request) {
    // An inactive request changes nothing, so the effect lives on until a query with the active
    // word set.
    if (!request.active || !PL_EFFECT_HasDropRecord(effect)) return 0;
    request.marked = 1;
    BtlChara_Release(effect);
    effect.inUse = 0;
    return 0;
}
