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
#include "online/res/chara_palette.h"
#include "online/res/component_steps.h"
#include "online/res/online_res_services.h"
#include "online/res/resource_record.h"
#include "online/rows/chara_image.h"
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

// The online pictures' palettes: the preset colour or the player's own
// colours, with the part colours over the colour-edit entries of each part.
bool ComposePictureBanks(NetPaletteComposer& composer, bool /*custom*/) {
    NetCharaPalette palette;
    if (!palette.SetSource(composer.source)) return false;
    palette.colours[0] = composer.mainColour;
    for (int32_t part = 0; part < kNetColourParts; ++part) {
        const std::vector<int32_t>& list = composer.parts[size_t(part)];
        palette.colours[size_t(part + 1)] = composer.partColour[size_t(part)];
        palette.SetPartIndices(part, list.data(), int32_t(list.size()));
    }
    if (!palette.Build(true)) return false;
    for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank) composer.banks[size_t(bank)] = palette.palettes[size_t(bank)];
    return true;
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
        // The full load's component steps and their releases.
        res.loadComponentStep = [](int32_t code) { NetMenuRes_LoadComponentStep(g_NetMenuRes, code); };
        res.releaseComponentStep = [](int32_t code) { NetMenuRes_ReleaseComponentStep(g_NetMenuRes, code); };
        res.releaseComponents = [](int32_t level, bool) { NetMenuRes_ReleaseComponents(g_NetMenuRes, level); };
        NetMenuRes_SetServices(res);
        NetCharaImage_SetComposer(ComposePictureBanks);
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
        NetCharaImage_SetComposer(nullptr);
        NetMenuTop_Reset();
        NetworkTables_Release();
    };
    return hooks;
}
