#include "menu/menu_shell_hooks.h"

#include <random>
#include <vector>

#include "battle/loop/pause_pre_step.h"
#include "battle/messages/msg_flow.h"
#include "battle/records/game_settings.h"
#include "battle/records/system_voice.h"
#include "boot/boot_services.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/chara_select_scene.h"
#include "flow/point_awards.h"
#include "input/input_services.h"
#include "input/pad_config.h"
#include "menu/boot_logo.h"
#include "menu/boot_sequence.h"
#include "menu/gallery/gallery_scene.h"
#include "menu/gallery/player_points.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "menu/menu_demo.h"
#include "menu/option_apply.h"
#include "menu/options_scene.h"
#include "menu/option_controller_page.h"
#include "menu/option_display_page.h"
#include "menu/option_game_page.h"
#include "menu/option_keyboard_page.h"
#include "menu/option_licence_page.h"
#include "menu/option_message_page.h"
#include "menu/option_replay_page.h"
#include "menu/option_rule_page.h"
#include "menu/option_sound_page.h"
#include "menu/option_system_page.h"
#include "menu/single/single_menu.h"
#include "menu/ranking/ranking_scene.h"
#include "menu/testmode/debug_scene_list.h"
#include "scene/scene_menu_cursor.h"
#include "sound/sync_rand.h"
#include "sprite/pani_anime.h"
#include "menu/testmode/settings_test_screen.h"
#include "menu/system_setting_record.h"
#include "menu/title_scene.h"
#include "menu/unlock_notice/unlock_notice.h"
#include "replay/replay_save_flow.h"
#include "replay/save/save_data_services.h"
#include "replay/save/system_save_flow.h"
#include "scene/option_page.h"
#include "scene/option_text.h"
#include "shell/settings_file.h"

namespace {
// The system voice "random" draws among the voices that speak (those with
// an id), from the run's seed, so a pinned seed draws the same each time.
void DrawSystemVoice(int32_t* pick) {
    static std::minstd_rand draws{uint32_t(SyncRand_ClockSeed())};
    std::vector<int32_t> speaking;
    const std::vector<BtlSysVoiceEntry>& table = BtlSysVoice_Table();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id != -1) speaking.push_back(int32_t(i));
    if (!speaking.empty()) *pick = speaking[draws() % speaking.size()];
}
}  // namespace

void Menu_InstallSettingServices() {
    SaveDataServices save = SaveData_Services();
    save.settingsDefaults = SystemSettingRecord_Defaults;
    save.settingsLoaded = Option_ApplySettings;
    SaveData_SetServices(save);

    BtlSettingServices battle;
    battle.versusTimeKind = [] { return int32_t(SystemSetting_Live().Byte(kSetVersusTime)); };
    BtlSettings_SetServices(battle);
    BtlPauseMenuServices pause = BtlPauseMenu_Services();
    pause.holdToPauseOption = [] { return SystemSetting_Live().Byte(kSetOverlayMenuHold) != 0; };
    BtlPauseMenu_SetServices(pause);
    BtlSysVoiceServices voice;
    voice.setting = [] { return int32_t(SystemSetting_Live().Byte(kSetSystemVoice)); };
    voice.refreshPick = DrawSystemVoice;
    BtlSysVoice_SetServices(voice);

    InputServices input = Input_Services();
    input.menuKeyRows = [] { return SystemSetting_Live().MenuKeys(0); };
    input.keyboardPlayer2 = Option_KeyboardPlayer2;
    input.playKeyRows = Option_PlayKeyRows;
    Input_SetServices(input);

    PadConfigServices pads;
    pads.settingsPadRow = [](int32_t pad) { return SystemSetting_Live().PadRow(pad); };
    PadConfig_SetServices(pads);

    BootServices boot = g_BootServices;
    boot.data.keyGuideSettings = [](KeyGuideSettings* out) {
        *out = Option_KeyGuideSettings();
        return true;
    };
    Boot_SetServices(boot);
}

namespace {
template <class Page>
std::unique_ptr<COptionCSComponent> MakePage() {
    return std::make_unique<Page>();
}

// The keyboard pages come with their columns set up, whoever opens them.
template <class Page>
std::unique_ptr<COptionCSComponent> MakeKeyboardPage() {
    auto page = std::make_unique<Page>();
    KeyboardPage_SetupColumns(*page);
    return page;
}
}  // namespace

void Menu_InstallOptionPages() {
    OptionPageServices services;
    services.settingsChanged = Option_MarkSettingsChanged;
    OptionPage_SetServices(services);
    OptionPage_UnregisterAll();
    OptionPage_Register(kOptionPageSystem, MakePage<COptionSystem>);
    OptionPage_Register(kOptionPageSound, MakePage<COptionSound>);
    OptionPage_Register(kOptionPageDisplay, MakePage<COptionDisplay>);
    OptionPage_Register(kOptionPageController, MakePage<COptionController>);
    OptionPage_Register(kOptionPageGame, MakePage<COptionGame>);
    OptionPage_Register(kOptionPageKeyboard, MakeKeyboardPage<COptionKeyboard>);
    OptionPage_Register(kOptionPageKeyboardMenu, MakeKeyboardPage<COptionKeyboardMenu>);
    OptionPage_Register(kOptionPageReplay, MakePage<COptionReplay>);
    OptionPage_Register(kOptionPageLicence, MakePage<COptionLicense>);
    OptionPage_Register(kOptionPageMessage, MakePage<COptionMessage>);
    OptionPage_Register(kOptionPageVersusPlayer, MakePage<COptionVersusPlayer>);
    OptionPage_Register(kOptionPageVersusCpu, MakePage<COptionVersusCpu>);
    OptionPage_Register(kOptionPageWatch, MakePage<COptionWatch>);
    OptionPage_Register(kOptionPageArcade, MakePage<COptionArcade>);
    OptionPage_Register(kOptionPageSingle, MakePage<COptionSingle>);
}

void Menu_RegisterFrontEnd() {
    MainMenuTargets_Reset();
    MainMenu_InstallServices();
    BootSequence_Register();
    TitleScene_Register();
    OptionsScene_Register();
    SingleMenu_Register();
    Gallery_Register();
    DebugList_Register();
    SettingsTest_Register();
    Ranking_Register();
    UnlockNotice_Register();
    BootServices boot = g_BootServices;
    boot.menu.startBootSequence = [] {
        BootLogo_ReadTable();
        BootLogo_Start();
    };
    // The boot sequence and the title put the game back at rest (and the
    // start-up and the shutdown do the same): the fighters the last battle
    // loaded and character select's pictures go.
    boot.battle.releaseCharacterResources = CharaSel_ReleaseBattleData;
    boot.data.releaseCharaSelect = CharaSel_ReleaseResources;
    Boot_SetServices(boot);
}

namespace {
// The rows' cursor of the item pages and row lists everywhere (cursor
// types 1 and 3 of SceneMenuCursor), cut from the front end's cursor sheet.
constexpr const char* kRowCursorPattern = "./grpdat/System/cursor_ef00.pat";
CPaniData g_rowCursorPattern;

void LoadRowCursor() {
    SceneMenuCursor_SetPattern(g_rowCursorPattern.Load(kRowCursorPattern) ? &g_rowCursorPattern : nullptr);
}

void ReleaseRowCursor() {
    SceneMenuCursor_SetPattern(nullptr);
    g_rowCursorPattern.Free();
}

void InstallAll() {
    // The points play pays are kept with the gallery's, in the system save.
    PointBalance_SetServices({PlayerPoints_Get, PlayerPoints_Set});
    Menu_InstallSettingServices();
    Menu_InstallOptionPages();
    Menu_RegisterFrontEnd();
    BootServices boot = g_BootServices;
    boot.menu.loadLists = [] {
        LoadRowCursor();
        OptionText_Load();
        OptionHelp_Load();
        Gallery_LoadLists();
    };
    boot.menu.freeLanguageTexts = [] {
        OptionText_Release();
        OptionHelp_Release();
        SaveDataFlow_FreeTexts();
    };
    boot.menu.loadLanguageTexts = [] {
        OptionText_Load();
        OptionHelp_Load();
        Gallery_LoadLists();
        SaveDataFlow_LoadTexts();
        ReplaySaveFlow_LoadTexts();
        BootLogo_ReadTable();
        // The messages the System page's connection test tells.
        MsgFlow_LoadMessages(g_DisplaySettings.Language);
    };
    Boot_SetServices(boot);
}

// The title's script goes before the boot releases the scene VM, and the
// pictures and patterns the front end holds while the device still exists.
void ReleaseFrontEnd() {
    MainMenu_Release();
    // A game closed while the options show: their patterns and pictures go
    // while the pattern registry and the device still exist.
    OptionsScene_Release();
    Gallery_Release();
    UnlockNotice_Release();
    TitleScene_Reset();
    BootSequence_Reset();
    BootLogo_ReleaseTexture();
    ReleaseRowCursor();
}
}  // namespace

ShellHooks Menu_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "menu";
    hooks.loadGlobalResources = InstallAll;
    hooks.releaseGlobalResources = ReleaseFrontEnd;
    hooks.sceneSwitcher.beforeScene = [] {
        MenuDemo_BeforeScene();
        Ranking_ReleaseLeft();
    };
    // The settings test's screen filter: the screen is sampled smoothly at
    // every size, also at 1280 x 720.
    hooks.frame.alwaysFilter = [] { return SettingsTest_Value(kTestScreenFilter) == 1; };
    return hooks;
}
