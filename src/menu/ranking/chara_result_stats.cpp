/*
 * Refills the shared g_CharaStats table in place; both refreshes run the same pass, and the usage
 * one leaves every matchup value at zero.
 */
#include "menu/ranking/chara_result_stats.h"

#include "battle/records/chara_table.h"
#include "replay/save/save_record_rules.h"

CharaStats g_CharaStats;

namespace {
// Listed characters take the ranks 0, 1, ... in character order.
void FillRows(bool matchups) {
    int32_t rank = 0;
    for (int32_t c = 0; c < kCharaStatRows; ++c) {
        CharaStatRow& row = g_CharaStats.rows[c];
        // Reset first, so an unlisted character keeps its number but shows rank 32 and no counts.
        row = CharaStatRow{};
        row.chara = c;
        if (!BtlCharaTbl_IsListable(c)) continue;
        row.rank = rank++;
        row.useCount = CharaResult_TimesChosen(c);
        if (!matchups) continue;
        for (int32_t k = 0; k < kCharaStatRows; ++k) row.matchup[k] = CharaResult_Matchup(c, k).rating;
    }
}
}  // namespace

void CharaUsageStats_Refresh() { FillRows(false); }

void CharaDiagramStats_Refresh() { FillRows(true); }
