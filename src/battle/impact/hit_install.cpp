/*
 * Connects hit handling to the service tables other code calls through. Installing resets the
 * combo trackers and the front order, then publishes the combo functions and two adapters that
 * lead from a gauge to its fighter's SP record.
 */
#include "battle/impact/hit_install.h"

#include "battle/records/sp_gauge.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/push_apart.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_services.h"

namespace {

// Meter reaches a fighter's SP gauge record: the fighter is the pool
// fighter whose gauge was handed over.
int32_t ChangeFighterSp(BtlPcGauge& gauge, int32_t amount, int32_t direction, int32_t rated) {
    // The gauge is matched by address, so a copy of one finds no fighter and the change is 0.
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (&player.gauge != &gauge) continue;
        BtlSpGaugeRecord* record = BtlPcGauge_Of(&player);
        return record ? BtlPcGauge_ChangeSp(*record, amount, direction, rated != 0) : 0;
    }
    return 0;
}

int32_t FighterSpAmount(const BtlPcGauge& gauge) {
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (&player.gauge != &gauge) continue;
        const BtlSpGaugeRecord* record = BtlPcGauge_Of(&player);
        return record ? record->amount : 0;
    }
    return 0;
}

}  // namespace

void BtlHits_InstallServices() {
    BtlCombo_ResetAll();
    BtlFrontOrder_Reset();

    // Starting from the current table leaves its other entries, such as the side gauge, as they
    // are.
    MoveTableServices moves = MoveTable_Services();
    moves.comboView = BtlCombo_View;
    moves.addComboCount = BtlCombo_AddCount;
    MoveTable_SetServices(moves);
    g_BtlObjectServices.gaugeChangeLife = ChangeFighterSp;
    g_BtlObjectServices.gaugeAmount = FighterSpAmount;
}
