#include "boot/global_resources.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "boot/boot_services.h"
#include "boot/debug_chara_set.h"
#include "boot/mode_start.h"
#include "boot/scene_release_all.h"
#include "boot/scene_requests.h"
#include "boot/wakeup_load.h"
#include "files/file_text.h"
#include "gfx/bm_font.h"
#include "gfx/debug_text.h"
#include "gfx/dx_effect.h"
#include "gfx/font_manager.h"
#include "gfx/gfx_shell_hooks.h"
#include "gfx/screen_target.h"
#include "gfx/sys_grid_font.h"
#include "gfx/tex_tile_set.h"
#include "platform/gpu/window.h"
#include "platform/os/log.h"
#include "scene/scene_dlg_pictures.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_string.h"
#include "shell/app_options.h"
#include "shell/file_use_hooks.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_settings.h"
#include "sound/sync_rand.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"
#include "stage/fbx_shader_record.h"
#include "systext/key_glyph.h"
#include "systext/key_glyph_sheet.h"
#include "systext/replace_system_words.h"
#include "talk/talk_ini_cache.h"

NetBattleVersion g_NetBattleVersion;
std::string g_NetBootText;
int32_t g_GlobalReleaseFlag = 0;
int32_t g_GlobalResourcesLoaded = 0;
CNowLoading g_NowLoading;
DxDrawList g_OverlayList;

namespace {
constexpr int32_t kOverlayLayers = 4;
constexpr int32_t kOverlayCommands = 200;

// The key guide reads its settings from the record the save data just
// loaded; without one it starts empty.
void LoadKeyGuideSettings() {
    KeyGuideSettings settings;
    if (!Hook_Ask(g_BootServices.data.keyGuideSettings, false, &settings)) settings = KeyGuideSettings{};
    g_KeyGuideSettings = settings;
}

void LoadBattleVersion() {
    g_NetBattleVersion = NetBattleVersion{};
    FileText text;
    if (text.Load(kBattleVersionFile)) g_NetBattleVersion = BattleVersion_Parse(std::string(text.Data(), text.Size()));
}

std::optional<int32_t> g_pinnedSeed;

// The global generator seeds the ten others and is then seeded afresh, so
// their sequences do not follow from its own.
void SeedRandomGenerators() {
    SyncRand_SeedAll(g_pinnedSeed ? *g_pinnedSeed : int32_t(std::time(nullptr)));
}

// The loading screens' spinner: eight frames of four game frames each,
// round and round.
constexpr const char* kNowLoadingPattern = "./grpdat/System/now_loading00.pat";
constexpr const char* kNowLoadingFrames = "now_loading";
constexpr int32_t kNowLoadingFrameCount = 8;
constexpr float kNowLoadingFrameSeconds = 4.0f / 60.0f;
CPaniData g_nowLoadingPattern;

// The shared loading animation let go: no animation, shown, at its layer,
// counters at 0.
void ReleaseNowLoading() {
    g_NowLoading.animations.Release();
    g_nowLoadingPattern.Free();
    g_NowLoading.loaded = 0;
    g_NowLoading.counter = 0;
    g_NowLoading.shown = 1;
    g_NowLoading.layer = kNowLoadingLayer;
    g_NowLoading.startFrame = 0;
}

// The same with its "data" animation, the spinner, when its pattern file
// reads; without it the loading screens show only their black cover.
void InitNowLoading() {
    ReleaseNowLoading();
    if (!g_nowLoadingPattern.Load(kNowLoadingPattern)) {
        Log_Line("talvorin: the loading animation %s could not be read; loading screens stay black",
                 kNowLoadingPattern);
        return;
    }
    CPaniData_Anime* data = g_NowLoading.animations.AddAnime(&g_nowLoadingPattern, "data");
    data->AddNumberedFrames(kNowLoadingFrames, 0, kNowLoadingFrameCount, 1, kNowLoadingFrameSeconds);
    data->AddJumpToIndex(0);
    g_NowLoading.loaded = 1;
}

void StartSound() {
    AudioDeviceConfig config;
    config.headless = GpuVideo_IsHeadless();
    Sound_Init(config);
    Bgm_Stop();
    SoundSetting_ApplyAll();
}

// Steps 14-27: what tool mode goes without.
void LoadForScenes() {
    const BootServices& s = g_BootServices;
    CharaTech_LoadAll();
    Kdx6Draw_CacheEnable();
    SysGridFonts_Load();
    DebugFont_LoadTexture();
    BMFont_LoadAll();
    // The system words label every dialog's buttons and the key guides, from
    // the first save-data question on.
    if (!SysString_Load()) Log_Line("talvorin: the system word table %s could not be read; buttons and guides show no words", kSysStringPath);
    Hook_Call(s.data.createNetworkRings);
    FbxShader_Setup();
    Hook_Call(s.data.finishSceneShader);
    DrawList_Init(&g_OverlayList, kOverlayLayers, kOverlayCommands);
    ScreenPresent_SelectList();
    InitNowLoading();
    GlyphList_Free();
    GlyphList_Build();
    SoundSetting_ApplyAll();
    Hook_Call(s.data.initSceneSupport);
    g_SceneStartWords.unlockNotice = 1;
    Scene_Change(kSceneWakeUp);
}
}  // namespace

NetBattleVersion BattleVersion_Parse(const std::string& text) {
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < 0 || v / 100 > 99) return {};
    return {int32_t(v / 100), int32_t(v / 10 % 10), int32_t(v % 10)};
}

void GlobalResources_PinSeed(int32_t seed) {
    g_pinnedSeed = seed;
    SyncRand_PinClockSeed(seed);
}

int32_t GlobalResources_Load() {
    const BootServices& s = g_BootServices;
    g_FrameLoop.sceneDelay = 0;
    LoadBattleVersion();
    SeedRandomGenerators();
    Gfx_CreateScreenResources();
    Hook_Call(s.data.loadSaveData);
    LoadKeyGuideSettings();
    Hook_Call(s.lower.loadKeyAssignments);
    Hook_Call(s.data.updatePlayerResult);
    SceneState_SetDemoPlay(1);
    StartSound();
    Hook_Call(s.battle.releaseCharacterResources);
    FileUse_Release();
    if (!g_ToolMode) LoadForScenes();
    DebugDrawList_Init();
    DebugCharaSet_Init();
    g_GlobalResourcesLoaded = 1;
    Log_Trace("global resources loaded (battle version %d.%d.%d)", g_NetBattleVersion.major,
              g_NetBattleVersion.minor, g_NetBattleVersion.patch);
    return 1;
}

void GlobalResources_Release() {
    const BootServices& s = g_BootServices;
    g_GlobalReleaseFlag = 1;
    if (CSceneResourceThread* loader = SceneResourceThread_Current()) SceneResourceThread_Join(loader);
    BMFont_SetReplaceWordList(nullptr);
    ReplaceWords_ClearAll();
    TexTileTable_Release();
    Hook_Call(s.flow.loadIpPlusText);

    Hook_Call(s.data.finishWebApiSlot);
    Hook_Call(s.data.releaseReplayList);
    Hook_Call(s.data.releasePlayerCard);
    Hook_Call(s.data.releaseNetMenuCsv);
    Hook_Call(s.data.closeCommonDialog);
    TalkIniCache_Release();
    SceneDlgPictures_Release();
    KeyGlyphSheet_Release();

    Hook_Call(s.data.releaseSceneSupport);
    Hook_Call(s.menu.releaseSingleMenu);

    Gfx_ReleaseScreenResources();

    GlyphList_Free();
    SysGridFonts_Release();
    DebugFont_ReleaseTexture();

    BMFont_ReleaseAll();
    ReleaseNowLoading();

    g_OverlayList.Release();

    FbxShader_Release();
    SceneProc_ReleaseAll();
    WakeupResources_Release();

    DrawList_Reset(nullptr);
    DxEffect_ReleaseAll();
    Kdx6Draw_CacheClear();

    Sound_Shutdown();
    if (g_GlobalResourcesLoaded) Log_Trace("global resources released");
    g_GlobalResourcesLoaded = 0;
    // The input devices and the device layer go in the shutdown's next
    // phases, on the thread that may still talk to the device.
}
