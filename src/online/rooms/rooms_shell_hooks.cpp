#include "online/rooms/rooms_shell_hooks.h"

#include "online/rooms/command_line_room.h"
#include "online/rooms/lobby_session.h"

ShellHooks OnlineRooms_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online rooms";
    hooks.loadGlobalResources = CommandLineRoom_Install;
    hooks.frame.lobbyUpdate = NetLobby_FrameUpdate;
    return hooks;
}
