/*
 * Decides whether a side may act, testing the battle-wide holds first and the side's active
 * fighter after them.
 */
#include "chara/state/side_queries.h"

#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"

namespace {

constexpr const char* kThrownMove = "Mv_Bound_Capture";

bool AnyTugLimit() {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        // The holder's side is not looked at, so one held limit stops both sides.
        if (object && object->tugLimit) return true;
    }
    return false;
}

}  // namespace

bool BtlPlayer_IsFreeToAct(int32_t side) {
    if (g_BtlControlLock != 0 || g_BtlRoundFlow.IsFinishing() || AnyTugLimit()) return false;
    const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
    // A side with no active fighter counts as free once the battle-wide tests pass.
    if (!fighter) return true;
    const PLAYER_DATA* owner = fighter->GetOwnerPlayer();
    if (owner && owner->koFlag) return false;
    return fighter->boundPending.kind == kReactionNone && fighter->move.mvName != kThrownMove;
}
