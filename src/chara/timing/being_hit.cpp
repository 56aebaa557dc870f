/*
 * Tests one fighter for being hit or held, and a side by scanning the update list for the first
 * such fighter.
 */
#include "chara/timing/being_hit.h"

#include "chara/objects/battle_object.h"
#include "chara/objects/update_list.h"

bool Chara_IsBeingHit(const CHARA_DATA& fighter) {
    const PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    // This option wins over everything below, capture included.
    if (owner && (owner->playerFlags & kPlayerFlag_HitCheckOption)) return false;
    // Capture counts whatever the guard status; a pending reaction counts only with guardStatus 0.
    return fighter.captureState != 0 || (fighter.boundPending.kind != kReactionNone && fighter.guardStatus == 0);
}

bool BtlSide_IsFreeOfHits(int32_t side) {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (object && object->objectType == kObjectTypeFighter && object->GetObjectKind() == kObjectKindPlayer &&
            object->side == side && Chara_IsBeingHit(*object))
            return false;
    }
    // A side without a listed fighter also ends here and is free.
    return true;
}
