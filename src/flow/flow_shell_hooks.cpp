#include "flow/flow_shell_hooks.h"

#include "chara/state/battle_flow_state.h"
#include "charaselect/select_services.h"
#include "flow/vs_load_thread.h"
#include "flow/vs_screen.h"
#include "flow/win_demo.h"
#include "script/battle_script_vm.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

int32_t Flow_SceneAfterSelect(int32_t playKind) {
    const bool versus = playKind == kPlayKindVersusPlayers || playKind == kPlayKindVersusCpu;
    return versus ? kSceneVsScreen : kSceneBattle;
}

void Flow_Start() {
    SceneProc_Register(kSceneVsScreen, SceneVs_Step);
    SceneProc_Register(kSceneWinDemo, SceneWinDemo_Step);
    BtlScriptVm_SetFamily(BtlScriptFamily_SceneVS, SceneVS_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_SceneWinDemo, SceneWinDemo_Register);
    CharaSelServices select = CharaSel_Services();
    select.nextScene = Flow_SceneAfterSelect;
    CharaSel_SetServices(select);
}

namespace {
void ReleaseFlow() {
    VsScreen_Release();
    SceneWinDemo_Release();
    BtlComboPattern_Release();
}
}  // namespace

ShellHooks Flow_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "flow";
    hooks.loadGlobalResources = Flow_Start;
    hooks.teardownDevice = ReleaseFlow;
    return hooks;
}
