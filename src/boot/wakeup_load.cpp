/*
 * Loads the start-up data in two halves and keeps the few resources that belong to the wake-up
 * itself. WakeupData_Load does the long reading in a fixed order and can run on a loader thread;
 * WakeupData_Finish must follow on the game thread once the load has ended. Both skip their work
 * in tool mode. The monitor picture can also be replaced later, and WakeupResources_Release gives
 * everything in g_WakeupResources back.
 */
#include "boot/wakeup_load.h"

#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/voice_player.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "files/lang_path.h"
#include "files/word_filter.h"
#include "gfx/bm_font.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "gfx/tex_tile_set.h"
#include "scene/scene_dlg_pictures.h"
#include "script/battle_script_vm.h"
#include "script/scene_vm.h"
#include "script/squirrel_host.h"
#include "shell/app_options.h"
#include "shell/hook_call.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_settings.h"
#include "systext/key_glyph_sheet.h"
#include "systext/replace_system_words.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_natives.h"

WakeupResources g_WakeupResources;

void WakeupLoad_BattleScripts() {
    BtlScriptVm_Create();
    BtlScriptVm_Register();
    BtlScriptVm_RegisterConsts();
}

namespace {
// The word filter's lists follow the text tables.
void LoadWordFilter() {
    // The text kind is set before any list is read, and normalizing comes last because it works on
    // the banned words already loaded.
    WordFilter_SetTextKind(0);
    WordFilter_LoadBannedWords();
    WordFilter_LoadConvertTable();
    WordFilter_LoadPhoneNumbers();
    WordFilter_NormalizeBannedWords();
}

void LoadNetBootText() {
    // Cleared first, so a file that can't be loaded or a table without a first cell leaves the
    // text empty instead of stale.
    g_NetBootText.clear();
    FileText text;
    if (!text.Load(kNetBootTextFile)) return;
    CsvCellTable table(text.Data(), text.Size());
    if (const char* cell = table.GetCell(0, 0)) g_NetBootText = cell;
}
}  // namespace

int32_t WakeupData_Load() {
    if (g_ToolMode) return 1;
    const BootServices& s = g_BootServices;
    WakeupResources& r = g_WakeupResources;
    Hook_Call(s.tutorial.reset);
    WakeupLoad_BattleScripts();

    Hook_Call(s.battle.loadVectorAndInfoTables);
    // The VM stays owned here and the battle side gets a bare pointer, which is good only until
    // this member is replaced or reset.
    r.boundEffectVm = std::make_unique<CSquirrel>();
    Hook_Call(s.battle.takeBoundEffectVm, r.boundEffectVm.get());
    Hook_Call(s.battle.loadBattleTables);
    Hook_Call(s.data.loadStageTables);

    Hook_Call(s.data.resetNameEntry);
    Hook_Call(s.data.resetReplayPlayback);
    {
        // The inner block limits the lock to the binding, so the scene VM is free again before the
        // following loads.
        SceneVmLock lock = SceneVm_Lock();
        TalkNatives_Bind(*SceneVm_Get());
    }

    Hook_Call(s.battle.loadRoundAnnouncements);
    Hook_Call(s.data.releaseBgSelectAnimation);

    VoicePlayer_Get().Stop();
    WakeupResources_LoadMonitor();
    SceneDlgPictures_Load();
    KeyGlyphSheet_Load();
    Hook_Call(s.data.loadPauseTraining);

    r.systemVoice = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    r.systemVoice->Load(kSystemAnnounceVoice);

    TalkIniCache_LoadMessageConfigs();

    Hook_Call(s.data.loadNetworkMenu);
    Hook_Call(s.data.loadCommandDefine);
    Hook_Call(s.tutorial.loadMenu);
    Hook_Call(s.data.loadSceneSupport);

    Hook_Call(s.data.closeCommonDialog);
    Hook_Call(s.data.loadCommonDialogTables);
    Hook_Call(s.data.loadNetMenuCsv);

    Hook_Call(s.data.loadPlayerCard);
    Hook_Call(s.data.loadStartLanguageTables);
    Hook_Call(s.data.loadSaveGroups);
    LoadWordFilter();
    Hook_Call(s.menu.loadLists);

    SysMessage_Load();
    Hook_Call(s.flow.loadIpPlusText);
    Hook_Call(s.flow.loadTables);
    // With the release flag set the lessons are left out, while the rest of the load still runs to
    // its end.
    if (!g_GlobalReleaseFlag) Hook_Call(s.tutorial.loadLessons);
    Hook_Call(s.data.loadTalk);

    FontExList_Build();
    ReplaceWords_LoadAll();

    LoadNetBootText();
    return 1;
}

// The sound-effect lists and the fonts' word list are used by the game
// thread every frame, so they change only there.
void WakeupData_Finish() {
    if (g_ToolMode) return;
    BtlScript_LoadCommonSeList();
    CSoundEffect_Manager& effects = SoundEffect_GetManager();
    for (const auto& list : effects.lists) effects.ReloadList(list->name.c_str());
    SoundSetting_ApplyAll();
    BMFont_SetReplaceWordList(&GlobalReplaceWords);
}

// The old texture goes before the new one is read, so a failed read leaves no monitor and a loaded
// word of 0.
void WakeupResources_LoadMonitor() {
    WakeupResources& r = g_WakeupResources;
    DxTex_Release(r.monitor);
    r.monitor = DxTex_LoadFromFile(kMonitorPicture);
    r.monitorLoaded = r.monitor ? 1 : 0;
}

// Writes only to the caller's pixels and leaves g_WakeupResources alone, which is what lets it run
// off the game thread.
void WakeupResources_DecodeMonitor(ImagePixels& out) { DxImage_Decode(kMonitorPicture, &out); }

void WakeupResources_AdoptMonitor(const ImagePixels& pixels) {
    WakeupResources& r = g_WakeupResources;
    DxTex_Release(r.monitor);
    // Empty pixels, as when nothing was decoded, give a null monitor; the old texture is gone in
    // either case.
    r.monitor = pixels.argb.empty() ? nullptr : DxTex_CreateFromPixels(pixels);
    r.monitorLoaded = r.monitor ? 1 : 0;
}

// Nothing may still use the bound-effect VM or the battle VM when this runs. The handles are
// cleared as they are freed, so a second call finds them empty.
void WakeupResources_Release() {
    WakeupResources& r = g_WakeupResources;
    DxTex_Release(r.monitor);
    r.monitor = nullptr;
    r.monitorLoaded = 0;
    r.systemVoice.reset();
    r.boundEffectVm.reset();
    BtlScriptVm_Release();
    WordFilter_Reset();
    SysMessage_Clear();
}
