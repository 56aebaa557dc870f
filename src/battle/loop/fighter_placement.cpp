#include "battle/loop/fighter_placement.h"

#include "chara/objects/object_pools.h"
#include "chara/state/battle_setup.h"
#include "chara/state/battle_side_record.h"
#include "platform/os/log.h"
#include "sprite/chara_data_set.h"

namespace {

// Puts the fighter loaded into pool slot `slot` for `side` into the battle;
// false when it has no status record to stand on.
bool Place(int32_t slot, int32_t side, int32_t chara, int32_t colour) {
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    PLAYER_DATA& fighter = g_BtlPlayerPool[slot];
    if (chara < 0 || !fighter.statusRecord) {
        fighter.inUse = 0;
        return false;
    }
    BtlCharaInitParam param;
    param.dataSet = CharaDataSetTable_Get(slot);
    param.playerNo = uint8_t(slot);
    param.setupByte = uint8_t(slot);
    param.side = uint8_t(side);
    param.humanPlayer = record.isHuman;
    param.charaNo = uint8_t(chara);
    param.colorNo = uint8_t(colour);
    // The fighter owns itself before its life and gauge are read from the
    // status record just loaded: in the program's first battle it has no
    // owner yet, in later ones it still has the earlier battle's.
    fighter.ownerPlayer = &fighter;
    param.life = fighter.GetLifeMax();
    param.ApplyTo(fighter);
    return true;
}

}  // namespace

void BtlSetup_PlaceFighters() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        if (!Place(side, side, record.chara, record.color)) Log_Line("battle: side %d has no fighter to place", side);
        // The partner of a team, in the slot two on; a side without a
        // team leaves that slot empty, whatever an earlier battle put there.
        const int32_t member = side + kBtlSideCount;
        const CCharaDataSet* set = CharaDataSetTable_Get(member);
        if (record.teamFlag != kSideTag) {
            g_BtlPlayerPool[member].inUse = 0;
            continue;
        }
        if (!set || !Place(member, side, set->character, set->palette.colour))
            Log_Line("battle: side %d has no partner to place", side);
    }
}
