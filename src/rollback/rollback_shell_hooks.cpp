#include "rollback/rollback_shell_hooks.h"

#include <algorithm>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/records/chara_table.h"
#include "boot/boot_services.h"
#include "net/dialog/net_common_dialog.h"
#include "net/matchmaking/online_room.h"
#include "net/net_online_save.h"
#include "net/net_record_services.h"
#include "net/stats/store_achievements.h"
#include "net/screens/match_overlays.h"
#include "online/dialogs/net_input_display.h"
#include "online/dialogs/watch_mode.h"
#include "rollback/btl_state.h"
#include "rollback/deferred_events.h"
#include "rollback/net_rollback.h"
#include "rollback/online_battle.h"
#include "rollback/timesync.h"
#include "services/store_sdk.h"
#include "stage/stage_list.h"
#include "battle/records/net_session_state.h"
#include "battle/records/win_marks.h"

namespace {
// The online records check selections against the character table (loaded
// by the battle's start, before this) and the stage list. The stage list is
// read later, in the wake-up, so until then every stage counts as present:
// the local record loads before it, and character select sets the stage
// again before any match reads it.
void InstallOnlineRecords() {
    NetRecordServices services = NetRecord_Services();
    services.characterExists = [](int32_t character) { return BtlCharaTbl_GetNameShort(character) != nullptr; };
    services.stageExists = [](int32_t stage) { return !BtlBg_StageExists(0) || BtlBg_StageExists(stage); };
    NetRecord_SetServices(services);
    NetOnlineSave_Load();
}

// The network dialog's row and key tables are read in the wake-up and read
// again in a new language, the open dialog closed first; the release of the
// global resources closes it.
void InstallNetworkDialog() {
    BootServices services = g_BootServices;
    services.data.closeCommonDialog = NetCommonDlg_CloseAndReset;
    services.data.loadCommonDialogTables = NetCommonDlg_Reload;
    services.data.storeHasLobby = [] { return StoreSdk_CurrentLobby() != 0; };
    Boot_SetServices(services);
}
}  // namespace

void Rollback_InstallServices() {
    InstallOnlineRecords();
    InstallNetworkDialog();
    OnlineBattle_RegisterScene();
    BtlStateServices services;
    services.save = [](uint8_t* out, size_t room) { return BtlState_Save(false, out, room); };
    services.load = [](const uint8_t* in, size_t size) { return BtlState_Load(false, in, size); };
    BtlState_SetServices(services);
    BtlProcServices proc = BtlProc_Services();
    // Online the applied events age with the simulated frames, re-run ones
    // included, not with the displayed ones, which differ between the two
    // machines: their ages are part of the battle state both must share.
    proc.deferredEventsStep = [](bool update, bool draw) {
        BtlDeferredStat_Step(update, NetRollback_Active() ? update : draw);
    };
    proc.releaseDeferredEvents = BtlDeferredStat_FlushAll;
    // An unlock the battle earned reaches the store once its delay has run
    // out, so a rolled-back frame never unlocks anything.
    BtlDeferredSinks sinks;
    sinks.unlock = UnlockTrophy;
    BtlDeferredStat_SetSinks(sinks);
    // An online battle: the rollback session feeds it frame by frame.
    static_assert(kFeedWaiting == kNetRollbackNoFrame && kFeedUndrawn == kNetRollbackUndrawnFrames);
    proc.onlinePath = NetRollback_Active;
    proc.sessionExists = NetRollback_Active;
    proc.pollSession = [] { NetRollback_Poll(true); };
    proc.feedFrame = NetRollback_Step;
    proc.isOnlineBattle = [] { return g_NetSession.onlineBattle != 0; };
    proc.networkModeKind = [] { return g_NetSession.modeKind; };
    proc.localSide = [] { return g_NetSession.localSide; };
    proc.setOnlineHudValues = [] { std::copy_n(kNetRoomHudValues, 3, g_NetSession.hudValues); };
    // Each round's seed is the match's plus the round's index, which the
    // battle state holds: a round set up again in a re-run frame draws the
    // same seed as its first run did.
    proc.takeSharedSeed = [] { return g_NetSession.sharedSeed + g_BtlWinMarks.roundWords[kWinWordRoundIndex]; };
    BtlProc_SetServices(proc);
    // Over an online battle: the session's win banner, the match window,
    // the connection grade (each draws nothing offline) and the room's menu
    // (only over a room battle), then a spectator's watch mode: its
    // switches, key guide and reservation notice. A room battle records
    // both fighters' input history on every machine, and a spectator who
    // asked sees it.
    BtlFrameServices frame = BtlFrame_Services();
    frame.exitWaitsForSession = NetRollback_Active;
    frame.roomInputDisplay = NetInputDisp_FrameStep;
    frame.networkOverlaysDraw = [] {
        NetWinBanner_Draw();
        NetMatchWindow_Draw();
        NetGradeBars_DrawBattle();
        OnlineRoom_OverlayStep();
        WatchMode_FrameStep();
    };
    BtlFrame_SetServices(frame);
    // A room member who asks to watch joins the first player's battle.
    OnlineRoom_SetWatcherAdd(OnlineBattle_AddLateWatcher);
}

ShellHooks Rollback_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "rollback";
    hooks.loadGlobalResources = Rollback_InstallServices;
    hooks.flushScreen = OnlineBattle_AfterScene;
    hooks.releaseGlobalResources = OnlineBattle_Reset;
    hooks.frame.networkServiceUpdate = OnlineBattle_FrameUpdate;
    // Time sync gives up single frames while this side runs ahead.
    hooks.frame.rollbackSkipFrame = [] { return NetRollback_Active() && !TimeSync_ShouldRunFrame(); };
    return hooks;
}
