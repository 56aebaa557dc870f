#include "boot/boot_shell_hooks.h"

#include "boot/boot_services.h"
#include "boot/debug_menu_scene.h"
#include "boot/global_resources.h"
#include "boot/language_reload_scene.h"
#include "boot/mode_start.h"
#include "boot/scene_continue.h"
#include "boot/scene_game_end.h"
#include "boot/single_play_scenes.h"
#include "boot/wakeup_scene.h"
#include "chara/state/battle_name_plates.h"
#include "gfx/sys_grid_font.h"
#include "scene/pad_join_check.h"
#include "shell/scene_state.h"
#include "sound/sound_settings.h"
#include "sound/sync_rand.h"

namespace {
const BTL_PLAYER_RECORD* SideRecord(int32_t side) {
    return side >= 0 && side < kBtlSideCount ? &g_BtlPlayerRecords[side] : nullptr;
}
}  // namespace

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
        {kSceneGameOver, SceneProc_GameOver},
        {kSceneGameClear, SceneProc_GameClear},
        {kSceneUnlockNotice, SceneProc_UnlockNotice},
        {kSceneTutorialStart, SceneProc_TutorialStart},
        {kSceneLoading, SceneProc_LanguageReload},
        {kSceneArcadeCreditSetup, SceneProc_ArcadeCreditSetupScene},
    };
    for (const auto& entry : scenes) SceneProc_Register(entry.scene, entry.func);
    DebugMenuScene_Register();
}

void Boot_InstallLowerServices() {
    BootServices services = g_BootServices;
    BootBattleServices& battle = services.battle;
    battle.clearPlayerNames = BtlPlayerName_ClearAll;
    battle.sideCleared = [](int32_t side) {
        const BTL_PLAYER_RECORD* record = SideRecord(side);
        return record ? record->cleared : 0;
    };
    battle.sideChara = [](int32_t side) {
        const BTL_PLAYER_RECORD* record = SideRecord(side);
        return record ? record->chara : 0;
    };
    battle.seedGlobalRandom = SyncRand_SeedGlobal;
    battle.globalRandomRaw = SyncRand_Raw;
    battle.seedRandom = SyncRand_SeedOf;
    services.sound.percents = [](int32_t* master, int32_t* music, int32_t* effect, int32_t* voice) {
        const SoundSettingRecord& settings = SoundSetting_Get();
        *master = settings.master;
        *music = settings.bgm;
        *effect = settings.se;
        *voice = settings.voice;
    };
    BootLowerServices& lower = services.lower;
    lower.loadGridFonts = [] { SysGridFonts_Load(); };
    lower.releaseGridFonts = SysGridFonts_Release;
    lower.loadDebugFont = [] { DebugFont_LoadTexture(); };
    lower.releaseDebugFont = DebugFont_ReleaseTexture;
    lower.setPadJoinMode = [](int32_t mode) { PadJoinCheck_Get().mode = mode; };
    Boot_SetServices(services);
}

ShellHooks Boot_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "boot";
    hooks.loadGlobalResources = [] {
        Boot_InstallLowerServices();
        Boot_RegisterScenes();
        GlobalResources_Load();
    };
    hooks.releaseGlobalResources = GlobalResources_Release;
    hooks.sceneSwitcher.joinWakeUpLoader = WakeupScene_JoinLoader;
    DebugMenuScene_FillSwitcherHooks(&hooks.sceneSwitcher);
    return hooks;
}
