#include "menu/menu_shell_hooks.h"

#include "battle/records/game_settings.h"
#include "boot/boot_services.h"
#include "input/input_services.h"
#include "input/pad_config.h"
#include "menu/option_apply.h"
#include "menu/options_scene.h"
#include "menu/pad_button_page.h"
#include "menu/system_setting_record.h"
#include "replay/save/save_data_services.h"
#include "scene/option_page.h"
#include "scene/option_text.h"

void Menu_InstallSettingServices() {
    SaveDataServices save = SaveData_Services();
    save.settingsDefaults = SystemSettingRecord_Defaults;
    save.settingsLoaded = Option_ApplySettings;
    SaveData_SetServices(save);

    BtlSettingServices battle;
    battle.versusTimeKind = [] { return int32_t(SystemSetting_Live().Byte(kSetVersusTime)); };
    BtlSettings_SetServices(battle);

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

void Menu_InstallOptionPages() {
    OptionPageServices services;
    services.settingsChanged = Option_MarkSettingsChanged;
    OptionPage_SetServices(services);
    OptionPage_UnregisterAll();
    OptionPage_Register(kOptionPageController, [] { return std::unique_ptr<COptionCSComponent>(new PadButtonPage); });
}

namespace {
void InstallAll() {
    Menu_InstallSettingServices();
    Menu_InstallOptionPages();
    OptionsScene_Register();
    BootServices boot = g_BootServices;
    boot.menu.loadLists = [] {
        OptionText_Load();
        OptionHelp_Load();
    };
    Boot_SetServices(boot);
}
}  // namespace

ShellHooks Menu_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "menu";
    hooks.loadGlobalResources = InstallAll;
    return hooks;
}
