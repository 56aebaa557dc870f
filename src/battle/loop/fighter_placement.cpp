#include "battle/loop/fighter_placement.h"

#include "chara/objects/object_pools.h"
#include "chara/state/battle_setup.h"
#include "chara/state/battle_side_record.h"
#include "platform/os/log.h"
#include "sprite/chara_data_set.h"

void BtlSetup_PlaceFighters() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        PLAYER_DATA& fighter = g_BtlPlayerPool[side];
        if (record.chara < 0 || !fighter.statusRecord) {
            fighter.inUse = 0;
            Log_Line("battle: side %d has no fighter to place", side);
            continue;
        }
        BtlCharaInitParam param;
        param.dataSet = CharaDataSetTable_Get(side);
        param.playerNo = uint8_t(side);
        param.setupByte = uint8_t(side);
        param.side = uint8_t(side);
        param.humanPlayer = record.isHuman;
        param.charaNo = uint8_t(record.chara);
        param.colorNo = uint8_t(record.color);
        // The fighter owns itself before its life and gauge are read from the
        // status record just loaded: in the program's first battle it has no
        // owner yet, in later ones it still has the earlier battle's.
        fighter.ownerPlayer = &fighter;
        param.life = fighter.GetLifeMax();
        param.ApplyTo(fighter);
    }
}
