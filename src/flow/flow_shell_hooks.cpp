/*
 * Connects the flow scenes to the boot, battle, character select and shell code, mostly by filling
 * tables of function pointers. Flow_ShellHooks only describes the connection; the installing
 * happens when the shell calls loadGlobalResources, which is Flow_Start. Most installers read the
 * current table, replace their own entries and set it again, so entries filled in by others
 * survive. ReleaseFlow is the counterpart for the teardown of the device.
 */
#include "flow/flow_shell_hooks.h"

#include "battle/loop/battle_proc_services.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_state.h"
#include "battle/records/single_play_run.h"
#include "boot/boot_services.h"
#include "boot/scene_continue.h"
#include "chara/state/battle_flow_state.h"
#include "chara/natives/move_table_services.h"
#include "charaselect/select_services.h"
#include "flow/app_credit.h"
#include "flow/arcade_map.h"
#include "flow/arcade_menu.h"
#include "flow/credit_frame.h"
#include "flow/ending_scene.h"
#include "flow/flow_talk_services.h"
#include "flow/play_records.h"
#include "flow/point_awards.h"
#include "flow/points_notice.h"
#include "flow/single_win_demo.h"
#include "flow/story_select.h"
#include "flow/vs_load_thread.h"
#include "flow/vs_screen.h"
#include "flow/win_demo.h"
#include "script/battle_script_vm.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

int32_t Flow_SceneAfterSelect(int32_t playKind) {
    // Single play's run starts with its course's first entry, shown by the
    // arcade menu; the interlude and the VS screen follow, as for every later
    // fight. The course was prepared as the battle data finished.
    if (playKind == kPlayKindSingle) return kSceneArcadeMenu;
    // Training passes the VS screen too, unseen, for its loader to load the stage.
    const bool versus = playKind == kPlayKindVersusPlayers || playKind == kPlayKindVersusCpu;
    // Any other kind of play goes straight into the battle.
    return versus || playKind == kPlayKindTraining ? kSceneVsScreen : kSceneBattle;
}

void Flow_InstallCreditServices() {
    CAppCredit& credit = AppCredit();
    credit.continueHandler = [] { SceneContinue_DoContinue(); };
    // A copy is edited and handed back whole through Boot_SetServices; changes to the copy have no
    // effect before that call.
    BootServices services = g_BootServices;
    BootCreditServices& c = services.credit;
    // The entries are plain function pointers, so these lambdas capture nothing and fetch the
    // credit anew through AppCredit() on each call.
    c.clearPlayerEntry = [](int32_t side) { AppCredit().ClearPlayerEntry(side); };
    c.setEntryMode = [](int32_t mode) { AppCredit().SetEntryMode(mode); };
    c.entryState = [](int32_t side) { return AppCredit().EntryState(side); };
    // Input waiting on either query counts as pending.
    c.inputPending = [] { return AppCredit().SideInputPending() || AppCredit().AnyInputPending(); };
    c.continueStart = [](int32_t side) { AppCredit().ContinueStart(side); };
    c.countdown = [](int32_t side) { return AppCredit().Countdown(side); };
    c.restartContinue = [](int32_t side) { AppCredit().RestartContinue(side); };
    c.clampContinues = [](int32_t side) { AppCredit().ClampContinues(side); };
    c.markEntered = [](int32_t side) { AppCredit().MarkEntered(side); };
    c.resetPlayState = AppCredit_ResetPlayState;
    c.setDisplayMode = [](int32_t mode) { AppCredit().SetDisplayMode(mode); };
    services.flow.loadIpPlusText = [] { IpPlusDialogText_Load(); };
    Boot_SetServices(services);
    PostBattle_SetAwardServices(PointAward_BattleServices());
    BtlCreditServices battleCredit;
    // The battle asks for "show" while the credit stores "hidden", so the value is turned round: 1
    // becomes 0, and 0 becomes 1.
    battleCredit.show = [](int32_t on) { AppCredit().SetHidden(on != 0 ? 0 : 1); };
    BtlCredit_SetServices(battleCredit);
}

void Flow_InstallSinglePlayServices() {
    // The table is read afresh, after the credit entries were set, and only the win demo and
    // arcade menu entries are replaced. Working from an older copy would undo what was installed
    // in between.
    BootServices services = g_BootServices;
    BootFlowServices& flow = services.flow;
    // The win demo's music plays from its first frame.
    flow.winDemoStart = [](int32_t kind) {
        // The demo is created here; the entries below look it up with WinDemo_Get and do nothing
        // when there is none.
        CWinDemo& demo = WinDemo_Create();
        demo.Setup(kind);
        demo.SoundStep();
    };
    flow.winDemoUpdate = [] {
        if (CWinDemo* demo = WinDemo_Get()) demo->Update();
    };
    flow.winDemoDraw = [] {
        if (CWinDemo* demo = WinDemo_Get()) demo->Draw();
    };
    flow.winDemoAddScore = [] {
        if (CWinDemo* demo = WinDemo_Get()) demo->AddScore();
    };
    flow.winDemoCounter = [] { return WinDemo_Get() ? WinDemo_Get()->counter : 0; };
    // No demo counts as done, so a caller waiting for the end is not held up after the demo was
    // deleted.
    flow.winDemoDone = [] { return !WinDemo_Get() || WinDemo_Get()->Done(); };
    flow.winDemoFinish = WinDemo_Delete;
    flow.arcadeMenuStart = ArcadeMenu_Setup;
    flow.arcadeMenuStep = ArcadeMenu_Step;
    flow.arcadeMenuRelease = ArcadeMenu_Release;
    Boot_SetServices(services);
}

void Flow_InstallBattleServices() {
    BtlProcServices proc = BtlProc_Services();
    proc.demoEntryAsked = [] { return AppCredit().AnyInputPending(); };
    BtlProc_SetServices(proc);
    MoveTableServices moves = MoveTable_Services();
    moves.incrementPlayCounter = PlayCounter_Increment;
    MoveTable_SetServices(moves);
    BtlRoundServices round = BtlRound_Services();
    round.creditEndPlay = [](int32_t draw) { AppCredit().EndPlay(draw); };
    round.creditAdvance = [] { AppCredit().Advance(); };
    // The round code passes plain numbers; the credit's record type is put together here, with its
    // other fields, if any, at their defaults.
    round.creditSetContinueRecord = [](int32_t side, int32_t kind, int32_t timer) {
        CreditContinueRecord record;
        record.kind = kind;
        record.timer = timer;
        AppCredit().SetContinueRecord(side, record);
    };
    round.creditCarryContinueRecord = [](int32_t side) { AppCredit().CarryContinueRecord(side); };
    round.creditReportSingleResult = [](int32_t side, int32_t kind) { AppCredit().ReportSingleResult(side, kind); };
    BtlRound_SetServices(round);
    // Unlike the tables above, this one starts empty instead of from the installed one, so it
    // replaces whatever run services were set before. An entry needed here has to be added to this
    // function.
    BtlRunServices run;
    run.resetArcadeRoute = [] { g_ArcadePlayState.route = 0; };
    run.entryLocked = [] { return g_ArcadePlayState.entryLock != 0; };
    BtlRun_SetServices(run);
}

// Runs the installers first, then registers the scene steps and script families. The two
// installers that edit the boot table each build on its current state, so neither may keep a copy
// across the other's call.
void Flow_Start() {
    Flow_InstallCreditServices();
    Flow_InstallBattleServices();
    Flow_InstallTalkServices();
    Flow_InstallSinglePlayServices();
    SceneProc_Register(kSceneVsScreen, SceneVs_Step);
    // The attract demo's VS step is the VS screen itself, which enters the
    // battle once it is done.
    SceneProc_Register(kSceneVsScript, SceneVs_Step);
    SceneProc_Register(kSceneWinDemo, SceneWinDemo_Step);
    SceneProc_Register(kSceneEnding, Ending_Step);
    SceneProc_Register(kSceneStorySelect, StorySelect_Step);
    // The last scene is included: each scene number in the range gets the same step function.
    for (int32_t scene = kSceneArcadeMapFirst; scene <= kSceneArcadeMapLast; ++scene)
        SceneProc_Register(scene, ArcadeMap_Step);
    BtlScriptVm_SetFamily(BtlScriptFamily_SceneVS, SceneVS_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_SceneWinDemo, SceneWinDemo_Register);
    // Only the choice of the next scene is replaced; character select's other services go back as
    // they were read.
    CharaSelServices select = CharaSel_Services();
    select.nextScene = Flow_SceneAfterSelect;
    CharaSel_SetServices(select);
}

namespace {
void ReleaseFlow() {
    IpPlusDialogText_Release();
    VsScreen_Release();
    SceneWinDemo_Release();
    WinDemo_Delete();
    ArcadeMenu_Release();
    // Also releases an ending talk that is still running, which the ending scene would otherwise
    // do only on a later step.
    Ending_Reset();
    BtlComboPattern_Release();
}
}  // namespace

ShellHooks Flow_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "flow";
    // Nothing is registered while the hooks are being built; the flow's services exist only once
    // the shell has called this entry.
    hooks.loadGlobalResources = Flow_Start;
    hooks.teardownDevice = ReleaseFlow;
    // These two run every frame: the input hook gets the stepped flag, and the overlay hook takes
    // no arguments and draws from global state.
    hooks.frame.creditInput = CreditFrame_Input;
    hooks.frame.creditOverlay = CreditOverlay_Draw;
    return hooks;
}
