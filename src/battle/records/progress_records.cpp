/*
 * Keeps the unlock and progress values in two globals and updates them when a round is confirmed.
 * BtlProgress_RecordRound is a chain of early returns in which each later write needs more to
 * hold: the perfect count first, then the beaten table, then the best stage.
 */
#include "battle/records/progress_records.h"

#include <algorithm>

#include "battle/records/battle_rule.h"
#include "battle/records/mode_queries.h"
#include "chara/state/battle_flow_state.h"

SaveDataUnlocks g_SaveDataUnlocks;
CSaveData_VsWinRank g_SaveDataVsWinRank;

uint8_t SaveDataUnlocks_Byte(int32_t index) {
    return index >= 0 && index < kUnlockByteCount ? g_SaveDataUnlocks.unlockBytes[index] : 0;
}

namespace {
constexpr int32_t kReplayPlayback = 2;

bool CharaInTable(int32_t chara) { return chara >= 0 && chara < kProgressCharaCount; }
}  // namespace

void BtlProgress_RecordRound(int32_t winner, int32_t perfect, int32_t matchDecided) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.demoMode || g_BtlRuleSources.replayMode == kReplayPlayback) return;
    if (BtlNet_IsRemoteSide(winner)) return;
    if (mode.playKind == kPlayKindTraining || mode.IsLessonKind() || mode.IsArcadeTraining()) return;
    if (winner != 0 && winner != 1) return;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[winner];
    if (!record.isHuman) return;
    SaveDataUnlocks& save = g_SaveDataUnlocks;
    if (perfect && save.perfectWins < 255) ++save.perfectWins;
    if (!mode.IsNormalBattle() || !CharaInTable(record.chara)) return;
    const int32_t opponent = BtlRecord_GetOpponentSide().chara;
    if (opponent >= 0 && opponent < kBeatenColumns) save.beaten[record.chara][opponent] = 1;
    if (!matchDecided) return;
    const BTL_PLAYER_RECORD& player = BtlRecord_GetPlayerSide();
    uint8_t& best = save.bestStage[record.chara];
    // stageIndex counts from 0, so index 4 is stored as 5. The maximum with the old value keeps a
    // shorter run from lowering it, and the clamp fits the result into the byte.
    best = uint8_t(std::clamp(std::max<int32_t>(best, player.stageIndex + 1), 0, 255));
}
