#include "online/rooms/room_menu/room_menu_shell_hooks.h"

#include "battle/records/net_session_state.h"
#include "charaselect/select_online_setup.h"
#include "online/res/online_res_shell_hooks.h"
#include "online/rooms/leave_notice.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "rollback/online_battle.h"

namespace {

// The room's player at a place of its play order: the select's side 0 is
// the queue's first.
bool SideName(int32_t side, std::string* name) {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby || side < 0 || side > 1) return false;
    const int32_t slot = lobby->PlayOrder().queue[side];
    if (slot < 0 || slot >= kNetRoomMembers) return false;
    *name = lobby->Profile(slot).name;
    return true;
}

// A room battle's leave, as the room's lobby session has it: its reason,
// the battle's id and whether the host closed the room.
void InstallBattleLeave() {
    NetBattleLeaveServices leave;
    leave.roomBattle = [] { return g_NetSession.modeKind == kNetModeRoom && NetLobby_Default() != nullptr; };
    leave.battleId = [] { return NetLobby_Default()->PlayOrder().battleId; };
    leave.linkLoss = [] { return NetLobby_Default()->LinkLossReason(); };
    leave.session = [] {
        NetLeaveSession session;
        session.roomClosed = NetLobby_Default()->RoomClosed();
        return session;
    };
    leave.leaveBattle = [] { OnlineBattle_Leave(NetBattleLeave_NoticeRunning); };
    NetBattleLeave_SetServices(leave);
    OnlineRes_SetBattleLeaveStep(NetBattleLeave_TailStep);
}

void Install() {
    PlayerMatchExtraMenu_Install();
    InstallBattleLeave();
    CharaSelOnlineFrame select;
    select.overlay = NetOverlayMenu_SelectStep;
    select.padTaken = NetOverlayMenu_Shown;
    select.sideName = SideName;
    CharaSelOnline_SetFrame(select);
}

}  // namespace

ShellHooks RoomMenu_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "room menu";
    hooks.loadGlobalResources = Install;
    return hooks;
}
