#include "online/rooms/rooms_shell_hooks.h"

#include "online/rooms/chara_select_sync.h"
#include "online/rooms/command_line_room.h"
#include "online/rooms/lobby_session.h"

namespace {
void InstallRooms() {
    CommandLineRoom_Install();
    CharaSelOnline_SetSender(NetCharaSync_SendEntry);
}
}  // namespace

ShellHooks OnlineRooms_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online rooms";
    hooks.loadGlobalResources = InstallRooms;
    hooks.frame.lobbyUpdate = NetLobby_FrameUpdate;
    return hooks;
}
