/*
 * Runs the three closing scenes of a run on one pattern: EnterGameEnd resets the scene's load
 * record on the first frame, StepLoader drives a background loader, and the loaded branch then
 * updates and draws until the scene is done. The loader threads only load scripts and a voice;
 * script initialisation and music happen on the calling thread after the join. An active credit
 * entry on either side holds each scene open. Game clear leads to the unlock notices or the title,
 * and the notice scene repeats itself until g_UnlockNotices holds none. A successful
 * return-to-title check replaces the scene's own exit, but its resources are still released when
 * it is done.
 */
#include "boot/scene_game_end.h"

#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/mode_start.h"
#include "boot/scene_continue.h"
#include "boot/scene_requests.h"
#include "gfx/draw_list.h"
#include "gfx/screen_target.h"
#include "scene/pad_join_check.h"
#include "scene/scene_leave.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"

UnlockNotices g_UnlockNotices;
CScene_GameOver g_SceneGameOver;
CScene_GameClear g_SceneGameClear;

namespace {
constexpr const char* kGameOverScript = "./grpdat/Continue/gameover.txt";
constexpr const char* kGameOverClass = "CScene_GameOver";
constexpr const char* kGameOverTable = "SceneGameOverFunc";
constexpr const char* kGameClearScript = "./grpdat/Continue/gameclear.txt";
constexpr const char* kGameClearClass = "CScene_GameClear";
constexpr const char* kGameClearTable = "SceneGameClearFunc";
constexpr const char* kGameClearVoice = "./se/ending_se/%s/%s_00_4200";
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kCaptionColour = 0xFFFFFFFFu;
constexpr int32_t kCaptionY = 340;
constexpr int32_t kCaptionLayer = 760;

COpenSecCharResourceThread g_unlockLoader;
CGameClearResourceThread g_gameClearLoader;
CGameOverResourceThread g_gameOverLoader;
SceneLoadRecord g_gameOverLoad;
SceneLoadRecord g_gameClearLoad;
SceneLoadRecord g_unlockLoad;

void CallGameEnd(const SqSceneScript& script, const char* table, const char* function) {
    SceneVmLock lock = SceneVm_Lock();
    SqSceneScript_CallFunction(script, table, function);
}

int32_t CallGameEndInt(const SqSceneScript& script, const char* table, const char* function) {
    SceneVmLock lock = SceneVm_Lock();
    return SceneScript_CallInt(script, table, function, 0);
}

// Called from the loader threads, so the lock keeps the load apart from script calls made by the
// game thread.
bool LoadScript(SqSceneScript& script, const char* path, const char* name) {
    SceneVmLock lock = SceneVm_Lock();
    return script.Load(SceneVm_Get(), path, name) == 1;
}

void FinalizeScript(SqSceneScript& script, const char* table) {
    SceneVmLock lock = SceneVm_Lock();
    // A script that never loaded has no "Finalize" to call, but it is still released, so the
    // function can run at any stage, also twice in a row.
    if (script.loaded) SqSceneScript_CallFunction(script, table, "Finalize");
    script.Release();
}

// Any nonzero entry state counts, including 2, in which the continue countdown runs.
bool AnyCreditEntry() {
    for (int32_t side = 0; side < 2; ++side)
        if (Hook_Ask(g_BootServices.credit.entryState, 0, side) != 0) return true;
    return false;
}

int32_t GameClearKind() { return g_SceneStartWords.gameClearKind; }
bool SkipsPresentation() { return GameClearKind() == kGameClearToTitle || GameClearKind() == kGameClearToTitleHub; }

// Entering scenes 18, 19 and 20.
void EnterGameEnd(SceneLoadRecord& record) {
    PadJoinCheck_Get().mode = 0;
    // A fresh record makes StepLoader start the loader again, also when the same scene is entered
    // twice in a row.
    record = SceneLoadRecord{};
    if (!Hook_Ask(g_BootServices.sound.keepMusic, false)) Bgm_Unload();
    // Clearing the word makes the entry branch run once per scene change.
    g_SceneEntered = 0;
}

// One frame of loading: true when the scene was loaded already (it runs its
// loaded branch then). The loader's status 1 runs complete and makes the
// scene loaded; any other status keeps the now-loading screen.
template <typename Complete>
bool StepLoader(SceneLoadRecord& record, CSceneResourceThread* loader, Complete&& complete) {
    // Counting comes before the loaded test. The frame that finishes loading sets 0 and returns
    // false, so the first loaded frame sees counter 1, which SceneProc_UnlockNotice relies on for
    // its set-up.
    ++record.counter;
    if (record.state == kSceneLoadDone) return true;
    g_NowLoading.Update();
    if (record.state == kSceneLoadStart) {
        g_NowLoading.Restart();
        if (loader) SceneResourceThread_Start(loader);
        record.state = kSceneLoadWaiting;
        // Without a loader the scene still passes through each state: the first call moves to
        // waiting, the second to loaded, and the third returns true.
        record.counter = 0;
    } else if (!loader) {
        record.state = kSceneLoadDone;
        record.counter = 0;
    } else if (!SceneResourceThread_IsRunning(loader)) {
        const int32_t status = loader->status;
        // The thread is joined before complete runs, so complete can use what the loader wrote
        // without sharing it.
        SceneResourceThread_Join(loader);
        if (status == 1) {
            complete();
            record.state = kSceneLoadDone;
            record.counter = 0;
        }
    }
    g_NowLoading.Draw();
    return false;
}

// Black, with the scene's caption over it once the scene has loaded (the
// script draws its own pictures above).
void DrawBlackScreen(const char* caption) {
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, kOpaqueBlack, 0, 0);
    if (caption)
        SysWin_DrawFont3Text(kScreenTargetWidth / 2, kCaptionY, caption, kCaptionColour, kCaptionLayer, 1);
}

// The leave test of the three scenes: leaving is allowed except while loading.
bool ReturnToTitleCheck(bool loading) {
    if (loading) {
        // While loading, the shared check is not called at all, so the scene is not left while its
        // loader is still filling the script.
        SceneLeaveAllowed = 0;
        return false;
    }
    return SceneProc_ReturnToTitleCheck();
}

bool AnyNotice() {
    for (uint8_t notice : g_UnlockNotices.notices)
        if (notice) return true;
    return false;
}

// After a clear: the notices of the items won, else the title.
void LeaveGameClear() {
    g_UnlockNotices.pending = 1;
    bool anyUnlocked = false;
    for (int32_t i = 0; i < kUnlockItemCount; ++i) {
        // Each item won becomes one notice: unlocked 1, 0, 1, 0 gives two passes through scene 20.
        g_UnlockNotices.notices[i] = g_UnlockNotices.unlocked[i] ? 1 : 0;
        anyUnlocked = anyUnlocked || g_UnlockNotices.unlocked[i];
    }
    if (anyUnlocked) {
        g_UnlockNotices.pending = 0;
        Scene_Change(kSceneUnlockNotice);
    } else {
        SceneReq_TitleReturn();
    }
    // Kinds 1 and 2 ask for the title whatever was won; their request is made after the one above.
    if (GameClearKind() == kGameClearToTitle) SceneReq_TitleReturn();
    if (GameClearKind() == kGameClearToTitleHub) SceneReq_TitleReturn(kEnteredJust);
}
}  // namespace

bool SceneGameOver_Load() { return LoadScript(g_SceneGameOver.script, kGameOverScript, kGameOverClass); }
void SceneGameOver_Init() { CallGameEnd(g_SceneGameOver.script, kGameOverTable, "Initialize"); }
void SceneGameOver_Finalize() { FinalizeScript(g_SceneGameOver.script, kGameOverTable); }

bool SceneGameClear_Load() {
    // The result is kept while the voice loads, so a script that fails to load does not stop the
    // voice from being prepared.
    const bool loaded = LoadScript(g_SceneGameClear.script, kGameClearScript, kGameClearClass);
    char name[64];
    // The character comes from gameClearParam, which SceneReq_GameClear stores before it changes
    // the scene.
    if (Hook_Ask(g_BootServices.battle.copyCharaShortName, static_cast<const char*>(nullptr),
                 g_SceneStartWords.gameClearParam, name, int32_t(sizeof name)))
        g_SceneGameClear.voice = SceneVoice_Load(kGameClearVoice, name);
    return loaded;
}

void SceneGameClear_Init() {
    CallGameEnd(g_SceneGameClear.script, kGameClearTable, "Initialize");
    // There is no voice when the character's short name could not be had.
    if (g_SceneGameClear.voice) g_SceneGameClear.voice->PlayAtVoiceVolume();
}

void SceneGameClear_Update() { CallGameEnd(g_SceneGameClear.script, kGameClearTable, "Update"); }

void SceneGameClear_Finalize() {
    FinalizeScript(g_SceneGameClear.script, kGameClearTable);
    g_SceneGameClear.voice.reset();
}

// Nothing is loaded here; status 1 at once lets StepLoader finish as it does for the other scenes.
void COpenSecCharResourceThread::Body() { status = 1; }

void CGameClearResourceThread::Body() {
    // The answer is not used: status is 1 even when the script does not load, so the now-loading
    // screen still ends.
    SceneGameClear_Load();
    status = 1;
}

void CGameOverResourceThread::Body() {
    SceneGameOver_Load();
    status = 1;
}

// The music is loaded once the loader is joined: the music player belongs
// to the game thread.
int32_t SceneProc_GameOver() {
    // Leaving takes three things together: no credit entry, a loaded scene, and either the
    // script's end or a press of decide. The script is asked for its end only once it is loaded.
    if (g_SceneEntered != 0) {
        EnterGameEnd(g_gameOverLoad);
        Hook_Call(g_BootServices.menu.resetRankingEntries);
    }
    const bool loaded = StepLoader(g_gameOverLoad, &g_gameOverLoader, [] {
        SceneGameOver_Init();
        Bgm_Load(kGameEndBgm);
        Bgm_Play();
    });
    if (loaded) {
        CallGameEnd(g_SceneGameOver.script, kGameOverTable, "Update");
        CallGameEnd(g_SceneGameOver.script, kGameOverTable, "Render");
    }
    DrawBlackScreen(loaded ? SysString_Get(kSysStrGameOver) : nullptr);
    const bool done = !AnyCreditEntry() && loaded &&
                      (CallGameEndInt(g_SceneGameOver.script, kGameOverTable, "GetSceneEnd") != 0 ||
                       SceneProc_IsAnyDecidePressed());
    const bool leaving = ReturnToTitleCheck(!loaded);
    if (done) {
        SceneGameOver_Finalize();
        Bgm_Stop();
        // The scene is cleaned up either way, but the title is requested only if the check has not
        // already gone there.
        if (!leaving) SceneReq_TitleReturn();
    }
    return 1;
}

int32_t SceneProc_GameClear() {
    if (g_SceneEntered != 0) {
        EnterGameEnd(g_gameClearLoad);
        Hook_Call(g_BootServices.menu.resetRankingEntries);
        // The presentation is skipped for these kinds, so the continues are clamped on entry for
        // both sides.
        if (SkipsPresentation())
            for (int32_t side = 0; side < 2; ++side) Hook_Call(g_BootServices.credit.clampContinues, side);
    }
    // A null loader keeps the script and voice from being loaded when they would not be shown.
    CSceneResourceThread* loader = SkipsPresentation() ? nullptr : &g_gameClearLoader;
    const bool loaded = StepLoader(g_gameClearLoad, loader, [] {
        Bgm_Load(kGameEndBgm);
        SceneGameClear_Init();
        Bgm_Play();
    });
    if (loaded && !SkipsPresentation()) {
        SceneGameClear_Update();
        CallGameEnd(g_SceneGameClear.script, kGameClearTable, "Render");
    }
    DrawBlackScreen(loaded ? SysString_Get(kSysStrGameClear) : nullptr);
    bool done = false;
    // With the presentation skipped, the scene can end on its very first frame, before StepLoader
    // reports it loaded; a normal clear has to be loaded first.
    if (!AnyCreditEntry())
        done = SkipsPresentation() ||
               (loaded && (CallGameEndInt(g_SceneGameClear.script, kGameClearTable, "GetSceneEnd") != 0 ||
                           SceneProc_IsAnyDecidePressed()));
    // A skipped presentation has no loader to wait for, so leaving is allowed from the first
    // frame.
    const bool leaving = ReturnToTitleCheck(!loaded && !SkipsPresentation());
    if (done) {
        SceneGameClear_Finalize();
        if (!leaving) LeaveGameClear();
    }
    return 1;
}

int32_t SceneProc_UnlockNotice() {
    if (g_SceneEntered != 0) EnterGameEnd(g_unlockLoad);
    const bool loaded = StepLoader(g_unlockLoad, &g_unlockLoader, [] {});
    bool drawn = false;
    if (loaded) {
        // Counter 1 marks the first loaded frame, so the notice is set up once and before its
        // first draw.
        if (g_unlockLoad.counter == 1) Hook_Call(g_BootServices.menu.unlockNoticeSetup);
        drawn = Hook_Ask(g_BootServices.menu.unlockNoticeDraw, true);
    }
    DrawBlackScreen(nullptr);
    const bool done = !AnyCreditEntry() && loaded && drawn;
    const bool leaving = ReturnToTitleCheck(!loaded);
    if (done) {
        Hook_Call(g_BootServices.menu.unlockNoticeRelease);
        // One notice is used up per pass. From 1, 0, 1, 0 the first pass clears index 0 and enters
        // the scene again; the second clears index 2, finds none left and goes to the title.
        for (uint8_t& notice : g_UnlockNotices.notices) {
            if (notice != 1) continue;
            notice = 0;
            break;
        }
        if (!leaving) {
            if (AnyNotice()) Scene_Change(kSceneUnlockNotice);
            else SceneReq_TitleReturn();
        }
    }
    return 1;
}

void SceneGameEnd_Reset() {
    // The loaders are joined first because they write the scripts and the voice that are released
    // next.
    for (CSceneResourceThread* loader :
         std::initializer_list<CSceneResourceThread*>{&g_unlockLoader, &g_gameClearLoader, &g_gameOverLoader})
        SceneResourceThread_Join(loader);
    SceneGameOver_Finalize();
    SceneGameClear_Finalize();
    g_gameOverLoad = g_gameClearLoad = g_unlockLoad = SceneLoadRecord{};
    g_UnlockNotices = UnlockNotices{};
}
