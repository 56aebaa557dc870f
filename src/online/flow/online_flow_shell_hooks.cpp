#include "online/flow/online_flow_shell_hooks.h"

#include "boot/boot_services.h"
#include "menu/main_menu_targets.h"
#include "online/flow/network_tables.h"
#include "online/flow/online_scene.h"
#include "online/flow/top_machine.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

ShellHooks OnlineFlow_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_flow";
    hooks.loadGlobalResources = [] {
        SceneProc_Register(kSceneOnlineMenu, NetMenuScene_Update);
        MainMenuTargets_Provide(kMainMenuActionOnline);
        BootServices boot = g_BootServices;
        boot.data.loadNetworkMenu = [] { NetworkTables_Load(); };
        Boot_SetServices(boot);
    };
    hooks.releaseGlobalResources = [] {
        NetMenuTop_Reset();
        NetworkTables_Release();
    };
    return hooks;
}
