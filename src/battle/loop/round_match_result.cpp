// What a decided versus match leaves in the side records: the win streaks
// of a counted versus session (whose winner plays on as the player side),
// or the match counts of an offline session.
#include <algorithm>

#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"

namespace {

void RecordSessionStreak(int32_t winner) {
    BTL_PLAYER_RECORD& won = g_BtlPlayerRecords[winner];
    BTL_PLAYER_RECORD& lost = g_BtlPlayerRecords[1 - winner];
    ++won.winStreak;
    if (won.winStreak > won.bestStreak) {
        won.bestStreak = won.winStreak;
        won.bestStreakChara = won.chara;
    }
    lost.winStreak = 0;
    BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.playKind != kPlayKindVersusPlayers) BtlPlayerName_ClearAll();
    const int32_t playerSide = mode.side != 0 ? 1 : 0;
    if (winner != playerSide) {
        mode.side = winner;
        mode.subMode = -1;
    }
}

void RecordOfflineMatch(int32_t winner) {
    BTL_PLAYER_RECORD& won = g_BtlPlayerRecords[winner];
    BTL_PLAYER_RECORD& lost = g_BtlPlayerRecords[1 - winner];
    ++won.sessionMatches;
    ++won.sessionWins;
    ++won.sessionStreak;
    won.sessionBestStreak = std::max(won.sessionBestStreak, won.sessionStreak);
    ++lost.sessionMatches;
    lost.sessionStreak = 0;
    lost.sessionBestStreak = std::max(lost.sessionBestStreak, 0);
}

}  // namespace

void BtlRound_RecordMatchResult() {
    const BtlRoundState& r = g_BtlRoundState;
    if (g_BtlModeInfo.demoMode || !r.matchDecided || !g_BtlModeInfo.IsKind1Or2()) return;
    if (r.winner != 0 && r.winner != 1) return;
    if (g_NetSession.versusSession) RecordSessionStreak(r.winner);
    else if (!g_NetSession.onlineBattle) RecordOfflineMatch(r.winner);
}
