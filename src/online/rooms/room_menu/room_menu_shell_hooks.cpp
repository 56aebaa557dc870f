#include "online/rooms/room_menu/room_menu_shell_hooks.h"

#include "charaselect/select_online_setup.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/room_menu/room_extra_menu.h"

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

void Install() {
    PlayerMatchExtraMenu_Install();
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
