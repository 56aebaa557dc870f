#include "chara/objects/talk_actor_slots.h"

#include "chara/objects/battle_object.h"

int32_t g_BtlCharaHideFlag = 0;

bool BtlChara_IsHiddenByTalk(const CHARA_DATA& object) {
    if (g_BtlCharaHideFlag == 0) return false;
    // A sub-character counts for the player that made it.
    const int32_t playerNo =
        object.IsSubChara() && object.playerLink ? object.playerLink->playerNo : object.playerNo;
    return !BtlSlot_IsTalkActor(playerNo);
}
