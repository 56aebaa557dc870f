/*
 * Builds the shell's start-up hook, which plugs the four board-window build and release functions
 * into the online resource record.
 */
#include "online/screens/boards/boards_shell_hooks.h"

#include "online/res/online_res_services.h"
#include "online/screens/boards/board_windows.h"

ShellHooks OnlineBoards_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_boards";
    hooks.loadGlobalResources = [] {
        // Read, changed and set back whole, so the record's other entries survive.
        NetMenuResServices record = NetMenuRes_Services();
        record.buildBoardWindows = NetBoardWindows_BuildOnMenuPattern;
        record.releaseBoardWindows = NetBoardWindows_ReleaseMenuPattern;
        record.bindReplayHeader = NetReplayHeader_Load;
        record.releaseReplayHeader = NetReplayHeader_Unload;
        NetMenuRes_SetServices(record);
    };
    return hooks;
}
