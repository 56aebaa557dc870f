#include "charaselect/charaselect_shell_hooks.h"

#include "battle/records/chara_table.h"
#include "boot/boot_services.h"
#include "chara/natives/script_query_services.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/bg_select.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_lite.h"
#include "charaselect/select_records.h"
#include "input/input_services.h"
#include "scene/command_view.h"
#include "scene/movie_screen.h"
#include "scene/sub_screen_state.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/sync_rand.h"
#include "stage/stage_list.h"

namespace {
// The battle scripts' questions about the selection.
void InstallScriptQueries() {
    BtlScriptQueryServices queries = BtlScriptQueries_Services();
    queries.vsScreenCharaNo = [] { return g_CharaSelWords.vsScreenChara; };
    queries.selectedChara = CharaSel_SelectedChara;
    queries.musicSelectByte = [] { return int32_t(g_CharaSelWords.musicSelect); };
    BtlScriptQueries_SetServices(queries);
}

// The pad conversion leaves the keyboard to the screen's dialog while one is
// open.
void InstallInputServices() {
    InputServices input = Input_Services();
    input.charaSelectDialogOpen = [] { return int32_t(g_CharaSelWords.openDialog != nullptr); };
    Input_SetServices(input);
}

// What the shared sub-screens keep loaded: the stage select's thumbnails,
// the command list, the movie screen and the two-texture picture.
void ReleaseSubScreens() {
    BgSelect_Get().ReleaseResources();
    CommandListView().done = 1;
    CommandView_Release();
    MovieScreen_Close();
    DualTexture_Release(g_SceneDualTexture);
}

// The boot's wake-up load and global release reach the shared sub-screens
// through its scene-support entries.
void InstallSubScreenServices() {
    BootServices services = g_BootServices;
    BootDataServices& data = services.data;
    data.loadCommandDefine = CommandView_LoadDefine;
    data.loadDisplayNames = [] {
        BtlCharaTbl_LoadNames();
        BtlBg_LoadStageNames();
    };
    data.resetNameEntry = NameEntry_Reset;
    data.loadSceneSupport = [] { BgSelect_Get().LoadResources(); };
    data.releaseSceneSupport = ReleaseSubScreens;
    data.releaseBgSelectAnimation = [] { BgSelect_Get().ReleaseResources(); };
    Boot_SetServices(services);
}
}  // namespace

void CharaSel_RegisterScenes() {
    InstallScriptQueries();
    InstallInputServices();
    InstallSubScreenServices();
    CharaSel_ResetRecords();
    CharaSel_SeedRandom(SyncRand_ClockSeed());
    SceneProc_Register(kSceneCharaSelect, CharaSelect_Step);
    SceneProc_Register(kSceneArcadeLoading, ArcadeLoading_Step);
}

ShellHooks CharaSelect_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "charaselect";
    hooks.loadGlobalResources = CharaSel_RegisterScenes;
    hooks.teardownDevice = [] {
        CharaSel_ReleaseResources();
        CharaSel_ReleaseDataSets();
        ReleaseSubScreens();
    };
    return hooks;
}
