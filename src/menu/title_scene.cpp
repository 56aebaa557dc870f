#include "menu/title_scene.h"

#include <algorithm>
#include <string>

#include "battle/records/system_voice.h"
#include "boot/boot_services.h"
#include "boot/scene_continue.h"
#include "boot/mode_start.h"
#include "boot/scene_requests.h"
#include "chara/natives/pattern_anime_natives.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "battle/records/chara_table.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_records.h"
#include "flow/win_demo.h"
#include "flow/app_credit.h"
#include "files/code_page.h"
#include "gfx/draw_list.h"
#include "gfx/screen_target.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "menu/ranking/ranking_scene.h"
#include "platform/os/log.h"
#include "replay/save/save_records.h"
#include "scene/scene_leave.h"
#include "scene/sub_screen_state.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "shell/hook_call.h"
#include "shell/play_time.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "systext/tagged_text.h"

TitleSceneState g_TitleScene;

namespace {
bool g_debugListRequested = false;
TitleOnlineServices g_online;
}  // namespace

namespace {
constexpr const char* kTitleScriptPath = "./grpdat/Title/title.txt";
constexpr const char* kTitleScriptName = "Scene_Title";
constexpr const char* kTitleFuncTable = "Scene_TitleFunc";
// Behind everything, so the key guide shows over it.
constexpr int32_t kTitleCoverLayer = 0;
constexpr int32_t kTitleFadeLayer = 1255;
constexpr uint32_t kTitleGuideColour = 0xFFFFFFFFu;

void CallScript(const char* function) {
    if (!g_TitleScene.scriptLoaded) return;
    SceneVmLock lock = SceneVm_Lock();
    SqSceneScript_CallFunction(g_TitleScene.script, kTitleFuncTable, function);
}

// The title call of the system voice (the plain one's when the chosen
// voice has none); an empty element stays silent.
void LoadCallVoice() {
    TitleSceneState& t = g_TitleScene;
    t.voiceState = kTitleVoiceWaiting;
    const BtlSysVoiceEntry* entry = BtlSysVoice_Selected();
    t.voice = SceneVoice_Load(kTitleCallVoice, entry ? entry->name.c_str() : kTitleCallFallback);
    if (t.voice->GetSize() == 0) t.voice = SceneVoice_Load(kTitleCallVoice, kTitleCallFallback);
    if (t.voice->GetSize() == 0) t.voice.reset();
}

// The script makes its pictures through "tPAni", so it loads on the game
// thread, where textures are made; it is small and loads within a frame.
void LoadScript() {
    TitleSceneState& t = g_TitleScene;
    LoadCallVoice();
    SceneVmLock lock = SceneVm_Lock();
    CSquirrel* vm = SceneVm_Get();
    PatternAnimeNatives_Register(*vm);
    if (t.script.Load(vm, kTitleScriptPath, kTitleScriptName) != 1) {
        Log_Line("title: the script %s did not load; the title stays black", kTitleScriptPath);
        return;
    }
    t.scriptLoaded = 1;
    SqSceneScript_CallFunction(t.script, kTitleFuncTable, "Initialize");
}

void EnterTitle(int32_t entered) {
    TitleSceneState& t = g_TitleScene;
    SceneState& scene = g_SceneState;
    if (scene.pendingStartRequest != 0) scene.titleReturnValue = scene.titleReturnValue != 0 ? 0 : kTitleReturnKeepMusic;
    if (entered == kTitleEnteredKeepMusic) scene.titleReturnValue = kTitleReturnKeepMusic;
    else Bgm_Unload();
    g_BtlModeInfo.titleReturn[0] = g_BtlModeInfo.titleReturn[1] = 0;
    // The system voice is settled anew at each title (a random one drawn).
    BtlSysVoice_Apply(0);
    Ranking_ResetNewEntries();
    SceneVoice_StopCurrent();
    if (!t.finalized) Title_Finalize();
    t.state = kTitleStart;
    t.stateFrames = t.idleFrames = t.leaveFrames = 0;
    t.finalized = 0;
    t.result = kTitleResultNone;
    SaveDataAccess_SaveAll();
    Hook_Call(g_BootServices.battle.releaseCharacterResources);
    Hook_Call(g_BootServices.data.releaseCharaSelect);
    g_CpuVersusCpuAuto = CpuVersusCpuAuto{};
    // An attract demo that came back here leaves no demo fight behind: the
    // next battle is the player's own, without the demo's minute.
    g_BtlModeInfo.demoMode = g_BtlModeInfo.demoInterrupt = 0;
    SubScreenSelection_TitleOpened();
    if (entered == kTitleEnteredReplays) t.result = kTitleResultReplays, t.state = kTitleLeaving;
    if (entered == kTitleEnteredSingleMenu) t.result = kTitleResultSingleMenu, t.state = kTitleLeaving;
    Hook_Call(g_BootServices.battle.setupRules);
    AppCredit().SetHidden(0);
    SceneState_SetDemoPlay(1);
    PlayTime_ResetCounters();
    g_SceneEntered = kEnteredNone;
}

// A target that is not there yet keeps the player on the main road: the
// main menu in its place.
void ChangeOrMainMenu(int32_t action, int32_t scene, int32_t entered) {
    if (MainMenuTargets_Leads(action)) Scene_Change(scene, entered);
    else Scene_Change(kSceneMainMenu);
}

// The title call speaks on its frame; the music starts on the frame after
// it has ended: the menu music, which the main menu then carries on, unless
// the music of the last scene is still loaded.
void StepCallVoice() {
    TitleSceneState& t = g_TitleScene;
    if (t.voiceState == kTitleVoiceEnded) {
        if (Bgm_GetCurrentNo() <= 0) Bgm_Load(kMainMenuBgm);
        Bgm_Play();
        Log_Trace("title: the call has ended; the music starts");
        t.voiceState = kTitleVoiceDone;
    }
    if (!t.voice) return;
    if (t.stateFrames == kTitleCallFrame && t.voiceState == kTitleVoiceWaiting) {
        t.voice->PlayAtVoiceVolume();
        Log_Trace("title: the system voice calls the game's name");
        t.voiceState = kTitleVoicePlaying;
    } else if (t.voiceState == kTitleVoicePlaying && !t.voice->IsPlaying()) {
        t.voiceState = kTitleVoiceEnded;
    }
}

// The attract demo: the first two fighters of the select grid's defaults,
// both played by the CPU, on a stage the VS screen draws; the battle ends
// itself after a minute and goes back to the title.
void StartAttractDemo() {
    SceneProc_StartMode(0, kPlayKindVersusCpu, -1, kSubModeCpuBattle, 0, -1, 0);
    g_CpuVersusCpuAuto = {1, 0};
    const std::vector<int32_t>& defaults = g_BtlCharaTable.selectDefaults;
    for (int32_t side = 0; side < 2; ++side) {
        BtlSelectSlot& slot = g_BtlSelectSlots[side];
        slot.chara = defaults.empty() ? 0 : defaults[size_t(side) < defaults.size() ? size_t(side) : 0];
        slot.color = side;
        slot.control = 1;
        slot.side = side;
        g_BtlPlayerRecords[side].chara = slot.chara;
        g_BtlPlayerRecords[side].color = slot.color;
    }
    g_CharaSelWords.stage = -1;
    g_BtlModeInfo.demoMode = 1;
    SceneState_SetDemoPlay(1);
    SceneReq_VsScript();
    // The fighters load at the VS screen, as no character select ran.
    g_SceneStartWords.vsScreen[0] = 1;
}

// The online layer's hand-over, when it takes part: true when it did (or
// holds the title this frame while the link closes).
bool DispatchOnline() {
    TitleOnlineView view;
    if (g_online.view) g_online.view(&view);
    switch (Title_OnlineStep(view)) {
    case kTitleOnlineNone: return false;
    case kTitleOnlineWait:
        if (g_online.closeLink) g_online.closeLink();
        if (view.exitValue == 1 && g_online.requestExit) g_online.requestExit();
        return true;
    case kTitleOnlineHandOver: break;
    }
    const int32_t scene = Title_OnlineScene(view, PostMatchChoiceKind);
    if (scene == kSceneVsScreen) return SceneReq_VsScreen(0, 0), true;
    ChangeOrMainMenu(kMainMenuActionOnline, scene, kEnteredJust);
    return true;
}

// Decide or START on pads 0-3 starts the main menu (side 1 for pads 1-3);
// SELECT closes the game, as the key guide says.
void StepRunning() {
    TitleSceneState& t = g_TitleScene;
    for (int32_t pad = 0; pad < 4 && t.result == kTitleResultNone; ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (PadState_CheckDecide(view, kPadTestPressed) || PadState_CheckSubButton(view, kPadTestPressed)) {
            Title_SetResult(kTitleResultMainMenu, true);
            MusicVolumeReset();
            g_BtlModeInfo.side = pad == 0 ? 0 : 1;
        } else if (PadState_CheckBack(view)) {
            Title_SetResult(kTitleResultClose, true);
        }
    }
    StepCallVoice();
    if (t.result != kTitleResultNone) return;
    if (t.idleFrames > kTitleIdleLimit) {
        Log_Trace("title: thirty seconds without a key; the attract demo");
        Title_SetResult(kTitleResultAttract, false);
        return;
    }
    ++t.idleFrames;
}

void Dispatch() {
    TitleSceneState& t = g_TitleScene;
    SceneState& scene = g_SceneState;
    if (DispatchOnline()) return;
    if (scene.pendingStartRequest == 2) {
        t.result = kTitleResultTraining;
        CharaSel_SetDefaultCharas();
        g_PlayerPadTable = PlayerPadTable{};
        g_PlayerPadTable.pad[1] = kNoPad;
        scene.pendingStartRequest = 0;
    } else if (scene.pendingStartRequest == 3) {
        scene.pendingStartRequest = 0;
        return ChangeOrMainMenu(kMainMenuActionOnline, kSceneOnlineMenu, kEnteredJust);
    }
    if (g_debugListRequested && t.result != kTitleResultNone) {
        g_debugListRequested = false;
        t.result = kTitleResultDebugList;
    }
    switch (t.result) {
    case kTitleResultDebugList: Scene_Change(kSceneDebugSceneList, kEnteredJust); return;
    case kTitleResultAttract: StartAttractDemo(); return;
    case kTitleResultMainMenu: Scene_Change(kSceneMainMenu); return;
    case kTitleResultReplays: ChangeOrMainMenu(kMainMenuActionReplays, kSceneReplayList, kEnteredJust); return;
    case kTitleResultSingleMenu: ChangeOrMainMenu(kMainMenuActionSingle, kSceneSingleMenu, 17); return;
    case kTitleResultTraining: MainMenu_StartTrainingSelect(g_BtlModeInfo.side, true); return;
    case kTitleResultClose: SceneReq_Exit(); return;
    case kTitleResultNone: return;
    default: t.result = kTitleResultClose; return;
    }
}

void UpdateTitle() {
    TitleSceneState& t = g_TitleScene;
    ++t.stateFrames;
    switch (t.state) {
    case kTitleStart:
        t.scriptLoaded = 0;
        if (g_SceneState.titleReturnValue == 0) {
            LoadScript();
            t.state = kTitleLoading;
        } else {
            t.result = kTitleResultMainMenu;
            t.state = kTitleLeaving;
            g_BtlModeInfo.side = 0;
            Title_Finalize();
        }
        break;
    case kTitleLoading:
        // Each step of the title goes to the log, so a headless run can be
        // followed.
        Log_Trace("title: waiting for the player");
        t.state = kTitleRunning, t.stateFrames = 0;
        break;
    case kTitleRunning: StepRunning(); break;
    case kTitleLeaving:
        ++t.leaveFrames;
        if (g_SceneState.titleReturnValue != 0) t.leaveFrames = kTitleLeaveFrames;
        if (t.leaveFrames >= kTitleLeaveFrames) Dispatch();
        break;
    default: t.idleFrames = 0; break;
    }
    CallScript("Update");
}

void RenderTitle() {
    const TitleSceneState& t = g_TitleScene;
    if (t.leaveFrames > 0)
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight,
                              uint32_t(std::min(255, t.leaveFrames * 255 / kTitleLeaveFrames)) << 24, kTitleFadeLayer,
                              0);
    if (t.result == kTitleResultNone) {
        const char* guide = Title_KeyGuide(g_DisplaySettings.Language);
        const int32_t width = SysText_MeasureTagged(guide, 100, 100, -1);
        SysText_DrawTaggedScaled(kTitleGuideRight - width, kTitleGuideY, guide, SysGlyph_GetTexture(),
                                 kTitleGuideColour, kTitleGuideLayer, false, 100, 100, -1);
    }
    if (t.scriptLoaded) CallScript("Render");
    else DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0xFF000000u, kTitleCoverLayer, 0);
}
}  // namespace

const char* Title_KeyGuide(int32_t language) {
    // Written here in UTF-8; the text drawer reads the language's own code
    // page, so each guide is converted once, the first time it is shown.
    static std::string guides[kCodePageKindCount];
    static bool converted[kCodePageKindCount] = {};
    const char* english = "%START%%OK%Main Menu %SELECT%Game Close";
    const char* utf8 = english;
    switch (language) {
    case CodePage_Japanese: utf8 = "%START%%OK%メインメニューへ %SELECT%ゲーム終了"; break;
    case CodePage_TraditionalChinese: utf8 = "%START%%OK%主菜單 %SELECT%遊戲結束"; break;
    case CodePage_SimplifiedChinese: utf8 = "%START%%OK%主菜单 %SELECT%游戏结束"; break;
    case CodePage_Korean: utf8 = "%START%%OK%메인메뉴로 %SELECT%게임종료"; break;
    default: return english;
    }
    if (!converted[language]) {
        if (!CodePage_FromUtf8(language, utf8, guides[language])) guides[language] = english;
        converted[language] = true;
    }
    return guides[language].c_str();
}

void Title_SetResult(int32_t result, bool withSound) {
    if (withSound) SoundEffect_GetManager().Play("normal_se", kTitleStartSe);
    g_TitleScene.result = result;
    if (result == kTitleResultNone) return;
    g_TitleScene.state = kTitleLeaving;
    g_TitleScene.stateFrames = 0;
}

void Title_Finalize() {
    TitleSceneState& t = g_TitleScene;
    if (g_SceneState.titleReturnValue != kTitleReturnKeepMusic) Bgm_Stop();
    if (t.finalized) return;
    t.finalized = 1;
    t.voice.reset();
    CallScript("Finalize");
    SceneVmLock lock = SceneVm_Lock();
    t.script.Release();
    t.scriptLoaded = 0;
}

int32_t TitleScene_Step() {
    if (g_SceneEntered != kEnteredNone) EnterTitle(g_SceneEntered);
    UpdateTitle();
    RenderTitle();
    SceneLeaveAllowed = g_TitleScene.scriptLoaded;
    const bool forced = Scene_MustReturnToTitle() != 0;
    if (forced) {
        g_TitleScene.result = kTitleResultNone;
        Scene_ReturnToTitle();
    }
    if (g_SceneEntered != kEnteredNone || g_TitleScene.finalized) {
        Title_Finalize();
        if (!forced)
            AppCredit().SetDisplayMode(g_TitleScene.result == kTitleResultAttract ? kCreditDisplayAttract : 0);
    }
    return 1;
}

TitleOnlineStep Title_OnlineStep(const TitleOnlineView& view) {
    const bool playing = view.online != 0 || view.roomBattle == 1 || view.matchFlags[0] == 1 || view.matchFlags[1] == 1;
    bool exitCheck = false;
    if (view.battleState != 0) {
        if (view.waitingForJoin) return kTitleOnlineHandOver;
        exitCheck = true;
    } else {
        exitCheck = playing || view.waitingForJoin || view.returnFlag == 1;
    }
    if (!exitCheck) return kTitleOnlineNone;
    return view.linkState == 4 ? kTitleOnlineWait : kTitleOnlineHandOver;
}

int32_t Title_OnlineScene(const TitleOnlineView& view, int32_t postMatchChoice) {
    if (view.returnFlag != 0 || view.matchFlags[0] != 0 || view.matchFlags[1] != 0 || view.roomBattle == 0)
        return kSceneOnlineMenu;
    return postMatchChoice == kPostMatchRematch ? kSceneVsScreen : kSceneOnlineMenu;
}

void TitleScene_SetOnlineServices(const TitleOnlineServices& services) { g_online = services; }

void TitleScene_Register() { SceneProc_Register(kSceneTitle, TitleScene_Step); }

void TitleScene_RequestDebugList(bool request) { g_debugListRequested = request; }

void TitleScene_Reset() {
    if (!g_TitleScene.finalized) Title_Finalize();
    g_TitleScene.state = kTitleIdle;
    g_TitleScene.result = kTitleResultNone;
    g_TitleScene.stateFrames = g_TitleScene.idleFrames = g_TitleScene.leaveFrames = 0;
}
