/*
 * Holds both side records and resolves a side to its fighter's pool slot, checking each index
 * before it is used on an array.
 */
#include "chara/state/battle_side_record.h"

BTL_PLAYER_RECORD g_BtlPlayerRecords[kBtlSideCount];
int32_t g_BtlSideSkillLog[kBtlSideCount];

int32_t BtlSide_ActiveSlot(int32_t side) {
    if (side < 0 || side >= kBtlSideCount) return -1;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    if (record.teamFlag != kSideTag) return side;
    if (record.activeMember < 0 || record.activeMember >= kBtlSideMemberMax) return -1;
    return record.memberSlot[record.activeMember];
}
