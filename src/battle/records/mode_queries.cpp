/*
 * Answers the battle's questions straight from the global records, without keeping state of its
 * own. The player side's answers go through BtlRecord_GetPlayerSide, which turns the mode record's
 * side into an index, so changing that side redirects them all at once. The network questions read
 * the session record.
 */
#include "battle/records/mode_queries.h"

#include "battle/records/battle_rule.h"
#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "battle/records/player_record.h"
#include "boot/global_resources.h"
#include "chara/state/battle_flow_state.h"

namespace {
constexpr int32_t kReplayModeRecording = 1;

int32_t ModePlayerSideIndex() { return g_BtlModeInfo.side != 0 ? 1 : 0; }

bool Mode1Sub(int32_t subKind) {
    return g_NetSession.modeKind == kNetModeRanked && g_NetSession.subKind == subKind;
}
}  // namespace

int32_t GameMode_GetCharaTalkKind(int32_t force) {
    if (force == 1) return kCharaTalkForced;
    const int32_t chara = BtlRecord_GetPlayerSide().selChara;
    const auto& entries = g_BtlCharaTable.entries;
    // No selection (-1), an index past the table and an entry that is not live all end here,
    // before partFlags is read.
    if (chara < 0 || size_t(chara) >= entries.size() || !entries[size_t(chara)].live) return kCharaTalkNone;
    return entries[size_t(chara)].partFlags != 0 ? kCharaTalkOwn : kCharaTalkNone;
}

int32_t GameMode_GetStageOpponent() {
    const BTL_PLAYER_RECORD& r = BtlRecord_GetPlayerSide();
    // A snapshot load restores stageIndex but not the table or its count, so the index is checked
    // against both the count and the array size.
    if (!r.stageTableLoaded || r.stageIndex < 0 || r.stageIndex >= r.stageCount || r.stageIndex >= kBtlStageTableSize)
        return -1;
    return r.stageTable[r.stageIndex].opponent;
}

int32_t GameMode_GetStageNumber() { return BtlRecord_GetPlayerSide().stageIndex + 1; }
int32_t GameMode_GetPlayerSelChara() { return BtlRecord_GetPlayerSide().selChara; }
int32_t GameMode_GetStartArg() { return g_BtlModeInfo.value; }
int32_t GameMode_GetWord2() { return g_BtlModeInfo.titleReturn[0]; }
int32_t BtlVersion_Get() {
    // Major 1, minor 2 and patch 3 give 123; the digits stay separate only while minor and patch
    // are below 10.
    return g_NetBattleVersion.major * 100 + g_NetBattleVersion.minor * 10 + g_NetBattleVersion.patch;
}

BTL_PLAYER_RECORD& BtlRecord_GetPlayerSide() { return g_BtlPlayerRecords[ModePlayerSideIndex()]; }
BTL_PLAYER_RECORD& BtlRecord_GetOpponentSide() { return g_BtlPlayerRecords[1 - ModePlayerSideIndex()]; }

void BtlRecord_ResetIdentity() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) BtlPcInfo_SetSide(g_BtlPlayerRecords[side], side);
}

bool BtlNet_IsRemoteSide(int32_t side) {
    // With localSide 1 and remoteSide 0, side 0 is remote and side 1 is not; offline the answer is
    // false for both.
    return g_NetSession.onlineBattle && (g_NetSession.localSide < 0 || side == g_NetSession.remoteSide);
}
bool BtlNet_IsSpectating() { return g_NetSession.onlineBattle && g_NetSession.localSide < 0; }
bool BtlNet_IsModeKind2() { return g_NetSession.onlineBattle && g_NetSession.modeKind == kNetModeRoom; }
bool BtlNet_IsMode1Sub1() { return g_NetSession.onlineBattle && Mode1Sub(1); }
bool BtlNet_IsMode1Sub2() { return g_NetSession.onlineBattle && Mode1Sub(2); }
bool BtlNet_IsMode1Sub1State() { return Mode1Sub(1); }
bool BtlNet_IsRoomOverlayOpen() {
    // A local room counts without an online battle; the room-play test requires one.
    return g_NetSession.roomOverlayOpen && (BtlNet_IsModeKind2() || g_NetSession.localRoom);
}
bool BtlReplay_IsRecording() { return g_BtlRuleSources.replayMode == kReplayModeRecording; }
