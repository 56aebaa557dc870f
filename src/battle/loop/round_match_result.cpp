// What a decided match leaves in the side records (the win streaks of a
// counted versus session, whose winner plays on as the player side, or the
// match counts of an offline session) and tells the arcade credit (the end
// of its play, the run moved on, the loser's continue record, single play's
// result).
#include <algorithm>

#include "battle/loop/round_state.h"
#include "battle/records/battle_setup_record.h"
#include "battle/records/net_session_state.h"
#include "battle/records/player_record.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kLostContinueKind = 5;
constexpr int32_t kLostContinueTimer = 180;

const BtlRoundServices& Credit() { return BtlRound_Services(); }
int32_t PlayerSideOfMode() { return g_BtlModeInfo.side != 0 ? 1 : 0; }

// Score attack, time attack and survival report their run to the credit
// (0, 1, 2) for the player side.
void StartSingleResult() {
    const int32_t subMode = g_BtlModeInfo.subMode;
    if (subMode < kSubModeScoreAttack || subMode > kSubModeSurvival) return;
    Hook_Call(Credit().creditReportSingleResult, PlayerSideOfMode(), subMode - kSubModeScoreAttack);
}

void RecordSessionDraw() {
    StartSingleResult();
    Hook_Call(Credit().creditEndPlay, 1);
}

void RecordSessionStreak(int32_t winner) {
    BTL_PLAYER_RECORD& won = g_BtlPlayerRecords[winner];
    BTL_PLAYER_RECORD& lost = g_BtlPlayerRecords[1 - winner];
    BtlPcInfo_AddWin(won, won.chara);
    BtlPcInfo_ClearWinStreak(lost);
    BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.playKind != kPlayKindVersusPlayers) BtlPlayerName_ClearAll();
    const int32_t playerSide = mode.side != 0 ? 1 : 0;
    if (winner != playerSide) StartSingleResult();
    Hook_Call(Credit().creditSetContinueRecord, 1 - winner, kLostContinueKind, kLostContinueTimer);
    Hook_Call(Credit().creditEndPlay, 0);
    if (winner != playerSide) {
        mode.side = winner;
        mode.subMode = kSubModeNone;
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

void SettleCredit(const BtlRoundState& r) {
    if (g_BtlModeInfo.IsArcadeTraining()) {
        if (r.endKind == kRoundTimeOver) Hook_Call(Credit().creditEndPlay, 0);
        return;
    }
    switch (r.matchEndKind) {
    case kMatchEndDecided: Hook_Call(Credit().creditEndPlay, 0); return;
    case kMatchEndWinLimit:
    case kMatchEndLost:
    case kMatchEndCleared:
        Hook_Call(Credit().creditAdvance);
        Hook_Call(Credit().creditCarryContinueRecord, 1 - PlayerSideOfMode());
        Hook_Call(Credit().creditEndPlay, 0);
        return;
    default: return;
    }
}

}  // namespace

void BtlRound_RecordMatchResult() {
    const BtlRoundState& r = g_BtlRoundState;
    if (g_BtlModeInfo.demoMode || !r.matchDecided) return;
    if (g_BtlModeInfo.IsVersus()) {
        const bool hasWinner = r.winner == 0 || r.winner == 1;
        if (BtlSetup_Get().versusSession) {
            if (hasWinner) RecordSessionStreak(r.winner);
            else RecordSessionDraw();
        } else if (!g_NetSession.onlineBattle && hasWinner) {
            RecordOfflineMatch(r.winner);
        }
    }
    SettleCredit(r);
}
