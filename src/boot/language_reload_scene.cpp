#include "boot/language_reload_scene.h"

#include <string>

#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/scene_requests.h"
#include "boot/wakeup_load.h"
#include "files/dx_file.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "platform/os/log.h"
#include "scene/sys_string.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "systext/replace_system_words.h"
#include "talk/talk_ini_cache.h"

LanguageReloadScene g_LanguageReloadScene;

namespace {
// Bit 16 of the entered value: the boot variant, which goes on to scene 10.
constexpr int32_t kBootVariantBit = 0x10000;

// Every language folder holds its system messages: a folder without them
// is a language this game folder has no texts for.
constexpr const char* kLanguageMarker = "System/str_jp/SystemMessage.csv";

bool HasTexts(int32_t language) {
    const int32_t row = LangPath_RowOfLanguage(language);
    if (row < 0) return false;
    const std::string folder = LangPath_GetFolder(row);
    return !folder.empty() && DxFile_Exists((folder + kLanguageMarker).c_str()) != 0;
}

// The fonts and the file search take the language before the loader reads
// anything; the fonts stop using the replace words, which the loader reads
// again.
}  // namespace

void LanguageReload_Enter(LanguageReloadScene& scene) {
    SceneResourceThread_Join(&scene.loader);
    scene.state = kLanguageReloadStart;
    scene.result = 0;
    scene.thenBootSequence = (g_SceneEntered & kBootVariantBit) != 0 ? 1 : 0;
    g_NowLoading.Restart();
    BMFont_SetReplaceWordList(nullptr);
    ReplaceWords_ClearAll();
    SysMessage_Clear();
    Hook_Call(g_BootServices.menu.freeLanguageTexts);
    scene.language = LanguageReload_ChooseLanguage(g_DisplaySettings.Language);
    if (scene.language == g_DisplaySettings.Language)
        Log_Line("language reload: the texts are read again in language %d", scene.language);
    else
        Log_Line("language reload: the game folder has no texts in language %d; they stay in language %d",
                 g_DisplaySettings.Language, scene.language);
    LangPath_SelectLanguage(scene.language);
    BMFont_LoadLanguageSet(scene.language);
    // The system words name every dialog's buttons: read here, on the game
    // thread, so a dialog never meets the table half read.
    if (!SysString_Load())
        Log_Line("language reload: the system word table %s could not be read; buttons and guides show no words",
                 kSysStringPath);
}

namespace {

void StartLoader(LanguageReloadScene& scene) {
    if (SceneResourceThread_Start(&scene.loader) == 1) {
        scene.state = kLanguageReloadWait;
    } else {
        SceneResourceThread_Join(&scene.loader);
        scene.state = kLanguageReloadFinished;
    }
}

// The tables are used again only once the loader was joined.
void FinishLoader(LanguageReloadScene& scene) {
    if (SceneResourceThread_IsRunning(&scene.loader)) return;
    const bool done = scene.loader.status == 1;
    SceneResourceThread_Join(&scene.loader);
    SysWinSkin_Adopt(scene.loader.skins);
    WakeupResources_AdoptMonitor(scene.loader.monitor);
    scene.loader.monitor = ImagePixels{};
    if (done) BMFont_SetReplaceWordList(&GlobalReplaceWords);
    scene.result = done ? 1 : -1;
    scene.state = kLanguageReloadFinished;
}

void Leave(LanguageReloadScene& scene) {
    SceneResourceThread_Join(&scene.loader);
    if (scene.thenBootSequence)
        SceneReq_BootSequence();
    else
        SceneReq_TitleReturn(kEnteredJust);
}
}  // namespace

// The language-dependent tables in the order the wake-up load reads them;
// the entries of parts not built yet do nothing.
void CReloadLanguageResourceThread::Body() {
    const BootServices& s = g_BootServices;
    Hook_Call(s.data.loadNetworkMenu);
    Hook_Call(s.data.closeCommonDialog);
    Hook_Call(s.data.loadCommonDialogTables);
    Hook_Call(s.data.loadNetMenuCsv);
    SysMessage_Load();
    Hook_Call(s.flow.loadIpPlusText);
    Hook_Call(s.menu.loadLanguageTexts);
    Hook_Call(s.data.loadPlayerCard);
    if (g_LanguageReloadScene.thenBootSequence) Hook_Call(s.data.loadStartLanguageTables);
    Hook_Call(s.tutorial.loadStringKeys);
    TalkIniCache_LoadMessageConfigs();
    WakeupResources_DecodeMonitor(monitor);
    SysWinSkin_Decode(skins);
    Hook_Call(s.data.loadPauseTraining);
    Hook_Call(s.data.loadCommandDefine);
    Hook_Call(s.data.loadDisplayNames);
    ReplaceWords_LoadAll();
    status = 1;
}

int32_t LanguageReload_ChooseLanguage(int32_t settingsLanguage) {
    return HasTexts(settingsLanguage) ? settingsLanguage : StoreLanguage_ToLanguageType();
}

int32_t SceneProc_LanguageReload() {
    LanguageReloadScene& scene = g_LanguageReloadScene;
    Hook_Call(g_BootServices.credit.setDisplayMode, 1);
    if (g_SceneEntered != 0) {
        LanguageReload_Enter(scene);
        g_SceneEntered = 0;
    }
    g_NowLoading.Update();
    if (scene.state == kLanguageReloadStart)
        StartLoader(scene);
    else if (scene.state == kLanguageReloadWait)
        FinishLoader(scene);
    g_NowLoading.Draw();
    if (scene.state == kLanguageReloadFinished) Leave(scene);
    return 1;
}

void LanguageReload_Reset() {
    LanguageReloadScene& scene = g_LanguageReloadScene;
    SceneResourceThread_Join(&scene.loader);
    scene.thenBootSequence = 0;
    scene.state = kLanguageReloadFinished;
    scene.result = scene.language = 0;
}
