#include "battle/battle_shell_hooks.h"

#include <cstdio>
#include <string_view>

#include "battle/camera/battle_camera.h"
#include "battle/balloon/talk_balloon.h"
#include "battle/camera/battle_camera_install.h"
#include "battle/episode/episode_battle.h"
#include "battle/camera/cut_in_blackout.h"
#include "battle/camera/stage_install.h"
#include "battle/hud/announce.h"
#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit_feed.h"
#include "battle/hud/color_bar.h"
#include "battle/hud/rank_text.h"
#include "battle/impact/bound_effects.h"
#include "battle/impact/gauge_natives_install.h"
#include "battle/impact/hit_install.h"
#include "battle/impact/impact_install.h"
#include "battle/input/battle_input_history.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/battle_resets.h"
#include "battle/loop/round_flow_install.h"
#include "battle/messages/msg_flow.h"
#include "battle/pause_menu/pause_menu_install.h"
#include "battle/records/battle_info.h"
#include "battle/records/battle_rule.h"
#include "battle/records/chara_table.h"
#include "battle/records/common_effect_data.h"
#include "battle/records/cpu_com_rules.h"
#include "battle/records/mode_info.h"
#include "battle/records/player_record.h"
#include "battle/records/system_voice.h"
#include "boot/boot_services.h"
#include "chara/chara_moves_install.h"
#include "chara/cpu/cpu_com_install.h"
#include "chara/effects/draw_priority.h"
#include "chara/input/fighter_commands_install.h"
#include "chara/loop/loop_services.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/motion/object_motion.h"
#include "chara/state/battle_name_plates.h"
#include "chara/timing/loop_guard.h"
#include "gfx/chara_light.h"
#include "input/input_services.h"
#include "input/players_query.h"
#include "platform/os/log.h"
#include "scene/sys_string.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "shell/scene_switcher.h"
#include "sound/sync_rand.h"
#include "sprite/chara_data_set.h"
#include "sprite/script_table_readers.h"
#include "stage/fbx_scene_view.h"

namespace {
// The boot's entries the battle answers, filled before the wake-up loader
// first sets the rules up.
void InstallBootServices() {
    BootServices services = g_BootServices;
    BootBattleServices& battle = services.battle;
    battle.setupRules = BtlRule_Setup;
    battle.resetBattleGlobals = BtlBattle_ResetGlobals;
    battle.resetSideInfo = [](int32_t side) {
        if (side >= 0 && side < kBtlSideCount) BtlPcInfo_Reset(g_BtlPlayerRecords[side], 1);
    };
    battle.loadRoundAnnouncements = [] { g_BtlAnnounce.LoadPatterns(); };
    battle.isNormalBattleEx = [] { return BtlModeInfo_IsNormalBattleEx(g_BtlModeInfo); };
    battle.copyCharaShortName = [](int32_t chara, char* buffer, int32_t size) -> const char* {
        const char* name = BtlCharaTbl_GetNameShort(chara);
        if (!name || !buffer || size <= 0) return nullptr;
        std::snprintf(buffer, size_t(size), "%s", name);
        return buffer;
    };
    Boot_SetServices(services);
}

// The game mode and the battle camera, as the input conversion, the
// player-level input queries and the character light read them, and the
// battle's generator for the data sets' random part colours. Entries of
// parts the game does not have yet (the overlays, the settings record, the
// stage's lights) stay empty.
void InstallLowerServices() {
    InputServices input = Input_Services();
    input.playType = [] { return g_BtlModeInfo.playKind; };
    Input_SetServices(input);
    PlayersInputServices players;
    players.singlePlayerSlot = [] { return g_BtlModeInfo.side; };
    Players_SetServices(players);
    CharaLightServices light;
    light.applyDrawTransform = [](const CHARA_DATA* character, DxMatrix* matrix) {
        Chara_ApplyDrawTransform(*character, *matrix);
    };
    light.battleCameraScale = [] { return BtlCamera_Get().display.zoom; };
    CharaLight_SetServices(light);
    // A colour past the custom ones without a custom table gives each part
    // a colour drawn from the battle's generator.
    CharaDataSet_SetRandom([](int range) { return int(SyncRand_Next(range)); });
}

// The pause kind the battle and the character loop read: the online
// session's hold and the menu pause; the replay seek joins them when the
// replay player hands its own over (kept whichever is installed first).
void InstallPauseKind() {
    BtlPauseQueries queries = BtlPause_Queries();
    queries.networkHold = [] { return Hook_Ask(BtlProc_Services().networkHold, false); };
    queries.menuPause = [] { return g_BtlMenuPause.active != 0; };
    BtlPause_SetQueries(queries);
    g_BtlLoopServices.pauseKind = BtlPause_GetKind;
    // The object loop's warnings are for whoever reads the log, which is in
    // English: of the developers' text only the loop's name is kept.
    g_BtlLoopServices.debugMessage = [](const char* text) {
        const std::string_view warning(text);
        const std::string_view loop = warning.substr(0, warning.find(' '));
        Log_Trace("battle: %.*s ran %d passes in a frame and was cut off", int(loop.size()), loop.data(),
                  kCharaLoopGuard);
    };
}

// The name plates' win-count words come from the system word table.
void InstallNamePlateWords() {
    BtlNamePlateServices plates;
    plates.systemWord = SysString_Get;
    BtlNamePlate_SetServices(plates);
}
}  // namespace

void Battle_Start() {
    CharaMoves_InstallServices();
    CharaMotion_InstallServices();
    FighterCommands_InstallServices();
    CharaDraw_InstallServices();
    BtlCom_InstallServices();
    BtlComRules_InstallServices();
    BtlCamera_InstallServices();
    BtlInput_InstallServices();
    BtlHits_InstallServices();
    BtlImpact_InstallServices();
    BtlCockpit_InstallServices();
    BtlNotice_InstallServices();
    BtlTalk_InstallServices();
    BtlEpisode_InstallServices();
    BtlGaugeNatives_InstallServices();
    BtlRoundFlow_InstallServices();
    BtlPauseMenu_InstallServices();
    BtlCutIn_InstallServices();
    BtlCutIn_Load();
    BtlStage_InstallServices();
    BoundEff_InstallServices();
    InstallBootServices();
    InstallLowerServices();
    InstallPauseKind();
    InstallNamePlateWords();
    SceneProc_Register(kSceneBattle, BtlProc_Loop);
    BtlInfo_Load();
    BtlCharaTbl_LoadAll();
    BtlColorBar_LoadAll();
    BtlEffect_LoadCommonData();
    BtlRankText_LoadThresholds();
    BtlSysVoice_LoadTable();
    MsgFlow_Init();
    MsgFlow_LoadMessages(g_DisplaySettings.Language);
}

void Battle_Stop() {
    BtlRoundFlow_ReleaseResources();
    BtlCutIn_Release();
    MsgFlow_Release();
}

ShellHooks Battle_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "battle";
    hooks.loadGlobalResources = Battle_Start;
    hooks.releaseGlobalResources = Battle_Stop;
    hooks.sceneSwitcher.releaseBattleResources = [] { BtlProc_ReleaseResources(true, 0); };
    hooks.sceneSwitcher.pausePoll = [] { Scene_PausePoll(); };
    // A 3D stage scene asked to go some frames later goes here.
    hooks.frame.sceneReleaseCountdown = FbxExp_TickDeferredRelease;
    hooks.teardownDevice = BtlEffect_ReleaseCommonData;
    return hooks;
}
