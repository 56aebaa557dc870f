#include "replay/replay_shell_hooks.h"

#include "replay/save/system_save_access.h"
#include "battle/hud/player_plate.h"
#include "battle/loop/battle_frame_services.h"
#include "flow/flow_replay_services.h"
#include "boot/boot_services.h"
#include "boot/wakeup_load.h"
#include "replay/browser/replay_menu_scene.h"
#include "replay/input_recorder.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_controller.h"
#include "replay/replay_name.h"
#include "replay/replay_run.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_pause_menu.h"
#include "replay/replay_viewer.h"
#include "replay/save/save_data_services.h"
#include "replay/save/save_io.h"
#include "replay/save/save_play_time.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_leave.h"
#include "scene/scene_message_dlg.h"
#include "shell/play_time.h"
#include "sprite/color_edit_data.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "training/battle_input_display.h"
#include "training/training_battle_facts.h"
#include "training/dummy_recorder.h"
#include "training/training_mode.h"
#include "training/training_settings.h"

namespace {
enum class StartupLoad { NotStarted, Running, SlotCheck, Done };
StartupLoad g_startupLoad = StartupLoad::NotStarted;
int32_t g_lastScene = kSceneNone;

// Start-up: the record files from their defaults (settings, group, sound),
// then the system save
// at its defaults with the flow's texts; the file itself is read in the
// wake-up scene.
void LoadSaveData() {
    // A write the game was killed in the middle of leaves its temporary file
    // beside the save it would have replaced; nothing else removes it.
    SaveIo_RemoveStaleTemporaries(
        {"winsave", SaveFolder_GetPath(false), SaveFolder_GetPath(true), "Replay", "ScreenShot"});
    SaveDataFiles_Reset();
    SaveDataFiles_LoadSettings();
    SaveDataFiles_LoadGroup();
    SaveDataFiles_LoadSound();
    TrainingSettings_Reset();
    SaveDataFlow_Init();
    SaveDataFlow_LoadTexts();
    ReplaySaveFlow_Init();
    ReplaySaveFlow_LoadTexts();
    g_startupLoad = StartupLoad::NotStarted;
}

bool StartupSaveLoad() {
    switch (g_startupLoad) {
    case StartupLoad::NotStarted:
        SaveDataFlow_StartLoad();
        g_startupLoad = StartupLoad::Running;
        return true;
    case StartupLoad::Running:
        if (SaveDataFlow_IsBusy()) return true;
        if (SaveData_Services().settingsLoaded) SaveData_Services().settingsLoaded();
        PlayTime_ResetCounters();
        // Then the replay slots: missing ones are made when the player agrees.
        ReplaySaveFlow_StartCheck(kDlgAllPlayers);
        g_startupLoad = StartupLoad::SlotCheck;
        return true;
    case StartupLoad::SlotCheck:
        if (ReplaySaveFlow_IsBusy()) return true;
        g_startupLoad = StartupLoad::Done;
        return false;
    case StartupLoad::Done: return false;
    }
    return false;
}

// The replay controller at the battle's round start, after each fighter's
// input and at the start of each battle pass; the versus flow's recording
// set-up and post-match save.
void InstallReplayController() {
    ReplayCtl_Construct();
    ReplayCtl_InstallBattleHooks();
    ReplayViewer_Install();
    ReplayPauseMenu_Install();
    FlowReplayServices flow;
    flow.recordSetup = ReplayRecordSetup;
    flow.playing = [] { return g_ReplayCtl.mode == kReplayCtlPlay; };
    flow.stage = [] {
        return g_ReplayCtl.mode == kReplayCtlPlay ? int32_t(g_ReplayCtl.replay.header.settingA) : -1;
    };
    flow.canSave = [] { return g_ReplayCtl.mode == kReplayCtlRecord && !g_ReplayCtl.replay.rounds.empty(); };
    // The match goes to "./Replay" as a file and, when replay saving is
    // available, into a replay slot of the list.
    flow.save = [] {
        const SystemTime now = SystemTime_Now();
        if (!VsRepSave_SaveReplay(now, nullptr)) return false;
        if (ReplaySaveData_Available()) ReplaySaveFlow_BeginRecorded(now);
        return true;
    };
    FlowReplay_SetServices(flow);
    // The battle's plates show the players the replay names.
    BtlPlateServices plates = BtlPlate_Services();
    plates.replayNames = [](std::string* names) {
        if (g_ReplayCtl.mode != kReplayCtlPlay) return false;
        for (int32_t side = 0; side < kReplaySides; ++side) names[side] = g_ReplayCtl.sidePlayers[side].name;
        return true;
    };
    BtlPlate_SetServices(plates);
}

// The training recorder's slots as the practice dummy records into them and
// plays them back.
DummySlotStorage TrainingRecorderSlots() {
    DummySlotStorage slots;
    slots.frames = [](int32_t k) { return g_TrainingRecorder.SlotData(k); };
    slots.room = [](int32_t k) { return g_TrainingRecorder.SlotRoom(k); };
    slots.length = [](int32_t k) { return g_TrainingRecorder.EntryLength(k); };
    slots.place = [](int32_t k) { g_TrainingRecorder.PlaceFixedEntry(k); };
    slots.setLength = [](int32_t k, uint32_t bytes) { g_TrainingRecorder.SetEntryLength(k, bytes); };
    slots.clear = [](int32_t k) { g_TrainingRecorder.ClearEntry(k); };
    return slots;
}

void InstallServices() {
    BootServices services = g_BootServices;
    BootDataServices& data = services.data;
    data.loadSaveData = LoadSaveData;
    // Being attached by then, the records are only checked again.
    data.loadSaveGroups = [] { SaveDataFiles_LoadGroup(); };
    data.startupSaveLoad = StartupSaveLoad;
    data.resetReplayPlayback = ReplayPlayback_ResetTakeover;
    data.releaseReplayList = [] {
        ReplayList_Reset();
        ReplayMenu_Reset();
    };
    SaveDataServices save = SaveData_Services();
    save.colorEditRowDefaults = ColorEdit_RowDefaults;
    SaveData_SetServices(save);
    // The training recorder and the battle's input history, which draws with
    // the monitor picture the wake-up keeps.
    data.loadPauseTraining = [] {
        ReplayPlayback_SetupTraining();
        DummyRec_SetStorage(TrainingRecorderSlots());
        BattleInputDisp_Setup(&g_WakeupResources.monitor);
    };
    Boot_SetServices(services);
    BtlFrameServices frame = BtlFrame_Services();
    frame.trainingOverlays = TrainingMode_Overlay;
    BtlFrame_SetServices(frame);
    // The training settings this subsystem loads and saves reach the
    // fighters' scripts and input through the battle's queries.
    TrainingFacts_Install();
    InstallReplayController();
    ReplayList_RegisterScene();
    ReplayMenu_RegisterScene();
    // A replay played from the list goes back to it when the scene must be
    // left.
    SceneLeaveServices leave;
    leave.replayPlaying = [] { return ReplayList_IsListPlayback() ? 1 : 0; };
    SceneLeave_SetServices(leave);
}

// Each frame: auto-save when a scene was entered, then the flow's step and
// its dialog.
void StepSaveFlow() {
    if (g_SceneState.scene != g_lastScene) {
        g_lastScene = g_SceneState.scene;
        if (g_startupLoad == StartupLoad::Done) SaveData_AutoSaveIfChanged();
    }
    SaveDataFlow_Step();
    // The VS screen's emblem fills the middle of the screen: a save notice
    // there stands below the fighters' panels, clear of it.
    constexpr int32_t kVsScreenNoticeY = 572;
    if (CSceneMessageDlg* dialog = SaveDataFlow_Dialog())
        dialog->y = g_SceneState.scene == kSceneVsScreen ? kVsScreenNoticeY : kDlgDefaultPosition;
    SaveDataFlow_Draw();
    ReplaySaveFlow_Step();
    ReplaySaveFlow_Draw();
    ReplayCtl_ConcludeIfLeft();
    ReplayList_FrameStep();
    ReplayMenu_FrameStep();
    ReplayRun_FrameStep();
}

// Shutdown, before the file layer goes: every attached record written once
// more (the play-time bookkeeping's last seconds among them).
void ReleaseSaveData() {
    SaveDataFiles_FlushAttached();
    SaveDataFlow_Release();
    ReplaySaveFlow_Release();
}
}  // namespace

ShellHooks Replay_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "replay";
    hooks.loadGlobalResources = InstallServices;
    hooks.flushScreen = StepSaveFlow;
    hooks.releaseGlobalResources = ReleaseSaveData;
    hooks.playTime = SavePlayTime_Hooks();
    return hooks;
}
