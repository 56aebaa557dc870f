/*
 * Clears a finished match's overlay menu, player records and rollback session, then resets the
 * session to offline when handOver is set.
 */
#include "online/flow/battle_release.h"

#include "battle/records/net_session_state.h"
#include "battle/records/player_record.h"
#include "online/rooms/overlay_menu.h"
#include "rollback/net_rollback.h"

void NetBattle_ReleaseAfterMatch(bool handOver) {
    NetOverlayMenu_Reset();
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) BtlPcInfo_Reset(record, 1);
    NetRollback_Close();
    if (handOver) NetSession_ResetOffline();
}
