#include "online/rooms/room_menu/room_menu_shell_hooks.h"

#include "online/rooms/room_menu/room_extra_menu.h"

ShellHooks RoomMenu_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "room menu";
    hooks.loadGlobalResources = PlayerMatchExtraMenu_Install;
    return hooks;
}
