/*
 * Ties the boot's scene procedures, resource loading and release into the shell through two hook
 * tables. The main table registers the scenes when global resources load, then loads them, and
 * also carries the pad check and the debug menu's entries. The other table has a release step
 * alone, which joins the scene loaders.
 */
#include "boot/boot_shell_hooks.h"

#include "boot/debug_menu_scene.h"
#include "boot/global_resources.h"
#include "boot/language_reload_scene.h"
#include "boot/mode_start.h"
#include "boot/scene_continue.h"
#include "boot/scene_game_end.h"
#include "boot/scene_release_all.h"
#include "boot/single_play_scenes.h"
#include "boot/wakeup_scene.h"
#include "input/pad_raw.h"
#include "scene/pad_join_check.h"
#include "shell/scene_state.h"

void Boot_RegisterScenes() {
    const struct {
        int32_t scene;
        SceneFunc func;
    } scenes[] = {
        {kSceneWakeUp, SceneProc_WakeUp},
        {kSceneDebugSceneList, MainMenuSelect},
        {kSceneMainMenu, SceneProc_MainMenu},
        {kSceneArcadeMenu, SceneProc_ArcadeMenu},
        {kSceneSingleWinDemoA, SceneProc_WinDemoSingle},
        {kSceneSingleWinDemoB, SceneProc_WinDemoSingle},
        {kSceneSingleWinDemoC, SceneProc_WinDemoSingle},
        {kSceneContinue, SceneProc_Continue},
        {kSceneInterlude, SceneProc_Interlude},
        {kSceneGameOver, SceneProc_GameOver},
        {kSceneGameClear, SceneProc_GameClear},
        {kSceneUnlockNotice, SceneProc_UnlockNotice},
        {kSceneTutorialStart, SceneProc_TutorialStart},
        {kSceneLoading, SceneProc_LanguageReload},
        {kSceneArcadeCreditSetup, SceneProc_ArcadeCreditSetupScene},
    };
    for (const auto& entry : scenes) SceneProc_Register(entry.scene, entry.func);
    // Comes after the table because it may also register a procedure for the boot scene, when the
    // command line asked for the debug menu.
    DebugMenuScene_Register();
}

ShellHooks Boot_LoaderShellHooks() {
    ShellHooks hooks;
    hooks.name = "scene loaders";
    hooks.releaseGlobalResources = SceneProc_JoinLoaders;
    return hooks;
}

ShellHooks Boot_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "boot";
    // One hook does both steps, so the scene procedures are in place before the resources start to
    // load.
    hooks.loadGlobalResources = [] {
        Boot_RegisterScenes();
        GlobalResources_Load();
    };
    hooks.releaseGlobalResources = GlobalResources_Release;
    hooks.sceneSwitcher.joinWakeUpLoader = WakeupScene_JoinLoader;
    // The controller check's message: opened once a lost pad is noticed,
    // stepped and drawn until it is back.
    // The raw pad records start empty when the window's devices start.
    hooks.direct3D.clearPadRecords = PadRaw_Clear;
    hooks.frame.padJoinCheck = [] { PadJoinCheck_Get().Update(); };
    // Adds the debug menu kind, the play set-up and the mode start to the same switcher table; the
    // loader join set above is left as it is.
    DebugMenuScene_FillSwitcherHooks(&hooks.sceneSwitcher);
    return hooks;
}
