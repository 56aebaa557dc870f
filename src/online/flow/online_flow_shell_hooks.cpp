#include "online/flow/online_flow_shell_hooks.h"

#include "battle/records/net_session_state.h"
#include "boot/boot_services.h"
#include "boot/wakeup_scene.h"
#include "menu/main_menu_targets.h"
#include "menu/title_scene.h"
#include "online/flow/network_tables.h"
#include "online/flow/online_scene.h"
#include "online/flow/top_machine.h"
#include "online/matching/chara_pair_panel.h"
#include "online/res/online_res_services.h"
#include "rollback/online_battle.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

namespace {

// The title's start request that opens the online menus.
constexpr uint8_t kTitleStartOnline = 3;

// The title hands a game back from an online battle to the online menus.
void TitleView(TitleOnlineView* out) {
    *out = TitleOnlineView{};
    out->online = g_NetSession.onlineBattle;
}

}  // namespace

ShellHooks OnlineFlow_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_flow";
    hooks.loadGlobalResources = [] {
        SceneProc_Register(kSceneOnlineMenu, NetMenuScene_Update);
        MainMenuTargets_Provide(kMainMenuActionOnline);
        BootServices boot = g_BootServices;
        boot.data.loadNetworkMenu = [] { NetworkTables_Load(); };
        Boot_SetServices(boot);
        // The pair panel beside the menus shows a fighter's avatar: it runs
        // while the online resources hold the avatars, and lets go of its
        // fighter before they go.
        NetMenuResServices res = NetMenuRes_Services();
        res.avatarsLoaded = NetCharaPairPanel_MarkAnimLoaded;
        res.avatarsReleased = [] {
            NetCharaPairPanel_ReleaseAnim();
            NetMenuTop_PairPanel().Clear();
        };
        NetMenuRes_SetServices(res);
        // A lobby join asked at launch ("+connect_lobby <id>") opens the
        // online menus once the wake-up is over, unless the command line's
        // own online battle takes it to the room.
        if (NetMenuTop_HasJoinRequest() && !OnlineBattle_Requested()) g_WakeupScene.lobbyReturn = kTitleStartOnline;
        TitleOnlineServices title;
        title.view = TitleView;
        TitleScene_SetOnlineServices(title);
    };
    hooks.releaseGlobalResources = [] {
        TitleScene_SetOnlineServices(TitleOnlineServices{});
        NetMenuTop_Reset();
        NetworkTables_Release();
    };
    return hooks;
}
